#pragma once

#include "platform/TableCheck.h"
#include "plu/PluEditorValues.h"
#include "plu/PluFields.h"
#include "records/PluCatalogue.h"

#include <span>

// The PLU editor's field table as data (PluFields.h says what a row holds), and the fields of the catalogue it does
// not show. Constant, so that what else reads a field by its row is checked against it as it compiles: every field
// of the catalogue has a row here or stands on kNotInEditor (below); every row's field has its import rule
// (PluFieldRanges.cpp); every row's control is on the review of received PLUs (ui/frmUpload.cpp).
namespace quorvane::plu {

namespace fieldtable {

// The range of a box taking `count` digits.
constexpr PluColumns digits(int count, qint64 min = 0)
{
    qint64 max = 1;
    for (int i = 0; i < count; ++i)
        max *= 10;
    return {.min = min, .max = max - 1};
}

// A number box: its range and its rules.
constexpr PluColumns box(PluColumns range, BoxRules rules)
{
    range.box = rules;
    return range;
}

// How the received PLU's view shows it.
constexpr PluColumns viewed(PluColumns columns, ViewForm form)
{
    columns.view = form;
    return columns;
}

// Where a row's value lives: the end of a path of members, an array's element given by its index, from the editor's
// values.
template<class T, class M> constexpr auto& step(T& in, M T::*member) { return in.*member; }
template<class T> constexpr auto& step(T& in, int index) { return in[index]; }
template<auto First, auto... Rest, class T> constexpr auto& follow(T& in)
{
    if constexpr (sizeof...(Rest) == 0)
        return step(in, First);
    else
        return follow<Rest...>(step(in, First));
}
template<auto... Path> auto& at(PluEditorValues& tab) { return follow<Path...>(tab); }

namespace f = records::plufields;
using enum fields::Kind;
using fields::PriceDecimals;
using fields::WeightDecimals;
constexpr auto Always = fields::Write::Always;
using C = ChangeForm;
using L = LeaveCheck;
using A = ComparedAs;
using V = ViewForm;
using E = PluEditorValues;
using B = records::BarcodeControls;
constexpr auto boxText = &records::BarcodeBox::text;

// clang-format off
inline constexpr PluField kRows[] = {
    // Page 1
    {.control = "meditPLU", .field = f::PLU_No, .kind = Whole, .write = Always, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6, 1), {.change = C::AnyLeadingZero, .check = L::PluNumber}), .value = at<&E::meditPLU>},
    {.control = "txtName", .field = f::PLU_CommodityFirst, .kind = Text, .maxChars = 100, .focusLimit = 100, .extra = {.view = V::FirstLine50}, .value = at<&E::txtName>},
    {.control = "meditDescription", .field = f::PLU_Description, .kind = Text, .extra = {.view = V::FirstLine50}, .value = at<&E::meditDescription>},
    {.control = "meditUPrice", .field = f::PLU_UPrice, .kind = Amount, .decimals = PriceDecimals, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::Decimal, .check = L::DiscountValues1}), .value = at<&E::meditUPrice>},
    {.control = "meditTare", .field = f::PLU_Tare, .kind = Amount, .decimals = WeightDecimals, .maxChars = 4, .focusLimit = 4, .extra = box(digits(4), {.change = C::Decimal}), .value = at<&E::meditTare>},
    {.control = "chkWeighed", .field = f::Stat1_Unit, .kind = NegatedBit, .value = at<&E::chkWeighed>},
    {.control = "combSymbol", .field = f::Stat1_PBPreUnit, .kind = ListPosition, .value = at<&E::combSymbol>},
    {.control = "meditCoupledPLU", .field = f::PLU_CoupledPLUNo, .kind = Whole, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::WholeNumber}), .value = at<&E::meditCoupledPLU>},
    {.control = "chkUPoverride", .field = f::Stat1_UPriceOV, .kind = StatusBit, .value = at<&E::chkUPoverride>},
    {.control = "chknegativePLU", .field = f::Stat1_NegativePLU, .kind = StatusBit, .value = at<&E::chknegativePLU>},
    {.control = "combMG", .field = f::PLU_MG, .kind = Whole, .write = Always, .extra = {.min = 0, .max = 997, .viewControl = "meditMG"}, .value = at<&E::combMG>},
    {.control = "meditCost", .field = f::PLU_Cost, .kind = Amount, .decimals = PriceDecimals, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::Decimal}), .value = at<&E::meditCost>},
    {.control = "combMemDiscType", .field = f::Stat1_MemPriceType, .kind = ListPosition, .value = at<&E::combMemDiscType>},
    {.control = "meditMemDisc(1)", .field = f::PLU_MemDisc1, .kind = Amount, .decimals = PriceDecimals, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::Decimal}), .value = at<&E::meditMemDisc, 1>},
    {.control = "meditMemDisc(2)", .field = f::PLU_MemDisc2, .kind = Amount, .decimals = PriceDecimals, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::Decimal}), .value = at<&E::meditMemDisc, 2>},
    {.control = "meditMemDisc(3)", .field = f::PLU_MemDisc3, .kind = Amount, .decimals = PriceDecimals, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::Decimal}), .value = at<&E::meditMemDisc, 3>},
    {.control = "meditMemDisc(4)", .field = f::PLU_MemDisc4, .kind = Amount, .decimals = PriceDecimals, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::Decimal}), .value = at<&E::meditMemDisc, 4>},
    // Page 2
    {.control = "meditItemCode", .field = f::PLU_EANItemCode, .kind = Text, .maxChars = 3, .focusLimit = 3, .extra = box({}, {.compared = A::Text}), .value = at<&E::barcode, &B::itemCode, boxText>},
    {.control = "combRSData", .field = f::PLU_RSData, .kind = ListPosition, .value = at<&E::combRSData>},
    {.control = "combBarcodeFormat", .field = f::PLU_BarFormat, .kind = ListPosition, .extra = {.view = V::BarFormats}, .value = at<&E::combBarcodeFormat>},
    {.control = "meditFlagCode1", .field = f::PLU_EANFlags, .kind = Whole, .write = Always, .maxChars = 1, .focusLimit = 1, .extra = box(digits(1), {.compared = A::TensDigit}), .value = at<&E::barcode, &B::flagCode1, boxText>},
    {.control = "meditFlagCode2", .field = f::PLU_EANFlags, .kind = Whole, .write = Always, .maxChars = 1, .focusLimit = 1, .extra = box(digits(1), {.compared = A::UnitsDigit}), .value = at<&E::barcode, &B::flagCode2, boxText>},
    {.control = "meditTaxNum", .field = f::PLU_TaxNo, .kind = Whole, .maxChars = 1, .focusLimit = 1, .extra = box(digits(1), {.change = C::WholeNumber}), .value = at<&E::meditTaxNum>},
    {.control = "meditTax2Num", .field = f::PLU_Tax2No, .kind = Whole, .maxChars = 1, .focusLimit = 1, .extra = box(digits(1), {.change = C::WholeNumber}), .value = at<&E::meditTax2Num>},
    {.control = "meditDiscScheNum", .field = f::PLU_DiscScheNo, .kind = Whole, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::WholeNumber}), .value = at<&E::meditDiscScheNum>},
    {.control = "meditPriScheNum", .field = f::PLU_PriScheNo, .kind = Whole, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::WholeNumber}), .value = at<&E::meditPriScheNum>},
    {.control = "meditIngrNum", .field = f::PLU_IngredientNo, .kind = Whole, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::WholeNumber}), .value = at<&E::meditIngrNum>},
    {.control = "meditSMsgNum", .field = f::PLU_SPMessageNo, .kind = Whole, .maxChars = 6, .focusLimit = 6, .extra = box(digits(6), {.change = C::WholeNumber}), .value = at<&E::meditSMsgNum>},
    // Page 3
    {.control = "combDiscType", .field = f::PLU_Disc_Type, .kind = ListPosition, .value = at<&E::combDiscType>},
    {.control = "DTPickerStartDate", .field = f::PLU_Disc_SDate, .kind = Date, .value = at<&E::DTPickerStartDate>},
    {.control = "DTPickerStartTime", .field = f::PLU_Disc_STime, .kind = Time, .value = at<&E::DTPickerStartTime>},
    {.control = "DTPickerEndDate", .field = f::PLU_Disc_EDate, .kind = Date, .value = at<&E::DTPickerEndDate>},
    {.control = "DTPickerEndTime", .field = f::PLU_Disc_ETime, .kind = Time, .value = at<&E::DTPickerEndTime>},
    {.control = "meditDiscDayOfWeek", .field = f::PLU_DisDayOfWeek, .kind = DayMask, .write = Always, .maxChars = 7, .focusLimit = 7, .extra = box({.min = 0, .max = 127}, {.compared = A::DayMask}), .value = at<&E::meditDiscDayOfWeek>},
    {.control = "meditDiscLimit1", .field = f::PLU_Disc_1stLim, .kind = Amount, .write = Always, .maxChars = 5, .focusLimit = 4, .extra = viewed(box(digits(4), {.change = C::Decimal, .check = L::DiscountLimits1}), V::LimitByUnit), .value = at<&E::meditDiscLimit1>},
    {.control = "meditDiscLimit2", .field = f::PLU_Disc_2ndLim, .kind = Amount, .write = Always, .maxChars = 5, .focusLimit = 4, .extra = viewed(box(digits(4), {.change = C::Decimal, .check = L::DiscountLimits2}), V::LimitByUnit), .value = at<&E::meditDiscLimit2>},
    {.control = "meditDiscLmtPer1", .field = f::PLU_Disc_Within1stL, .kind = Amount, .write = Always, .maxChars = 6, .focusLimit = 6, .extra = viewed(box(digits(6), {.percentByDiscType = true, .change = C::Decimal, .check = L::DiscountValues1}), V::AmountByDiscType), .value = at<&E::meditDiscLmtPer1>},
    {.control = "meditDiscLmtPer2", .field = f::PLU_Disc_Within2ndL, .kind = Amount, .write = Always, .maxChars = 6, .focusLimit = 6, .extra = viewed(box(digits(6), {.percentByDiscType = true, .change = C::Decimal, .check = L::DiscountValues2}), V::AmountByDiscType), .value = at<&E::meditDiscLmtPer2>},
    {.control = "chkPricePriority", .field = f::Stat1_PricePriority, .kind = StatusBit, .value = at<&E::chkPricePriority>},
};
// clang-format on

} // namespace fieldtable

