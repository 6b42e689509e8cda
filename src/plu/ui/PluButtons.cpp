/*
 * Click handlers for the PLU list's and editor's command buttons. Each handler builds a WindowHost
 * where its command needs one and runs the command inside ui::tryStep, so a database failure is
 * shown with the read or write error text and the window is left alone. On success it copies what
 * the command returned to the window. Enabled states flow through setEditModeButtonsOnWindow,
 * which asks SetEditModeButtons for them by the grid's row and applies each one by object name
 * through enableCommand. Edit and display mode are told apart by gHideSelectedCol in showMode.
 */
#include "plu/ui/PluButtons.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MenuTable.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"
#include "plu/PluButtonStates.h"
#include "plu/PluCommands.h"
#include "plu/ui/PluEditorControls.h"
#include "plu/ui/PluEditorHandlers.h"
#include "plu/ui/PluEditorPages.h"
#include "plu/ui/PluListView.h"
#include "plu/ui/PluPanel.h"
#include "plu/ui/PluWindowHost.h"
#include "plu/ui/frmStringEdit.h"
#include "settings/ui/LangMsg.h"
#include "state/PluEditorState.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace quorvane::plu {

namespace {

// Message texts looked up by key in the language messages. Read failures show this one; Display,
// Update, Delete and Delete All show the write one below.
ui::MsgText dbReadErr() { return langMsg(QStringLiteral("dbReadErr")); }
ui::MsgText dbWriteErr() { return langMsg(QStringLiteral("dbWriteErr")); }

// Shorthand for enableCommand by a C string name; like it, a name that is neither a menu entry nor
// a button stops the program.
void enable(QWidget* window, const char* name, bool on) { enableCommand(window, QLatin1String(name), on); }

// Edit or display mode on the window: the pages, the buttons, the mark column and the import menu.
void showMode(QWidget* window, bool pagesEnabled)
{
    // Edit mode is read from the mark column's flag. The tab frames are enabled only in edit mode
    // with the pages enabled, so edit mode with pagesEnabled false gets Disabled frames as well as
    // a disabled page control.
    const bool edit = gPluEditor().gHideSelectedCol == 1;
    pluPanel(window).SSTabPLU->setEnabled(pagesEnabled);
    ResetTabFrames(window, edit && pagesEnabled ? TabFrames::Enabled : TabFrames::Disabled);
    setEditModeButtonsOnWindow(window);
    // The bar-format flag controls are recomputed only in edit mode; display mode leaves them as
    // they were.
    if (edit)
        setBarcodeFlagControlsOnWindow(window);
    SetPLUGridColumnWidths(window);
    enable(window, "menuImportOrExport", !edit);
}

// The "*" of column 0 moved from the previous pointer row to `row`.
void movePointer(QWidget* window, int previousRow, int row)
{
    QTableWidget* grid = pluPanel(window).MSHFlexGridPLU;
    // The old "*" is cleared only when its row is a data row still in the grid. A previousRow of
    // 0, or one past a grid that has since shrunk, is skipped.
    if (previousRow >= 1 && previousRow < ui::flexRows(grid))
        ui::setFlexText(grid, previousRow, 0, QString());
    selectGridRow(window, row);
    ui::setFlexText(grid, row, 0, QStringLiteral("*"));
}

void step(QWidget* window, int direction)
{
    WindowHost host(window);
    std::optional<SteppedPLU> stepped;
    // A failed step and a step that succeeds without giving a SteppedPLU both leave the window
    // untouched.
    if (!ui::tryStep([&] { stepped = StepPLUCommand(host, direction); }, dbReadErr(), window) || !stepped)
        return;
    // The row is selected before the buttons are set, since setEditModeButtonsOnWindow reads the
    // grid's current row.
    movePointer(window, stepped->previousRow, stepped->row);
    showEditorValues(window, stepped->values);
    setEditModeButtonsOnWindow(window);
}

void markAll(QWidget* window, MarkMode mode)
{
    // Unsaved changes are offered for saving first. Cancel stops here; otherwise every data row is
    // marked or unmarked, e.g. rows 1 to 4 of a 5-row grid.
    if (askSavePluChangesOnWindow(window) == SaveAnswer::Cancelled)
        return;
    setPluSelectionOnWindow(window, 1, ui::flexRows(pluPanel(window).MSHFlexGridPLU) - 1, mode);
}

} // namespace

void setEditModeButtonsOnWindow(QWidget* window)
{
    const QTableWidget* grid = pluPanel(window).MSHFlexGridPLU;
    QList<ButtonState> states;
    // The current row goes in 1-based, so a grid with no current row (-1) gives 0. If the step
    // fails, no button or entry changes.
    if (!ui::tryStep([&] { states = SetEditModeButtons(grid->currentRow() + 1, ui::flexRows(grid)); }, dbReadErr(),
                     window))
        return;
    for (const ButtonState& b : std::as_const(states))
        enableCommand(window, b.objectName, b.enabled);
}

