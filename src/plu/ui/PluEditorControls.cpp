/*
 * Copies the PLU editor's values between the panel's controls and the plain PluEditorValues the
 * rules work on. editorValues reads every field row of pluFields except the main-group list, which
 * it reads whole with its entries and position. It also reads the unit labels, the bar-format
 * boxes' own enabled flags and limits, and the start-date picker's format. The show functions
 * write these back grouped by control kind, in a fixed order that sets the unit labels and lists
 * before the boxes and the bar-format limits before their texts. kBarcodeBoxes ties the three
 * bar-format boxes to their panel members and their BarcodeControls entries, so reading, showing
 * and limiting them share one table.
 */
#include "plu/ui/PluEditorControls.h"

#include "platform/ui/ControlTable.h"
#include "platform/ui/FieldCopy.h"
#include "platform/ui/LimitedEdit.h"
#include "platform/ui/ValueSetters.h"
#include "plu/PluFieldRules.h"
#include "plu/PluFields.h"
#include "plu/ui/PluPanel.h"
#include "plu/ui/PluWindow.h"
#include "settings/FixedDecimal.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/SettingsState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace quorvane::plu {

namespace {

// The amount boxes show their value with the decimal sign.
bool isAmountBox(const QString& name)
{
    // A name without a field row counts as no amount box.
    const PluField* row = pluField(name);
    return row && row->kind == fields::Kind::Amount;
}

// The greatest number of characters typed into a box: digits, the days of the week 0 and 1, the name any text.
// An amount box counts its digits, its one decimal sign beside them; a number box counts them without the
// leading zeros it drops.
void limitBox(QLineEdit* box, int limit)
{
    const QString name = box->objectName();
    ui::EditLimit l;
    // A box without a field rule keeps EditLimit's default for leading zeros.
    if (const PluFieldRule* rule = pluFieldRule(name))
        l.leadingZero(rule->change);
    if (name == QLatin1String("txtName")) {
        l.chars(limit);
    } else if (name == QLatin1String("meditDiscDayOfWeek")) {
        l.chars(limit).binary();
    } else if (isAmountBox(name)) {
        // Only the first character of the decimal-sign setting is accepted as the decimal key.
        l.chars(limit).decimal(settings::decimalSign().at(0));
    } else {
        l.chars(limit).digits();
    }
    ui::limitEdit(box, l);
}

// Disabled by the program itself, whatever its frame is.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// One bar-format box: its object name, its member in PluPanel and its entry in BarcodeControls,
// reached through member pointers.
struct BarcodeBoxes {
    const char* name;
    QLineEdit* PluPanel::*control;
    records::BarcodeBox records::BarcodeControls::*box;
};
constexpr BarcodeBoxes kBarcodeBoxes[] = {
    {"meditFlagCode1", &PluPanel::meditFlagCode1, &records::BarcodeControls::flagCode1},
    {"meditFlagCode2", &PluPanel::meditFlagCode2, &records::BarcodeControls::flagCode2},
    {"meditItemCode", &PluPanel::meditItemCode, &records::BarcodeControls::itemCode},
};

// The kinds of the editor's controls, in the groups a copy to the window sets them by.
bool isCheck(const PluField& row)
{
    // Both bit kinds are shown as check boxes; the negated one is only inverted in the value it
    // shows.
    return row.kind == fields::Kind::StatusBit || row.kind == fields::Kind::NegatedBit;
}
bool isList(const PluField& row) { return row.kind == fields::Kind::ListPosition; }
bool isBox(const PluField& row)
{
    using enum fields::Kind;
    // The kinds typed into line edits and limited by limitBox.
    return row.kind == Text || row.kind == Whole || row.kind == Amount || row.kind == DayMask;
}
bool isPicker(const PluField& row) { return row.kind == fields::Kind::Date || row.kind == fields::Kind::Time; }

// Copies the rows `which` picks from the editor's values to their controls. The main groups' list is filled whole
// on its own, its entries with its position.
template<class Which>
void showRows(const PluPanel& p, const PluEditorValues& tab, const fields::Format& format, Which which)
{
    // PLU_MG is always skipped here because showEditorValues fills the main-group list itself,
    // entries first. ui::showField sets each control by its kind, with the picker formats taken
    // from `format`.
    for (const PluField& row : pluFields())
        if (row.field != records::plufields::PLU_MG && which(row))
            ui::showField(p.control(QLatin1String(row.control)), shownIn(tab, row), format);
}

} // namespace

