/*
 * Checks KvbOtherRecord, which builds the records of clerks, taxes, stock and payment keys, texts,
 * and discount and price schedules directly from a map of field values. cleanup resets the ANSI
 * code page because some cases switch to GBK. Records are compared as spaced hex, so a failure
 * shows which byte differs. A field the record cannot hold is refused in two ways. Without a
 * problem list, KvbOtherRecord throws a CodecError whose message starts with the field name. With
 * a list, the field is named in the list and written as if it were empty. dayMaskFromText, which
 * turns a seven-place day text into a bit mask, is checked separately.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"

#include "platform/text/Ansi.h"
#include "records/OtherRecords.h"
#include "records/PackedBcd.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using test::hex;

namespace {

QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// A complete discount schedule. The refusal cases use it through with, changing one field at a
// time.
const QVariantMap kDiscount12{{"Number", 12},           {"Disc_SDate", 50127},   {"Disc_STime", 830},
                              {"Disc_EDate", 311227},   {"Disc_ETime", 2359},    {"Disc_LimitType", 0},
                              {"Disc_1stLim", 500},     {"Disc_Within1stL", 50}, {"Disc_2ndLim", 1000},
                              {"Disc_Within2ndL", 120}, {"Disc_Type", 2},        {"DisDayOfWeek", 62},
                              {"NextNumber", 13}};

// Takes the map by value, so the shared constant stays unchanged and each caller gets its own copy
// with one field replaced.
QVariantMap with(QVariantMap values, const QString& field, const QVariant& value)
{
    values.insert(field, value);
    return values;
}

} // namespace

struct DayMaskRow {
    const char* name;
    QString days;
    int mask = 0; // -1: refused
};

// field is the name the refusal message and the problem entry must begin with.
struct RefusesWhatTheRecordCannotCarryRow {
    const char* name;
    QString table;
    QVariantMap values;
    QString field;
};

struct RecordsRow {
    const char* name;
    // Most cases use the Western default; the GBK case overrides it.
    QString codePage = "windows-1252";
    QString table;
    QVariantMap values;
    // Left empty for a table that has no record; records treats an empty value as a refusal that
    // must throw.
    QByteArray record{};
};

class TestOtherRecords : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { text::setAnsiCodePage(QStringLiteral("windows-1252")); }

    // Worked lengths: a clerk record is 4 + 2 + 20 name bytes + 1 status byte = 27, written as
    // 001B. A 21-character name is cut to its 20-byte slot, with à written as E0. A tax record is
    // 4 + 2 + 4 + 2 + 1 + 1 = 14, and rate 1750 is packed as 1750. A text's length follows its
    // content: 13 for three bytes and 10 for none. Dates such as 50127 take eight packed digits
    // (00050127), while day masks 62 and 65 appear as plain bytes 3E and 41.
    void records_data()
    {
        // clang-format off
        test::addDataRows<RecordsRow>({
            {.name = "clerk 12 AB", .table = "KVB_44", .values = QVariantMap{{"Clerk_No", 12}, {"Name", "AB"}, {"Status", 0}}, .record = hex("000000 12 001B") + "AB" + zeros(18) + zeros(1)},
            {.name = "clerk name of the box limit", .table = "KVB_44", .values = QVariantMap{{"Clerk_No", 99}, {"Name", "Sixteen letters!"}}, .record = hex("000000 99 001B") + "Sixteen letters!" + zeros(5)},
            {.name = "clerk name cut at its slot", .table = "KVB_44", .values = QVariantMap{{"Clerk_No", 1}, {"Name", QString::fromUtf8("Twenty-one chàracters")}}, .record = hex("000000 01 001B") + "Twenty-one ch\xE0racter" + zeros(1)},
            {.name = "tax 3 VAT3", .table = "KVB_A8", .values = QVariantMap{{"Code", 3}, {"Name", "VAT3"}, {"Rate", 1750}, {"Status", 1}}, .record = hex("000000 03 000E 56415433 1750 01 00")},
            {.name = "stock key 5, status 19", .table = "KVB_AC", .values = QVariantMap{{"Number", 5}, {"Status", 19}, {"Type", 2}, {"Name", "Twenty-two characters!"}}, .record = hex("000000 05 0020 13 02") + "Twenty-two characters!" + zeros(2)},
            {.name = "payment key 2, status 9", .table = "KVB_AD", .values = QVariantMap{{"Number", 2}, {"Status", 9}, {"Name", "Card"}, {"Reserved", 0}}, .record = hex("000000 02 0010 09") + "Card" + zeros(4) + zeros(1)},
            {.name = "text 12, next 5, three bytes", .table = "KVB_3A", .values = QVariantMap{{"No", 12}, {"NextNo", 5}, {"Name", hex("02 00 0C")}}, .record = hex("00000012 000D 00000005 02000C")},
            {.name = "empty text", .table = "KVB_3D", .values = QVariantMap{{"No", 7}, {"NextNo", 0}, {"Name", QVariant()}}, .record = hex("00000007 000A 00000000")},
            {.name = "discount schedule 12", .table = "KVB_AA", .values = kDiscount12, .record = hex("00000012 002C 00050127 0830 00311227 2359 00 000000 00000500 00000050 00001000 00000120 02 3E " "00000013")},
            {.name = "discount from 1 January 2030, 00:05, by count, D6, no next schedule", .table = "KVB_AA", .values = QVariantMap{{"Number", 1}, {"Disc_SDate", 10130}, {"Disc_STime", 5}, {"Disc_LimitType", 1}, {"Disc_Type", 6}}, .record = hex("00000001 002C 00010130 0005 00000000 0000 01 000000 00000000 00000000 00000000 00000000 06 00 " "00000000")},
            {.name = "price schedule ending 31 December 2027, 23:59", .table = "KVB_AB", .values = QVariantMap{{"Number", 4}, {"Price_SDate", 10127}, {"Price_STime", 800}, {"Price_EDate", 311227}, {"Price_ETime", 2359}, {"PriceDayOfWeek", 65}, {"NewUnitPrice", 1999}, {"NextNumber", 0}}, .record = hex("00000004 001C 00010127 0800 00311227 2359 41 00 00001999 00000000")},
            // A double-byte character that does not fit whole stays out of the slot.
            {.name = "GBK tax name cut between characters", .codePage = "GBK", .table = "KVB_A8", .values = QVariantMap{{"Code", 1}, {"Name", QStringLiteral("A\u6c34\u679c")}, {"Rate", 5}}, .record = hex("000000 01 000E 41CBAE00 0005 00 00")},
            // No record of these tables: refused, never an empty record.
            {.name = "the PLU table", .table = "KVB_25", .values = QVariantMap{{"PLU_No", 1}}},
        });
        // clang-format on
    }
    void records()
    {
        QFETCH(RecordsRow, row);
        text::setAnsiCodePage(row.codePage);
        // The record-less table throws in both modes, so a problem list never turns it into an
        // empty record.
        if (row.record.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(CodecError, KvbOtherRecord(row.table, row.values));
            QStringList problems;
            QVERIFY_THROWS_EXCEPTION(CodecError, KvbOtherRecord(row.table, row.values, &problems));
            return;
        }
        const QByteArray built = KvbOtherRecord(row.table, row.values);
        // Spaced hex makes a failure message point at the differing byte.
        QCOMPARE(built.toHex(' '), row.record.toHex(' '));
        // Skipped when otherRecordSize gives 0 for the table.
        if (otherRecordSize(row.table))
            QCOMPARE(built.size(), otherRecordSize(row.table));
    }

    // The seven places run from Sunday (64) on the left to Saturday (1) on the right. "0111110" is
    // therefore 32 + 16 + 8 + 4 + 2 = 62. A shorter text is read from the right, so "11" gives 3,
    // and "0" relies on the default mask of 0. An empty text, eight places, or any character other
    // than 0 or 1 is refused.
    void dayMask_data()
    {
        test::addDataRows<DayMaskRow>({
            {.name = "Sunday", .days = "1000000", .mask = 64},
            {.name = "Saturday", .days = "0000001", .mask = 1},
            {.name = "every day", .days = "1111111", .mask = 127},
            {.name = "Monday to Friday", .days = "0111110", .mask = 62},
            {.name = "one place", .days = "0"},
            {.name = "short text counts from the right", .days = "11", .mask = 3},
            {.name = "empty", .days = "", .mask = -1},
            {.name = "eight places", .days = "10000000", .mask = -1},
            {.name = "a 2", .days = "0120000", .mask = -1},
            {.name = "a blank", .days = "111 111", .mask = -1},
        });
    }
    void dayMask()
    {
        QFETCH(DayMaskRow, row);
        // A mask below zero marks a text that must throw rather than give a value.
        if (row.mask < 0)
            QVERIFY_THROWS_EXCEPTION(CodecError, dayMaskFromText(row.days));
        else
            QCOMPARE(dayMaskFromText(row.days), row.mask);
    }

    // Each case has exactly one bad field, named in field. A packed rate of 10000 needs five
    // digits and has room for four. 123456789 has nine digits where eight fit. Status 256 is one
    // more than a byte holds. A text block one byte over MaxTextBlockSize is refused. The Chinese
    // name has no bytes in windows-1252.
    void refusesWhatTheRecordCannotCarry_data()
    {
        // clang-format off
        test::addDataRows<RefusesWhatTheRecordCannotCarryRow>({
            {.name = "negative clerk", .table = "KVB_44", .values = QVariantMap{{"Clerk_No", -1}}, .field = "Clerk_No"},
            {.name = "clerk 100", .table = "KVB_44", .values = QVariantMap{{"Clerk_No", 100}}, .field = "Clerk_No"},
            {.name = "five-digit rate", .table = "KVB_A8", .values = QVariantMap{{"Code", 1}, {"Rate", 10000}}, .field = "Rate"},
            {.name = "stock status above a byte", .table = "KVB_AC", .values = QVariantMap{{"Number", 1}, {"Status", 256}}, .field = "Status"},
            {.name = "negative payment status", .table = "KVB_AD", .values = QVariantMap{{"Number", 1}, {"Status", -1}}, .field = "Status"},
            {.name = "nine-digit schedule", .table = "KVB_AB", .values = QVariantMap{{"Number", 123456789}}, .field = "Number"},
            {.name = "five-digit time", .table = "KVB_AA", .values = with(kDiscount12, "Disc_ETime", 12345), .field = "Disc_ETime"},
            {.name = "day mask above a byte", .table = "KVB_AA", .values = with(kDiscount12, "DisDayOfWeek", 300), .field = "DisDayOfWeek"},
            {.name = "text block over 65,525 bytes", .table = "KVB_3B", .values = QVariantMap{{"No", 1}, {"Name", QByteArray(MaxTextBlockSize + 1, 'x')}}, .field = "Name"},
            {.name = "Chinese name on a Western system", .table = "KVB_44", .values = QVariantMap{{"Clerk_No", 1}, {"Name", QStringLiteral("\u6c34\u679c")}}, .field = "Name"},
        });
        // clang-format on
    }
    void refusesWhatTheRecordCannotCarry()
    {
        QFETCH(RefusesWhatTheRecordCannotCarryRow, row);
        try {
            KvbOtherRecord(row.table, row.values);
            QFAIL("no refusal");
        } catch (const CodecError& e) {
            // The message must begin with the field name and a colon, so a caller can tell which
            // field was refused.
            QVERIFY2(e.message().startsWith(row.field + ": "), qPrintable(e.message()));
        }

        // Written as 0 and named, for a caller that must have a record whatever the row holds.
        QStringList problems;
        // With a problem list the same values build a record instead of throwing.
        const QByteArray rec = KvbOtherRecord(row.table, row.values, &problems);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().startsWith(row.field + ": "));
        QVariantMap zeroed = row.values;
        zeroed.insert(row.field, QVariant());
        // Building again with the bad field set to a null QVariant must give identical bytes. This
        // shows the refused field is written exactly as an empty one and the rest of the record is
        // untouched.
        QCOMPARE(rec.toHex(' '), KvbOtherRecord(row.table, zeroed).toHex(' '));
    }

    // A text header is 4 key bytes, 2 length bytes and 4 next-number bytes, 10 in all.
    // MaxTextBlockSize bytes of text therefore fill the record to exactly 0xFFFF, the largest
    // two-byte length, which makes MaxTextBlockSize 65525.
    void longestTextBlock()
    {
        const QByteArray rec = KvbOtherRecord("KVB_3C",
                                              QVariantMap{{"No", 1}, {"Name", QByteArray(MaxTextBlockSize, 'x')}});
        QCOMPARE(rec.size(), 0xFFFF);
        QCOMPARE(rec.mid(4, 2), hex("FFFF"));
    }
};

QTEST_GUILESS_MAIN(TestOtherRecords)
#include "tst_otherrecords.moc"