QPushButton* pluButton(QWidget* window, const QString& objectName)
{
    auto* button = window->findChild<QPushButton*>(objectName);
    // qFatal ends the program, so a misspelled objectName shows at once rather than leaving a
    // button in the wrong state.
    if (!button)
        qFatal("Window %s has no PLU button %s", qPrintable(window->objectName()), qPrintable(objectName));
    return button;
}

void enableCommand(QWidget* window, const QString& objectName, bool enabled)
{
    // A menu entry of that name takes precedence; the button is looked up only when there is none.
    if (QAction* entry = ui::menuEntry(window, objectName))
        entry->setEnabled(enabled);
    else
        pluButton(window, objectName)->setEnabled(enabled);
}

void cmdEdit_Click(QWidget* window) { showMode(window, EnterEditMode()); }

void cmdDisplay_Click(QWidget* window)
{
    WindowHost host(window);
    std::optional<bool> pages;
    // The mode is shown only when the command succeeded and gave a value for the pages.
    if (ui::tryStep([&] { pages = EnterDisplayMode(host); }, dbWriteErr(), window) && pages)
        showMode(window, *pages);
}

void cmdNew_Click(QWidget* window)
{
    WindowHost host(window);
    std::optional<NewPLUEditor> made;
    if (!ui::tryStep([&] { made = NewPLUCommand(host, QDate::currentDate()); }, dbReadErr(), window) || !made)
        return;
    // A new PLU opens its pages and frames whatever the mode was. Captions go first because
    // showEditorCaptions sets the box limits and may change the values it is given.
    pluPanel(window).SSTabPLU->setEnabled(true);
    ResetTabFrames(window, TabFrames::Enabled);
    showEditorCaptions(window, made->captions, made->values);
    showEditorValues(window, made->values);
    setEditModeButtonsOnWindow(window);
    SelectPLUTab(window, PluEditorPage::Basic);
    // Update and Download are enabled after the generic states, so these two stay on whatever
    // SetEditModeButtons gave.
    enable(window, "cmdUpdate", true);
    enable(window, "cmdDownload", true);
    QLineEdit* box = pluPanel(window).meditPLU;
    // Focus goes to the number box with its text selected, so typing replaces it.
    box->setFocus();
    box->selectAll();
}

void cmdCopy_Click(QWidget* window)
{
    FreeNumberProposal proposal;
    // Copy does nothing outside edit mode. Without a proposed number the box keeps its text but
    // still gets focus.
    if (!ui::tryStep([&] { proposal = CopyPLUCommand(); }, dbReadErr(), window) || !proposal.editMode)
        return;
    QLineEdit* box = pluPanel(window).meditPLU;
    if (proposal.number)
        ui::setText(box, QString::number(*proposal.number));
    SelectPLUTab(window, PluEditorPage::Basic);
    box->setFocus();
    box->selectAll();
}

void cmdCancel_Click(QWidget* window)
{
    WindowHost host(window);
    PluEditorValues values;
    if (ui::tryStep([&] { values = CancelPLUCommand(host); }, dbReadErr(), window))
        showEditorValues(window, values);
    // The buttons are refreshed even when the cancel failed.
    setEditModeButtonsOnWindow(window);
}

void cmdUpdate_Click(QWidget* window)
{
    WindowHost host(window);
    UpdatedPLU updated;
    if (!ui::tryStep([&] { updated = UpdatePLUCommand(host); }, dbWriteErr(), window))
        return;
    setEditModeButtonsOnWindow(window);
    if (updated.discount) {
        // The values are read before the discount controls change, so showChangedValues sets only
        // the controls the update changed.
        PluEditorValues before = editorValues(window);
        showDiscountControls(window, *updated.discount);
        showChangedValues(window, before, updated.values);
    }
}

void cmdDlelte_Click(QWidget* window)
{
    WindowHost host(window);
    ui::tryStep([&] { DeletePLUCommand(host); }, dbWriteErr(), window);
}

void cmdDelAll_Click(QWidget* window)
{
    WindowHost host(window);
    // Delete All is disabled while it runs; setEditModeButtonsOnWindow then decides its state
    // again.
    enable(window, "cmdDelAll", false);
    ui::tryStep([&] { DeleteAllPLUCommand(host); }, dbWriteErr(), window);
    setEditModeButtonsOnWindow(window);
}

void cmdUp_Click(QWidget* window) { step(window, -1); }
void cmdDown_Click(QWidget* window) { step(window, 1); }

void cmdReflesh_Click(QWidget* window)
{
    WindowHost host(window);
    ui::tryStep([&] { RefreshPLUCommand(host); }, dbReadErr(), window);
    setEditModeButtonsOnWindow(window);
}

void cmdSelectAll_Click(QWidget* window) { markAll(window, MarkMode::Mark); }
void cmdClearAll_Click(QWidget* window) { markAll(window, MarkMode::Unmark); }

// Both open the text editor on the matching mode with the box that shows its first line.
void cmdFont_Click(QWidget* window) { StringEdit(window, EditName, pluPanel(window).txtName); }
void cmdDescFont_Click(QWidget* window) { StringEdit(window, EditDescription, pluPanel(window).meditDescription); }

} // namespace quorvane::plu
