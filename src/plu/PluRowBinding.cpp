/*
 * Converts between a stored PLU row and the editor's values in both directions, driven by the
 * pluFields table. The display side turns each field into what its control shows, with special
 * cases for the text blocks, the unit, the bar format shifted by one and the two EAN flag digits
 * packed into one field; the list-level ShowPLUInTab then adds the main-group list, department,
 * barcode controls and formats. The input side reads every box first, then sets the fields, the
 * Stat2 flags derived from the new values, the item code and the text blocks held in gTextBuf3 and
 * gTextBuf1. The list-level TakePLUFromTab chooses between updating gRsPLU's current row and
 * appending one.
 */
#include "plu/PluRowBinding.h"

#include "plu/PluEditorHost.h"
#include "plu/PluEditorSetUp.h"
#include "records/PackedBcd.h"
#include "records/TextBlock.h"
#include "settings/TextCollections.h"
#include "state/PluEditorState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <limits>
#include <string_view>

namespace quorvane::plu {

namespace f = records::plufields;

namespace {

QString firstLineOf(const records::PluRow& row, f::Field field)
{
    // A null block is shown empty without being decoded.
    if (row.isNull(field))
        return QString();
    try {
        return records::textBlockFirstLine(row.bytes(field), false);
    } catch (const records::CodecError&) {
        return QString(); // a first line running past the block: shown empty, the bytes kept
    }
}

PluInputError notANumber(const char* control, const QString& text)
{
    // The title is the inputErr text; the detail names the control and the refused text.
    return PluInputError(
        gLangMsg.text(QStringLiteral("inputErr")),
        QStringLiteral("%1: \"%2\" is not a whole number its field can hold.").arg(QLatin1String(control), text));
}

bool hasCurrentRow() { return gRsPLU.isOpen() && gRsPLU.absolutePosition() >= 0; }

} // namespace

std::optional<qint64> pluBoxValue(const PluField& r, const QVariant& shown, const fields::Format& format)
{
    // Invalid pickers are caught here so storedValue never converts them.
    if ((r.kind == fields::Kind::Date && !shown.toDate().isValid())
        || (r.kind == fields::Kind::Time && !shown.toTime().isValid()))
        return std::nullopt;
    try {
        return fields::storedValue(r.kind, r.decimals, shown, r.write, format);
    } catch (const fields::FieldError& e) {
        // The field's reason is kept, prefixed with the control name, for example "meditPLU: "
        // followed by it.
        throw PluInputError(e.message(), QLatin1String(r.control) + QStringLiteral(": ") + e.reason());
    }
}

QVariant pluShownValue(const PluField& r, const records::PluRow& row, const fields::Format& format)
{
    switch (r.field) {
    case f::PLU_CommodityFirst: // the first lines of the text blocks
        return firstLineOf(row, f::PLU_Commodity);
    case f::PLU_Description:
        return firstLineOf(row, f::PLU_Description);
    case f::Stat1_PBPreUnit: // a PLU sold by count has the one unit
        // Only a row whose Stat1_Unit is 0 shows its stored value; any other unit shows 0. The
        // write side stores this field back only when chkWeighed is set.
        return row.number(f::Stat1_Unit) == 0 ? int(row.number(r.field)) : 0;
    case f::PLU_BarFormat: { // 0 the inherited format
        const qint64 barFormat = row.number(r.field);
        // Stored 255 shows 0, stored 0 shows 1, stored 3 shows 4; the write side undoes this
        // shift.
        return barFormat == 255 ? 0 : int(barFormat + 1);
    }
    case f::PLU_EANFlags: { // a digit each; "F" for unused flags
        const qint64 flags = row.number(r.field);
        const bool tens = r.extra.box && r.extra.box->compared == ComparedAs::TensDigit;
        // The field holds the tens box's digit times ten plus the other box's digit: 47 shows "4"
        // in the tens box and "7" in the other, and 255 shows "F" in both.
        return flags == 255 ? QStringLiteral("F") : QString::number(tens ? flags / 10 : flags % 10);
    }
    default:
        // Every other field goes through its kind's generic conversion with the row's configured
        // decimals.
        return fields::shownValue(r.kind, r.decimals, row.value(r.field), format, kPluEditorZero);
    }
}

void ShowPLUInTab(const records::PluRow& row, PluEditorValues& tab)
{
    const fields::Format format = fields::currentFormat();
    const qint64 unit = row.number(f::Stat1_Unit);
    for (const PluField& r : pluFields()) {
        // The main-group list is filled by the list-level call from the database instead.
        if (r.field == f::PLU_MG) // the list-level call's
            continue;
        if (r.field == f::PLU_EANFlags && row.number(f::PLU_BarFormat) == 255) // an inherited format keeps them
            continue;
        setShown(tab, r, pluShownValue(r, row, format));
    }
    tab.units = SetUnitLabels(int(unit));
    PluEditorState& s = gPluEditor();
    // The changed marks come from Stat2 so that a save writes the same flag back unless the buffer
    // is edited.
    s.gTextBuf3 = TextBuffer{row.bytes(f::PLU_Commodity), quint8(row.number(f::Stat2_Commodity) == 1)};
    s.gTextBuf1 = TextBuffer{row.bytes(f::PLU_Description), quint8(row.number(f::Stat2_Description) == 1)};
    // The editor shows a row now: a new PLU left unsaved is no longer in it.
    s.gNewPLU = 0;
}

void ShowPLUInTab(int position, PluEditorValues& tab)
{
    // The move must come first, because readPluRow reads the current row.
    gRsPLU.move(position);
    const records::PluRow row = records::readPluRow(gRsPLU);
    ShowPLUInTab(row, tab);
    const MGComboFill groups = FillMGCombo(MGChoice::RowGroup);
    tab.combMG = groups.combMG;
    tab.meditDepartment = groups.meditDepartment;
    // The first KVB_23 row by rowid for the row's store and main group; when there is none, the
    // department from FillMGCombo stays.
    const QVariant department = gDBConnection.scalar(
        QStringLiteral("SELECT DP_No FROM KVB_23 WHERE ST_No=? AND MG_No=? ORDER BY rowid LIMIT 1"),
        {row.number(f::ST_No), row.number(f::PLU_MG)});
    if (department.isValid() && !department.isNull())
        tab.meditDepartment = department.toString();
    tab.barcode = records::SetBarcodeFlagControls(tab.combBarcodeFormat, gPluEditor().gHideSelectedCol, gRsPLU,
                                                  tab.barcode);
    ApplyDataFormatToTab(tab);
}

void TakePLUFromTab(const PluEditorValues& tab, records::PluRow& row)
{
    // Every box is read before any field is set, so a bad one sets nothing.
    const fields::Format format = fields::currentFormat();
    const auto read = [&](const PluField& r, const QVariant& shown) { return pluBoxValue(r, shown, format); };
    const QString flag1 = tab.barcode.flagCode1.text;
    const QString flag2 = tab.barcode.flagCode2.text;
    // Either box showing "F", or combBarcodeFormat at 1, leaves the flags at 255.
    const bool flagsUsed = tab.combBarcodeFormat != 1 && flag1 != QLatin1String("F") && flag2 != QLatin1String("F");
    QList<std::pair<const PluField*, std::optional<qint64>>> values;
    qint64 flags = 255; // format 0, or a flag box showing "F": the flags are not used
    for (const PluField& r : pluFields()) {
        const QVariant shown = shownIn(tab, r);
        switch (r.field) {
        case f::PLU_CommodityFirst: // the text and its blocks are written below
        case f::PLU_Description:
        case f::PLU_EANItemCode:
            continue;
        case f::PLU_EANFlags:
            if (flagsUsed)
                flags = r.control == std::string_view("meditFlagCode1") ? *read(r, shown) * 10
                                                                        : flags + *read(r, shown);
            continue;
        default:
            values.append({&r, read(r, shown)});
        }
    }
    // The check runs on the 64-bit sum before the narrowing below; the error names meditFlagCode1
    // with both texts joined.
    if (flags < std::numeric_limits<qint32>::min() || flags > std::numeric_limits<qint32>::max())
        throw notANumber("meditFlagCode1", flag1 + flag2);

    const auto flag = [&](f::Field field, bool on) { row.set(field, on ? 1 : 0); };
    const StoreTreeState& tree = gStoreTree();
    // Store and section always come from the tree selection, not from the row's earlier values.
    row.set(f::ST_No, tree.gCurStoreNo);
    row.set(f::SECT_No, tree.gCurSectNo);
    for (const auto& [r, v] : values) {
        // An empty read keeps the row's existing value, or a new row's default.
        if (!v)
            continue;
        switch (r->field) {
        case f::Stat1_PBPreUnit: // the unit of a weighed PLU only
            // Otherwise the field keeps its earlier value.
            if (tab.chkWeighed)
                row.set(r->field, *v);
            break;
        case f::PLU_BarFormat:
            // The inverse of the display shift: 0 stores 255 and 4 stores 3.
            row.set(r->field, *v == 0 ? 255 : *v - 1);
            break;
        default:
            row.set(r->field, *v);
        }
    }
    row.set(f::PLU_EANFlags, qint32(flags));
    // Reset on every write.
    row.set(f::PLU_EANLastByte, 0);
    // The flags of the boxes whose field is greater than 0; the member discounts' once set stays.
    for (const auto& [r, v] : values) {
        const std::optional<f::Field> stat = f::flagOf(r->field);
        // Stat2_Discount is skipped here because it is set below from two fields together.
        if (!stat || *stat == f::Stat2_Discount)
            continue;
        // Main group 997 clears its flag and any other group sets it; any nonzero PLU_RSData,
        // negative included, sets its flag.
        if (r->field == f::PLU_MG)
            flag(*stat, row.number(f::PLU_MG) != 997);
        else if (r->field == f::PLU_RSData)
            flag(*stat, row.number(r->field) != 0);
        else if (row.number(r->field) >= 1)
            flag(*stat, true);
        else if (*stat != f::Stat2_MemDisc)
            flag(*stat, false);
    }
    // PLU_Disc_Type 0 with PLU_DisDayOfWeek 2 still sets the flag.
    flag(f::Stat2_Discount, row.number(f::PLU_Disc_Type) != 0 || row.number(f::PLU_DisDayOfWeek) > 0);

    const QString& itemCode = tab.barcode.itemCode.text;
    // An empty item code is stored as null, not as an empty string.
    row.set(f::PLU_EANItemCode, itemCode.isEmpty() ? QVariant() : QVariant(itemCode));
    flag(f::Stat2_ItemCode, !itemCode.isEmpty());
    const PluEditorState& s = gPluEditor();
    const auto textBlock = [&](f::Field field, f::Field stat, const TextBuffer& buffer) {
        // Empty bytes are stored as null; the flag follows the buffer's changed mark.
        row.set(field, buffer.bytes.isEmpty() ? QVariant() : QVariant(buffer.bytes));
        flag(stat, buffer.changed == 1);
    };
    textBlock(f::PLU_Commodity, f::Stat2_Commodity, s.gTextBuf3);
    // An empty name is stored as a single space.
    row.set(f::PLU_CommodityFirst, tab.txtName.isEmpty() ? QStringLiteral(" ") : tab.txtName);
    textBlock(f::PLU_Description, f::Stat2_Description, s.gTextBuf1);
}

void TakePLUFromTab(const PluEditorValues& tab)
{
    PluEditorState& s = gPluEditor();
    // With no row shown (an empty list), what the editor holds can only become a new row.
    const bool append = s.gNewPLU == 1 || !hasCurrentRow();
    // An existing row starts from its stored values, so any field the editor does not write keeps
    // its value.
    records::PluRow row = append ? records::PluRow() : records::readPluRow(gRsPLU);
    TakePLUFromTab(tab, row);
    // addNew runs only after the boxes were read, so an input error leaves gRsPLU outside add
    // mode.
    if (append)
        gRsPLU.addNew();
    try {
        records::writePluRow(gRsPLU, row);
    } catch (...) {
        // Drops the pending add or edit; gNewPLU keeps its value because its reset below is
        // skipped.
        gRsPLU.cancelUpdate();
        throw;
    }
    s.gNewPLU = 0;
}

} // namespace quorvane::plu
