/*
 * Holds the fixed table of the ten other-file kinds, checked at build time against the table
 * catalogue, and the operations keyed on it. These find a kind by table or control name, mark a
 * kind's rows for sending, list the data files of ticked send boxes and save the date-and-time
 * record. A replaceable clock, cleared when the program state is reset, gives the current time.
 */
#include "otherfiles/OtherFileKinds.h"

#include "datafiles/DataFileWriters.h"
#include "otherfiles/OtherFileRecords.h"
#include "platform/StateReset.h"
#include "platform/db/Recordset.h"
#include "records/TableCatalogue.h"
#include "state/SharedData.h"

namespace quorvane::otherfiles {

namespace {

// clang-format off
constexpr OtherFileKind kKinds[] = {
    {.table = "KVB_3A", .keyField = "No", .numberControl = "txtIngNo", .nextNumberBox = "txtIngNextNo", .sendBox = "chkIng", .sendField = "NameFirstLine", .textMode = 13, .textButton = "cmdIng", .textBox = "txtIngredient"},
    {.table = "KVB_3B", .keyField = "No", .numberControl = "txtSMsgNo", .nextNumberBox = "txtSMsgNextNo", .sendBox = "chkSmsg", .sendField = "NameFirstLine", .textMode = 14, .textButton = "cmdSMsg", .textBox = "txtSMsg"},
    {.table = "KVB_3C", .keyField = "No", .numberControl = "txtAdvNo", .nextNumberBox = "txtAdvNextNo", .sendBox = "chkAdv", .sendField = "NameFirstLine", .textMode = 15, .textButton = "cmdAdv", .textBox = "txtAdv"},
    {.table = "KVB_3D", .keyField = "No", .numberControl = "txtSNameNo", .nextNumberBox = "txtSNameNextNo", .sendBox = "chkSname", .sendField = "NameFirstLine", .textMode = 16, .textButton = "cmdSName", .textBox = "txtSName"},
    {.table = "KVB_44", .keyField = "Clerk_No", .numberControl = "combClerkNo", .sendBox = "chkClerk", .sendField = "Name", .listNumbers = 99},
    {.table = "KVB_A8", .keyField = "Code", .numberControl = "combTaxNo", .sendBox = "chkTax", .sendField = "Rate", .sendEmpty = "0", .numericSendTest = true, .listNumbers = 9},
    {.table = "KVB_AC", .keyField = "Number", .numberControl = "combStockNo", .sendBox = "chkStockFNKey", .sendField = "Name", .listNumbers = 99},
    {.table = "KVB_AD", .keyField = "Number", .numberControl = "combPaymentNo", .sendBox = "chkPaymentKey", .sendField = "Name", .listNumbers = 9},
    {.table = "KVB_AA", .keyField = "Number", .numberControl = "txtDiscScheNo", .nextNumberBox = "txtDiscScheNextNo", .sendBox = "chkDiscSch", .sendField = "Disc_Type", .sendEmpty = "0", .numericSendTest = true, .frame = "Frame1"},
    {.table = "KVB_AB", .keyField = "Number", .numberControl = "txtPriceScheNo", .nextNumberBox = "txtPriceScheNextNo", .sendBox = "chkPriceSch", .sendField = "NewUnitPrice", .sendEmpty = "0", .numericSendTest = true, .frame = "Frame2"},
};
// clang-format on
// The kinds are the tables the catalogue marks as other files.
constexpr auto kKindsCheck = records::checkTableList(
    kKinds, [](const records::StoredTable& t) { return t.otherFile; }, false);
// An entry whose table the catalogue does not mark as an other file fails this assert. The row,
// name and fault are passed as template arguments, so they appear in the build error.
static_assert(TableFaultAt<kKindsCheck.row, kKindsCheck.name, kKindsCheck.fault>::none);

// A test's stand-in clock; the system's after a reset of the program state.
std::function<QDateTime()> gClock;
const ResetWithState kResetClock([] { gClock = nullptr; });

} // namespace

std::span<const OtherFileKind> otherFileKinds() { return kKinds; }

const OtherFileKind* kindOf(const QString& name)
{
    // Returns the first match by table, number control or send box. These names are all distinct
    // across kKinds, so at most one kind fits.
    for (const OtherFileKind& kind : kKinds)
        if (name == QLatin1String(kind.table) || name == QLatin1String(kind.numberControl)
            || name == QLatin1String(kind.sendBox))
            return &kind;
    return nullptr;
}

bool markForSending(const OtherFileKind& kind, bool ticked)
{
    // The empty value takes the field's type: a number for the numeric kinds such as taxes, and
    // text, a space, for the others.
    const QVariant empty = kind.numericSendTest ? QVariant(QByteArray(kind.sendEmpty).toLongLong())
                                                : QVariant(QString::fromLatin1(kind.sendEmpty));
    // One statement sets every row. When ticked, a row is marked exactly when its send field
    // differs from the empty value; when cleared, the first parameter is 0 and every row is
    // unmarked.
    db::Transaction transaction(gDBConnection);
    // The table and field come from the kinds' table, never from the operator.
    gDBConnection.exec(QStringLiteral("UPDATE %1 SET Is_Selected = CASE WHEN ? AND %2 <> ? THEN 1 ELSE 0 END")
                           .arg(QLatin1StringView(kind.table), QLatin1StringView(kind.sendField)),
                       {ticked ? 1 : 0, empty});
    // The check runs inside the transaction, before the commit. Ticking chkTax while every Rate is
    // 0 marks nothing and returns false, so the caller clears the box.
    const bool found = ticked
        && gDBConnection
               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE Is_Selected = 1)")
                           .arg(QLatin1StringView(kind.table)))
               .toBool();
    transaction.commit();
    return !ticked || found;
}

QStringList filesToSend(const QStringList& tickedSendBoxes)
{
    QStringList files;
    // Files follow the order of kKinds, whatever the order of the ticked names, and a name
    // matching no send box adds nothing.
    for (const OtherFileKind& kind : kKinds)
        if (tickedSendBoxes.contains(QLatin1String(kind.sendBox)))
            files.append(datafiles::dataFileOf(kind.table));
    return files;
}

QDateTime otherFilesNow() { return gClock ? gClock() : QDateTime::currentDateTime(); }

void setOtherFilesClock(std::function<QDateTime()> now) { gClock = std::move(now); }

void saveDateTimeToSend() { SaveDateTimeRecord(otherFilesNow()); }

} // namespace quorvane::otherfiles