PluEditorValues editorValues(QWidget* window)
{
    const PluPanel& p = pluPanel(window);
    PluEditorValues tab;
    for (const PluField& row : pluFields())
        if (row.field != records::plufields::PLU_MG)
            setShown(tab, row, ui::fieldShown(p.control(QLatin1String(row.control))));
    tab.meditDepartment = p.meditDepartment->text();
    // The main groups' entries are read whole so that showEditorValues can refill the list.
    for (int i = 0; i < p.combMG->count(); ++i)
        tab.combMG.entries << p.combMG->itemText(i);
    tab.combMG.index = p.combMG->currentIndex();
    for (int i = 0; i < p.combSymbol->count(); ++i)
        tab.units.combSymbol << p.combSymbol->itemText(i);
    // isHidden reports the box's own hidden flag, so the value holds even before the window is
    // shown, when isVisible would be false.
    tab.units.tareVisible = !p.meditTare->isHidden();
    tab.units.lblDiscLimitG = p.lblDiscLimit1G->text();
    for (const BarcodeBoxes& b : kBarcodeBoxes) {
        (tab.barcode.*b.box).enabled = ownEnabled(p.*b.control);
        (tab.barcode.*b.box).maxLength = ui::editLimit(p.*b.control).maxChars();
    }
    tab.barcode.barcodeFormatEnabled = ownEnabled(p.combBarcodeFormat);
    tab.barcode.rsDataEnabled = ownEnabled(p.combRSData);
    // The start-date picker's format stands for all the date pickers, and showEditorValues applies
    // it to them.
    tab.dateFormat = p.DTPickerStartDate->displayFormat();
    return tab;
}

void showUnitLabels(QWidget* window, const UnitLabels& units)
{
    const PluPanel& p = pluPanel(window);
    // The unit list is refilled, which drops its position; chkWeighed_Click sets that position
    // again afterwards.
    p.combSymbol->clear();
    p.combSymbol->addItems(units.combSymbol);
    for (QWidget* w : std::initializer_list<QWidget*>{p.lblTare, p.lblTareG, p.meditTare})
        w->setVisible(units.tareVisible);
    for (QLabel* label : {p.lblDiscLimit1G, p.lblDiscLimit2G})
        label->setText(units.lblDiscLimitG);
}

void showBarcodeControls(QWidget* window, const records::BarcodeControls& barcode)
{
    const PluPanel& p = pluPanel(window);
    for (const BarcodeBoxes& b : kBarcodeBoxes) {
        QLineEdit* box = p.*b.control;
        const records::BarcodeBox& state = barcode.*b.box;
        // A box is relimited only when its limit differs, so the limit set by showEditorSetUp
        // stays unless the rules changed it.
        box->setEnabled(state.enabled);
        // A limit holds for what is typed next: the text shown stays whole.
        if (ui::editLimit(box).maxChars() != state.maxLength)
            limitBox(box, state.maxLength);
        ui::setText(box, state.text);
    }
    p.combBarcodeFormat->setEnabled(barcode.barcodeFormatEnabled);
    p.combRSData->setEnabled(barcode.rsDataEnabled);
}

void showEditorValues(QWidget* window, const PluEditorValues& tab)
{
    const PluPanel& p = pluPanel(window);
    // The list is refilled before its position is set, since the position indexes the new entries.
    p.combMG->clear();
    p.combMG->addItems(tab.combMG.entries);
    ui::setListIndex(p.combMG, tab.combMG.index);
    // The pickers keep their display format unless the editor gives one; the flag boxes are the bar-format
    // controls' (their limits first).
    const fields::Format format{.dateFormat = tab.dateFormat.value_or(QString()), .timeFormat = QString()};
    // Check boxes, unit labels, lists, the bar-format boxes, the other boxes, the department and
    // then the pickers.
    showRows(p, tab, format, isCheck);
    showUnitLabels(window, tab.units);
    showRows(p, tab, format, isList);
    showBarcodeControls(window, tab.barcode);
    showRows(p, tab, format, [](const PluField& row) {
        // The bar-format boxes are matched by control name and left out here, because
        // showBarcodeControls has already set them with their limits.
        const bool barcodeBox = std::any_of(std::begin(kBarcodeBoxes), std::end(kBarcodeBoxes),
                                            [&](const BarcodeBoxes& b) { return qstrcmp(row.control, b.name) == 0; });
        return !barcodeBox && isBox(row);
    });
    ui::setText(p.meditDepartment, tab.meditDepartment);
    showRows(p, tab, format, isPicker);
}

void showEditorCaptions(QWidget* window, const PluEditorCaptions& captions, PluEditorValues& tab)
{
    ui::setCaptions(window, PluWindow::of(window)->editorCaptions(), gLangMainTab);
    showEditorSetUp(window, captions, tab);
}

