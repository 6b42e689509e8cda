/*
 * Tests the loading of report files named "<code>UALL.csv" into the table of the same code through
 * ImportUploadCSV. Each test builds a fresh transfer folder, optionally with a schema file, writes
 * the file, runs the load and reads the rows back with rowTexts and test::rowCount. Each
 * data-driven test has its own row struct, added with test::addDataRows and fetched as "row". The
 * cases cover field counts and padding with 0, code pages, number checks, refused codes,
 * appending, the stop at the first empty line with a report of what was not read, and the rows a
 * failed load keeps. The shared recordset gRsWork must be closed again after every test.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "datafiles/ReportLoader.h"
#include "platform/text/Ansi.h"
#include "state/SharedData.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::datafiles;

namespace {

// Returns every field of the row at a zero-based index as text, in field order. For example, row 0
// of DPT0 in everyReportTable gives the 16 texts "100" to "115".
QStringList rowTexts(const QString& table, int index)
{
    db::Recordset rs(&gDBConnection);
    rs.openTable(table);
    rs.move(index);
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.value(i).toString();
    return out;
}

// Joins count consecutive numbers with commas. For example, numbered(100, 3) gives "100,101,102",
// and a count of 0 gives an empty array.
QByteArray numbered(int from, int count)
{
    QList<QByteArray> pieces;
    for (int i = 0; i < count; ++i)
        pieces << QByteArray::number(from + i);
    return pieces.join(',');
}

// A report file, the first values of the rows it loads and the lines its load did not read ("N: why", "|"-joined).
struct EndRow {
    const char* name;
    QByteArray bytes;
    const char* loaded = "";
    // The line numbers in unread count from 1; an empty text means that every line was read.
    const char* unread = "";
};

} // namespace

// fields is the table's exact field count, and everyReportTable checks the size of the loaded row
// against it.
struct EveryReportTableRow {
    const char* name; // the table's code
    int fields;
};

struct PiecesRow {
    const char* name;
    // Set as the ANSI code page before the load, so the file's bytes are decoded with it.
    QString codePage = "windows-1252";
    QByteArray line;
    QStringList expected; // the first fields of the DPT0 row
};

struct NumberFieldsRow {
    const char* name;
    QByteArray line;
    QStringList expected{}; // empty: the line is left out
};

struct RefusesOtherNamesRow {
    const char* name;
    // Left empty, so the load is asked for a table code of "".
    QString code{};
};

class TestReportLoader : public QObject {
    Q_OBJECT

private slots:
    // Every test starts on windows-1252; pieces and start switch to other code pages.
    void init() { text::setAnsiCodePage(QStringLiteral("windows-1252")); }

    // The loader must hand the shared work recordset back closed. The reset drops the folder so
    // the next test gets a new one.
    void cleanup()
    {
        QVERIFY(!gRsWork.isOpen());
        m_folder.reset();
    }

    void everyReportTable_data()
    {
        // The first line of each file holds exactly this many numbers, so a wrong count shows up
        // either as a size mismatch or as a wrong last value.
        test::addDataRows<EveryReportTableRow>({
            {.name = "DPT0", .fields = 16},
            {.name = "MGT0", .fields = 17},
            {.name = "PLT0", .fields = 17},
            {.name = "CLT0", .fields = 16},
            {.name = "SAT0", .fields = 123},
            {.name = "TAT0", .fields = 16},
            {.name = "RTB0", .fields = 28},
            {.name = "RTT0", .fields = 33},
            {.name = "INV0", .fields = 12},
        });
    }
    void everyReportTable()
    {
        QFETCH(EveryReportTableRow, row);
        const QString code = QString::fromLatin1(row.name);
        const int fields = row.fields;
        setUpFolder();
        QVERIFY(reportTables().contains(code));
        // For DPT0 the first line reads "100" to "115"; the second line holds only "500,501,502".
        // Both lines end in CR LF.
        QVERIFY(m_folder->writeTempFile(code + "UALL.csv", numbered(100, fields) + "\r\n" + numbered(500, 3) + "\r\n"));
        ImportUploadCSV(code);
        QCOMPARE(test::rowCount(code), 2);
        const QStringList first = rowTexts(code, 0);
        QCOMPARE(first.size(), fields);
        QCOMPARE(first.first(), QStringLiteral("100"));
        // The last field holds 100 + fields - 1, for example 222 for the 123 fields of SAT0.
        QCOMPARE(first.last(), QString::number(100 + fields - 1));
        // Fewer pieces than fields: the rest take 0.
        const QStringList second = rowTexts(code, 1);
        QCOMPARE(second.mid(0, 4), (QStringList{"500", "501", "502", "0"}));
        // None of 500, 501 and 502 reads "0", so exactly fields - 3 zeros must appear, for example
        // 13 for DPT0.
        QCOMPARE(second.count(QStringLiteral("0")), fields - 3);
    }

    void pieces_data()
    {
        // clang-format off
        test::addDataRows<PiecesRow>({
            {.name = "empty piece in the middle", .line = "a,,c", .expected = QStringList{"a", "0", "c", "0"}},
            {.name = "empty first piece", .line = ",b", .expected = QStringList{"0", "b", "0"}},
            {.name = "blanks kept in a text", .line = " a , b", .expected = QStringList{" a ", " b", "0"}},
            {.name = "text of exactly the field's size", .line = QByteArray(50, 'x'), .expected = QStringList{QString(50, 'x')}},
            {.name = "windows-1252 text", .line = "Caf\xE9,1", .expected = QStringList{QString::fromUtf8("Café"), "1"}},
            {.name = "GBK text", .codePage = "GBK", .line = "\xC6\xBB\xB9\xFB,2", .expected = QStringList{QString::fromUtf8("苹果"), "2"}},
            {.name = "quotes are plain characters", .line = "\"a\",\"b", .expected = QStringList{"\"a\"", "\"b"}},
        });
        // clang-format on
    }
    void pieces()
    {
        QFETCH(PiecesRow, row);
        setUpFolder();
        // The code page is set after the folder is set up and before the load, so it is the one
        // used to decode the line.
        text::setAnsiCodePage(row.codePage);
        QVERIFY(m_folder->writeTempFile("DPT0UALL.csv", row.line + "\r\n"));
        ImportUploadCSV("DPT0");
        // Only as many leading fields as the row expects are compared; the later fields are not
        // checked.
        QCOMPARE(rowTexts("DPT0", 0).mid(0, row.expected.size()), row.expected);
    }

    void numberFields_data()
    {
        // clang-format off
        test::addDataRows<NumberFieldsRow>({
            {.name = "numbers parsed whole", .line = "abc,123,-7,2.5,memo", .expected = QStringList{"abc", "123", "-7", "2.5", "memo"}},
            {.name = "numbers at their limits", .line = "ABCDEFGHIJ,2147483647,32767,1e3,", .expected = QStringList{"ABCDEFGHIJ", "2147483647", "32767", "1000", "0"}},
            {.name = "text longer than its field", .line = "ABCDEFGHIJK,1"},
            {.name = "missing number pieces take 0", .line = "x", .expected = QStringList{"x", "0", "0", "0", "0"}},
            {.name = "long memo kept", .line = QByteArray(",,,,") + QByteArray(300, 'm'), .expected = QStringList{"0", "0", "0", "0", QString(300, 'm')}},
            {.name = "number too big for its field", .line = "a,12345678901"},
            {.name = "number too big for a small field", .line = "a,1,40000"},
            {.name = "letters in a number", .line = "a,12a"},
            {.name = "fraction in a whole number", .line = "a,1.5"},
            {.name = "letters in a real", .line = "a,1,1,x"},
        });
        // clang-format on
    }
    void numberFields()
    {
        QFETCH(NumberFieldsRow, row);
        // By the rows, this schema gives DPT0 five fields: a text of 10 characters, a whole number
        // that holds 2147483647, one that holds 32767 but not 40000, a real and a long memo.
        setUpFolder(QStringLiteral(QUORVANE_TEST_DATA_DIR "/datafiles/report_schema.txt"));
        QVERIFY(m_folder->writeTempFile("DPT0UALL.csv", row.line + "\r\n"));
        // An empty expectation means the line is refused: exactly one line is left out, its reason
        // starts with "Field " and no row is added.
        if (row.expected.isEmpty()) {
            const text::LinesLeftOut leftOut = ImportUploadCSV("DPT0");
            QCOMPARE(leftOut.count, 1);
            QVERIFY2(leftOut.named.first().reason.startsWith("Field "), qPrintable(leftOut.named.first().reason));
            QCOMPARE(test::rowCount("DPT0"), 0);
            return;
        }
        // The whole row is compared, which needs the schema's five fields.
        ImportUploadCSV("DPT0");
        QCOMPARE(rowTexts("DPT0", 0), row.expected);
    }

    void refusesOtherNames_data()
    {
        // Each code must be refused: other tables, other letter case, too short, empty, a quote
        // followed by SQL, a path, and a report that is not among reportTables.
        test::addDataRows<RefusesOtherNamesRow>({
            {.name = "working table", .code = "KVB_25"},
            {.name = "received PLUs", .code = "RC_25"},
            {.name = "other letter case", .code = "dpt0"},
            {.name = "short", .code = "DPT"},
            {.name = "empty"},
            {.name = "SQL", .code = "DPT0\"; DROP TABLE KVB_25; --"},
            {.name = "path", .code = "../DPT0"},
            {.name = "store report the program does not load", .code = "STR0"},
        });
    }
    void refusesOtherNames()
    {
        QFETCH(RefusesOtherNamesRow, row);
        setUpFolder();
        // KVB_25 holds one row beforehand. Finding it unchanged, with RC_25 still empty, shows
        // that the refused load wrote to neither table.
        test::addRow("KVB_25", {{"PLU_No", 1}});
        // The file is named after the code, so the refusal comes from the code itself and not from
        // a missing file.
        QVERIFY(m_folder->writeTempFile(row.code + "UALL.csv", "1,2,3\r\n"));
        QVERIFY_THROWS_EXCEPTION(DataFileError, ImportUploadCSV(row.code));
        QCOMPARE(test::rowCount("KVB_25"), 1);
        QCOMPARE(test::rowCount("RC_25"), 0);
    }

    void appendsAndStopsAtEmptyLine()
    {
        setUpFolder();
        // The third line is empty, so each load takes two rows. Loading twice gives 4, which shows
        // that the load appends rather than replaces.
        QVERIFY(m_folder->writeTempFile("INV0UALL.csv", "1\r\n2\r\n\r\n"));
        ImportUploadCSV("INV0");
        ImportUploadCSV("INV0");
        QCOMPARE(test::rowCount("INV0"), 4);
        // A file named by another report is not what "INV0" loads.
        QVERIFY(QFile::remove(m_folder->tempFile("INV0UALL.csv")));
        // Only INV0UDLY.csv is left, so the load finds no file of its own. It throws and adds
        // nothing.
        QVERIFY(m_folder->writeTempFile("INV0UDLY.csv", "9\r\n"));
        QVERIFY_THROWS_EXCEPTION(DataFileError, ImportUploadCSV("INV0"));
        QCOMPARE(test::rowCount("INV0"), 4);
    }

    void linesNotRead_data()
    {
        const QByteArray five("1\r\n2\r\n3\r\n4\r\n5\r\n");
        // clang-format off
        test::addDataRows<EndRow>({
            {.name = "empty lines at the end", .bytes = "1\r\n2\r\n\r\n\r\n", .loaded = "1 2"},
            {.name = "one line after", .bytes = "3\r\n\r\n4\r\n", .loaded = "3", .unread = "2: an empty line; the line after it was not read"},
            {.name = "ten after, empty lines among them", .bytes = "1\r\n\r\n" + five + "\r\n" + five + "\r\n\r\n", .loaded = "1", .unread = "2: an empty line; the 10 lines after it were not read"},
            {.name = "an empty first line", .bytes = "\r\n1\r\n", .unread = "1: an empty line; the line after it was not read"},
            {.name = "lines ended by CR alone", .bytes = "1,a\r2,b\r3,c\r", .loaded = "1 2 3"},
            {.name = "a byte-order mark", .bytes = "\xEF\xBB\xBF" "1,a\r\n", .loaded = "1"},
            {.name = "more pieces than fields", .bytes = "1\r\n" + numbered(1, 13) + "\r\n3" + QByteArray(12, ',') + "\r\n\r\n4\r\n", .loaded = "1 3", .unread = "2: 13 pieces, more than the 12 fields|4: an empty line; the line after it was not read"},
            {.name = "lines ended by CR CR LF", .bytes = "1,a\r\r\n2,b\r\r\n3,c\r\r\n", .loaded = "1 2 3"},
            {.name = "a line of 4 MiB", .bytes = "1\r\n2" + QByteArray(4 << 20, ',') + "\r\n3\r\n", .loaded = "1 3", .unread = "2: longer than 1212 bytes, the most a line of the file can hold"},
            {.name = "values longer than their field, none cut", .bytes = "1\r\n2," + QByteArray(51, '7') + "\r\n" + QByteArray(51, 'x') + ",3\r\n4," + QByteArray(50, '7') + "\r\n", .loaded = "1 4", .unread = "2: Field Value_01 of INV0: the text is longer than 50 characters|3: Field Value_00 of INV0: the text is longer than 50 characters"},
        });
        // clang-format on
    }
    // A scale may write something after an empty line, or lines the load cannot take whole: the load says what it did
    // not read.
    void linesNotRead()
    {
        // Each loaded row contributes its first value, so the expected text shows which lines
        // became rows and in what order.
        QFETCH(EndRow, row);
        setUpFolder();
        QVERIFY(m_folder->writeTempFile("INV0UALL.csv", row.bytes));
        const text::LinesLeftOut notRead = ImportUploadCSV("INV0");
        QStringList loaded;
        for (int i = 0; i < test::rowCount("INV0"); ++i)
            loaded << rowTexts("INV0", i).first();
        QCOMPARE(loaded.join(QLatin1Char(' ')), QLatin1String(row.loaded));
        // namedLinesText turns the named lines and their total into texts, which are joined with
        // "|" to match unread.
        QCOMPARE(text::namedLinesText(notRead.named, notRead.count).join(QLatin1Char('|')), QLatin1String(row.unread));
    }

    void failureKeepsTheLinesBefore()
    {
        setUpFolder(QStringLiteral(QUORVANE_TEST_DATA_DIR "/datafiles/report_schema.txt"));
        QVERIFY(m_folder->writeTempFile("DPT0UALL.csv", "a,1\r\nb,2\r\n"));
        ImportUploadCSV("DPT0");
        QVERIFY(m_folder->writeTempFile("DPT0UALL.csv", "c,3\r\nd,4\r\ne,5\r\n"));
        try {
            const test::FailingWrites failing(QStringLiteral("BEFORE INSERT ON DPT0 WHEN NEW.Value_00 = 'd'"));
            ImportUploadCSV("DPT0");
            QFAIL("the load did not fail");
        } catch (const DataFileError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("line 2")), qPrintable(e.message()));
        }
        QCOMPARE(test::rowCount("DPT0"), 3);
        QCOMPARE(rowTexts("DPT0", 2).first(), QStringLiteral("c"));

        // The shared work recordset must be free; the loader does not take it from another user.
        gRsWork.openTable("MGT0");
        QVERIFY_THROWS_EXCEPTION(DataFileError, ImportUploadCSV("DPT0"));
        QVERIFY(gRsWork.isOpen());
        gRsWork.close();
        QCOMPARE(test::rowCount("DPT0"), 3);

        // A stop asked for during the load ends it as a failing line does.
        QVERIFY(m_folder->writeTempFile("DPT0UALL.csv", "f,6\r\ng,7\r\nh,8\r\n"));
        int loaded = 0;
        // The callback asks for the stop on its second call. The load throws and the table grows
        // by two rows, from 3 to 5, so h is not loaded.
        QVERIFY_THROWS_EXCEPTION(DataFileError, ImportUploadCSV("DPT0", [&] { return ++loaded == 2; }));
        QCOMPARE(test::rowCount("DPT0"), 5);
    }

private:
    // Replaces any earlier folder. An empty schema uses the folder's default tables. A failed
    // QVERIFY here leaves only this helper, and the test is marked failed.
    void setUpFolder(const QString& schema = QString())
    {
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(schema), qPrintable(m_folder->errorText()));
    }
    std::unique_ptr<test::TransferFolder> m_folder;
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestReportLoader)
#include "tst_reportloader.moc"
