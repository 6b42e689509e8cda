/*
 * Tests the builders that save rows of the KVB tables. A second save of a key must update its row
 * in place, and Is_Selected must follow the text and the tick box. The builders must answer
 * whether any row is left to send, a failing save must throw Error and leave its row as it was,
 * and the date-and-time save must keep a single row. The helpers save one row per table with
 * values that change by round and return what the row must then hold, so each test compares
 * against their answer. Every test runs in the test::TransferFolderTest fixture on the shared
 * gDBConnection.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "otherfiles/OtherFileRecords.h"
#include "records/OtherRecords.h"
#include "state/SharedData.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::otherfiles;
using test::hex;

namespace {

// A non-empty two-line text block built with test::textLine, saved wherever a text table needs
// something to send.
const QByteArray kTwoLines = test::textLine(2, "SHOP", 0x0D) + test::textLine(1, "MAIN ST", 0x0C);

// Saves `key` of the table through its builder with the values of `round` and returns the fields the row
// must then hold.
QVariantMap save(const QString& table, qint64 key, int round)
{
    // Round 1 and round 2 differ in the name and in every number derived from round, so a second
    // save that kept the first values would not match.
    const QString name = round == 1 ? QStringLiteral("Ann") : QStringLiteral("Bob");
    if (table == "KVB_44") {
        SaveClerkRecord(key, name);
        return {{"Name", name}, {"Status", 0}};
    }
    if (table == "KVB_A8") {
        SaveTaxRecord(key, "VAT" + QString::number(key), 1750 * round, round - 1);
        return {{"Name", "VAT" + QString::number(key)}, {"Rate", 1750 * round}, {"Status", round - 1}};
    }
    if (table == "KVB_AC") {
        SaveStockKeyRecord(key, 19 * round, round, name);
        return {{"Status", 19 * round}, {"Type", round}, {"Name", name}};
    }
    if (table == "KVB_AD") {
        SavePaymentKeyRecord(key, 9 - round, name, 0);
        return {{"Status", 9 - round}, {"Name", name}, {"Reserved", 0}};
    }
    if (table == "KVB_AA") {
        DiscountSchedule s;
        s.startDate = 50127;
        s.startTime = 830;
        s.endDate = 311227;
        s.endTime = 2359;
        s.limitType = round - 1;
        s.firstLimit = 500;
        s.withinFirst = 50 * round;
        s.type = 2 * round;
        s.days = round == 1 ? "0111110" : "11";
        SaveDiscountSchedule(key, 13 * round, s);
        // Only some of the schedule's fields are compared. The day text is expected as binary
        // digits with the first character highest, so "0111110" gives 62 and "11" gives 3.
        return {{"Disc_SDate", 50127},           {"Disc_ETime", 2359},     {"Disc_LimitType", round - 1},
                {"Disc_Within1stL", 50 * round}, {"Disc_Type", 2 * round}, {"DisDayOfWeek", round == 1 ? 62 : 3},
                {"NextNumber", 13 * round}};
    }
    if (table == "KVB_AB") {
        PriceSchedule s;
        s.endDate = 311227;
        s.endTime = 2359;
        s.days = round == 1 ? "1000001" : "0";
        s.newUnitPrice = 999 * round;
        SavePriceSchedule(key, round, s);
        // By the same reading of the day text, "1000001" gives 65 and "0" gives 0.
        return {{"Price_EDate", 311227},
                {"PriceDayOfWeek", round == 1 ? 65 : 0},
                {"NewUnitPrice", 999 * round},
                {"NextNumber", round}};
    }
    // Any other table is taken as a text table: round 1 saves kTwoLines and round 2 a one-line
    // text, with the box unticked. The block is expected in Name and the name in NameFirstLine.
    const QByteArray block = round == 1 ? kTwoLines : test::textLine(0, "X", 0x0C);
    SaveTextRecordNextNo(table, key, round, block, name, false);
    return {{"NextNo", round}, {"Name", block}, {"NameFirstLine", name}};
}

// Saves `key` through its builder as a row with nothing to send (a blank name, a rate of 0 or an empty
// text) or with something, and returns the builder's answer.
bool saveBlankOrNot(const QString& table, qint64 key, bool blank)
{
    // A blank name is a single space, not an empty string.
    const QString name = blank ? QStringLiteral(" ") : QStringLiteral("Ann");
    if (table == "KVB_44")
        return SaveClerkRecord(key, name);
    if (table == "KVB_A8")
        return SaveTaxRecord(key, "VAT", blank ? 0 : 500, 1);
    if (table == "KVB_AC")
        return SaveStockKeyRecord(key, 0, 0, name);
    if (table == "KVB_AD")
        return SavePaymentKeyRecord(key, 0, name, 0);
    // Any other table is a text table: blank saves an empty block with the box ticked.
    return SaveTextRecordNextNo(table, key, 0, blank ? QByteArray() : kTwoLines, "SHOP", true);
}

// Finds the rowid of the row whose key field, as records::otherRecordKeyField names it for the
// table, equals key.
qint64 rowOf(const QString& table, qint64 key)
{
    return gDBConnection
        .scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(table, records::otherRecordKeyField(table)),
                {key})
        .toLongLong();
}

} // namespace

// A row named for its table alone.
struct TableRow {
    const char* name;
};

// previousMark is the row's Is_Selected before the save, text and boxTicked are what the save
// gets, and mark is the Is_Selected the row must end with.
struct TextMarksRow {
    const char* name;
    int previousMark = 0;
    QByteArray text{};
    bool boxTicked = false;
    int mark;
};

// failure picks the lambda in failedSaveLeavesTheRow's failing array; table is where key 7 is
// saved first and checked afterwards.
struct FailedSaveLeavesTheRowRow {
    const char* name;
    QString table;
    int failure = 0;
};

class TestOtherFileRecords : public test::TransferFolderTest {
    Q_OBJECT

private slots:
    void secondSaveUpdatesItsRow_data()
    {
        test::addDataRows<TableRow>(
            {{"KVB_44"}, {"KVB_A8"}, {"KVB_AC"}, {"KVB_AD"}, {"KVB_AA"}, {"KVB_AB"}, {"KVB_3A"}});
    }
    void secondSaveUpdatesItsRow()
    {
        QFETCH(TableRow, row);
        const QString table = QString::fromLatin1(row.name);
        save(table, 5, 1);
        save(table, 6, 1);
        // Every row is marked before the second save, so the check after it shows whether that
        // save kept the mark.
        gDBConnection.exec(QStringLiteral("UPDATE %1 SET Is_Selected = 1").arg(table));
        const QVariantMap expected = save(table, 5, 2);

        // Still two rows: saving key 5 again updated its row rather than adding one.
        QCOMPARE(test::rowCount(table), 2);
        const qint64 id = rowOf(table, 5);
        const QVariantMap saved = test::rowValues(table, id);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(saved.value(it.key()), it.value());
        // A text saved while its box is unticked keeps its mark, as every other row here does.
        QCOMPARE(saved.value("Is_Selected").toInt(), 1);

        // The record is rebuilt from what the row now holds.
        db::Recordset rs(&gDBConnection);
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(table), {id});
        // The stored KVBBinData must equal what KvbOtherRecord builds from the row's current
        // values.
        QCOMPARE(rs.bytesValue("KVBBinData"), records::KvbOtherRecord(table, rs));
        QVERIFY(records::otherRecordFitsRow(table, rs.bytesValue("KVBBinData"), rs));
        QVariantMap other = saved;
        other.insert(records::otherRecordKeyField(table), 6);
        // otherRecordFitsRow must reject a record built with key 6, and the row's own data cut
        // short by one byte.
        QVERIFY(!records::otherRecordFitsRow(table, records::KvbOtherRecord(table, other), rs));
        QVERIFY(!records::otherRecordFitsRow(table, rs.bytesValue("KVBBinData").chopped(1), rs));
        // No save may leave the shared gRsWork recordset open.
        QVERIFY(!gRsWork.isOpen());
    }

    void textMarks_data()
    {
        test::addDataRows<TextMarksRow>({
            {.name = "text, box ticked", .text = kTwoLines, .boxTicked = true, .mark = 1},
            {.name = "text, box unticked, marked before", .previousMark = 1, .text = kTwoLines, .mark = 1},
            {.name = "text, box unticked, unmarked before", .text = kTwoLines, .mark = 0},
            {.name = "empty text, box ticked", .previousMark = 1, .boxTicked = true, .mark = 0},
        });
    }
    void textMarks()
    {
        QFETCH(TextMarksRow, row);
        const auto& [rowName, previousMark, text, boxTicked, mark] = row;
        const qint64 id = test::addRow(
            "KVB_3B", {{"No", 12}, {"NextNo", 3}, {"NameFirstLine", "old"}, {"Is_Selected", previousMark}});
        // The row starts with key 12 and NextNo 3; the save sets NextNo 5, and the mark must end
        // as the data row's mark says.
        SaveTextRecordNextNo("KVB_3B", 12, 5, text, "SHOP", boxTicked);
        const QVariantMap saved = test::rowValues("KVB_3B", id);
        QCOMPARE(saved.value("Is_Selected").toInt(), mark);
        QCOMPARE(saved.value("NextNo").toInt(), 5);
        QCOMPARE(saved.value("Name").isNull(), text.isEmpty());
        QCOMPARE(saved.value("Name").toByteArray(), text);
        QCOMPARE(saved.value("NameFirstLine").toString(), text.isEmpty() ? QString(" ") : QString("SHOP"));
        // The expected data carries a length byte of 10 plus the text's size, so an empty text
        // gives 10, and the text itself comes last.
        QCOMPARE(saved.value("KVBBinData").toByteArray().toHex(' '),
                 (hex("00000012") + char(0) + char(10 + text.size()) + hex("00000005") + text).toHex(' '));
    }

    void answersWhetherToUntickTheBox_data()
    {
        test::addDataRows<TableRow>({{"KVB_44"}, {"KVB_A8"}, {"KVB_AC"}, {"KVB_AD"}, {"KVB_3D"}});
    }
    void answersWhetherToUntickTheBox()
    {
        QFETCH(TableRow, row);
        const QString table = QString::fromLatin1(row.name);
        // The builder answers true only when no row of the table is left with something to send.
        // Blank key 1 gives true, key 2 with a value gives false, blank key 1 again gives false
        // while key 2 holds a value, and blank key 2 gives true.
        QVERIFY(saveBlankOrNot(table, 1, true));
        QVERIFY(!saveBlankOrNot(table, 2, false));
        QVERIFY(!saveBlankOrNot(table, 1, true)); // row 2 is still there to send
        QVERIFY(saveBlankOrNot(table, 2, true));
    }

    void failedSaveLeavesTheRow_data()
    {
        test::addDataRows<FailedSaveLeavesTheRowRow>({
            {.name = "first line longer than its field", .table = "KVB_3C"},
            {.name = "Chinese clerk name on a Western system", .table = "KVB_44", .failure = 1},
            {.name = "day text with a 2", .table = "KVB_AB", .failure = 2},
        });
    }
    void failedSaveLeavesTheRow()
    {
        QFETCH(FailedSaveLeavesTheRowRow, row);
        // Key 7 is saved with round 1 values, and each failing lambda then saves to that same key
        // in the same table.
        save(row.table, 7, 1);
        const QVariantMap before = test::rowValues(row.table, rowOf(row.table, 7));
        PriceSchedule price;
        price.days = "0200000";
        const std::function<void()> failing[] = {
            [] { SaveTextRecordNextNo("KVB_3C", 7, 1, kTwoLines, QString(256, 'x'), true); },
            [] { SaveClerkRecord(7, QStringLiteral("\u6c34\u679c")); },
            [&price] { SavePriceSchedule(7, 0, price); },
        };
        // The failing save must throw Error and leave both the row's values and the table's row
        // count as they were.
        QVERIFY_THROWS_EXCEPTION(Error, failing[row.failure]());
        QCOMPARE(test::rowValues(row.table, rowOf(row.table, 7)), before);
        QCOMPARE(test::rowCount(row.table), 1);
        QVERIFY(!gRsWork.isOpen());
    }

    void dateTimeRow()
    {
        // Two rows are preset. After two saves only the row with SF_No 1 may remain, marked and
        // holding the expected data.
        test::addRow("KVB_4E", {{"SF_No", 1}, {"KVBBinData", QByteArray("old")}});
        test::addRow("KVB_4E", {{"SF_No", 2}});
        SaveDateTimeRecord(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        SaveDateTimeRecord(QDateTime(QDate(2027, 3, 5), QTime(9, 7, 30)));
        QCOMPARE(test::rowCount("KVB_4E"), 1);
        const QVariantMap row = test::rowValues("KVB_4E", test::rowIds("KVB_4E").first());
        QCOMPARE(row.value("SF_No").toInt(), 1);
        QCOMPARE(row.value("Is_Selected").toInt(), 1);
        QCOMPARE(row.value("KVBBinData").toByteArray().toHex(' '), hex("000000FF 000E 00 050327 0000 0907").toHex(' '));
    }
};

QTEST_GUILESS_MAIN(TestOtherFileRecords)
#include "tst_otherfilerecords.moc"