inline constexpr std::span<const PluField> kPluFields = fieldtable::kRows;

// Why the editor shows no control for a field of the catalogue.
enum class NotShown : quint8 {
    TreeNode,     // the store and section: the store tree's node the PLU is listed under
    MemberPrice,  // no box shows it (the member prices shown are the four member discounts); the import writes it
    ItemCodeData, // composed from the item code, the flags and the bar format when the PLU is saved or sent
    TextBlock,    // the name's text block, edited in the text editor (cmdFont); txtName shows its first line
    PresenceFlag, // a Stat2_ flag, set with its field's value (records/PluCatalogue.h)
    StatusBytes,  // packed from the status flags as the record is built
    ScaleRecord,  // KVBBinData, built from the row
    SendMark,     // Is_Selected, the list's mark of the PLUs to send
};

// The fields of the catalogue the editor does not show, each with its reason: a run of fields `field` to `through`.
struct NotInEditor {
    records::plufields::Field field;
    NotShown why;
    records::plufields::Field through = field;
};

namespace fieldtable {
using enum NotShown;
inline constexpr NotInEditor kNotShown[] = {
    {f::ST_No, TreeNode, f::SECT_No},
    {f::PLU_MemPrice, MemberPrice},
    {f::PLU_EANLastByte, ItemCodeData},
    {f::PLU_EANData, ItemCodeData},
    {f::PLU_Commodity, TextBlock},
    {f::Stat1_Byte1, StatusBytes, f::Stat1_Byte4},
    {f::Stat2_MGCode, PresenceFlag, f::Stat2_RSData},
    {f::Stat2_Byte1, StatusBytes, f::Stat2_Byte16},
    {f::KVBBinData, ScaleRecord},
    {f::Is_Selected, SendMark},
};
} // namespace fieldtable