void showEditorSetUp(QWidget* window, const PluEditorCaptions& captions, PluEditorValues& tab)
{
    const PluPanel& p = pluPanel(window);
    // Captions, lists and limits are looked up by object name in the panel.
    for (const ControlText& c : captions.captions)
        p.control<QLabel>(c.objectName)->setText(c.text);
    for (const auto& [name, entries] : captions.lists) {
        auto* list = p.control<QComboBox>(name);
        list->clear();
        list->addItems(entries);
    }
    for (const ControlLimit& l : captions.limits) {
        limitBox(p.control<QLineEdit>(l.objectName), l.limit);
        // A limit for a bar-format box is also copied into `tab`. For example, a limit of n for
        // meditItemCode sets tab.barcode.itemCode.maxLength = n, so the following
        // showBarcodeControls finds it equal and does not relimit the box.
        for (const BarcodeBoxes& b : kBarcodeBoxes)
            if (l.objectName == QLatin1String(b.name))
                (tab.barcode.*b.box).maxLength = l.limit;
    }
    // Controls are only disabled here; none is enabled again.
    for (const QString& name : captions.disabled)
        p.control(name)->setEnabled(false);
    // Only the two time pickers get the format here; the date pickers take theirs from the values.
    for (QDateTimeEdit* picker : {p.DTPickerStartTime, p.DTPickerEndTime}) {
        picker->setCalendarPopup(false); // the up-down style
        picker->setDisplayFormat(captions.timeFormat);
    }
}

void showChangedValues(QWidget* window, PluEditorValues& before, PluEditorValues& after)
{
    const PluPanel& p = pluPanel(window);
    // Empty formats leave the pickers' display formats as they are.
    const fields::Format keepFormats{.dateFormat = QString(), .timeFormat = QString()};
    // A control's handler runs as it is set: the boxes first, then the lists, the check boxes and the pickers.
    const auto showChanged = [&](bool (*group)(const PluField&)) {
        showRows(p, after, keepFormats,
                 [&](const PluField& row) { return group(row) && shownIn(after, row) != shownIn(before, row); });
    };
    showChanged(isBox);
    // The department box is not a field row, so it is compared on its own.
    if (after.meditDepartment != before.meditDepartment)
        ui::setText(p.meditDepartment, after.meditDepartment);
    showChanged(isList);
    showChanged(isCheck);
    showChanged(isPicker);
}

void showDiscountControls(QWidget* window, const DiscountTypeControls& controls)
{
    const PluPanel& p = pluPanel(window);
    // All four date and time pickers share the one pickers flag.
    const QList<QPair<QWidget*, bool>> enabled{
        {p.meditDiscDayOfWeek, controls.meditDiscDayOfWeek},
        {p.meditDiscLimit1, controls.meditDiscLimit1},
        {p.meditDiscLmtPer1, controls.meditDiscLmtPer1},
        {p.meditDiscLimit2, controls.meditDiscLimit2},
        {p.meditDiscLmtPer2, controls.meditDiscLmtPer2},
        {p.DTPickerStartDate, controls.pickers},
        {p.DTPickerStartTime, controls.pickers},
        {p.DTPickerEndDate, controls.pickers},
        {p.DTPickerEndTime, controls.pickers},
    };
    for (const auto& [w, on] : enabled)
        w->setEnabled(on);
    for (QLabel* label : {p.lblDiscLmtPerSym1, p.lblDiscLmtPerSym2})
        label->setVisible(controls.percent);
    // The first limit label names a fixed price or an amount by the discount type.
    p.lblDiscLmtPer1->setText(controls.fixedPrice ? gLangMainTab.text(QStringLiteral("MainTabDiscFixPrice"))
                                                  : gLangMainTab.text(QStringLiteral("MainTabDiscAmt1")));
}

void showMemberPercent(QWidget* window, bool percent)
{
    for (QLabel* label : pluPanel(window).lblMemDiscPerSym.elements())
        label->setVisible(percent);
}

void applyPluEditorCaptionsOnWindow(QWidget* window)
{
    // The window's current values go in and ApplyPLUEditorCaptions changes them with today's date.
    // The captions are shown first so the limits hold before the values are set.
    PluEditorValues tab = editorValues(window);
    const PluEditorCaptions captions = ApplyPLUEditorCaptions(tab, QDate::currentDate());
    showEditorCaptions(window, captions, tab);
    showEditorValues(window, tab);
}

} // namespace quorvane::plu
