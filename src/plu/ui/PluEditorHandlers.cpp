/*
 * Event handlers for the PLU editor's controls. Most read the window's values with editorValues,
 * keep a copy as `before`, let a rule change `tab`, and set only the differences through
 * showChangedValues. That way only the handlers of controls the rule actually changed run. Box
 * handlers find their rule by object name through ruleOf; database reads run inside ui::tryStep
 * with the read error text.
 */
#include "plu/ui/PluEditorHandlers.h"

#include "platform/ui/LimitedEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"
#include "plu/PluFieldRules.h"
#include "plu/ui/PluEditorControls.h"
#include "plu/ui/PluPanel.h"
#include "plu/ui/PluWindowHost.h"
#include "settings/ui/LangMsg.h"
#include "state/PluEditorState.h"
#include "state/SharedData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace quorvane::plu {

namespace {

ui::MsgText dbReadErr() { return langMsg(QStringLiteral("dbReadErr")); }

const PluFieldRule& ruleOf(QWidget* box)
{
    // A box without a rule stops the program.
    const PluFieldRule* rule = pluFieldRule(box->objectName());
    if (!rule)
        qFatal("Editor box %s has no rule", qPrintable(box->objectName()));
    return *rule;
}

// A list's rule run on the editor's values: where it applies (edit mode) what it gives is shown, then the values it
// changed.
template<class Rule, class Show> void runListRule(QWidget* window, Rule rule, Show show)
{
    PluEditorValues before = editorValues(window);
    PluEditorValues tab = before;
    // An empty result shows nothing and leaves every control as it was.
    if (const auto given = rule(tab)) {
        show(*given);
        showChangedValues(window, before, tab);
    }
}

} // namespace

void setBarcodeFlagControlsOnWindow(QWidget* window)
{
    PluEditorValues tab = editorValues(window);
    records::BarcodeControls barcode;
    if (ui::tryStep(
            [&] {
                // The flag controls are computed from the selected bar format, the edit flag and
                // gRsPLU, and shown only when the step succeeds.
                barcode = records::SetBarcodeFlagControls(tab.combBarcodeFormat, gPluEditor().gHideSelectedCol, gRsPLU,
                                                          tab.barcode);
            },
            dbReadErr(), window))
        showBarcodeControls(window, barcode);
}

void chkWeighed_Click(QWidget* window)
{
    PluEditorValues before = editorValues(window);
    PluEditorValues tab = before;
    const bool negativeEnabled = WeighedClick(tab);
    showUnitLabels(window, tab.units);
    // showUnitLabels refilled the list and lost its position. -2 matches no list position, so
    // showChangedValues always sets it, e.g. back to 0 when WeighedClick left 0 on both sides.
    before.combSymbol = -2; // the unit list was filled again: its position is set in any case
    showChangedValues(window, before, tab);
    // The negative check box follows WeighedClick's result, after the values are shown.
    pluPanel(window).chknegativePLU->setEnabled(negativeEnabled);
}

void combMemDiscType_Click(QWidget* window)
{
    runListRule(window, &MemDiscTypeClick, [window](bool percent) { showMemberPercent(window, percent); });
}

void combDiscType_Click(QWidget* window)
{
    runListRule(window, &DiscTypeClick,
                [window](const DiscountTypeControls& controls) { showDiscountControls(window, controls); });
}

void combBarcodeFormat_Click(QWidget* window)
{
    const PluPanel& p = pluPanel(window);
    // The reference label is updated before the flag controls are recomputed for the new format.
    p.lblReference->setText(referenceLabel(p.combBarcodeFormat->currentText(), p.combBarcodeFormat->currentIndex()));
    setBarcodeFlagControlsOnWindow(window);
}

void editorBox_GotFocus(QWidget* window, QWidget* control)
{
    auto* box = static_cast<QLineEdit*>(control);
    const PluFieldRule& rule = ruleOf(box);
    const FocusedBox focused = pluFieldGotFocus(rule, box->text(), pluPanel(window).combDiscType->currentIndex());
    // Without a limit from the rule the box keeps its current one. Otherwise it takes binary or
    // decimal keys by the rule.
    if (focused.limit) {
        ui::EditLimit limit = ui::EditLimit().chars(*focused.limit).leadingZero(rule.change);
        limitEdit(box, rule.binaryKeys ? limit.binary() : limit.digits());
    }
    ui::setText(box, focused.text);
    box->selectAll();
}

void editorBox_Change(QWidget*, QWidget* control)
{
    auto* box = static_cast<QLineEdit*>(control);
    const ChangedBox changed = pluFieldChanged(ruleOf(box), box->text());
    // Without a caret the rule leaves the box alone; otherwise text and caret are replaced
    // together.
    if (!changed.caret)
        return;
    ui::setText(box, changed.text);
    box->setCursorPosition(*changed.caret);
}

// Only the controls whose values the rule changed are set again.
void editorBox_LostFocus(QWidget* window, QWidget* control)
{
    const PluFieldRule& rule = ruleOf(control);
    PluEditorValues before = editorValues(window);
    PluEditorValues tab = before;
    WindowHost host(window);
    if (ui::tryStep([&] { pluFieldLostFocus(rule, tab, host); }, dbReadErr(), window))
        showChangedValues(window, before, tab);
}

void editorControl_LostFocus(QWidget* window, QWidget* control)
{
    PluEditorValues before = editorValues(window);
    PluEditorValues tab = before;
    // The changes are shown even when the step failed, so whatever the rule wrote into `tab`
    // before failing still reaches the controls.
    ui::tryStep([&] { pluControlLostFocus(control->objectName(), tab); }, dbReadErr(), window);
    showChangedValues(window, before, tab);
}

} // namespace quorvane::plu
