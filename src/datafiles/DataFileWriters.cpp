/*
 * Holds the shared machinery behind every data file: path and folder helpers for the temp folder,
 * the reader that splits a fetched file at its first empty line, field appenders that build each
 * comma-separated line, and writeMarkedRows, which streams the marked rows of a table into a file
 * and saves row changes only once the file is complete. Each table's writer calls writeTableFile
 * with its field list and a line builder; kWriters ties the writers to their tables, is checked at
 * compile time against the table catalogue, and feeds dataFileCatalogue, which
 * writeListedDataFiles walks by file name.
 */
#include "datafiles/DataFileWriters.h"

#include "datafiles/GroupDataFiles.h"
#include "datafiles/OtherDataFiles.h"
#include "datafiles/PluDataFile.h"
#include "platform/Quoted.h"
#include "platform/events/EventPump.h"
#include "platform/text/Ansi.h"
#include "platform/text/FileWriter.h"
#include "platform/text/LineReader.h"
#include "platform/text/Paths.h"
#include "records/TableCatalogue.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>

namespace quorvane::datafiles {

QString dataFilePath(const QString& fileName)
{
    return programPath(QLatin1String(paths::TempFolder) + QLatin1Char('/') + fileName);
}

void makeTempFolder()
{
    const QString folder = programPath(QLatin1String(paths::TempFolder));
    if (!QDir().mkpath(folder))
        throw DataFileError(QStringLiteral("The folder %1 cannot be created.").arg(text::nativePath(folder)));
}

QStringList removeDataFiles(const QStringList& fileNames)
{
    QStringList left;
    for (const QString& name : fileNames) {
        QFile file(dataFilePath(name));
        // A file that is already missing counts as removed; only one that exists and cannot be
        // deleted is returned.
        if (file.exists() && !file.remove())
            left << name;
    }
    return left;
}

QString UnreadLines::text() const
{
    return count == 1 ? QStringLiteral("an empty line; the line after it was not read")
                      : QStringLiteral("an empty line; the %1 lines after it were not read").arg(count);
}

LoaderLines readLoaderLines(const QString& fileName, qsizetype longestLine)
{
    const QString path = dataFilePath(fileName);
    text::LineReader reader(path, longestLine);
    QString reason;
    if (!reader.open(&reason))
        throw DataFileError(QStringLiteral("Cannot read %1: %2").arg(text::nativePath(path), reason));
    LoaderLines file;
    QList<QByteArray>& lines = file.lines;
    // For the lines "a", "", "b", "": end becomes 1 at the empty line, "b" raises unread.count to
    // 1 with emptyLine 2 (the empty line's number from 1), and the trailing empty line is ignored.
    qsizetype end = -1; // the first empty line
    QByteArray line;
    bool tooLong = false;
    while (reader.next(&line, &tooLong)) {
        // A too-long line is never taken as the ending empty line, even though it stands in lines
        // as an empty array.
        if (end < 0 && !tooLong && line.isEmpty()) {
            end = lines.size();
        } else if (end < 0) {
            if (tooLong)
                file.tooLong << lines.size();
            lines << line;
        } else if (tooLong || !line.isEmpty()) {
            // After the empty line the lines with data are only counted.
            ++file.unread.count;
            file.unread.emptyLine = end + 1;
        }
    }
    // The loop also stops on a read error, so the reader's failure is checked after it rather than
    // taken as the end of the file.
    if (!reader.failure().isEmpty())
        throw DataFileError(QStringLiteral("Cannot read %1: %2").arg(text::nativePath(path), reader.failure()));
    return file;
}

void appendRows(const std::function<void()>& load)
{
    db::Transaction transaction(gDBConnection);
    try {
        load();
    } catch (...) {
        // Committing on failure keeps the rows the loader saved before it threw; the exception is
        // then rethrown unchanged.
        transaction.commit();
        throw;
    }
    transaction.commit();
}

void appendNumber(QByteArray& line, qint64 value)
{
    // 24 bytes hold any qint64 in decimal, the longest being the 20 characters of its minimum, so
    // to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end - digits);
}

void appendSixDigitDate(QByteArray& line, qint64 date)
{
    // Year, month and day in that order: 250324 (day 25, month 3, year 24) gives the parts 24, 3
    // and 25, written "240325".
    for (const qint64 part : {date % 100, date % 10000 / 100, date / 10000}) {
        if (part >= 0 && part <= 9)
            line += '0';
        appendNumber(line, part);
    }
}

void appendTextField(QByteArray& line, QByteArrayView ansiBytes)
{
    // Safe byte by byte: neither windows-1252 nor GBK uses 13 or 10 inside a character.
    const qsizetype start = line.size();
    line.append(ansiBytes);
    for (qsizetype i = start; i < line.size(); ++i)
        if (line[i] == '\r' || line[i] == '\n')
            line[i] = ' ';
}

void appendTextField(QByteArray& line, const QString& text)
{
    bool ok = true;
    const QByteArray bytes = text::toAnsi(text, &ok);
    if (!ok)
        throw DataFileError(
            QStringLiteral("\"%1\" holds a character that code page %2 cannot hold.").arg(text, text::ansiCodePage()));
    appendTextField(line, QByteArrayView(bytes));
}

void appendUnquotedText(QByteArray& line, const MarkedRow& row, int field)
{
    const QString text = row.value(field).toString();
    // A comma in the MG_Name of the row whose MG_No is 7 throws "MG_No 7: its MG_Name … holds a
    // comma…", and nothing is appended.
    if (text.contains(u','))
        throw DataFileError(QStringLiteral("%1 %2: its %3 \"%4\" holds a comma, which the scale would take for the end "
                                           "of the field. Take the comma out and send again.")
                                .arg(row.fieldName(0), row.value(0).toString(), row.fieldName(field), text));
    appendTextField(line, text);
}

namespace {

void writeOrThrow(text::FileWriter& file, const QByteArray& bytes)
{
    // A short write counts as a failure; the writer's own failure text becomes the error.
    if (file.write(bytes) != bytes.size())
        throw DataFileError(file.failure());
}

// The preset keys of the marked rows: the page and the key within it come from Number, 24 keys a page
// whatever the layout of the sheet, as the scales read the file.
void TransPKFTPfile()
{
    writeTableFile("KVB_41", {QStringLiteral("Number"), QStringLiteral("Key_Switch"), QStringLiteral("Status")},
                   [](MarkedRow& row, QByteArray& line) {
                       const qint64 number = row.value(0).toLongLong();
                       // Number 30 gives page 1 and key 6, written "1,6,,"; 50 gives page 2 and
                       // key 2; anything up to 24 stays on page 0 with the key equal to Number.
                       const int page = number <= 24 ? 0 : number <= 48 ? 1 : 2;
                       appendNumber(line, page);
                       line += ',';
                       appendNumber(line, number - 24 * page);
                       line += ",,";
                       appendNumber(line, row.value(1).toLongLong());
                       line += ',';
                       appendNumber(line, row.value(2).toLongLong());
                   });
}

} // namespace

bool writeMarkedRows(const QString& fileName, const QString& table, const QStringList& fields,
                     const LineBuilder& buildLine)
{
    // An empty name means the table does not exist; the name found is the one both queries use.
    const QString tableName = gDBConnection.tableName(table);
    if (tableName.isEmpty())
        throw db::DbError(QStringLiteral("There is no table %1.").arg(table));
    // The rows as a recordset serve the count and the saving of changed rows; the lines are built from one
    // forward pass over the same rows in the same order, reading only the fields the writer needs.
    db::Recordset rows(&gDBConnection);
    rows.open(QStringLiteral("Select * from ") + tableName + QStringLiteral(" where Is_Selected = 1"));
    // Returning here, before the old file is removed, leaves any earlier file of the table
    // untouched.
    if (rows.recordCount() <= 0)
        return false;
    // Every field is checked up front, so a misspelt field fails before the file is opened rather
    // than in the middle of the pass.
    for (const QString& field : fields)
        if (rows.fieldIndex(field) < 0)
            throw db::DbError(QStringLiteral("There is no field %1 in %2.").arg(field, tableName));

    // An old file must not stay behind when this one cannot be written.
    const QString path = dataFilePath(fileName);
    if (QFile old(path); old.exists() && !old.remove())
        throw DataFileError(QStringLiteral("%1 cannot be written: %2").arg(text::nativePath(path), old.errorString()));
    text::FileWriter file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DataFileError(file.failure());

    try {
        QList<RowChange> changes;
        {
            // rowid leads the selected columns, which is why MarkedRow::value reads column field +
            // 1.
            QStringList columns{QStringLiteral("rowid")};
            for (const QString& field : fields)
                columns << quoted(rows.fieldName(rows.fieldIndex(field)));
            db::Statement pass = gDBConnection.prepare(
                QStringLiteral("SELECT %1 FROM %2 WHERE Is_Selected = 1 ORDER BY rowid")
                    .arg(columns.join(QLatin1Char(',')), quoted(tableName)));
            static const QByteArray lineEnd("\r\n", 2);
            events::EventPump pump;
            QByteArray line;
            // position counts the rows as the pass returns them and is what a RowChange records,
            // so the recordset later finds the changed row by the same index.
            for (int position = 0; pass.step(); ++position) {
                line.clear();
                MarkedRow row(pass, fields, position, changes);
                buildLine(row, line);
                writeOrThrow(file, line);
                writeOrThrow(file, lineEnd);
                // Events are pumped after each written line, while only the statement and the file
                // are open.
                pump();
            }
        }
        // The file is committed before any change is saved, so row changes are only saved for a
        // file that was fully written.
        if (!file.commit())
            throw DataFileError(file.failure());
        // Saved in one go after the pass, so no transaction stays open while the event pump runs.
        if (!changes.isEmpty()) {
            db::Transaction transaction(gDBConnection);
            for (const RowChange& change : std::as_const(changes)) {
                // Changes arrive in position order, so the recordset moves only when the next
                // change is for a different row; several changes to one row share one move.
                if (rows.absolutePosition() != change.position)
                    rows.move(change.position);
                rows.setValue(change.field, change.value);
            }
            rows.update();
            transaction.commit();
        }
        rows.close();
    } catch (...) {
        // A half-written file never takes the file's place, and never reaches a scale; the changed rows of a
        // file that was written are saved, or the file goes.
        QFile::remove(path);
        throw;
    }
    return true;
}

bool writeTableFile(const char* table, const QStringList& fields, const LineBuilder& buildLine)
{
    return writeMarkedRows(dataFileOf(table), QLatin1String(table), fields, buildLine);
}

namespace {

// The writer of each table with a data file in the table catalogue.
struct Writer {
    const char* table;
    void (*write)();
};
// clang-format off
constexpr Writer kWriters[] = {
    {"KVB_25", &TransPLUFTPfile},
    {"KVB_3A", &TransStrFTPfileOf<1, 15>},
    {"KVB_3B", &TransStrFTPfileOf<2, 8>},
    {"KVB_3C", &TransStrFTPfileOf<3, 4>},
    {"KVB_3D", &TransStrFTPfileOf<4, 4>},
    {"KVB_20", &TransDEPTFTPfile},
    {"KVB_23", &TransMGFTPfile},
    {"KVB_41", &TransPKFTPfile},
    {"KVB_14", &TransFBFTPfile},
    {"KVB_3F", &TransSMFTPfile},
    {"KVB_40", &TransSSFTPfile},
    {"KVB_4E", &TransDTFTPfile},
    {"KVB_44", &TransCLERKFTPfile},
    {"KVB_A8", &TransTAXFTPfile},
    {"KVB_AA", &TransDSFTPfile},
    {"KVB_AB", &TransPSFTPfile},
    {"KVB_AC", &TransSTOCKFTPfile},
    {"KVB_AD", &TransPAYFTPfile},
    {"KVB_B5", &TransBRFTPfile},
};
// clang-format on
// A writer for each data file of the catalogue, and none for a table without one.
constexpr auto kWritersCheck = records::checkTableList(
    kWriters, [](const records::StoredTable& t) { return t.dataFile != nullptr; }, false);
// Fails to compile when kWriters and the catalogue disagree, the faulty row, name and fault
// showing in the template's arguments.
static_assert(TableFaultAt<kWritersCheck.row, kWritersCheck.name, kWritersCheck.fault>::none);

} // namespace

const QList<DataFileKind>& dataFileCatalogue()
{
    // Built once, on first call, in the order of kWriters, each file name taken from the table
    // catalogue.
    static const QList<DataFileKind> catalogue = [] {
        QList<DataFileKind> kinds;
        for (const Writer& w : kWriters)
            kinds.append({records::storedTable(w.table)->dataFile, w.table, w.write});
        return kinds;
    }();
    return catalogue;
}

QString dataFileOf(const char* table)
{
    if (const records::StoredTable* t = records::storedTable(table); t && t->dataFile)
        return QLatin1String(t->dataFile);
    // qFatal does not return, so no value is needed after it.
    qFatal("The catalogue of data files has no file of table %s", table);
}

QList<WriterFailure> writeListedDataFiles(const QStringList& fileNames)
{
    QList<WriterFailure> failures;
    for (const QString& name : fileNames) {
        // Names are matched by exact text; the break after the first match runs one writer per
        // listing, so a name listed twice runs its writer twice.
        for (const DataFileKind& kind : dataFileCatalogue()) {
            if (name != QLatin1String(kind.fileName))
                continue;
            try {
                kind.writer();
            } catch (const std::exception& e) {
                failures.append({name, QString::fromStdString(e.what())});
            }
            break;
        }
    }
    return failures;
}

} // namespace quorvane::datafiles
