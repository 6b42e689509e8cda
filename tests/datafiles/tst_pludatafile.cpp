/*
 * Tests the PLU data file and the shared helpers used by every data-file writer. line() checks
 * PluDataLine on one row, given the bar format and flags handed down from its groups or store.
 * goldenFile() runs TransPLUFTPfile over stores, departments, main groups and PLUs, compares the
 * result with a reference file per code page and then reads the table back. Further cases cover
 * the file being missing or rewritten, inheritance per row and per pass, cleanup after a failure,
 * and dispatch by file name through the catalogue. They also cover writeMarkedRows on the
 * department table and appendTextField's line breaks and code-page checks.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/PluRows.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "datafiles/PluDataFile.h"
#include "platform/text/Ansi.h"
#include "state/SharedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::datafiles;

namespace {

const QString kPlu = QStringLiteral("PLU0UALL.csv");

// Columns 9 to 48 of a PLU without any optional value, discount or text.
const QByteArray kEmptyTail =
    "0,0,0,0,0,000000,0000,000000,0000,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,0,0,0,,0,,0,0,0,0,0,0,0,0,0,0";

} // namespace

// Input of line(): the PLU's columns, the format and flags handed down from its groups or store,
// and the single line expected without its CR LF.
struct LineRow {
    const char* name;
    QVariantMap fields;
    // Used only where the PLU's own PLU_BarFormat is 255; otherwise the PLU's own format and flags
    // are written.
    int inheritedFormat = 0;
    int inheritedFlags = 0;
    QByteArray expected;
};

struct FailingRowDeletesFileAndKeepsRowsRow {
    const char* name;
    // Puts a folder where the file should go so that it cannot be created, instead of spoiling a
    // row.
    bool blockFile = false;
};

// One case of textFields(): the text is appended to "x," under the given code page. expected holds
// the bytes appended after that prefix.
struct TextFieldsRow {
    const char* name;
    QString codePage = "windows-1252";
    QString text;
    QByteArray expected{}; // empty: refused
};

// codePage also picks the reference file, PLU0UALL_<codePage>.csv.
struct GoldenFileRow {
    const char* name;
    QString codePage;
    QString pluName;
    QString description;
};

class TestPluDataFile : public test::TransferFolderTest {
    Q_OBJECT

private slots:
    // Flags are written as two digits ahead of 11 digits of item data: 12 gives "12", 5 gives
    // "05". Flags of 255 and inherited flags of 176 both give "00". With PLU_BarFormat 255 the
    // inherited 7 and 21 replace the PLU's own 99.
    void line_data()
    {
        // Everything before the commodity font for a row where only PLU_No 1 is set; the font, the
        // quoted text, "0,," and ten zeros follow it.
        const QByteArray head =
            "1,,0,0,0,0,0,0000000000000,0,0,0,0,0,0,000000,0000,000000,0000,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,0,0,";
        const QByteArray zeros10 = "0,0,0,0,0,0,0,0,0,0";
        // clang-format off
        test::addDataRows<LineRow>({
            {.name = "flags 12", .fields = QVariantMap{{"PLU_No", 1}, {"PLU_EANFlags", 12}}, .expected = QByteArray("1,,0,0,0,0,0,1200000000000,0,") + kEmptyTail},
            {.name = "flags 255 give 00", .fields = QVariantMap{{"PLU_No", 1}, {"PLU_EANFlags", 255}, {"PLU_BarFormat", 3}}, .expected = QByteArray("1,,0,0,0,0,0,0000000000000,3,") + kEmptyTail},
            {.name = "item data ignored without its flag", .fields = QVariantMap{{"PLU_No", 1}, {"PLU_EANFlags", 5}, {"PLU_EANData", "123456789010"}}, .expected = QByteArray("1,,0,0,0,0,0,0500000000000,0,") + kEmptyTail},
            {.name = "inherited format and flags", .fields = QVariantMap{{"PLU_No", 1}, {"PLU_EANFlags", 99}, {"PLU_BarFormat", 255}}, .inheritedFormat = 7, .inheritedFlags = 21, .expected = QByteArray("1,,0,0,0,0,0,2100000000000,7,") + kEmptyTail},
            {.name = "inherited flags F", .fields = QVariantMap{{"PLU_No", 1}, {"PLU_BarFormat", 255}}, .inheritedFormat = 7, .inheritedFlags = 176, .expected = QByteArray("1,,0,0,0,0,0,0000000000000,7,") + kEmptyTail},
            {.name = "quote in a name unescaped", .fields = QVariantMap{{"PLU_No", 1}, {"Stat2_Commodity", 1}, {"PLU_Commodity", test::textLine(char(1), "12\" pie", 0x0C)}}, .expected = head + "1,\"12\" pie\",0,," + zeros10},
            {.name = "line breaks in a name become blanks", .fields = QVariantMap{{"PLU_No", 1}, {"Stat2_Commodity", 1}, {"PLU_Commodity", test::textLine(char(2), "A\rB\nC\r\nD", 0x0C)}}, .expected = head + "2,\"A B C  D\",0,," + zeros10},
            {.name = "block of three bytes gives empty quotes", .fields = QVariantMap{{"PLU_No", 1}, {"Stat2_Commodity", 1}, {"PLU_Commodity", QByteArray("\x04\x00\x0C", 3)}}, .expected = head + "4,\"\",0,," + zeros10},
            {.name = "empty block with its flag", .fields = QVariantMap{{"PLU_No", 1}, {"Stat2_Commodity", 1}, {"PLU_Commodity", QByteArray()}}, .expected = head + "0,\"\",0,," + zeros10},
            {.name = "first line running past the block's end", .fields = QVariantMap{{"PLU_No", 1}, {"Stat2_Commodity", 1}, {"PLU_Commodity", QByteArray("\x03\x0A" "AB", 4)}}, .expected = head + "3,\"AB\",0,," + zeros10},
            {.name = "GBK bytes pass unchanged", .fields = QVariantMap{{"PLU_No", 1}, {"Stat2_Commodity", 1}, {"PLU_Commodity", test::textLine(char(1), "\xC6\xBB\xB9\xFB", 0x0C)}}, .expected = head + "1,\"\xC6\xBB\xB9\xFB\",0,," + zeros10},
            {.name = "negative and zero", .fields = QVariantMap{{"PLU_No", 0}, {"PLU_UPrice", -5}}, .expected = QByteArray("0,,0,0,0,0,-5,0000000000000,0,") + kEmptyTail},
        });
        // clang-format on
    }
    // A name holding CR or LF is written with blanks instead, so the last check also covers the
    // line-break case.
    void line()
    {
        QFETCH(LineRow, row);
        // The second argument is the inherited pair, format first and flags second.
        const QByteArray line = PluDataLine(test::pluRowOf(row.fields), {row.inheritedFormat, row.inheritedFlags});
        QCOMPARE(line, row.expected);
        QVERIFY(!line.contains('\r') && !line.contains('\n'));
    }

    void goldenFile_data()
    {
        // clang-format off
        test::addDataRows<GoldenFileRow>({
            {.name = "windows-1252", .codePage = "windows-1252", .pluName = QString::fromUtf8("Café au lait"), .description = QString::fromUtf8("Crème, fraîche")},
            {.name = "GBK", .codePage = "GBK", .pluName = QString::fromUtf8("苹果"), .description = QString::fromUtf8("新鲜,水果")},
        });
        // clang-format on
    }
    void goldenFile()
    {
        QFETCH(GoldenFileRow, row);
        auto& [rowName, codePage, name, description] = row;
        text::setAnsiCodePage(codePage);

        // Main group 4 has format 255, so PLU 1002 falls back to department 2. The store's 9s are
        // reached only if the department also gave 255.
        test::addRow("KVB_23",
                     {{"MG_No", 4}, {"ST_No", 1}, {"DP_No", 2}, {"barformat", 255}, {"Flag1", 3}, {"Flag2", 3}});
        test::addRow("KVB_20", {{"DP_No", 2}, {"ST_No", 1}, {"barformat", 107}, {"Flag1", 1}, {"Flag2", 6}});
        test::addRow("STORE", {{"ST_No", 1}, {"barformat", 9}, {"Flag1", 9}, {"Flag2", 9}});
        test::addRow("KVB_25",
                     {{"PLU_No", 1001},
                      {"ST_No", 1},
                      {"PLU_UPrice", 1299},
                      {"PLU_BarFormat", 2},
                      {"PLU_EANFlags", 21},
                      {"PLU_EANItemCode", "12345"},
                      {"Stat2_ItemCode", 1},
                      {"PLU_MG", 3},
                      {"Stat2_MGCode", 1},
                      {"Stat2_Commodity", 1},
                      {"PLU_Commodity", test::textLine(char(1), text::toAnsi(name), 0x0C)},
                      {"Stat2_Description", 1},
                      {"PLU_Description", test::textLine(char(2), text::toAnsi(description), 0x0C)},
                      {"Is_Selected", 1}});
        // Unmarked, so it must be missing from the file and must stay unmarked.
        test::addRow("KVB_25", {{"PLU_No", 1004}, {"ST_No", 1}, {"PLU_UPrice", 1}, {"Is_Selected", 0}});
        test::addRow("KVB_25",
                     {{"PLU_No", 1002},
                      {"ST_No", 1},
                      {"PLU_MG", 4},
                      {"PLU_BarFormat", 255},
                      {"PLU_EANFlags", 44},
                      {"Is_Selected", 1}});
        test::addRow("KVB_25",
                     {{"PLU_No", 1003},
                      {"ST_No", 1},
                      {"Stat1_Unit", 1},
                      {"PLU_UPrice", 500},
                      {"Stat2_Discount", 1},
                      {"PLU_Disc_SDate", 310126},
                      {"PLU_Disc_STime", 800},
                      {"PLU_Disc_EDate", 280226},
                      {"PLU_Disc_ETime", 1730},
                      {"PLU_Disc_1stLim", 100},
                      {"PLU_Disc_Within1stL", 10},
                      {"PLU_Disc_2ndLim", 200},
                      {"PLU_Disc_Within2ndL", 25},
                      {"PLU_Disc_Type", 1},
                      {"PLU_DisDayOfWeek", 62},
                      {"Is_Selected", 1}});

        // Writes straight to the transfer folder; this path gives no failure list, only the file
        // and the row updates.
        TransPLUFTPfile();
        const QByteArray golden = test::readFile(
            QStringLiteral(QUORVANE_TEST_DATA_DIR "/datafiles/PLU0UALL_%1.csv").arg(codePage));
        // Guards against a missing reference file, which would read as empty.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(m_folder->readTempFile(kPlu), golden);

        // The composed item-code data is saved with its row; the marks stay as they were.
        QCOMPARE(gDBConnection.scalar("SELECT PLU_EANData FROM KVB_25 WHERE PLU_No=1001").toString(),
                 QStringLiteral("012345000000"));
        // The three marked rows stay marked after the pass; 1004 stays unmarked.
        QCOMPARE(gDBConnection.scalar("SELECT count(*) FROM KVB_25 WHERE Is_Selected=1").toInt(), 3);
    }

    void noMarkedRowWritesNothing()
    {
        // Only an unmarked row, so the pass has nothing to write.
        test::addRow("KVB_25", {{"PLU_No", 1}, {"Is_Selected", 0}});
        TransPLUFTPfile();
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));

        // A file already there is neither deleted nor rewritten by the writer itself.
        QVERIFY(m_folder->writeTempFile(kPlu, "old"));
        // Still no marked row; the old file must come through untouched.
        TransPLUFTPfile();
        QCOMPARE(m_folder->readTempFile(kPlu), QByteArray("old"));
    }

    // Lines follow the order the rows were added, 3, 1, 2, not the PLU number.
    void replacesLongerFileAndKeepsMarks()
    {
        // 5000 bytes is more than three short lines, so leftover bytes past the new end would show
        // as 'x'.
        QVERIFY(m_folder->writeTempFile(kPlu, QByteArray(5000, 'x')));
        for (int p : {3, 1, 2})
            test::addRow("KVB_25", {{"PLU_No", p}, {"Is_Selected", 1}});
        TransPLUFTPfile();
        const QByteArray bytes = m_folder->readTempFile(kPlu);
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 4); // three lines and nothing after the last line end
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(bytes.count("\r\n"), 3);
        // Three LF and three CR with three CR LF pairs means neither appears on its own.
        QCOMPARE(bytes.count('\n'), 3);
        QCOMPARE(bytes.count('\r'), 3);
        QVERIFY(!bytes.contains('x'));
        QVERIFY(lines[0].startsWith("3,,") && lines[1].startsWith("1,,") && lines[2].startsWith("2,,"));
        // The pass updates rows in place and adds none.
        QCOMPARE(test::rowCount("KVB_25"), 3);
        QCOMPARE(gDBConnection.scalar("SELECT count(*) FROM KVB_25 WHERE Is_Selected=1").toInt(), 3);
    }

    void inheritedFormatPerRowAndFreshEachPass()
    {
        // Two main groups of one store inheriting different formats, and a main group of another store.
        test::addRow("KVB_23",
                     {{"MG_No", 1}, {"ST_No", 1}, {"DP_No", 1}, {"barformat", 12}, {"Flag1", 2}, {"Flag2", 1}});
        test::addRow("KVB_23",
                     {{"MG_No", 2}, {"ST_No", 1}, {"DP_No", 1}, {"barformat", 255}, {"Flag1", 0}, {"Flag2", 0}});
        test::addRow("KVB_20", {{"DP_No", 1}, {"ST_No", 1}, {"barformat", 255}, {"Flag1", 16}, {"Flag2", 16}});
        test::addRow("STORE", {{"ST_No", 1}, {"barformat", 4}, {"Flag1", 2}, {"Flag2", 8}});
        test::addRow("KVB_23",
                     {{"MG_No", 1}, {"ST_No", 2}, {"DP_No", 1}, {"barformat", 6}, {"Flag1", 0}, {"Flag2", 5}});
        // PLUs 1 to 5 as (store, main group). Main group 1 gives 21/12 in store 1 but 05/6 in
        // store 2, so the lookup has to use both store and group.
        const QList<QPair<int, int>> plus{{1, 1}, {1, 2}, {1, 1}, {2, 1}, {1, 3}};
        int p = 0;
        for (const auto& [store, mg] : plus)
            test::addRow(
                "KVB_25",
                {{"PLU_No", ++p}, {"ST_No", store}, {"PLU_MG", mg}, {"PLU_BarFormat", 255}, {"Is_Selected", 1}});

        // Main group 3 does not exist (deleted): the PLU is written with format 0, flags 00 and its item code.
        gDBConnection.exec("UPDATE KVB_25 SET Stat2_ItemCode=1, PLU_EANItemCode='12' WHERE PLU_No=5");

        // Column 7 begins with the flags, column 8 is the format.
        const auto columns = [&] {
            QStringList out;
            for (const QByteArray& line : m_folder->readTempFile(kPlu).split('\n'))
                if (!line.isEmpty())
                    out << QString::fromLatin1(line.split(',')[7].left(2) + '/' + line.split(',')[8]);
            return out;
        };
        TransPLUFTPfile();
        // PLU 2: main group 2 and department 1 both have format 255, so store 1 gives format 4
        // with Flag1 2 and Flag2 8, written "28".
        QCOMPARE(columns(), (QStringList{"21/12", "28/4", "21/12", "05/6", "00/0"}));
        // PLU 5 keeps its item code of 12 although its main group is gone and its flags are 00.
        QCOMPARE(m_folder->readTempFile(kPlu).split('\n')[4].split(',')[7], QByteArray("0000000000120"));

        // The next pass sees what changed in between.
        gDBConnection.exec("UPDATE KVB_23 SET barformat=3, Flag1=1, Flag2=1 WHERE ST_No=1 AND MG_No=1");
        // Only main group 1 and the store of store 1 change; PLU 4, in store 2, keeps 05/6.
        gDBConnection.exec("UPDATE STORE SET barformat=105, Flag1=0, Flag2=7 WHERE ST_No=1");
        TransPLUFTPfile();
        QCOMPARE(columns(), (QStringList{"11/3", "07/5", "11/3", "05/6", "00/0"}));
    }

    void failingRowDeletesFileAndKeepsRows_data()
    {
        test::addDataRows<FailingRowDeletesFileAndKeepsRowsRow>({
            {.name = "a row that cannot be read"},
            {.name = "a file that cannot be created", .blockFile = true},
        });
    }
    void failingRowDeletesFileAndKeepsRows()
    {
        QFETCH(FailingRowDeletesFileAndKeepsRowsRow, row);
        // A valid marked row ahead of the spoiled one, so its item-code data is composed before
        // the pass fails.
        test::addRow("KVB_25",
                     {{"PLU_No", 1},
                      {"PLU_BarFormat", 1},
                      {"PLU_EANItemCode", "1234567"},
                      {"Stat2_ItemCode", 1},
                      {"Is_Selected", 1}});
        test::addRow("KVB_25", {{"PLU_No", 2}, {"Is_Selected", 1}});
        if (row.blockFile)
            QVERIFY(QDir(m_folder->tempFile(QString())).mkdir(kPlu));
        else // SQLite keeps text in a number column; the writer must refuse it
            gDBConnection.exec("UPDATE KVB_25 SET PLU_UPrice='12x' WHERE PLU_No=2");

        // Both kinds of failure reach the caller as an exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, TransPLUFTPfile());
        // With blockFile the path is a directory, which the pass must not remove.
        if (!row.blockFile)
            QVERIFY(!QFileInfo::exists(m_folder->tempFile(kPlu)));
        // The item code of the first row was cut and composed, and that is dropped with the file.
        QCOMPARE(gDBConnection.scalar("SELECT PLU_EANItemCode FROM KVB_25 WHERE PLU_No=1").toString(),
                 QStringLiteral("1234567"));
        // PLU_EANData stays empty because the failed pass keeps none of its row changes.
        QCOMPARE(gDBConnection.scalar("SELECT PLU_EANData FROM KVB_25 WHERE PLU_No=1").toString(), QString());

        // The same failure through writeListedDataFiles comes back as one WriterFailure naming the
        // file, not as an exception.
        const QList<WriterFailure> failures = writeListedDataFiles({kPlu});
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0].fileName, kPlu);
        QVERIFY(!failures[0].message.isEmpty());
    }

    void dispatchByListedName()
    {
        test::addRow("KVB_25", {{"PLU_No", 5}, {"Is_Selected", 1}});
        test::addRow("KVB_20", {{"DP_No", 1}, {"Is_Selected", 1}});

        // Unknown names and names of other letter case write nothing.
        QVERIFY(writeListedDataFiles({"plu0uall.csv", "XYZ0UALL.csv", "dep0uall.csv"}).isEmpty());
        // tempFile(QString()) is the folder itself, which must hold no file after the
        // case-mismatched and unknown names.
        QVERIFY(QDir(m_folder->tempFile(QString())).entryList(QDir::Files).isEmpty());

        // A name listed twice runs its writer twice; the second run writes the same file again.
        QVERIFY(m_folder->writeTempFile(kPlu, QByteArray(300, 'y')));
        // The 300 old bytes are replaced by the one PLU line, and the second run writes the same
        // content again.
        QVERIFY(writeListedDataFiles({kPlu, "DEP0UALL.csv", kPlu}).isEmpty());
        QCOMPARE(m_folder->readTempFile(kPlu), QByteArray("5,,0,0,0,0,0,0000000000000,0,") + kEmptyTail + "\r\n");

        // Nineteen kinds. Each table must map back to its own file name, so no two entries share a
        // table.
        QCOMPARE(dataFileCatalogue().size(), 19);
        // A file is named once, in the catalogue, and found by its table: no table has two.
        for (const DataFileKind& kind : dataFileCatalogue())
            QCOMPARE(dataFileOf(kind.table), QLatin1String(kind.fileName));
        // Both files were written above, so none of them is reported.
        QStringList missing = removeDataFiles({kPlu, "DEP0UALL.csv"});
        QVERIFY(missing.isEmpty());
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    void frameOnAnotherTable()
    {
        test::addRow("KVB_20", {{"DP_No", 1}, {"DP_Name", "Meat, fresh"}, {"barformat", -1}, {"Is_Selected", 1}});
        test::addRow("KVB_20", {{"DP_No", 2}, {"DP_Name", "Fish"}, {"barformat", 0}, {"Is_Selected", 0}});
        test::addRow("KVB_20", {{"DP_No", 3}, {"DP_Name", "Fruit"}, {"barformat", 255}, {"Is_Selected", 1}});
        // Lower-case "dp_name" and "kvb_20" below show that field and table names are matched
        // regardless of case.
        const QStringList fields{"DP_No", "dp_name", "barformat"};
        // Fields are read by index in the order of fields. A value set with setValue goes back to
        // the row once the pass succeeds.
        const auto build = [](MarkedRow& row, QByteArray& line) {
            appendNumber(line, row.value(0).toLongLong());
            line += ",,";
            // Only the text is written here, neither quoted nor checked for a comma, so "Meat,
            // fresh" goes out as it is.
            appendTextField(line, row.value(1).toString());
            line += ',';
            appendNumber(line, row.value(2).toLongLong());
            row.setValue(2, row.value(2).toLongLong() + 1);
        };
        QVERIFY(writeMarkedRows("DEP0UALL.csv", "kvb_20", fields, build));
        QCOMPARE(m_folder->readTempFile("DEP0UALL.csv"), QByteArray("1,,Meat, fresh,-1\r\n3,,Fruit,255\r\n"));
        // barformat -1 becomes 0 and 255 becomes 256; unmarked department 2 keeps its 0.
        QCOMPARE(gDBConnection.scalar("SELECT group_concat(barformat) FROM KVB_20").toString(),
                 QStringLiteral("0,0,256"));

        // A text the code page cannot hold fails the pass: no file, no row changed.
        gDBConnection.exec("UPDATE KVB_20 SET DP_Name=? WHERE DP_No=3", {QString::fromUtf8("苹果")});
        // Department 3's name fails after department 1 has been handled, yet nothing is kept, not
        // even the file.
        QVERIFY_THROWS_EXCEPTION(DataFileError, writeMarkedRows("DEP0UALL.csv", "KVB_20", fields, build));
        QVERIFY(!QFile::exists(m_folder->tempFile("DEP0UALL.csv")));
        QCOMPARE(gDBConnection.scalar("SELECT group_concat(barformat) FROM KVB_20").toString(),
                 QStringLiteral("0,0,256"));

        // A value the schema refuses fails it as well; so does a field the table lacks.
        const auto tooLong = [](MarkedRow& row, QByteArray&) { row.setValue(1, QString(300, 'x')); };
        QVERIFY_THROWS_EXCEPTION(db::DbError, writeMarkedRows("DEP0UALL.csv", "KVB_20", fields, tooLong));
        // A missing field and a missing table fail as database errors, before any file is left.
        QVERIFY_THROWS_EXCEPTION(db::DbError, writeMarkedRows("DEP0UALL.csv", "KVB_20", {"DP_No", "Nothing"}, build));
        QVERIFY_THROWS_EXCEPTION(db::DbError, writeMarkedRows("DEP0UALL.csv", "NoTable", fields, build));
        QVERIFY(!QFile::exists(m_folder->tempFile("DEP0UALL.csv")));
    }

    void textFields_data()
    {
        // clang-format off
        test::addDataRows<TextFieldsRow>({
            {.name = "plain", .text = "Meat", .expected = QByteArray("Meat")},
            {.name = "line breaks", .text = "a\r\nb\nc\rd", .expected = QByteArray("a  b c d")},
            {.name = "windows-1252", .text = QString::fromUtf8("Crème €"), .expected = QByteArray("Cr\xE8me \x80")},
            {.name = "GBK", .codePage = "GBK", .text = QString::fromUtf8("苹果\n汁"), .expected = QByteArray("\xC6\xBB\xB9\xFB \xD6\xAD")},
            {.name = "not in windows-1252", .text = QString::fromUtf8("苹果")},
            {.name = "not in GBK", .codePage = "GBK", .text = QString::fromUtf8("€ \U0001F34E")},
        });
        // clang-format on
    }
    // The "x," prefix shows that appendTextField adds to the line rather than replacing it.
    void textFields()
    {
        QFETCH(TextFieldsRow, row);
        text::setAnsiCodePage(row.codePage);
        QByteArray line("x,");
        // An empty expected marks a text the code page cannot hold, which has to throw.
        if (row.expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DataFileError, appendTextField(line, row.text));
            return;
        }
        // CR and LF each become a blank, so the CR LF in "a\r\nb" gives two blanks.
        appendTextField(line, row.text);
        QCOMPARE(line, "x," + row.expected);
    }
};

// No GUI application is needed; every case works on files and the database.
QTEST_GUILESS_MAIN(TestPluDataFile)
#include "tst_pludatafile.moc"
