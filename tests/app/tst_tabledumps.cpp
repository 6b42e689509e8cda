/*
 * Qt test suite for saving the database's tables as line-based text dumps and loading them back,
 * checked against golden files, round trips, hand-written damaged files and several code pages.
 * Before each test, init builds a new program folder and a database from the schema; cleanup
 * closes the database and then drops the folder. The saveAndReload helper writes every dump,
 * replaces the database with an empty one, and loads the dumps into it. The helpers in the
 * anonymous namespace damage one line of a dump, build plain rows and binary records for them, and
 * drive a TextDumpReader directly to see what it makes of each row.
 */
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestSupport.h"

#include "app/SchemaBuilder.h"
#include "app/TableDumps.h"
#include "app/TextDumpReader.h"
#include "app/WorkingDatabase.h"
#include "platform/text/Ansi.h"
#include "presetkeys/PresetKeyTable.h"
#include "records/KvbRecords.h"
#include "records/OtherRecords.h"
#include "records/PackedBcd.h"
#include "state/SharedData.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace quorvane;
using quorvane::test::readFile;
using quorvane::test::writeFile;
using namespace quorvane::app;

namespace {

using test::dumpOf;
using test::insertRow;
using test::rowsOf;

// One case of damagedLines: the bytes written as `file` in AccessData, the rows expected after the
// load, the pieces expected in the damage report, the code page set before loading, and the row
// count passed as the file's saved count.
struct DamagedLinesRow {
    const char* name;
    const char* file;
    QByteArray content;
    QByteArray loaded{}; // every row loaded, its values blank-separated, rows separated by "|"
    QStringList named{}; // in what is said of the file; none: nothing is
    // Set as the ANSI code page before the file is loaded; the "bytes that are no text" case
    // switches it to GBK.
    const char* codePage = "windows-1252";
    qint64 saved = -1; // the rows the set says the file holds
};

// The ways withDamage spoils one line: Emptied keeps only its line ending, Blanked replaces each
// byte with a blank, Doubled writes it twice, Removed drops it with its ending, ByteOrderMark puts
// a UTF-8 mark before it, and Nul puts a NUL byte in its middle.
enum class LineDamage { Emptied, Blanked, Doubled, Removed, ByteOrderMark, Nul };

// Data row of oneDamagedLineCostsItsRowAtMost: the case name and the damage applied to each line
// in turn.
struct LineDamageRow {
    const char* name;
    LineDamage damage;
};

// The dump with its line `at` damaged; `starts` holds where each line begins, then the end of the file.
QByteArray withDamage(const QByteArray& bytes, const QList<qsizetype>& starts, qsizetype at, LineDamage how)
{
    // The line without its last two bytes, so each line is taken to end with CR LF; with starts 0
    // and 5 for " 1 \r\n" the line is " 1 ".
    const QByteArray line = bytes.mid(starts[at], starts[at + 1] - starts[at] - 2);
    QByteArray damaged;
    switch (how) {
    case LineDamage::Emptied:
        damaged = "\r\n";
        break;
    case LineDamage::Blanked:
        damaged = QByteArray(line.size(), ' ') + "\r\n";
        break;
    case LineDamage::Doubled:
        damaged = line + "\r\n" + line + "\r\n";
        break;
    case LineDamage::Removed:
        break;
    case LineDamage::ByteOrderMark:
        damaged = "\xEF\xBB\xBF" + line + "\r\n";
        break;
    case LineDamage::Nul:
        // The NUL goes at half the length: " 1 " becomes a blank, NUL, "1 ".
        damaged = QByteArray(line).insert(line.size() / 2, '\0') + "\r\n";
        break;
    }
    // The bytes before the line, the replacement, then everything from the next line's start; for
    // Removed the replacement is empty, so the file has one line fewer.
    return bytes.left(starts[at]) + damaged + bytes.mid(starts[at + 1]);
}

// A row of plain values within what its fields and its record hold: its record's key `key`, the other numbers below
// every key, 111 (as a closing line reads) where a field holds it, texts empty, of digits or plain.
QVariantList plainRow(const TableDump& d, const QString& keyField, int key)
{
    // Non-key numbers are taken from this list in turn; 111 is the value a closing line holds.
    static const QList<qint64> numbers{0, 1, 16, 111, 7, 42, 3};
    // Text values in turn: a plain word, an empty text, a text of digits, one with a blank, and
    // one shaped like the padded address fields.
    static const QStringList texts{"Name", "", "17", "A b", "0.  0.  1"};
    QVariantList row;
    for (qsizetype i = 0; i < d.fields.size(); ++i) {
        // Key times three plus field place picks the value, so neighbouring fields and rows
        // differ: for key 50 and field 2, k is 152, which gives 42 from the numbers and "17" from
        // the texts.
        const qsizetype k = key * 3 + i;
        // The upper bound of a field's range is its second member; a number above it is replaced
        // by 42.
        const auto carried = records::otherRecordRange(d.table, d.fields[i].name);
        const qint64 n = numbers[k % numbers.size()];
        // Text fields take a text; the key field, which is keyField or else the dump's first key,
        // takes the key; other numbers take n.
        if (d.fields[i].kind == DumpLine::Text)
            row << texts[k % texts.size()];
        else if (d.fields[i].name == (keyField.isEmpty() ? d.key.value(0) : keyField))
            row << qlonglong(key);
        else
            row << qlonglong(carried && n > carried->second ? 42 : n);
    }
    return row;
}

// The smallest whole record of the table with that key.
QByteArray plainRecord(const QString& table, qint64 key)
{
    // Takes whichever record size the table has; a table known to neither gives 0.
    int size = std::max(records::kvbRecordSize(table), records::otherRecordSize(table));
    // A table without a known size: KVB_25 gets 32 bytes, any other the text record head size.
    if (size == 0)
        size = table == "KVB_25" ? 32 : records::TextRecordHeadSize;
    // PackedBcd(key, 4) comes first, then the size as two bytes, high byte first, then size - 6
    // zero bytes. With size 32, four key bytes and two size bytes leave 26 zero bytes.
    return records::PackedBcd(key, 4) + char(size >> 8) + char(size) + QByteArray(size - 6, '\0');
}

// What the reload reads of a dump: the values of each row loaded, by its place, shown with "|" between them (a null
// string for a row not loaded); whether a place came twice or beyond the rows; what it names.
struct DumpRead {
    // One entry per row place, null until that place is read whole.
    QStringList rows;
    // Set when the reader reports a place below zero, at or beyond the row count, or given before.
    bool twice = false;
    // How many lines the reader's report names.
    int named = 0;
    // What the reader's cut() reports once every row has been read.
    bool cut = false;
};

// Reads a dump from bytes held in memory, without the database, with the records put into row
// order for the table; `rows` is the number of rows the set holds.
DumpRead readDump(const TableDump& d, const QList<db::FieldInfo>& fields, const QByteArray& bytes,
                  const QByteArray& records, qint64 rows)
{
    TextDumpReader in(d, fields, bytes, records::RecordsInRowOrder(d.table, records), rows);
    DumpRead got;
    // Every place starts as a null string, so a place the reader never fills counts as not loaded.
    got.rows.resize(rows);
    QList<bool> given(rows, false);
    RowValues values;
    bool changed = false;
    // values is cleared after each row, so a row's values never carry over into the next.
    for (TextDumpReader::Row r; (r = in.next(&values, &changed)) != TextDumpReader::Row::End; values.clear()) {
        // A bad or repeated place is only recorded; its values are dropped so they cannot
        // overwrite the row already given.
        if (in.row() < 0 || in.row() >= rows || given[in.row()]) {
            got.twice = true;
            continue;
        }
        given[in.row()] = true;
        QString shown = QLatin1String(""); // not null: loaded
        // Only a Whole row has its values joined; a row of any other kind leaves its place null.
        for (qsizetype i = 0; r == TextDumpReader::Row::Whole && i < values.size(); ++i)
            shown += (i > 0 ? QStringLiteral("|") : QString()) + values.shown(i);
        got.rows[in.row()] = r == TextDumpReader::Row::Whole ? shown : QString();
    }
    // Read after the loop, once the reader has seen the whole file.
    got.named = in.named().count;
    got.cut = in.cut();
    return got;
}

} // namespace

