/*
 * Tests the report export routines: table field lists and their format codes, writing a chosen set
 * of columns to a text file, and reading and writing column-choice files. addRows fills a report
 * table through the shared database connection, and exportReport then writes its rows into a file
 * under the fixture's temporary folder. Each data-driven case starts from empty tables and the
 * windows-1252 code page, which init sets up. Expected bytes use CRLF line ends, so each
 * comparison also checks line endings and encoding.
 */
#include "support/DataRows.h"
#include "support/TestSupport.h"
#include "support/TransferFixture.h"

#include "datafiles/ReportLoader.h"
#include "platform/text/Ansi.h"
#include "reports/ReportColumns.h"
#include "reports/ReportExport.h"
#include "state/SharedData.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::reports;

namespace {

// Adds rows to a report table: every field "0" as the loader leaves it, then "position=value" pieces
// separated by ";" ("<null>" for a Null).
void addRows(const QString& code, const QStringList& rows)
{
    // The INSERT gets one "?" per schema field, so every row must supply a value for every field.
    const QStringList fields = reportFieldNames(code);
    QStringList marks(fields.size(), QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(code, marks.join(QLatin1Char(',')));
    for (const QString& row : rows) {
        // Every field starts as "0". For "0=7;9=1234" on DPT0, field 0 becomes "7", field 9
        // becomes "1234" and the other 14 stay "0".
        QVariantList values(fields.size(), QStringLiteral("0"));
        for (const QString& piece : row.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            const QString value = piece.mid(eq + 1);
            values[piece.left(eq).toInt()] = value == QLatin1String("<null>") ? QVariant() : QVariant(value);
        }
        gDBConnection.exec(sql, values);
    }
}

// Tab, no title, the default decimals.
ExportRequest plain(const QString& code, const QStringList& columns)
{
    ExportRequest r;
    r.code = code;
    r.columns = columns;
    return r;
}

} // namespace

// One exportFile case. An empty file means the export must leave a zero-byte file. decimals holds
// three space-separated parts that become the request's price decimals, weight decimals and
// decimal sign.
struct ExportFileRow {
    const char* name;
    QString code = "DPT0";
    QStringList rows{};
    QStringList columns;
    char separator;
    bool title = false;
    QString decimals = "2 3 ."; // price, weight, sign
    QByteArray file{};
};

// One parseColumnChoice case: raw bytes and the positions expected back when the list holds 16
// items.
struct ChoiceLinesRow {
    const char* name;
    QByteArray bytes{};
    QList<int> positions;
};

// target() always names the same report.txt in the fixture folder, so each case overwrites the
// previous case's file.
class TestReportExport : public test::TransferCaseTest {
    Q_OBJECT

    QString target() const { return m_folder->tempFile(QStringLiteral("report.txt")); }

private slots:
    // The code page decides the bytes written for texts, e.g. "Café" is expected as the single
    // byte 0xE9. The tables are emptied so rows from one data row never reach the next.
    void init()
    {
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
        for (const QString& code : datafiles::reportTables())
            emptyReportTable(code);
    }

    // Every field of the shipped schema carries the code its name promises.
    void formatsMatchTheSchema()
    {
        // Field counts in the order reportTables() returns them. The fifth table has 123 fields.
        const QList<int> counts{16, 17, 17, 16, 123, 16, 28, 33, 12};
        QCOMPARE(datafiles::reportTables().size(), counts.size());
        for (int t = 0; t < counts.size(); ++t) {
            const QString code = datafiles::reportTables()[t];
            const QStringList fields = reportFieldNames(code);
            const QByteArrayView format = reportFormat(code);
            QCOMPARE(fields.size(), counts[t]);
            QCOMPARE(format.size(), fields.size());
            for (int i = 0; i < fields.size(); ++i) {
                // Amount_ fields must carry '1', Weight_ fields '2', and every other field '0'.
                const char expected = fields[i].startsWith(QLatin1String("Amount_")) ? '1'
                    : fields[i].startsWith(QLatin1String("Weight_"))                 ? '2'
                                                                                     : '0';
                QVERIFY2(format[i] == expected, qPrintable(code + QLatin1Char(' ') + fields[i]));
            }
        }
        // STR0 is not among the listed tables, because no count above is 0, and it gets an empty
        // format.
        QVERIFY(reportFormat(QStringLiteral("STR0")).isEmpty());
    }

