/*
 * Builds the scale records of the other-files tables from field values, using the same
 * layout-driven buildRecord as the KVB records. It also answers size, key, range and name
 * questions from a static layout table. The fixed-size tables list every slot. The four text
 * tables share one layout of size 0, whose Name slot is a block after a 10-byte head. An unknown
 * table makes build throw even when a problems list is given, while the lookup functions return 0,
 * empty or none. Two helpers build a day-of-week mask and the 14-byte date-and-time record.
 */
#include "records/OtherRecords.h"

#include "records/PackedBcd.h"
#include "records/RecordLayout.h"

namespace quorvane::records {

namespace {

// Width 0 and the Block kind mark the text that follows the head; the layout size of these tables
// is 0.
QList<FieldSlot> textFields()
{
    return {
        {"No", 0, 4, SlotKind::Bcd}, {"NextNo", 6, 4, SlotKind::Bcd}, {"Name", TextRecordHeadSize, 0, SlotKind::Block}};
}

// This is the shared head of the two schedule records: dates are 4 packed bytes at bytes 6 and 12,
// and times are 2 packed bytes at bytes 10 and 16. The table-specific slots therefore start at
// byte 18.
QList<FieldSlot> scheduleFields(const char* start, const char* startTime, const char* end, const char* endTime)
{
    return {{"Number", 0, 4, SlotKind::Bcd},
            {start, 6, 4, SlotKind::Bcd},
            {startTime, 10, 2, SlotKind::Bcd},
            {end, 12, 4, SlotKind::Bcd},
            {endTime, 16, 2, SlotKind::Bcd}};
}

const QList<RecordLayout>& layouts()
{
    // One-byte keys sit in byte 3, so nothing is placed in bytes 0-2. A clerk number goes into
    // byte 3 as one packed-decimal byte.
    static const QList<RecordLayout> all{
        {"KVB_44",
         27,
         {{"Clerk_No", 3, 1, SlotKind::Bcd}, {"Name", 6, 20, SlotKind::Text}, {"Status", 26, 1, SlotKind::Byte}}},
        {"KVB_A8",
         14,
         {{"Code", 3, 1, SlotKind::Bcd},
          {"Name", 6, 4, SlotKind::Text},
          {"Rate", 10, 2, SlotKind::Bcd},
          {"Status", 12, 1, SlotKind::Byte}}},
        {"KVB_AC",
         32,
         {{"Number", 3, 1, SlotKind::Bcd},
          {"Status", 6, 1, SlotKind::Byte},
          {"Type", 7, 1, SlotKind::Byte},
          {"Name", 8, 24, SlotKind::Text}}},
        {"KVB_AD",
         16,
         {{"Number", 3, 1, SlotKind::Bcd},
          {"Status", 6, 1, SlotKind::Byte},
          {"Name", 7, 8, SlotKind::Text},
          {"Reserved", 15, 1, SlotKind::Byte}}},
        {"KVB_AA", 44,
         scheduleFields("Disc_SDate", "Disc_STime", "Disc_EDate", "Disc_ETime")
             + QList<FieldSlot>{{"Disc_LimitType", 18, 1, SlotKind::Byte},
                                {"Disc_1stLim", 22, 4, SlotKind::Bcd},
                                {"Disc_Within1stL", 26, 4, SlotKind::Bcd},
                                {"Disc_2ndLim", 30, 4, SlotKind::Bcd},
                                {"Disc_Within2ndL", 34, 4, SlotKind::Bcd},
                                {"Disc_Type", 38, 1, SlotKind::Byte},
                                {"DisDayOfWeek", 39, 1, SlotKind::Byte},
                                {"NextNumber", 40, 4, SlotKind::Bcd}}},
        {"KVB_AB", 28,
         scheduleFields("Price_SDate", "Price_STime", "Price_EDate", "Price_ETime")
             + QList<FieldSlot>{{"PriceDayOfWeek", 18, 1, SlotKind::Byte},
                                {"NewUnitPrice", 20, 4, SlotKind::Bcd},
                                {"NextNumber", 24, 4, SlotKind::Bcd}}},
        {"KVB_3A", 0, textFields()},
        {"KVB_3B", 0, textFields()},
        {"KVB_3C", 0, textFields()},
        {"KVB_3D", 0, textFields()},
    };
    return all;
}

const RecordLayout* layoutOf(const QString& table) { return findLayout(layouts(), table); }

QByteArray build(const QString& table, const SlotValue& value, QStringList* problems)
{
    const RecordLayout* l = layoutOf(table);
    if (!l)
        throw CodecError(QStringLiteral("%1 is no table of the other files' records.").arg(table));
    // Each failure is prefixed with its field name. Without problems, the handler throws that
    // prefixed error, so the caller learns which slot failed.
    return buildRecord(*l, value, [problems](QByteArray&, const FieldSlot& p, const CodecError& e) {
        // The slot is left all zeros: what a value that cannot be carried becomes.
        const QString why = QLatin1String(p.field) + QStringLiteral(": ") + e.message();
        if (!problems)
            throw CodecError(why);
        problems->append(why);
    });
}

} // namespace

bool isOtherRecordTable(const QString& table) { return layoutOf(table) != nullptr; }

int otherRecordSize(const QString& table)
{
    const RecordLayout* l = layoutOf(table);
    return l ? l->size : 0;
}

QString otherRecordKeyField(const QString& table)
{
    const RecordLayout* l = layoutOf(table);
    return l ? l->keyField() : QString();
}

std::optional<std::pair<qint64, qint64>> otherRecordRange(const QString& table, const QString& field)
{
    const RecordLayout* l = layoutOf(table);
    // An unknown table iterates an empty list and falls through to none. The first slot whose name
    // matches, ignoring case, decides the answer; a Text or Block slot breaks out to none.
    for (const FieldSlot& slot : l ? l->fields : QList<FieldSlot>())
        if (field.compare(QLatin1String(slot.field), Qt::CaseInsensitive) == 0) {
            if (slot.kind == SlotKind::Bcd)
                return std::pair<qint64, qint64>{0, packedBcdMax(slot.width)};
            if (slot.kind == SlotKind::Byte)
                return std::pair<qint64, qint64>{0, 255};
            break;
        }
    return std::nullopt;
}

QByteArray KvbOtherRecord(const QString& table, const db::Recordset& row, QStringList* problems)
{
    return build(
        table, [&row](const FieldSlot& p) { return row.value(QLatin1String(p.field)); }, problems);
}

// This differs from the row overload only in where each slot's value comes from; a key absent from
// the map gives an invalid QVariant.
QByteArray KvbOtherRecord(const QString& table, const QVariantMap& values, QStringList* problems)
{
    return build(
        table, [&values](const FieldSlot& p) { return values.value(QLatin1String(p.field)); }, problems);
}

bool otherRecordFitsRow(const QString& table, const QByteArray& record, const db::Recordset& row)
{
    const RecordLayout* l = layoutOf(table);
    return l && recordFitsRow(*l, record, row);
}

QString otherRecordName(const QString& table, const QByteArray& record)
{
    const RecordLayout* l = layoutOf(table);
    return l ? recordName(*l, record) : QString();
}

int dayMaskFromText(const QString& days)
{
    // An empty text, or one longer than seven places, throws before any digit is read.
    if (days.isEmpty() || days.size() > 7)
        throw CodecError(QStringLiteral("The days of the week \"%1\" are not 1 to 7 places.").arg(days));
    int mask = 0;
    for (const QChar c : days) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            throw CodecError(QStringLiteral("The days of the week \"%1\" hold more than 0 and 1.").arg(days));
        // Each step shifts left and adds the digit: "1000001" gives 64 + 1 = 65, and "101" gives
        // 5.
        mask = mask * 2 + (c == QLatin1Char('1'));
    }
    return mask;
}

QByteArray KvbDateTimeRecord(const QDateTime& when)
{
    // The record starts zero-filled, so bytes 0-2, 6, 10 and 11 stay 0.
    QByteArray rec(14, '\0');
    rec[3] = char(0xFF);
    // The record's own length, 14, goes into bytes 4-5 through ReverseCopy.
    ReverseCopy(rec, 4, quint32(rec.size()), 2);
    const QDate d = when.date();
    const QTime t = when.time();
    PackedBcd(rec, 7, d.day(), 1);
    PackedBcd(rec, 8, d.month(), 1);
    PackedBcd(rec, 9, d.year() % 100, 1);
    // Hour 9 and minute 30 put the packed bytes for 9 and 30 into bytes 12 and 13.
    PackedBcd(rec, 12, t.hour(), 1);
    PackedBcd(rec, 13, t.minute(), 1);
    return rec;
}

} // namespace quorvane::records