inline constexpr std::span<const NotInEditor> kNotInEditor = fieldtable::kNotShown;

// The first field of the editor's field table that takes `field`; -1 for none.
constexpr int pluFieldRowOf(records::plufields::Field field)
{
    for (std::size_t i = 0; i < kPluFields.size(); ++i)
        if (kPluFields[i].field == field)
            return int(i);
    return -1;
}

constexpr bool notInEditor(records::plufields::Field field)
{
    for (const NotInEditor& n : kNotInEditor)
        if (field >= n.field && field <= n.through)
            return true;
    return false;
}

// What ties a field of the catalogue to the editor wrongly.
enum class EditorFieldFault : quint8 {
    None,
    NeitherShownNorListed, // no row of the field table shows it, and kNotInEditor does not list it
    ShownAndListed,        // a row shows it, and kNotInEditor says the editor does not
};

// The first field of the catalogue that the field table and kNotInEditor place wrongly: its row of the field table
// (0: none), the field and the fault.
consteval TableCheck<records::plufields::Field, EditorFieldFault> checkEditorFields()
{
    using enum EditorFieldFault;
    for (int i = 0; i < records::plufields::Count; ++i) {
        const auto field = records::plufields::Field(i);
        const int row = pluFieldRowOf(field);
        if ((row >= 0) == notInEditor(field))
            return {row + 1, field, row >= 0 ? ShownAndListed : NeitherShownNorListed};
    }
    return {};
}

} // namespace quorvane::plu
