/*
 * Lists and empties report tables, and saves or reads a user's choice of report columns as a text
 * file of field positions. The positions index the table's field list: fieldPositions turns names
 * into positions and columnChoiceText writes one per line. parseColumnChoice reads them back and
 * drops any line that is not a usable position.
 */
#include "reports/ReportColumns.h"

#include "datafiles/ReportLoader.h"
#include "platform/text/LineSplitter.h"
#include "platform/text/TextFile.h"
#include "reports/ReportExport.h"
#include "state/SharedData.h"

#include <algorithm>

namespace quorvane::reports {

namespace {

// Only a report code names a table here: the name goes into the SQL text.
void requireReport(const QString& code)
{
    if (!datafiles::reportTables().contains(code))
        throw ReportError(QStringLiteral("\"%1\" is not a report.").arg(code));
}

} // namespace

QStringList reportFieldNames(const QString& code)
{
    requireReport(code);
    QStringList names;
    for (const db::FieldInfo& field : gDBConnection.fields(code))
        names << field.name;
    return names;
}

void emptyReportTable(const QString& code)
{
    requireReport(code);
    // Removes every row; the table itself stays.
    gDBConnection.exec(QStringLiteral("DELETE FROM \"%1\"").arg(code));
}

// A chosen name missing from available gets -1.
QList<int> fieldPositions(const QStringList& chosen, const QStringList& available)
{
    QList<int> positions;
    positions.reserve(chosen.size());
    for (const QString& name : chosen)
        positions << int(available.indexOf(name));
    return positions;
}

QByteArray columnChoiceText(const QList<int>& positions)
{
    QByteArray text;
    // Each position is written as a blank, the number, a blank and CRLF: {3, 0} gives " 3 \r\n 0
    // \r\n".
    for (const int p : positions)
        text += ' ' + QByteArray::number(p) + " \r\n";
    return text;
}

void writeColumnChoice(const QString& path, const QList<int>& positions)
{
    QString error;
    if (!text::writeFileAtomically(path, columnChoiceText(positions), &error))
        throw ReportError(error);
}

QList<int> parseColumnChoice(const QByteArray& bytes, int available)
{
    QList<int> positions;
    // Latin-1 keeps each byte one character: only ASCII digits and blanks count.
    for (const QByteArrayView bytesOfLine : text::lineViewsOf(bytes)) {
        const QString raw = QString::fromLatin1(bytesOfLine);
        const QStringView line = text::trimBlanks(raw);
        // Nine digits at most: no longer number can be a position.
        if (line.isEmpty() || line.size() > 9
            || !std::all_of(line.begin(), line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const int p = line.toInt();
        // Positions at or above available are dropped; order and repeats are kept as read, so
        // lines "2", "x", "2" give {2, 2}.
        if (p < available)
            positions << p;
    }
    return positions;
}

QList<int> readColumnChoice(const QString& path, int available)
{
    QByteArray bytes;
    QString error;
    if (!text::readFile(path, &bytes, &error))
        throw ReportError(error);
    return parseColumnChoice(bytes, available);
}

} // namespace quorvane::reports
