#include "plu/PluFieldRanges.h"

#include "plu/PluFieldTable.h"

#include <QList>

#include <optional>

namespace quorvane::plu {

namespace {

namespace f = records::plufields;
using K = fields::Kind;

// What an import checks of a field: how it reads it (a kind and its decimals), and the range only where no number
// box of the PLU editor's field table holds it (the key's store, lists, pickers, check boxes, the two flag digits
// taken as one field, texts). Every other range is the table's own, read by its save check and by the import
// alike. A field the table shows is read as its row shows it, but that a list, a check box or a day mask is read as
// the number it stores; the rows that read otherwise say so, and why. The flag a written value sets is the field's
// own in the catalogue (records/PluCatalogue.h).
struct Read {
    K kind;
    int decimals = 0;
    bool operator==(const Read&) const = default;
};
constexpr Read Text{K::Text}, ItemCode{K::ItemCode}, Whole{K::Whole}, Date{K::Date}, Time{K::Time};
constexpr Read Price{K::Amount, fields::PriceDecimals}, Weight{K::Amount, fields::WeightDecimals};
struct Own {
    qint64 min = 0;
    qint64 max = 0;
    qint64 alsoAccepted = 0;
    bool byte = false;
};
struct Rule {
    records::plufields::Field field;
    std::optional<Read> read = std::nullopt;       // a field without a row in the field table
    std::optional<Read> notAsShown = std::nullopt; // a field the import reads otherwise than its row shows it
    std::optional<Own> own = std::nullopt;         // none: the field table's range
    int textLength = 0;
    bool setsFlag = true; // false: a written value leaves the field's flag as it stands
    // A field no column of its own fills: the import writes it with that field's column, as that field's rule reads
    // it. It has no range of its own.
    std::optional<records::plufields::Field> writtenWith = std::nullopt;
};

// clang-format off
constexpr Rule kRules[] = {
    {.field = f::PLU_No},
    {.field = f::ST_No,               .read = Whole, .own = Own{1, 32767}},
    {.field = f::PLU_MG},
    {.field = f::PLU_Commodity,       .read = Text, .own = Own{}, .textLength = 50},
    {.field = f::PLU_CommodityFirst,  .writtenWith = f::PLU_Commodity}, // the first line of the name's text
    {.field = f::PLU_Description,     .own = Own{}, .textLength = 50},
    {.field = f::PLU_UPrice},
    {.field = f::PLU_Tare},
    // The export writes the cost as the whole number it stores (its range has no decimals), and the import reads
    // back what the export writes; the editor shows it with the price decimals.
    {.field = f::PLU_Cost,            .notAsShown = Whole},
    {.field = f::Stat1_Unit,          .own = Own{0, 1}},
    // The import holds a file's item code to digits, leading zeros kept: the item-code data a send composes is made
    // of them. The editor's box holds the text typed in it, as long as its bar format lets it be.
    {.field = f::PLU_EANItemCode,     .notAsShown = ItemCode, .own = Own{}, .textLength = 10},
    {.field = f::PLU_BarFormat,       .own = Own{0, 28, 255}},
    {.field = f::PLU_EANFlags,        .own = Own{0, 99, 255, true}},
    {.field = f::PLU_MemPrice,        .read = Whole, .own = Own{0, 999999}},
    {.field = f::PLU_CoupledPLUNo},
    {.field = f::PLU_TaxNo},
    {.field = f::PLU_Tax2No},
    {.field = f::PLU_SPMessageNo},
    {.field = f::PLU_IngredientNo},
    {.field = f::PLU_DiscScheNo},
    {.field = f::PLU_PriScheNo},
    {.field = f::PLU_RSData,          .own = Own{0, 3}},
    // The discount's flag goes with its type and its days: its dates, times and limits alone do not set it.
    {.field = f::PLU_Disc_SDate,      .own = Own{0, 311299}, .setsFlag = false},
    {.field = f::PLU_Disc_STime,      .own = Own{0, 2359}, .setsFlag = false},
    {.field = f::PLU_Disc_EDate,      .own = Own{0, 311299}, .setsFlag = false},
    {.field = f::PLU_Disc_ETime,      .own = Own{0, 2359}, .setsFlag = false},
    // The editor shows a limit by the PLU's unit (weight decimals for a weighed PLU, a count otherwise) and a
    // discount value by the discount's type; a column is read before either is known, at the places the export
    // writes it: weight decimals for a limit, price decimals for a value.
    {.field = f::PLU_Disc_1stLim,     .notAsShown = Weight, .setsFlag = false},
    {.field = f::PLU_Disc_Within1stL, .notAsShown = Price, .setsFlag = false},
    {.field = f::PLU_Disc_2ndLim,     .notAsShown = Weight, .setsFlag = false},
    {.field = f::PLU_Disc_Within2ndL, .notAsShown = Price, .setsFlag = false},
    {.field = f::PLU_Disc_Type,       .own = Own{0, 6}},
    {.field = f::PLU_DisDayOfWeek},
    {.field = f::PLU_MemDisc1},
    {.field = f::PLU_MemDisc2},
    {.field = f::PLU_MemDisc3},
    {.field = f::PLU_MemDisc4},
    {.field = f::Stat1_PBPreUnit,     .own = Own{0, 0}}, // a position of the weighed unit list, which has one entry
    {.field = f::Stat1_UPriceOV,      .own = Own{0, 1}},
    {.field = f::Stat1_PricePriority, .own = Own{0, 1}},
    {.field = f::Stat1_MemPriceType,  .own = Own{0, 1}},
    {.field = f::Stat1_NegativePLU,   .own = Own{0, 1}},
};
// clang-format on

// How the import reads a field its row shows: a list position, a check box and a day mask as the number stored.
constexpr Read shownAs(const PluField& row)
{
    switch (row.kind) {
    case K::ListPosition:
    case K::StatusBit:
    case K::NegatedBit:
    case K::DayMask:
        return Whole;
    default:
        return {row.kind, row.decimals};
    }
}

// What makes a rule one the import cannot follow, or leaves a field of the editor without its rule.
enum class RuleFault : quint8 {
    None,
    NeitherRowNorOwn,  // the field has no row of the editor's field table, and no own range and reading
    ReadingBesideRow,  // it has a row: a reading of its own is one otherwise than the row shows (notAsShown)
    NotAsShownAsShown, // it is read otherwise than its row shows it, and yet as its row shows it
    WrittenWithNoRule, // the field whose column writes it has no rule of its own, or is written with another's
    RuleTwice,         // a field with two rules
    ShownWithoutRule,  // a field the editor shows has no rule: the import cannot write it
};

// The place of a field's rule; -1 for none. Places, not pointers: a sanitizing compiler cannot compare a pointer
// with null as it compiles.
constexpr int ruleOf(f::Field field)
{
    for (std::size_t i = 0; i < std::size(kRules); ++i)
        if (kRules[i].field == field)
            return int(i);
    return -1;
}

// The first fault of the rules with the editor's field table: the rule's place (from 1; 0: a field the editor shows
// without a rule), its field and the fault.
consteval TableCheck<f::Field, RuleFault> checkRules()
{
    using enum RuleFault;
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        const Rule& rule = kRules[i];
        const int at = pluFieldRowOf(rule.field);
        const auto fault = [&](RuleFault why) { return TableCheck<f::Field, RuleFault>{int(i + 1), rule.field, why}; };
        if (ruleOf(rule.field) != int(i))
            return fault(RuleTwice);
        if (rule.writtenWith) {
            const int with = ruleOf(*rule.writtenWith);
            if (with < 0 || kRules[with].writtenWith)
                return fault(WrittenWithNoRule);
            continue;
        }
        if (at < 0 && (!rule.own || !rule.read))
            return fault(NeitherRowNorOwn);
        if (at >= 0 && rule.read)
            return fault(ReadingBesideRow);
        if (at >= 0 && rule.notAsShown == shownAs(kPluFields[at]))
            return fault(NotAsShownAsShown);
    }
    for (const PluField& row : kPluFields)
        if (ruleOf(row.field) < 0)
            return {0, row.field, ShownWithoutRule};
    return {};
}
constexpr auto kRulesCheck = checkRules();
static_assert(TableFaultAt<kRulesCheck.row, kRulesCheck.name, kRulesCheck.fault>::none);

QList<PluFieldRange> resolvedRanges()
{
    QList<PluFieldRange> ranges;
    for (const Rule& rule : kRules) {
        if (rule.writtenWith)
            continue;
        const PluField* row = pluField(rule.field);
        const Read read = rule.read ? *rule.read : rule.notAsShown ? *rule.notAsShown : shownAs(*row);
        const Own own = rule.own ? *rule.own : Own{row->extra.min, row->extra.max};
        const std::optional<f::Field> flag = rule.setsFlag ? f::flagOf(rule.field) : std::nullopt;
        ranges << PluFieldRange{rule.field,       read.kind, read.decimals,   own.min, own.max,
                                own.alsoAccepted, own.byte,  rule.textLength, flag};
    }
    return ranges;
}

} // namespace

const PluFieldRange* pluFieldRange(QStringView fieldName)
{
    static const QList<PluFieldRange> ranges = resolvedRanges();
    for (const PluFieldRange& r : ranges)
        if (fieldName == QLatin1StringView(records::plufields::name(r.field)))
            return &r;
    return nullptr;
}

QString pluRangeRefusal(const PluFieldRange& range, qint64 value)
{
    const bool inRange = (value >= range.min && value <= range.max)
        || (range.alsoAccepted > range.max && value == range.alsoAccepted);
    if (inRange && range.kind == K::Date && value != 0 && !fields::dateOf(value).isValid())
        return QStringLiteral("not a date DDMMYY");
    if (inRange && range.kind == K::Time && value != 0 && !fields::timeOf(value, kPluEditorZero).isValid())
        return QStringLiteral("not a time HHMM");
    if (inRange)
        return QString();
    QString accepted = QStringLiteral("%1 to %2").arg(range.min).arg(range.max);
    if (range.alsoAccepted > range.max)
        accepted += QStringLiteral(" or %1").arg(range.alsoAccepted);
    return QStringLiteral("outside %1").arg(accepted);
}

} // namespace quorvane::plu