// One dumpLines case: the text stored in a field and the line the dump must write for it.
struct DumpLinesRow {
    const char* name;
    QString text{};
    QString line{};
};

// Each private slot below runs as its own test, with init before it and cleanup after it.
class TestTableDumps : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFolderFixture> m_folder;

    // Closes any open database, builds the database again from Database/abc.txt at the working
    // path, and opens it, so every table starts empty.
    void freshDatabase()
    {
        CloseDatabase();
        QVERIFY(BuildDatabaseFromSchema(m_folder->file(QStringLiteral("Database/abc.txt")), workingDatabasePath(), 0)
                == SchemaBuilt);
        QVERIFY(OpenDatabase());
    }

    // Saves every table's text dump in AccessData and loads the dumps into a fresh database.
    void saveAndReload()
    {
        // The save must come before freshDatabase, which discards the rows being saved; the load
        // then fills the empty tables from the same folder.
        const QString folder = m_folder->file(QStringLiteral("AccessData"));
        QString error;
        QVERIFY2(SaveTablesToText(folder, &error), qPrintable(error));
        freshDatabase();
        QVERIFY2(LoadTablesFromText(folder, &error), qPrintable(error));
    }

private slots:
    // A new program folder for each test, so files written by one test are never seen by the next.
    void init()
    {
        m_folder = std::make_unique<test::ProgramFolderFixture>();
        QVERIFY(m_folder->isValid());
        freshDatabase();
    }

    // The database is closed before the folder fixture is dropped.
    void cleanup()
    {
        CloseDatabase();
        m_folder.reset();
    }

    // A C0 control character in a value would break or change its line: it is written as a blank. C1 characters
    // are the code page's to hold or refuse.
    void dumpLines_data()
    {
        // Each C0 byte turns into one blank, so "12\r\n3" gives "12  3" with two blanks; the TAB
        // NUL ESC case is built with an explicit length of 6 so that its NUL stays inside the
        // string.
        test::addDataRows<DumpLinesRow>({
            {.name = "plain", .text = "Caf\u00e9 24h", .line = "Caf\u00e9 24h"},
            {.name = "empty"},
            {.name = "CR LF", .text = "12\r\n3", .line = "12  3"},
            {.name = "lone LF, CR", .text = "a\nb\rc", .line = "a b c"},
            {.name = "TAB NUL ESC", .text = QString::fromUtf8("a\tb\0c\x1b", 6), .line = "a b c "},
            {.name = "DEL and C1", .text = "x\u007f\u0081y\u009d", .line = "x \u0081y\u009d"},
        });
    }

    void dumpLines()
    {
        QFETCH(DumpLinesRow, row);
        // dumpLineText alone decides the written line; no table is involved.
        QCOMPARE(dumpLineText(row.text), row.line);
    }

    // Fills five tables with rows that have line breaks inside texts, extreme numbers and null
    // values, saves every dump, and compares each file byte for byte with its golden copy.
    void goldenFiles()
    {
        const TableDump& store = dumpOf(QStringLiteral("STORE"));
        insertRow(store, {1, QStringLiteral("Main store"), 1, 2, 255});
        insertRow(store, {17, QStringLiteral("17"), 16, 16, 255});
        insertRow(store, {2, QStringLiteral("Caf\u00e9\r\n24h"), 0, 0, -1});
        // The QVariant() is the null number value this row tests.
        insertRow(store, {3, QStringLiteral("Shop\r\n42"), QVariant(), 0, 0}); // a number without a value
        const QString ip = QStringLiteral("192.168.  1. 20");
        insertRow(
            dumpOf(QStringLiteral("SCALE")),
            {ip, QStringLiteral("12\r\n3"), 1, QStringLiteral("user\r\nname"), QStringLiteral("1234"), 0, 2, 1, 1});
        insertRow(dumpOf(QStringLiteral("KVB_25")), {1001, 1, 0});
        // 2147483647 is the largest 32-bit signed value, the edge for a whole-number field.
        insertRow(dumpOf(QStringLiteral("KVB_25")), {2147483647, 10, 3});
        insertRow(dumpOf(QStringLiteral("KVB_41")), {ip, 2, 5, 1, 0, QStringLiteral("Apples")});
        insertRow(dumpOf(QStringLiteral("KVB_41")), {ip, 2, 6, 0, 0, QVariant()});
        insertRow(dumpOf(QStringLiteral("KVB_3F")), {1, QStringLiteral("Welcome\r\nto our shop")});

        const QString folder = m_folder->file(QStringLiteral("out"));
        QString error;
        QVERIFY2(SaveTablesToText(folder, &error), qPrintable(error));
        const QDir golden(QStringLiteral(QUORVANE_TEST_DATA_DIR "/app/dumps"));
        int compared = 0;
        for (const TableDump& d : tableDumps()) {
            const QString path = folder + QLatin1Char('/') + d.file;
            QVERIFY2(QFile::exists(path), qPrintable(d.file));
            // A table without a golden file must produce a dump that exists and is empty.
            const QByteArray expected = golden.exists(d.file) ? readFile(golden.filePath(d.file)) : QByteArray();
            compared += golden.exists(d.file);
            QCOMPARE(readFile(path), expected);
        }
        // Exactly five golden files must be compared, so every golden file has to match a table's
        // dump file.
        QCOMPARE(compared, 5);
    }

    // The first dump's buffer holds 64 KiB beyond the room of its first line, a number line of 24 bytes: the
    // store's name line ends exactly at its end, and the lines after it go on in a larger one.
    void lineEndingAtTheBufferEnd()
    {
        // 65553 bytes: after the 5-byte first line " 1 \r\n", the name and its CR LF end at byte
        // 65560, which is 65536 plus 24.
        const QByteArray name(65536 + 24 - 5 - 2, 'n');
        insertRow(dumpOf(QStringLiteral("STORE")), {1, QString::fromLatin1(name), 0, 0, 255});
        const QString folder = m_folder->file(QStringLiteral("out"));
        QString error;
        QVERIFY2(SaveTablesToText(folder, &error), qPrintable(error));
        // Numbers are written between blanks, and texts as they are, each line ended by CR LF.
        QCOMPARE(readFile(folder + QStringLiteral("/tempstore.txt")), " 1 \r\n" + name + "\r\n 0 \r\n 0 \r\n 255 \r\n");
    }

    void roundTrip_data()
    {
        // One data row per table dump, named by its file.
        test::addDataRows<TableDump>(tableDumps(), [](const TableDump& d) { return d.file; });
    }

    void roundTrip()
    {
        QFETCH(TableDump, row);
        const TableDump& d = row;
        const QString& table = d.table;
        // Nine sample rows go in; the inserted values are what the reload must give back.
        const QList<QVariantList> expected = test::insertSampleRows(d, 9);
        saveAndReload();
        QCOMPARE(rowsOf(d), expected);
        // The total must equal this table's rows alone, since only this table was filled before
        // the reload.
        QCOMPARE(test::totalDumpedRows(), qint64(expected.size()));
        // Nothing is marked for sending after a reload.
        for (const db::FieldInfo& f : gDBConnection.fields(table))
            if (f.name.compare(QLatin1String("Is_Selected"), Qt::CaseInsensitive) == 0)
                QCOMPARE(
                    gDBConnection.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Is_Selected<>0").arg(table))
                        .toInt(),
                    0);
    }

    // Rows go in by batches: the batch boundaries must keep every row and its place.
    void manyRowsKeepTheirOrder()
    {
        const TableDump& plu = dumpOf(QStringLiteral("KVB_25"));
        const TableDump& keys = dumpOf(QStringLiteral("KVB_41"));
        QList<QVariantList> plus, keyRows;
        // 197 rows, three times 64 plus 5, so the count is not a multiple of 64.
        for (int i = 0; i < 64 * 3 + 5; ++i) {
            // Multiplying by 7919 scatters the keys: i = 13 gives 102947, stored as 2947. The rows
            // are therefore not in key order, and only their places can keep the order.
            plus << QVariantList{qlonglong((i * 7919) % 100000), qlonglong(i % 10 + 1), qlonglong(0)};
            test::insertRow(plu, plus.last());
            // The last octet is right-aligned in three places: i = 5 gives "  1.  2.  3.  5".
            keyRows << QVariantList{QStringLiteral("  1.  2.  3.%1").arg(i % 256, 3),
                                    qlonglong(1),
                                    qlonglong(i),
                                    qlonglong(1),
                                    qlonglong(0),
                                    QStringLiteral("Key %1").arg(i)};
            test::insertRow(keys, keyRows.last());
        }
        saveAndReload();
        QCOMPARE(rowsOf(plu), plus);
        QCOMPARE(rowsOf(keys), keyRows);
    }

    void missingFilesLeaveTablesEmpty()
    {
        const QString folder = m_folder->file(QStringLiteral("AccessData"));
        // Two PLU rows of three lines each.
        QVERIFY(writeFile(folder + QStringLiteral("/tempplu.txt"), " 1 \r\n 1 \r\n 0 \r\n 2 \r\n 1 \r\n 0 \r\n"));
        // An empty store file must load as an empty table; every other dump file is missing and
        // must leave its table empty too.
        QVERIFY(writeFile(folder + QStringLiteral("/tempstore.txt"), QByteArray()));
        QString error;
        QVERIFY2(LoadTablesFromText(folder, &error), qPrintable(error));
        QCOMPARE(rowsOf(dumpOf(QStringLiteral("KVB_25"))).size(), 2);
        QCOMPARE(test::totalDumpedRows(), 2);
    }

    // A line that cannot be stored costs its row; the file is named with the line and why, and read on.
    void damagedLines_data()
    {
        QByteArray manyRows, manyLoaded;
        for (int i = 1; i <= 100; ++i) {
            // One PLU row: its key, then 1, then 0, each between blanks.
            manyRows += " " + QByteArray::number(i) + " \r\n 1 \r\n 0 \r\n";
            manyLoaded += QByteArray::number(i) + " 1 0|";
        }
        // A seven-line department row for key 97. In the repeated-key case, the copy that changes
        // A to B keeps the same key and is left out, while the copy that changes the next-to-last
        // 1 to 2 makes a different key and loads.
        const QByteArray dept97 = " 97 \r\nA\r\n 0 \r\n 0 \r\n 255 \r\n 1 \r\n 0 \r\n";
        const QByteArray key = "ip\r\n 1 \r\n 5 \r\n 0 \r\n 0 \r\nK\r\n 111 \r\n";
        // clang-format off
        test::addDataRows<DamagedLinesRow>({
            {.name = "ends inside a row", .file = "tempsect.txt", .content = " 1 \r\n 1 \r\nName\r\n", .named = {"tempsect.txt, lines not loaded as the file holds them:\n1: the file ends inside the row that begins here\n"}},
            {.name = "not a number", .file = "tempplu.txt", .content = " 1 \r\n x \r\n 0 \r\n 2 \r\n 1 \r\n 0 \r\n", .loaded = "2 1 0", .named = {"\n2: ST_No \"x\" is not a value of this number field; the row is left out\n"}},
            {.name = "decimal in a whole number", .file = "tempplu.txt", .content = " 1 \r\n 1.5 \r\n 0 \r\n", .named = {"\n2: ST_No \"1.5\" is not a value"}},
            {.name = "beyond 32 bits", .file = "tempplu.txt", .content = " 1 \r\n 2147483648 \r\n 0 \r\n", .named = {"\n2: ST_No \"2147483648\" is not a value"}},
            {.name = "text longer than its field", .file = "tempscale.txt", .content = "192.168.  1. 200\r\n1\r\n 1 \r\nu\r\np\r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n", .named = {"\n1: SC_IP \"192.168.  1. 200\" is longer than 15 characters; the row is left out"}},
            {.name = "row without closing line", .file = "tempscrollmsg.txt", .content = " 1 \r\nHello\r\n", .named = {"\n1: the file ends inside"}},
            {.name = "bad value before a closing line", .file = "temppresetkey.txt", .content = "ip\r\n y \r\n 4 \r\n 0 \r\n 0 \r\nJ\r\n 111 \r\n" + key, .loaded = "ip 1 5 0 0 K", .named = {"\n2: PSK_Layout \"y\""}},
            {.name = "closing line lost", .file = "tempscrollmsg.txt", .content = " 1 \r\nA\r\n 11 \r\n 2 \r\nB\r\n 111 \r\n 3 \r\nC\r\n 111 \r\n", .loaded = "2 B|3 C", .named = {"\n1: the row that begins here does not end with a closing line; the row is left out"}},
            {.name = "bad row after several batches", .file = "tempplu.txt", .content = manyRows + " 101 \r\n one \r\n 0 \r\n 102 \r\n 1 \r\n 0 \r\n", .loaded = manyLoaded + "102 1 0", .named = {"\n302: ST_No \"one\""}},
            {.name = "empty line after the last row", .file = "tempplu.txt", .content = " 1 \r\n 1 \r\n 0 \r\n\r\n", .loaded = "1 1 0", .named = {"\n4: an empty line, stepped over\n"}},
            {.name = "empty line between rows", .file = "tempclerk.txt", .content = " 1 \r\nAnna\r\n 0 \r\n\r\n 2 \r\nBob\r\n 0 \r\n", .loaded = "1 Anna 0|2 Bob 0", .named = {"\n4: an empty line, stepped over\n"}},
            {.name = "byte-order mark", .file = "tempstore.txt", .content = "\xEF\xBB\xBF 1 \r\nMain\r\n 0 \r\n 0 \r\n 255 \r\n", .loaded = "1 Main 0 0 255"},
            {.name = "lines ended by CR alone and CR CR LF", .file = "tempplu.txt", .content = " 1 \r 1 \r\r\n 0 \r 2 \r\r\n 1 \r 0 \r", .loaded = "1 1 0|2 1 0"},
            {.name = "bytes that are no text", .file = "tempstore.txt", .content = " 1 \r\nA\r\n 0 \r\n 0 \r\n 0 \r\n 2 \r\nShop \x90\r\n 0 \r\n 0 \r\n 0 \r\n", .loaded = "1 A 0 0 0", .named = {"\n7: ST_Name", "holds bytes that are no text in code page GBK; the row is left out"}, .codePage = "GBK"},
            {.name = "a repeated key", .file = "tempdept.txt", .content = dept97 + QByteArray(dept97).replace('A', 'B') + QByteArray(dept97).replace("1 \r\n 0", "2 \r\n 0"), .loaded = "97 A 0 0 255 1 0|97 A 0 0 255 2 0", .named = {"\n8: the row repeats ST_No 1, DP_No 97 of the row at line 1; it is left out"}},
            {.name = "a value outside its record", .file = "temptaxratefile.txt", .content = " 1 \r\nVAT\r\n 2147483647 \r\n 0 \r\n", .loaded = "1 VAT 0 0", .named = {"\n3: Rate \"2147483647\" is outside the 0 to 9999 its scale record carries; kept as 0"}},
            {.name = "cut after a row left out", .file = "temptaxratefile.txt", .content = " 1 \r\nA\r\n  \r\n 0 \r\n 2 \r\nB\r\n 5 \r\n 0 \r\n 3 \r\nC\r\n", .loaded = "2 B 5 0", .named = {"temptaxratefile.txt ends inside a row: 1 whole rows of 3 are loaded. ", "\n3: Rate \"\" is not a value of this number field; the row is left out"}, .saved = 3},
            {.name = "a record key outside its record", .file = "tempclerk.txt", .content = " 150 \r\nAnna\r\n 0 \r\n", .named = {"\n1: Clerk_No \"150\" is outside the 0 to 99"}},
        });
        // clang-format on
    }

    // Loads one hand-written file, with its saved row count where the case gives one, and compares
    // both the rows loaded and the report.
    void damagedLines()
    {
        QFETCH(DamagedLinesRow, row);
        // Set before the load, since the code page decides which bytes are text.
        text::setAnsiCodePage(QLatin1String(row.codePage));
        const QString folder = m_folder->file(QStringLiteral("AccessData"));
        QVERIFY(writeFile(folder + QLatin1Char('/') + QLatin1String(row.file), row.content));
        QString error;
        QList<TextDumpDamage> damages;
        // The file's saved row count is passed only for this file; -1 is the default when a case
        // gives none.
        QVERIFY2(LoadTablesFromText(folder, &error, {{row.file, row.saved}}, &damages), qPrintable(error));
        // Runs the steps that end a text reload, with the damages the load reported.
        finishTextReload(damages);
        QStringList loaded;
        // Gathers rows from every table, so a row that lands in the wrong table shows up as well.
        for (const TableDump& d : tableDumps())
            for (const QVariantList& values : rowsOf(d)) {
                QStringList shown;
                for (const QVariant& v : values)
                    shown << v.toString();
                loaded << shown.join(QLatin1Char(' '));
            }
        QCOMPARE(loaded.join(QLatin1Char('|')), QString::fromLatin1(row.loaded));
        // One damaged file gives exactly one damage entry, and a clean file gives none.
        QCOMPARE(damages.size(), row.named.isEmpty() ? 0 : 1);
        for (const QString& s : row.named)
            QVERIFY2(damageText(damages[0]).contains(s), qPrintable(damageText(damages[0])));
    }

    // Every single line of a set of 1,000 rows, in the dumps whose rows their records or closing lines find again,
    // damaged one way: it costs at most the row it lies in, and names it. Every other row comes back with its own
    // values; the row it lies in, where it comes back, with its own but for the damaged value.
    void oneDamagedLineCostsItsRowAtMost_data()
    {
        // One data row per damage; each is applied to every line of every set.
        test::addDataRows<LineDamageRow>({
            {"emptied", LineDamage::Emptied},
            {"blanked", LineDamage::Blanked},
            {"doubled", LineDamage::Doubled},
            {"removed", LineDamage::Removed},
            {"byte-order mark", LineDamage::ByteOrderMark},
            {"NUL byte", LineDamage::Nul},
        });
    }

    // Fills each dump that has a closing marker or a record key, saves the set once, then reads
    // each dump again with each line damaged in turn.
    void oneDamagedLineCostsItsRowAtMost()
    {
        QFETCH(LineDamageRow, row);
        struct Set {
            const TableDump* d;
            qsizetype rows;
            QByteArray records;
        };
        QList<Set> sets;
        for (const TableDump& d : tableDumps()) {
            // Asks only for the key field; the empty record list is enough for that.
            const QString keyField = records::RecordsInRowOrder(d.table, {}).keyField();
            // Without a closing line or a record key there is nothing to find a row again by, so
            // such dumps are skipped.
            if (!d.marker && keyField.isEmpty())
                continue;
            // 250 rows for KVB_25 and 50 for the others.
            Set set{&d, d.table == "KVB_25" ? 250 : 50, {}};
            // Keys 50 to 99 and 1000 to 1249 stay clear of 0, 1, 3, 7, 16, 42 and 111, so a key
            // can never be taken for another value.
            const int firstKey = d.table == "KVB_25" ? 1000 : 50; // apart from the other numbers
            // All rows of one table go in within a single transaction.
            db::Transaction tx(gDBConnection);
            for (int key = firstKey; key < firstKey + set.rows; ++key) {
                insertRow(d, plainRow(d, keyField, key));
                // Only keyed tables get records, one plain record per row in key order.
                set.records += keyField.isEmpty() ? QByteArray() : plainRecord(d.table, key);
            }
            tx.commit();
            sets << set;
        }
        // The number of dumps that pass the filter above.
        QCOMPARE(sets.size(), 16);
        const QString folder = m_folder->file(QStringLiteral("set"));
        QString error;
        QVERIFY2(SaveTablesToText(folder, &error), qPrintable(error));
        for (const Set& set : std::as_const(sets)) {
            const TableDump& d = *set.d;
            ResolvedDump schema;
            QVERIFY2(resolveDump(d, &schema, &error), qPrintable(error));
            const QList<db::FieldInfo>& fields = schema.fields;
            const QByteArray bytes = readFile(folder + QLatin1Char('/') + d.file);
            // The undamaged file must read back whole, with nothing named, before any damage is
            // judged.
            const DumpRead clean = readDump(d, fields, bytes, set.records, set.rows);
            QCOMPARE(clean.rows.count(QString()), 0);
            QCOMPARE(clean.named, 0);
            // Collects each line's start by stepping past each LF; since the dump ends with one,
            // the last step lands on the file size, which is then appended as the end.
            QList<qsizetype> starts;
            for (qsizetype i = 0; i < bytes.size(); i = bytes.indexOf('\n', i) + 1)
                starts << i;
            starts << bytes.size();
            // Lines per row: one per field, plus the closing line where the dump has one.
            const qsizetype span = d.fields.size() + (d.marker ? 1 : 0);
            // Doubling or removing shifts every later line, so the value in the damaged place can
            // only change when the line count stays the same.
            const bool inPlace = row.damage != LineDamage::Doubled && row.damage != LineDamage::Removed;
            for (qsizetype at = 0; at + 1 < starts.size(); ++at) {
                const DumpRead got = readDump(d, fields, withDamage(bytes, starts, at, row.damage), set.records,
                                              set.rows);
                // The row the damaged line lies in: with 4 lines per row, line index 9 is in row
                // 2, counted from 0.
                const qsizetype touched = at / span;
                const QString where = QStringLiteral("%1 line %2").arg(d.file).arg(at + 1);
                QVERIFY2(!got.twice, qPrintable(where));
                for (qsizetype r = 0; r < set.rows; ++r) {
                    const QString& is = got.rows[r];
                    if (is.isNull()) {
                        QVERIFY2(r == touched, qPrintable(QStringLiteral("%1: costs row %2").arg(where).arg(r + 1)));
                        // A lost row passes only if a line is named or the reader reports the file
                        // cut.
                        QVERIFY2(got.named > 0 || got.cut, qPrintable(where + QStringLiteral(": not named")));
                    } else if (is != clean.rows[r]) { // only the damaged value of the row it lies in
                        const QStringList was = clean.rows[r].split('|'), now = is.split('|');
                        qsizetype differ = 0;
                        for (qsizetype i = 0; i < was.size(); ++i)
                            differ += was[i] == now.value(i) ? 0 : 1;
                        // The changed value must be the one at the damaged line's place in its
                        // row: with 4 lines per row, line index 9 is value 1.
                        QVERIFY2(r == touched && inPlace && differ == 1 && was.value(at % span) != now.value(at % span),
                                 qPrintable(QStringLiteral("%1: row %2 read as %3").arg(where).arg(r + 1).arg(is)));
                    }
                }
            }
        }
    }

    // A preset key left out keeps the records after it on their rows; a value brought within its record gives its
    // row the record built from it.
    void recordsAfterLeftOutRows()
    {
        // Three preset keys, where only the first has "x" in its second line and is left out; then
        // a tax rate of 99999 beside a binary record that carries 1600.
        const QString folder = m_folder->file(QStringLiteral("AccessData"));
        QByteArray keys, records;
        for (int n = 1; n <= 3; ++n) {
            keys += "ip\r\n " + QByteArray(n == 1 ? "x" : "1") + " \r\n " + QByteArray::number(n)
                + " \r\n 0 \r\n 0 \r\nK\r\n 111 \r\n";
            // One binary record per key; the comparison below takes each record as 11 bytes.
            records += presetkeys::KvbPresetKeyRecord(n, 100 + n, 0, 36);
        }
        QVERIFY(writeFile(folder + QStringLiteral("/temppresetkey.txt"), keys));
        QVERIFY(writeFile(folder + QStringLiteral("/temppesetkeykvb.txt"), records));
        QVERIFY(writeFile(folder + QStringLiteral("/temptaxratefile.txt"), " 1 \r\nVAT\r\n 99999 \r\n 0 \r\n"));
        QVERIFY(writeFile(folder + QStringLiteral("/temptaxratefilekvb.txt"),
                          records::KvbOtherRecord("KVB_A8", {{"Code", 1}, {"Name", "VAT"}, {"Rate", 1600}})));
        QString error;
        QList<TextDumpDamage> damages;
        QStringList messages;
        // The binary records are loaded only if the text load succeeded, since && stops at the
        // first failure.
        QVERIFY2(LoadTablesFromText(folder, &error, {}, &damages)
                     && records::LoadBinDataFromFiles(folder, &messages, &error),
                 qPrintable(error));
        finishTextReload(damages);
        // Reads every stored record of a table in insertion order.
        auto recordsOf = [](const char* table) {
            QList<QByteArray> all;
            for (db::Statement st = gDBConnection.prepare(
                     QStringLiteral("SELECT KVBBinData FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
                 st.step();)
                all << st.column(0).toByteArray();
            return all;
        };
        // The first key is gone, and keys 2 and 3 keep their own records, not a shifted copy.
        QCOMPARE(recordsOf("KVB_41"), (QList<QByteArray>{records.mid(11, 11), records.mid(22)}));
        // The expected record is built from Code and Name only; the 1600 in the file does not
        // survive, because the row's rate was brought within range.
        QCOMPARE(recordsOf("KVB_A8"),
                 QList<QByteArray>{records::KvbOtherRecord("KVB_A8", {{"Code", 1}, {"Name", "VAT"}})});
    }

    void chineseCodePage()
    {
        // GBK makes the shop name encodable, so the dump must hold it in GBK bytes.
        text::setAnsiCodePage(QStringLiteral("GBK"));
        const TableDump& store = dumpOf(QStringLiteral("STORE"));
        insertRow(store, {1, QStringLiteral("\u95e8\u5e97\r\n88"), 0, 0, 255});
        saveAndReload();
        // The CR LF inside the name is written as two blanks before 88.
        QCOMPARE(readFile(m_folder->file(QStringLiteral("AccessData/tempstore.txt"))),
                 QByteArray(" 1 \r\n\xc3\xc5\xb5\xea"
                            "  88\r\n 0 \r\n 0 \r\n 255 \r\n"));
        // The reload gives back the blanks, not the line break.
        QCOMPARE(rowsOf(store),
                 (QList<QVariantList>{{1,
                                       QStringLiteral("\u95e8\u5e97"
                                                      "  88"),
                                       0, 0, 255}}));
    }

    // Every byte of a stored text comes back from a start and an exit as it was, the five bytes windows-1252 has
    // no character for among them.
    void everyHighByteComesBack()
    {
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
        QByteArray high;
        // All 128 bytes from 0x80 to 0xFF in one store name.
        for (int b = 0x80; b <= 0xFF; ++b)
            high += char(b);
        const QByteArray store = " 1 \r\n" + high + "\r\n 0 \r\n 0 \r\n 255 \r\n";
        // The literal is split after \x81, because otherwise the following '1' would be read as
        // part of the hex escape.
        const QByteArray scale = "192.168.  1. 20\r\n1\r\n 1 \r\nuser\r\npw\x81"
                                 "1\r\n 0 \r\n 2 \r\n 1 \r\n 1 \r\n";
        const QString in = m_folder->file(QStringLiteral("AccessData"));
        QVERIFY(writeFile(in + QStringLiteral("/tempstore.txt"), store));
        QVERIFY(writeFile(in + QStringLiteral("/tempscale.txt"), scale));
        QString error;
        QVERIFY2(LoadTablesFromText(in, &error), qPrintable(error));
        const QString out = m_folder->file(QStringLiteral("out"));
        QVERIFY2(SaveTablesToText(out, &error), qPrintable(error));
        // The dumps written after the load must match the input byte for byte.
        QCOMPARE(readFile(out + QStringLiteral("/tempstore.txt")), store);
        QCOMPARE(readFile(out + QStringLiteral("/tempscale.txt")), scale);
    }

    // A value the code page of the exit cannot hold (typed under GBK, say): the table and the field are named, and
    // the dump it would have replaced stays.
    void unencodableTextFailsTheDump()
    {
        // windows-1252 cannot hold the name's Chinese characters, so the save must fail.
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
        insertRow(dumpOf(QStringLiteral("STORE")), {1, QStringLiteral("Shop \u95e8\u5e97"), 0, 0, 255});
        const QString folder = m_folder->file(QStringLiteral("out"));
        // A file already in place, so the test can check that the failing save does not replace
        // it.
        QVERIFY(writeFile(folder + QStringLiteral("/tempstore.txt"), "old"));
        QString error;
        // The error must name both the file and the field with its table.
        QVERIFY(!SaveTablesToText(folder, &error));
        QVERIFY2(error.contains(QStringLiteral("tempstore.txt"))
                     && error.contains(QStringLiteral("field ST_Name of table STORE")),
                 qPrintable(error));
        // The old bytes are still there after the failed save.
        QCOMPARE(readFile(folder + QStringLiteral("/tempstore.txt")), QByteArray("old"));
    }
};

// Runs every private slot under a Qt application.
QTEST_MAIN(TestTableDumps)
#include "tst_tabledumps.moc"