    // Report, rows, chosen columns, separator, title, price and weight decimals, sign; the file's bytes.
    void exportFile_data()
    {
        // clang-format off
        test::addDataRows<ExportFileRow>({
            {.name = "department example", .rows = QStringList{"0=7;9=1234"}, .columns = QStringList{"Amount_09", "Value_00"}, .separator = ',', .title = true, .decimals = "2 2 .", .file = "Amount_09,Value_00\r\n12.34,7\r\n"},
            {.name = "field 8 a weight when chosen first", .rows = QStringList{"0=1;8=7", "0=2;8=12345"}, .columns = QStringList{"Weight_08", "Value_00"}, .separator = '\t', .decimals = "2 3 ,", .file = "0,007\t1\r\n12,345\t2\r\n"},
            {.name = "field 8 a weight when chosen last, and twice", .rows = QStringList{"0=1;8=7"}, .columns = QStringList{"Value_00", "Weight_08", "Weight_08"}, .separator = '\t', .file = "1\t0.007\t0.007\r\n"},
            {.name = "zero, 10 with 3 decimals, 12 with 0", .rows = QStringList{"8=10;9=12;13=0;12=0"}, .columns = QStringList{"Weight_08", "Amount_09", "Amount_13", "Weight_12"}, .separator = '\t', .decimals = "0 3 .", .file = "0.010\t12.\t0\t0\r\n"},
            {.name = "negative amounts", .rows = QStringList{"9=-5;13=-1234;0=-5"}, .columns = QStringList{"Amount_09", "Amount_13", "Value_00"}, .separator = '\t', .file = "-0.05\t-12.34\t-5\r\n"},
            {.name = "comma sign and comma separator, no quoting", .rows = QStringList{"9=1234;1=a,b \"c\""}, .columns = QStringList{"Amount_09", "Value_01"}, .separator = ',', .decimals = "2 3 ,", .file = "12,34,a,b \"c\"\r\n"},
            {.name = "texts in the code page", .rows = QStringList{"1=Café"}, .columns = QStringList{"Value_01"}, .separator = '\t', .title = true, .file = "Value_01\r\nCaf\xe9\r\n"},
            {.name = "title No and no rows: 0 bytes", .columns = QStringList{"Value_00"}, .separator = '\t'},
            {.name = "title Yes and no rows: the title alone", .code = "MGT0", .columns = QStringList{"Weight_09", "Value_00"}, .separator = '\t', .title = true, .file = "Weight_09\tValue_00\r\n"},
            {.name = "a Null first column ends the rows; a Null elsewhere is empty", .code = "INV0", .rows = QStringList{"0=1;6=<null>", "0=<null>", "0=3"}, .columns = QStringList{"Value_00", "Amount_06"}, .separator = ',', .file = "1,\r\n"},
            {.name = "sales: the code follows the field", .code = "SAT0", .rows = QStringList{"0=9;5=100;9=2500;122=-7"}, .columns = QStringList{"Amount_122", "Weight_009", "Amount_005", "Value_000"}, .separator = '\t', .decimals = "1 3 .", .file = "-0.7\t2.500\t10.0\t9\r\n"},
        });
        // clang-format on
    }

    // The expected bytes show the rules. A zero is written as a bare "0" whatever the decimals. A
    // price of 12 with 0 decimals becomes "12.". A Weight_ field of 7 with 3 decimals and sign ","
    // becomes "0,007". A row whose first chosen column is Null ends the output, so in the INV0
    // case only "1," is written.
    void exportFile()
    {
        QFETCH(ExportFileRow, row);
        // rowName is bound only to complete the structured binding. The test never reads it.
        const auto& [rowName, code, rows, columns, separator, title, decimals, file] = row;

        addRows(code, rows);
        // "2 3 ." splits into {"2", "3", "."}. The first two go through toInt, the third is used
        // as the sign text.
        const QStringList d = decimals.split(QLatin1Char(' '));
        // An existing file is replaced, not extended.
        QVERIFY(test::writeFile(target(), QByteArray(1000, 'x')));
        // Aggregate order: report code, columns, title flag, separator, then {price decimals,
        // weight decimals, sign}.
        const ExportRequest request{code, columns, title, separator, {d[0].toInt(), d[1].toInt(), d[2]}};
        exportReport(target(), request);
        QCOMPARE(test::readFile(target()), file);
    }

