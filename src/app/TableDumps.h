#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/text/LinesLeftOut.h"
#include "records/ScaleRecordDumps.h"

namespace quorvane::app {

// How one field of a row is written as lines of a text dump.
enum class DumpLine {
    Number, // " 16 ": one blank, the digits, one blank (a minus sign in place of the first blank)
    Text,   // one line, as dumpLineText writes it
};

struct DumpField {
    QString name;
    DumpLine kind = DumpLine::Number;
};

struct TableDump {
    QString file; // in the dump folder
    QString table;
    QList<DumpField> fields;
    // The fields by which the program finds a row, taking the first of a key in stored order: a later row of the
    // same key would stay hidden.
    QStringList key;
    bool marker = false; // a " 111 " line closes every row
};

// The 21 dumped tables, the text dumps of the table catalogue (records/TableCatalogue.h), in its order, in which both
// the dump and the reload visit them.
const QList<TableDump>& tableDumps();

// A text field's line as a dump writes it: each C0 control character (line breaks, tab, NUL, ESC) and DEL is
// written as a blank, so that every value is one line and a line more or less is damage the reload can tell. C1
// characters are kept: in windows-1252 five of them are bytes of a stored text.
QString dumpLineText(const QString& text);

// A dumped table as the schema holds it: names in the schema's spelling, with their declared kinds.
struct ResolvedDump {
    QString table;
    QList<db::FieldInfo> fields; // in dump order
    QString columns;             // quoted and comma-separated, in dump order
};
// The table of the dump as the working database of the shared connection holds it; false, with the reason, where it
// lacks the table or a field, or holds a field of the other kind (a number for a text, or a text for a number).
bool resolveDump(const TableDump& d, ResolvedDump* r, QString* error);
// The dump's file in `folder`.
QString dumpPath(const QString& folder, const TableDump& d);

// The rows of each text dump of a set, by file name.
using DumpRowCounts = QMap<QString, qint64>;

// Writes the 21 text dumps of the tables of the shared connection into `folder` (created when missing), and
// the rows of each into `rows`. False, with the file named, when a file cannot be written, or with the file, the
// table, the field and the row named, when a value cannot be written in the code page; that table's file in
// `folder` then stays as it was.
bool SaveTablesToText(const QString& folder, QString* error = nullptr, DumpRowCounts* rows = nullptr);

// The same, telling `written` each file it has written, with its bytes.
bool SaveTablesToText(const QString& folder, QString* error, DumpRowCounts* rows, const records::DumpWritten& written);

// A text dump that was not loaded as the file holds it: its rows are not the count its set was saved with, or lines
// of it were stepped over, left out with their rows or changed. The rows it holds are loaded as far as they read.
struct TextDumpDamage {
    QString file, table;
    qint64 rows = 0;          // rows the file holds, those left out included
    qint64 loaded = 0;        // rows loaded
    qint64 expected = -1;     // as saved; -1 where the set does not say
    bool cut = false;         // the file ends inside a row (named among the lines where the set gives no count)
    text::LinesLeftOut named; // each line with what became of it
    QList<qint64> standIns;   // rowids of empty rows standing in for rows left out until the records are loaded
    QList<qint64> changed;    // rowids of rows with a value brought within what their record carries
};

// What the start says of it, as a sentence or two that the next exit's keeping of the file follows.
QString damageText(const TextDumpDamage& damage);

// Adds the rows of the 21 text dumps in `folder` to the tables of the shared connection, all or nothing.
// A missing file leaves its table as it is. A file is read as TextDumpReader reads it: a line that cannot be stored
// costs its row, and rows read out of step are found again by the table's records in row order, the closing lines and
// `counts`; a leading UTF-8 byte-order mark is dropped; a row that repeats the key of an earlier row is left out; a
// number that the other files' scale record cannot carry is stored as 0 (the record's key: its row left out); a file
// that ends inside a row gives the rows before it. Each file for which one of these happened, or whose rows are not
// the count `counts` names, is added to `damages`.
// False, with the reason, when a file cannot be read or does not fit the schema, or a database error occurs; the
// tables are then as they were.
// With `damages`, a row left out of the preset keys, whose records go by position, is stood in for by an empty row
// until finishTextReload(). With `heldPlus`, the rows of the PLU table are not added but held there, for the record
// reload to add each whole (records::LoadBinDataFromFiles), which the caller must then do in the same transaction.
bool LoadTablesFromText(const QString& folder, QString* error = nullptr, const DumpRowCounts& counts = {},
                        QList<TextDumpDamage>* damages = nullptr, records::HeldPluRows* heldPlus = nullptr);

// After the record reload: deletes the stand-in rows, and gives each row whose value was changed the record built
// from it, so that row and record say the same.
void finishTextReload(const QList<TextDumpDamage>& damages);

} // namespace quorvane::app
