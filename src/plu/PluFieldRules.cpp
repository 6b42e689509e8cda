/*
 * Holds the PLU editor's per-box behaviour on getting the focus, on typing and on being left, plus
 * the discount cross-checks and the click handlers of the discount-type, member-discount-type and
 * weighed controls. The box rules are built once from the field-table rows that carry box rules.
 * Leaving a box or control compares its value, read the way the save reads it, with the current
 * row of gRsPLU. Any difference sets the shared gPLUChanged flag. For a number box the order on
 * leaving is: fill an empty text, run the cross-check, compare, then re-format.
 */
#include "plu/PluFieldRules.h"

#include "plu/PluEditorHost.h"
#include "plu/PluEditorSetUp.h"
#include "plu/PluRowBinding.h"
#include "plu/PluSave.h"
#include "settings/FixedDecimal.h"
#include "settings/Settings.h"
#include "state/PluEditorState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"

#include <limits>

namespace quorvane::plu {

namespace {

using L = LeaveCheck;
using A = ComparedAs;

// A row of the list is shown: the comparisons have something to compare with.
bool rowListed() { return gRsPLU.isOpen() && gRsPLU.recordCount() > 0 && gRsPLU.absolutePosition() >= 0; }

// Edit mode is gHideSelectedCol equal to 1. Only then do the discount-type clicks act and the
// bar-format and RS data lists get compared.
bool editMode() { return gPluEditor().gHideSelectedCol == 1; }

QString withoutDecimalSign(QString text)
{
    text.remove(settings::decimalSign());
    return text;
}

// A percentage typed in minor units: no decimal sign, its last 4 characters.
QString percentText(const QString& text) { return withoutDecimalSign(text).right(4); }

// Discount-type positions 3 and 5 are the percentage types; the percent trimming and the percent
// labels both hang on this.
bool percentDiscType(int position) { return position == 3 || position == 5; }

// Empty or non-numeric text gives no value, and compareNumber then counts it as differing from
// whatever is stored.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void compareNumber(const char* field, std::optional<qint64> value)
{
    // An empty optional never equals the stored integer, so an unreadable value always marks the
    // PLU changed.
    if (rowListed() && value != gRsPLU.intValue(QLatin1String(field)))
        gPluEditor().gPLUChanged = 1;
}

// Null when the control has no row, or when its value is not held as a QString (a check box or
// list position, for example).
QString* boxOf(PluEditorValues& tab, const QString& objectName)
{
    const PluField* row = pluField(objectName);
    return row ? row->value.in<QString>(tab) : nullptr;
}

bool isCheckBox(const PluField& row)
{
    return row.kind == fields::Kind::StatusBit || row.kind == fields::Kind::NegatedBit;
}

// An amount box read as stored: the decimal sign removed, the rest a whole number ("" counts as 0).
std::optional<qint32> amountOf(const QString& text)
{
    qint32 v = 0;
    if (!settings::ReadFixedDecimal(text, settings::decimalSign(), &v))
        return std::nullopt;
    return v;
}

// Whether the first amount is above the second; false when either is no number.
bool above(const QString& first, const QString& second)
{
    const auto a = amountOf(first), b = amountOf(second);
    return a && b && *a > *b;
}

} // namespace

void CheckDiscountDates(PluEditorValues& tab, PairBox left)
{
    const QDate& start = tab.DTPickerStartDate;
    const QDate& end = tab.DTPickerEndDate;
    // Nothing is done when either date is unset or the pair is already ordered. If start is the
    // 10th and end the 5th, leaving the start moves the end to the 10th.
    if (!start.isValid() || !end.isValid() || end >= start)
        return;
    if (left == PairBox::First)
        tab.DTPickerEndDate = start;
    else
        tab.DTPickerStartDate = end;
}

void CheckDiscountLimits(PluEditorValues& tab, PairBox left)
{
    // An unreadable amount on either side leaves the pair as typed.
    if (!above(tab.meditDiscLimit1, tab.meditDiscLimit2))
        return;
    if (left == PairBox::First)
        tab.meditDiscLimit2 = tab.meditDiscLimit1;
    else
        tab.meditDiscLimit1 = tab.meditDiscLimit2;
}

void CheckDiscountValues(PluEditorValues& tab, PairBox left)
{
    if (above(tab.meditDiscLmtPer1, tab.meditDiscLmtPer2)) {
        if (left == PairBox::First)
            tab.meditDiscLmtPer2 = tab.meditDiscLmtPer1;
        else if (left == PairBox::Second)
            tab.meditDiscLmtPer1 = tab.meditDiscLmtPer2;
    }
    // At discount type 2 the pair is also capped by the unit price. With price 500, Per1 600 and
    // Per2 700, Per2 becomes 500, and then Per1, being above it, becomes 500 too.
    if (tab.combDiscType != 2)
        return;
    if (above(tab.meditDiscLmtPer2, tab.meditUPrice))
        tab.meditDiscLmtPer2 = tab.meditUPrice;
    if (above(tab.meditDiscLmtPer1, tab.meditDiscLmtPer2))
        tab.meditDiscLmtPer1 = tab.meditDiscLmtPer2;
}

const QList<PluFieldRule>& pluFieldRules()
{
    // Built on the first call and never rebuilt, so the pointers pluFieldRule returns stay valid.
    // Only Amount rows keep their focusLimit; any other row gets 0, meaning no limit.
    static const QList<PluFieldRule> rules = [] {
        QList<PluFieldRule> out;
        for (const PluField& row : pluFields()) {
            const std::optional<BoxRules>& box = row.extra.box;
            if (!box)
                continue;
            const bool decimal = row.kind == fields::Kind::Amount;
            out << PluFieldRule{.objectName = row.control,
                                .field = records::plufields::name(row.field),
                                .focusLimit = decimal ? row.focusLimit : 0,
                                .percentByDiscType = box->percentByDiscType,
                                .decimal = decimal,
                                .binaryKeys = row.kind == fields::Kind::DayMask,
                                .change = box->change,
                                .check = box->check,
                                .compared = box->compared};
        }
        return out;
    }();
    return rules;
}

const PluFieldRule* pluFieldRule(const QString& objectName)
{
    // Linear search by objectName; the first match wins.
    for (const PluFieldRule& rule : pluFieldRules())
        if (objectName == QLatin1String(rule.objectName))
            return &rule;
    return nullptr;
}

FocusedBox pluFieldGotFocus(const PluFieldRule& rule, const QString& text, int discType)
{
    if (!rule.decimal)
        return {text, std::nullopt};
    // At a percentage type, "123.45" with "." as the sign becomes "12345" and then keeps its last
    // four characters, "2345".
    if (rule.percentByDiscType && percentDiscType(discType))
        return {percentText(text), 4};
    return {withoutDecimalSign(text), rule.focusLimit > 0 ? std::optional<int>(rule.focusLimit) : std::nullopt};
}

ChangedBox pluFieldChanged(const PluFieldRule& rule, const QString& text)
{
    ChangedBox out{withoutLeadingZeros(text, rule.change, settings::decimalSign()), std::nullopt};
    // The caret moves only when zeros were dropped: to 1, or to 0 when nothing is left.
    if (out.text != text)
        out.caret = qMin<int>(1, int(out.text.size()));
    return out;
}

bool differsFromRow(ComparedAs compared, const QString& field, const QString& text)
{
    if (compared == A::Text)
        return text != gRsPLU.textValue(field);
    const qint64 stored = gRsPLU.intValue(field);
    if (compared == A::DayMask) {
        bool ok = false;
        // Read as base 2, so "0000101" is 5. A character other than 0 or 1 fails to parse and
        // counts as differing.
        const qint64 mask = text.toLongLong(&ok, 2);
        return !ok || mask != stored;
    }
    // Only WholeNumber comparisons drop the decimal sign; the digit comparisons parse the text as
    // typed.
    const std::optional<qint64> v = wholeNumber(compared == A::WholeNumber ? withoutDecimalSign(text) : text);
    if (!v)
        return true;
    switch (compared) {
    case A::TensDigit:
        // With stored flags 37, meditFlagCode1 matches "3" (37 / 10) and meditFlagCode2 matches
        // "7" (37 % 10).
        return *v != stored / 10;
    case A::UnitsDigit:
        return *v != stored % 10;
    default:
        return *v != stored;
    }
}

bool pluFieldLostFocus(const PluFieldRule& rule, PluEditorValues& tab, PluEditorHost& host)
{
    QString* box = boxOf(tab, QLatin1String(rule.objectName));
    if (!box)
        return true;
    // The PLU number is never filled with "0". A number above the qint32 range, or no number at
    // all, skips the overlap check and goes on to the comparison.
    if (rule.check == L::PluNumber) {
        if (box->isEmpty() || *box == QLatin1String("0")) {
            ShowInputRangeError(host, 0, OutOfRange::TooSmall);
            return false;
        }
        if (const std::optional<qint64> n = wholeNumber(*box);
            n && *n <= std::numeric_limits<qint32>::max() && CheckPLUOverlap(host, qint32(*n)) == OverlapCheck::Taken)
            return false;
    } else if (box->isEmpty() && rule.compared != A::Text) {
        *box = QStringLiteral("0"); // a number box; an empty item code is no item code
    }
    // The cross-check runs before the comparison because it may rewrite the box being left (a
    // capped Per1, for example), and the comparison must see that value.
    switch (rule.check) {
    case L::DiscountValues1:
        CheckDiscountValues(tab, PairBox::First);
        break;
    case L::DiscountValues2:
        CheckDiscountValues(tab, PairBox::Second);
        break;
    case L::DiscountLimits1:
        CheckDiscountLimits(tab, PairBox::First);
        break;
    case L::DiscountLimits2:
        CheckDiscountLimits(tab, PairBox::Second);
        break;
    default:
        break;
    }
    if (rowListed() && differsFromRow(rule.compared, QLatin1String(rule.field), *box))
        gPluEditor().gPLUChanged = 1;
    // Re-formatting happens after the comparison, so the comparison reads the text still in minor
    // units.
    if (rule.decimal)
        ApplyDataFormatToTab(tab);
    return true;
}

void pluControlLostFocus(const QString& objectName, PluEditorValues& tab)
{
    const auto is = [&](const char* name) { return objectName == QLatin1String(name); };
    if (is("combMG")) {
        // As the save reads it: no main group chosen is main group 0.
        const QString text = tab.combMG.currentText();
        compareNumber("PLU_MG", text.isEmpty() ? std::optional<qint64>(0) : wholeNumber(text));
    } else if (is("combSymbol")) {
        // The symbol is compared only for a weighed PLU; otherwise WeighedClick holds it at 0.
        if (tab.chkWeighed)
            compareNumber("Stat1_PBPreUnit", tab.combSymbol);
    } else if (is("combMemDiscType")) {
        compareNumber("Stat1_MemPriceType", tab.combMemDiscType);
    } else if (is("combDiscType")) {
        compareNumber("PLU_Disc_Type", tab.combDiscType);
    } else if (is("combBarcodeFormat")) {
        if (editMode())
            compareNumber("PLU_BarFormat", tab.combBarcodeFormat == 0 ? 255 : tab.combBarcodeFormat - 1);
    } else if (is("combRSData")) {
        if (editMode())
            compareNumber("PLU_RSData", tab.combRSData);
    } else if (const PluField* box = pluField(objectName); box && isCheckBox(*box)) {
        // As the save reads it, so that a tick alone is a change to save.
        compareNumber(records::plufields::name(box->field),
                      fields::storedValue(box->kind, 0, shownIn(tab, *box), fields::Write::Always, {}));
        if (is("chkWeighed"))
            ApplyDataFormatToTab(tab);
    } else if (const PluField* picker = pluField(objectName);
               picker && (picker->kind == fields::Kind::Date || picker->kind == fields::Kind::Time)) {
        // The start and end date pickers run the date cross-check before comparing; the time
        // pickers only compare.
        if (is("DTPickerStartDate"))
            CheckDiscountDates(tab, PairBox::First);
        else if (is("DTPickerEndDate"))
            CheckDiscountDates(tab, PairBox::Second);
        // As the save reads it: a picker showing no date or time leaves its field as stored, so it changes nothing.
        if (const std::optional<qint64> v = pluBoxValue(*picker, shownIn(tab, *picker), {}))
            compareNumber(records::plufields::name(picker->field), v);
    }
}

DiscountTypeControls discountTypeControls(int position)
{
    // Out-of-range positions are treated as type 2.
    if (position < 0 || position > 6)
        position = 2;
    DiscountTypeControls c;
    // Type 0 enables nothing.
    if (position == 0)
        return c;
    c.meditDiscDayOfWeek = c.pickers = true;
    // Type 6 enables the day, the pickers and only the first amount, captioned as the fixed price.
    // Type 1 enables only the day and the pickers. Types 2 to 5 enable all four limit and amount
    // boxes.
    if (position == 6) {
        c.meditDiscLmtPer1 = true;
        c.fixedPrice = true;
    } else if (position >= 2) {
        c.meditDiscLimit1 = c.meditDiscLmtPer1 = c.meditDiscLimit2 = c.meditDiscLmtPer2 = true;
        c.percent = percentDiscType(position);
    }
    return c;
}

std::optional<DiscountTypeControls> DiscTypeClick(PluEditorValues& tab)
{
    if (!editMode())
        return std::nullopt;
    const DiscountTypeControls c = discountTypeControls(tab.combDiscType);
    // Percentage amounts are cut to their last four characters without the decimal sign, as on
    // getting the focus, and then re-formatted.
    if (c.percent) {
        tab.meditDiscLmtPer1 = percentText(tab.meditDiscLmtPer1);
        tab.meditDiscLmtPer2 = percentText(tab.meditDiscLmtPer2);
    }
    ApplyDataFormatToTab(tab);
    return c;
}

std::optional<bool> MemDiscTypeClick(PluEditorValues& tab)
{
    if (!editMode())
        return std::nullopt;
    // Member discount position 1 is the percentage form. The loop covers elements 1 to 4, matching
    // the four member-discount rows.
    const bool percent = tab.combMemDiscType == 1;
    if (percent)
        for (int i = 1; i <= 4; ++i)
            tab.meditMemDisc[i] = percentText(tab.meditMemDisc[i]);
    ApplyDataFormatToTab(tab);
    return percent;
}

bool WeighedClick(PluEditorValues& tab)
{
    // SetUnitLabels receives 0 for a weighed PLU and 1 otherwise.
    tab.units = SetUnitLabels(tab.chkWeighed ? 0 : 1);
    // A weighed PLU takes its symbol from the listed row, or 0 when no row is listed.
    tab.combSymbol = tab.chkWeighed && rowListed() ? int(gRsPLU.intValue(QStringLiteral("Stat1_PBPreUnit"))) : 0;
    if (tab.chkWeighed)
        tab.chknegativePLU = false;
    // The negative-PLU box is enabled only when the PLU is not weighed, since ticking weighed has
    // just cleared it.
    return !tab.chkWeighed;
}

// Every entry other than 0 loses its first two characters.
QString referenceLabel(const QString& entryText, int entry) { return entry == 0 ? entryText : entryText.mid(2); }

} // namespace quorvane::plu