    // A failing export leaves the old file whole.
    void failureKeepsTheOldFile()
    {
        // The third value has no character in windows-1252, and the export is expected to throw on
        // it.
        addRows(QStringLiteral("DPT0"), {"0=1", "0=2", "0=中"});
        QVERIFY(test::writeFile(target(), "old\r\n"));
        const ExportRequest request = plain(QStringLiteral("DPT0"), {QStringLiteral("Value_00")});
        QVERIFY_THROWS_EXCEPTION(ReportError, exportReport(target(), request));
        // The five old bytes must survive even though two rows could be written before the
        // failure.
        QCOMPARE(test::readFile(target()), QByteArray("old\r\n"));
        // A target that cannot be created.
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 exportReport(m_folder->tempFile(QStringLiteral("no/such/folder.txt")), request));
        // Names that are no report or no field of it.
        QVERIFY_THROWS_EXCEPTION(ReportError, emptyReportTable(QStringLiteral("KVB_25")));
        // An unknown report code and an unknown field name both throw, and neither touches the
        // target file.
        QVERIFY_THROWS_EXCEPTION(ReportError, exportReport(target(), plain(QStringLiteral("KVB_25"), {"PLU_No"})));
        QVERIFY_THROWS_EXCEPTION(ReportError, exportReport(target(), plain(QStringLiteral("DPT0"), {"Value_99"})));
        QCOMPARE(test::readFile(target()), QByteArray("old\r\n"));
        // No column chosen: nothing happens.
        QCOMPARE(exportReport(target(), plain(QStringLiteral("DPT0"), {})), -1);
        QCOMPARE(test::readFile(target()), QByteArray("old\r\n"));
    }

    // Choice files store each position as " n " followed by CRLF. An empty choice writes zero
    // bytes, and a missing file or a missing folder throws ReportError.
    void choiceFile()
    {
        const QString path = m_folder->tempFile(QStringLiteral("choice.txt"));
        writeColumnChoice(path, {5, 0, 12});
        QCOMPARE(test::readFile(path), QByteArray(" 5 \r\n 0 \r\n 12 \r\n"));
        // Each saved position is below 123, so reading with that item count returns them all, in
        // their saved order.
        QCOMPARE(readColumnChoice(path, 123), QList<int>({5, 0, 12}));
        writeColumnChoice(path, {});
        QCOMPARE(test::readFile(path), QByteArray());
        QVERIFY_THROWS_EXCEPTION(ReportError, readColumnChoice(m_folder->tempFile(QStringLiteral("none.txt")), 16));
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 writeColumnChoice(m_folder->tempFile(QStringLiteral("no/such.txt")), {1}));
    }

    // Lines that count: a whole number below the count of listItem, blanks around allowed.
    void choiceLines_data()
    {
        // clang-format off
        test::addDataRows<ChoiceLinesRow>({
            {.name = "a position twice, a letter, one too large", .bytes = "2\r\nx\r\n40\r\n2\r\n", .positions = QList<int>{2, 2}},
            {.name = "blanks, no final line end", .bytes = "  15  \r\n 0 \r\n16\r\n7", .positions = QList<int>{15, 0, 7}},
            {.name = "negative, fraction, huge, binary", .bytes = QByteArray("-1\r\n1.5\r\n99999999999999999999\r\n\x01\x02\xff\r\n") + QByteArray(1, '\0') + QByteArray("3\r\n+4\r\n 3 \r\n"), .positions = QList<int>{3}},
            {.name = "empty", .positions = QList<int>()},
            {.name = "CR CR LF, a lone CR, LF", .bytes = "3\r\r\n4\r5\n6", .positions = QList<int>{3, 4, 5, 6}},
        });
        // clang-format on
    }

    void choiceLines()
    {
        QFETCH(ChoiceLinesRow, row);
        // With 16 items, 16 and 40 are dropped while a repeated 2 is kept twice. "-1", "1.5",
        // "+4", an overlong number and lines with control bytes are also dropped, but " 3 " is
        // accepted. CR, LF and CR CR LF each end a line.
        QCOMPARE(parseColumnChoice(row.bytes, 16), row.positions);
    }
};

QTEST_GUILESS_MAIN(TestReportExport)
#include "tst_reportexport.moc"
