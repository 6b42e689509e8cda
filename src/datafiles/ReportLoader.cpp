#include "datafiles/ReportLoader.h"

#include "datafiles/DataFileWriters.h"
#include "platform/events/EventPump.h"
#include "platform/events/StopRequest.h"
#include "platform/text/Ansi.h"
#include "records/WorkRecordsetClaim.h"
#include "state/SharedData.h"

#include <algorithm>

namespace quorvane::datafiles {

const QStringList& reportTables()
{
    static const QStringList tables{
        QStringLiteral("DPT0"), QStringLiteral("MGT0"), QStringLiteral("PLT0"),
        QStringLiteral("CLT0"), QStringLiteral("SAT0"), QStringLiteral("TAT0"),
        QStringLiteral("RTB0"), QStringLiteral("RTT0"), QStringLiteral("INV0"),
    };
    return tables;
}

namespace {

// The most bytes a value can take in a line that reads: a text of its field's size in a code page of up to two bytes
// a character, a whole number of 64 bits with its sign; a value of a field without a size (a memo, a real) is held
// to the longest line the PLU import reads.
constexpr qsizetype kLongestNumber = 20;
constexpr qsizetype kLongestOpenValue = 64 * 1024;
qsizetype longestValue(const db::FieldInfo& field)
{
    if (field.kind == db::FieldKind::Text && field.size > 0)
        return 2 * qsizetype(field.size);
    return field.kind == db::FieldKind::Number ? kLongestNumber : kLongestOpenValue;
}

// A new row of the report open in gRsWork from the pieces of line `line`. A value its field cannot hold whole (a text
// longer than the field, a number out of its range or no number) leaves the line out: its reason comes back, and no
// value of any line is cut. A failing database throws.
text::LineLeftOut addRow(const QString& fileName, int line, const QStringList& pieces, int fieldCount)
{
    gRsWork.addNew();
    for (int i = 0; i < fieldCount; ++i) {
        const QString piece = i < pieces.size() ? pieces[i] : QString();
        try {
            gRsWork.setValue(i, piece.isEmpty() ? QVariant(qlonglong(0)) : QVariant(piece));
        } catch (const db::DbError& e) {
            gRsWork.cancelUpdate();
            return {.line = line, .reason = e.message()};
        }
    }
    try {
        gRsWork.update();
    } catch (const db::DbError& e) {
        throw DataFileError(QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(e.message()));
    }
    return {};
}

} // namespace

text::LinesLeftOut ImportUploadCSV(const QString& code, const std::function<bool()>& stopRequested)
{
    // The code comes from a file name; only a known report names a table.
    if (!reportTables().contains(code))
        throw DataFileError(QStringLiteral("\"%1\" is not a report the program loads.").arg(code));
    const records::WorkRecordsetClaim work([&code] {
        return DataFileError(
            QStringLiteral("The report %1 cannot be loaded while the work recordset is in use.").arg(code));
    });
    const QString fileName = code + QStringLiteral("UALL.csv");
    // The longest line that reads: every field's longest value and a comma after each.
    qsizetype longestLine = 0;
    for (const db::FieldInfo& field : gDBConnection.fields(code))
        longestLine += longestValue(field) + 1;
    const LoaderLines file = readLoaderLines(fileName, longestLine);
    const QList<QByteArray>& lines = file.lines;
    text::LinesLeftOut leftOut;

    appendRows([&] {
        gRsWork.openTable(code);
        const int fieldCount = gRsWork.fieldCount();
        events::EventPump pump;
        for (int n = 0; n < lines.size(); ++n) {
            if (file.isTooLong(n)) {
                leftOut.add({.line = n + 1, .reason = text::longerThanAnyLine(longestLine)});
            } else {
                const QStringList pieces = text::fromAnsi(lines[n]).split(QLatin1Char(','));
                // Pieces no field would take are not this report's row: most likely lines that ran together. Empty
                // ones, as a comma at the end leaves, lose nothing.
                if (std::any_of(pieces.cbegin() + std::min(fieldCount, int(pieces.size())), pieces.cend(),
                                [](const QString& p) { return !p.isEmpty(); }))
                    leftOut.add({.line = n + 1, .reason = text::morePiecesThanFields(pieces.size(), fieldCount)});
                else if (text::LineLeftOut refused = addRow(fileName, n + 1, pieces, fieldCount);
                         !refused.reason.isEmpty())
                    leftOut.add(std::move(refused));
            }
            pump();
            if (quorvane::events::stopRequested() || (stopRequested && stopRequested()))
                throw DataFileError(QStringLiteral("%1: the load was stopped after line %2.").arg(fileName).arg(n + 1));
        }
    });
    if (file.unread)
        leftOut.addLast({.line = file.unread.emptyLine, .reason = file.unread.text()});
    return leftOut;
}

} // namespace quorvane::datafiles
