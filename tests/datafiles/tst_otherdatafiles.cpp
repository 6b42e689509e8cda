/*
 * Tests the writers of the text-record, scroll, date, clerk, tax, schedule, key and barcode-range
 * files, and a full send of them to a test FTP scale. textRecord and dateTime build the binary
 * records that the tables keep in KVBBinData. files() puts each case's rows into the table that
 * the catalogue names for the file, marks them unless told otherwise, and writes that one file. It
 * then checks the failure count, whether the file exists and its bytes. sendsEveryFileToTheScale
 * fills every table, sends kSent and compares each received file with a reference file.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FtpServer.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "platform/text/Ansi.h"
#include "records/OtherRecords.h"

#include <QFile>
#include <QtTest>

using namespace quorvane;
using test::hex;
using test::textLine;

namespace {

// The record of a text row.
QByteArray textRecord(int no, int next, const QByteArray& text)
{
    // The record carries No and NextNo as well as the text lines. The tests give the row's own
    // columns the same values where they set them.
    return records::KvbOtherRecord("KVB_3A", {{"No", no}, {"NextNo", next}, {"Name", text}});
}

QByteArray dateTime(int y, int mo, int d, int h, int mi)
{
    // Seconds are left at zero. The "date and time" case expects the year written as two digits,
    // 2026 as 26 and 2009 as 9, after a first field of 255 whatever SF_No holds.
    return records::KvbDateTimeRecord(QDateTime(QDate(y, mo, d), QTime(h, mi)));
}

// The lines of a file, each ending in CR LF.
QByteArray lines(std::initializer_list<QByteArray> list)
{
    // No separator between lines: each line carries its own CR LF, so the result ends with one
    // too.
    QByteArray out;
    for (const QByteArray& l : list)
        out += l + "\r\n";
    return out;
}

// Finds the table behind a file name in the writers' catalogue by exact, case-sensitive match. An
// unknown name gives an empty string, which addRow would then be handed as its table.
QString tableOf(const QString& fileName)
{
    for (const datafiles::DataFileKind& kind : datafiles::dataFileCatalogue())
        if (fileName == QLatin1String(kind.fileName))
            return QLatin1String(kind.table);
    return QString();
}

// Every name the other-files editors send, the barcode ranges last: its table is never filled, so its
// PUT fails and ends the session.
const QStringList kSent{"ING0UALL.csv", "SPM0UALL.csv", "ADV0UALL.csv", "SHP0UALL.csv", "SCM0UALL.csv",
                        "SCS0UALL.csv", "DAT0UALL.csv", "OPE0UALL.csv", "TAX0UALL.csv", "SCH0UALL.csv",
                        "PCS0UALL.csv", "SFK0UALL.csv", "PAK0UALL.csv", "BAR0UALL.csv"};

} // namespace

// One case of files(): column maps for the file's table, the exact bytes expected (empty means no
// file at all), and whether exactly one writer failure is expected.
struct FilesRow {
    const char* name;
    QString codePage = "windows-1252";
    QString fileName;
    QVariantList rows{}; // marked unless they say otherwise
    QByteArray expected{};
    // A failing case leaves expected empty, so files() also demands that the failure leaves no
    // file.
    bool fails = false;
};

class TestOtherDataFiles : public test::TransferFolderTest {
    Q_OBJECT

private slots:
    // The expected lines show the slots per text file: 4 font-and-text pairs for shop and
    // advertising text, 8 for special messages and 15 for ingredients. Unused slots are written as
    // 0 and an empty field. Schedule dates come from numbers such as 10127 and 311227, which
    // become 270101 and 271231; a Null date becomes 000000. DisDayOfWeek 65 is 1 plus 64, written
    // as seven fields "1,0,0,0,0,0,1". Payment status 10 is bits 1 and 3, giving "0,1,0,1".
    void files_data()
    {
        // Two lines, font 2 then font 1; only the last line ends in 0x0C, the others in 0x0D, as
        // every record built here does.
        const QByteArray shop = textLine(2, "SHOP", 0x0D) + textLine(1, "MAIN ST", 0x0C);
        QByteArray twenty;
        QByteArray fifteen = "9,,0,";
        for (int i = 1; i <= 20; ++i) {
            twenty += textLine(1, "Line " + QByteArray::number(i), i == 20 ? 0x0C : 0x0D);
            if (i <= 15)
                fifteen += "1,\"Line " + QByteArray::number(i) + "\",";
        }
        // Drops the comma after the fifteenth text, because the line ends after its last field.
        fifteen.chop(1);
        // clang-format off
        test::addDataRows<FilesRow>({
            {.name = "shop names, one not marked", .fileName = "SHP0UALL.csv", .rows = QVariantList{QVariantMap{{"No", 5}, {"NextNo", 0}, {"KVBBinData", textRecord(5, 0, shop)}}, QVariantMap{{"No", 6}, {"KVBBinData", textRecord(6, 0, shop)}, {"Is_Selected", 0}}, QVariantMap{ {"No", 7}, {"NextNo", 8}, {"KVBBinData", textRecord(7, 8, textLine(0, "B", 0x0C))}}}, .expected = lines({"5,,0,2,\"SHOP\",1,\"MAIN ST\",0,,0,", "7,,8,0,\"B\",0,,0,,0,"})},
            {.name = "every slot filled", .fileName = "ADV0UALL.csv", .rows = QVariantList{QVariantMap{ {"No", 1}, {"KVBBinData", textRecord(1, 0, textLine(1, "A", 0x0D) + textLine(2, "B", 0x0D) + textLine(3, "C", 0x0D) + textLine(4, "D", 0x0C))}}}, .expected = lines({"1,,0,1,\"A\",2,\"B\",3,\"C\",4,\"D\""})},
            {.name = "20 lines cut to 15", .fileName = "ING0UALL.csv", .rows = QVariantList{QVariantMap{{"No", 9}, {"KVBBinData", textRecord(9, 0, twenty)}}}, .expected = lines({fifteen})},
            {.name = "13 bytes, no record", .fileName = "SPM0UALL.csv", .rows = QVariantList{QVariantMap{{"No", 1}, {"KVBBinData", textRecord(1, 0, textLine(3, "", 0x0C))}}, QVariantMap{{"No", 2}, {"NextNo", 4}, {"KVBBinData", QVariant()}}}, .expected = lines({"1,,0,0,,0,,0,,0,,0,,0,,0,,0,", "2,,4,0,,0,,0,,0,,0,,0,,0,,0,"})},
            {.name = "font code 0, an empty line, comma and quote", .fileName = "SPM0UALL.csv", .rows = QVariantList{QVariantMap{ {"No", 3}, {"KVBBinData", textRecord(3, 0, textLine(0, "A,B", 0x0D) + textLine(3, "", 0x0D) + textLine(1, "12\" pie", 0x0C))}}}, .expected = lines({"3,,0,0,\"A,B\",3,\"\",1,\"12\" pie\",0,,0,,0,,0,,0,"})},
            {.name = "damaged block", .fileName = "ADV0UALL.csv", .rows = QVariantList{QVariantMap{{"No", 4}, {"KVBBinData", textRecord(4, 0, textLine(2, "OK", 0x0D) + hex("01 09 414243"))}}, QVariantMap{{"No", 5}, {"KVBBinData", textRecord(5, 0, textLine(2, "OK", 0x0D) + hex("01 02 4142"))}}}, .expected = lines({"4,,0,2,\"OK\",0,,0,,0,", "5,,0,2,\"OK\",0,,0,,0,"})},
            {.name = "scroll message", .fileName = "SCM0UALL.csv", .rows = QVariantList{QVariantMap{{"Number", 3}, {"Data", "SALE TODAY"}}}, .expected = lines({"3,,SALE TODAY,0"})},
            {.name = "scroll sequence, a Null group", .fileName = "SCS0UALL.csv", .rows = QVariantList{QVariantMap{ {"Number", 2}, {"Group1", QVariant()}, {"File1", 3}, {"Scroll1", 1}, {"Display1", 5}, {"Speed1", 2}}}, .expected = lines({"2,,,3,1,2,0,0,0,0,0,0,0,0"})},
            {.name = "date and time", .fileName = "DAT0UALL.csv", .rows = QVariantList{QVariantMap{{"SF_No", 1}, {"KVBBinData", dateTime(2026, 5, 7, 9, 3)}}, QVariantMap{{"SF_No", 1}, {"KVBBinData", dateTime(2009, 12, 31, 0, 0)}}}, .expected = lines({"255,,26,5,7,9,3", "255,,9,12,31,0,0"})},
            {.name = "date and time of 13 bytes", .fileName = "DAT0UALL.csv", .rows = QVariantList{QVariantMap{{"SF_No", 1}, {"KVBBinData", dateTime(2026, 5, 7, 9, 3).left(13)}}}, .fails = true},
            {.name = "clerk", .fileName = "OPE0UALL.csv", .rows = QVariantList{QVariantMap{{"Clerk_No", 12}, {"Name", "ANNA"}}, QVariantMap{{"Clerk_No", 13}, {"Name", QString::fromUtf8("Zoë")}}}, .expected = lines({"12,,ANNA,,", "13,,Zo\xEB,,"})},
            {.name = "clerk name outside the code page", .fileName = "OPE0UALL.csv", .rows = QVariantList{QVariantMap{{"Clerk_No", 1}, {"Name", QStringLiteral("\u6c34")}}}, .fails = true},
            {.name = "tax", .fileName = "TAX0UALL.csv", .rows = QVariantList{QVariantMap{{"Code", 3}, {"Name", "VAT3"}, {"Rate", 1750}, {"Status", 1}}}, .expected = lines({"3,,VAT3,1750,1"})},
            {.name = "tax name with a comma", .fileName = "TAX0UALL.csv", .rows = QVariantList{QVariantMap{{"Code", 4}, {"Name", "T,X"}, {"Rate", 1500}, {"Status", 0}}}, .fails = true},
            {.name = "discount schedules, one with Null dates, times and days", .fileName = "SCH0UALL.csv", .rows = QVariantList{QVariantMap{{"Number", 12}, {"Disc_SDate", 10127}, {"Disc_STime", 805}, {"Disc_EDate", 311227}, {"Disc_ETime", 2359}, {"Disc_LimitType", 1}, {"Disc_1stLim", 500}, {"Disc_Within1stL", 50}, {"Disc_2ndLim", 1000}, {"Disc_Within2ndL", 120}, {"Disc_Type", 2}, {"DisDayOfWeek", 65}, {"NextNumber", 13}}, QVariantMap{{"Number", 1}, {"Disc_SDate", QVariant()}, {"Disc_STime", QVariant()}, {"Disc_EDate", QVariant()}, {"Disc_ETime", QVariant()}, {"DisDayOfWeek", QVariant()}}}, .expected = lines({"12,,270101,805,271231,2359,1,500,50,1000,120,2,1,0,0,0,0,0,1,13", "1,,000000,0,000000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"})},
            {.name = "price schedule", .fileName = "PCS0UALL.csv", .rows = QVariantList{QVariantMap{{"Number", 4}, {"Price_SDate", 70526}, {"Price_STime", 800}, {"Price_EDate", 311227}, {"Price_ETime", 2359}, {"PriceDayOfWeek", 0}, {"NewUnitPrice", 1999}, {"NextNumber", 5}}}, .expected = lines({"4,,260507,800,271231,2359,0,0,0,0,0,0,0,1999,5"})},
            {.name = "stock keys, status 13, 16 and 24", .fileName = "SFK0UALL.csv", .rows = QVariantList{QVariantMap{{"Number", 1}, {"Type", 0}, {"Name", "Prefix"}, {"Status", 13}}, QVariantMap{{"Number", 2}, {"Type", 1}, {"Name", "Weighed"}, {"Status", 16}}, QVariantMap{{"Number", 3}, {"Type", 2}, {"Name", "Both"}, {"Status", 24}}}, .expected = lines({"1,,0,Prefix,1,0,1,1", "2,,1,Weighed,0,0,0,2", "3,,2,Both,0,0,0,"})},
            {.name = "payment key", .fileName = "PAK0UALL.csv", .rows = QVariantList{QVariantMap{{"Number", 2}, {"Name", "Card"}, {"Status", 10}}}, .expected = lines({"2,,Card,0,1,0,1"})},
            {.name = "barcode ranges: none", .fileName = "BAR0UALL.csv"},
            // On a Chinese system the bytes of a text record and a clerk's name go out as they are.
            {.name = "GBK text", .codePage = "GBK", .fileName = "SHP0UALL.csv", .rows = QVariantList{QVariantMap{ {"No", 1}, {"KVBBinData", textRecord(1, 0, textLine(1, "\xCB\xAE\xB9\xFB", 0x0C))}}}, .expected = lines({"1,,0,1,\"\xCB\xAE\xB9\xFB\",0,,0,,0,"})},
            {.name = "GBK clerk", .codePage = "GBK", .fileName = "OPE0UALL.csv", .rows = QVariantList{QVariantMap{{"Clerk_No", 12}, {"Name", QStringLiteral("\u6c34\u679c")}}}, .expected = lines({"12,,\xCB\xAE\xB9\xFB,,"})},
        });
        // clang-format on
    }
    void files()
    {
        QFETCH(FilesRow, row);
        // Binds in FilesRow's member order; fails must stay last to match.
        auto& [rowName, codePage, fileName, rows, expected, fails] = row;
        text::setAnsiCodePage(codePage);
        for (const QVariant& row : std::as_const(rows)) {
            QVariantMap values = row.toMap();
            // Rows count as marked unless the map sets Is_Selected, so an unmarked case has to
            // give 0 itself.
            if (!values.contains("Is_Selected"))
                values.insert("Is_Selected", 1);
            // The table comes from the catalogue, so these cases also fail if a file name loses
            // its table there.
            test::addRow(tableOf(fileName), values);
        }

        // One file per case, so a failure can only come from that file's writer.
        const QList<datafiles::WriterFailure> failures = datafiles::writeListedDataFiles({fileName});
        QCOMPARE(failures.size(), fails ? 1 : 0);
        QCOMPARE(QFile::exists(m_folder->tempFile(fileName)), !expected.isEmpty());
        QCOMPARE(m_folder->readTempFile(fileName), expected);
    }

    void sendsEveryFileToTheScale()
    {
        test::fillTransferTexts();
        test::FtpServer server;
        QVERIFY(test::startScale(server));

        // The second line is given as raw bytes rather than a QString, so its non-ASCII byte goes
        // into the record unconverted.
        const QByteArray shop = textLine(2, "SHOP", 0x0D) + textLine(1, QByteArray("CAF\xC9"), 0x0C);
        // The same two records go into each of the four text tables. no % 2 makes NextNo 1 for
        // number 1 and 0 for number 2.
        for (const char* table : {"KVB_3A", "KVB_3B", "KVB_3C", "KVB_3D"})
            for (int no : {1, 2})
                test::addRow(
                    table,
                    {{"No", no}, {"NextNo", no % 2}, {"KVBBinData", textRecord(no, no % 2, shop)}, {"Is_Selected", 1}});
        // This message is a QString, so the writer must turn its accented letters into code-page
        // bytes.
        test::addRow("KVB_3F",
                     {{"Number", 1}, {"Data", QString::fromUtf8("Crème fraîche: 2 for 1")}, {"Is_Selected", 1}});
        // A scroll sequence with only its first slot filled; the other columns are left to their
        // defaults.
        test::addRow("KVB_40", {{"Number", 1}, {"File1", 1}, {"Scroll1", 2}, {"Speed1", 3}, {"Is_Selected", 1}});
        test::addRow("KVB_4E", {{"SF_No", 1}, {"KVBBinData", dateTime(2027, 3, 5, 9, 7)}, {"Is_Selected", 1}});
        // Two clerks: one name needs the code page, the other is plain ASCII.
        test::addRow("KVB_44", {{"Clerk_No", 1}, {"Name", QString::fromUtf8("Zoë")}, {"Is_Selected", 1}});
        test::addRow("KVB_44", {{"Clerk_No", 2}, {"Name", "Ann"}, {"Is_Selected", 1}});
        test::addRow("KVB_A8", {{"Code", 1}, {"Name", "VAT1"}, {"Rate", 700}, {"Status", 1}, {"Is_Selected", 1}});
        // Stored dates follow the form the files() cases show, so 10127 and 311227 reach the file
        // as 270101 and 271231. DisDayOfWeek 62 is bits 1 to 5.
        test::addRow("KVB_AA",
                     {{"Number", 1},
                      {"Disc_SDate", 10127},
                      {"Disc_STime", 800},
                      {"Disc_EDate", 311227},
                      {"Disc_ETime", 2000},
                      {"Disc_Type", 3},
                      {"Disc_1stLim", 2},
                      {"Disc_Within1stL", 1000},
                      {"DisDayOfWeek", 62},
                      {"Is_Selected", 1}});
        // No Price_STime, so the writer has to cope with that column left to its default.
        test::addRow("KVB_AB",
                     {{"Number", 1},
                      {"Price_SDate", 10127},
                      {"Price_EDate", 311227},
                      {"Price_ETime", 2359},
                      {"PriceDayOfWeek", 127},
                      {"NewUnitPrice", 499},
                      {"Is_Selected", 1}});
        // Status 9 is bits 0 and 3. The files() cases show stock-key status written as bit fields,
        // with 13 giving "1,0,1,1".
        test::addRow("KVB_AC", {{"Number", 1}, {"Status", 9}, {"Type", 1}, {"Name", "Stock in"}, {"Is_Selected", 1}});
        test::addRow("KVB_AD", {{"Number", 1}, {"Status", 5}, {"Name", "Cash"}, {"Is_Selected", 1}});

        test::addScaleInUse();

        // "BAR0UALL.csv", listed last, has no rows to send.
        QCOMPARE(test::sendToTheScale(kSent), QStringLiteral("Sending Error"));
        // first(13) is every name but BAR0UALL.csv, the fourteenth. Each file sent before the
        // failing PUT must have arrived whole.
        for (const QString& name : kSent.first(13))
            QCOMPARE(test::readFile(server.filePath(name)),
                     test::readFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/otherfiles/") + name));
        // The empty barcode-range table produces no file, so nothing of that name reaches the
        // server.
        QVERIFY(!QFile::exists(server.filePath("BAR0UALL.csv")));
    }
};

QTEST_MAIN(TestOtherDataFiles)
#include "tst_otherdatafiles.moc"
