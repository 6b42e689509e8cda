/*
 * WindowHost answers the PLU rules' questions on the window through message boxes, the grid, the
 * PLU number box, the buttons and the list reload. askSavePluChangesOnWindow runs
 * AskSavePLUChanges through such a host inside ui::tryStep, so a database failure ends as
 * Cancelled.
 */
#include "plu/ui/PluWindowHost.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"
#include "plu/PluSave.h"
#include "plu/ui/PluButtons.h"
#include "plu/ui/PluEditorControls.h"
#include "plu/ui/PluEditorPages.h"
#include "plu/ui/PluListView.h"
#include "plu/ui/PluPanel.h"
#include "settings/ui/LangMsg.h"
#include "state/PluEditorState.h"

#include <QLineEdit>
#include <QTableWidget>

namespace quorvane::plu {

void WindowHost::commitFocusedField() { ui::commitFocusedField(m_window); }

PluEditorValues WindowHost::editorValues() { return plu::editorValues(m_window); }

PluAnswer WindowHost::ask(const QString& key, const QString& text)
{
    // Only Yes gives PluAnswer::Yes; any other result of the box counts as No.
    return ui::msgBox(ui::MsgText{key, text}, ui::MsgIcon::Question, ui::MsgButtons::YesNo, m_window) == ui::MsgYes
        ? PluAnswer::Yes
        : PluAnswer::No;
}

PluAnswer WindowHost::askSaveChanges()
{
    switch (ui::msgBox(langMsg(QStringLiteral("updatePLU")), ui::MsgIcon::Question, ui::MsgButtons::YesNoCancel,
                       m_window)) {
    case ui::MsgYes:
        return PluAnswer::Yes;
    case ui::MsgNo:
        return PluAnswer::No;
    // Any result other than Yes or No, such as a closed box, is taken as Cancel.
    default:
        return PluAnswer::Cancel;
    }
}

void WindowHost::showError(const QString& key, const QString& text)
{
    ui::msgBox(ui::MsgText{key, text}, ui::MsgIcon::Critical, ui::MsgButtons::Ok, m_window);
}

// QTableWidget rows are 0-based, so the +1 gives the grid's 1-based PLU rows: the first PLU, at
// index 0, is row 1, as in gCurPLURow and selectGridRow.
int WindowHost::gridCurrentRow() { return pluPanel(m_window).MSHFlexGridPLU->currentRow() + 1; }

void WindowHost::refusePLUNumber(qint32 number, bool gridBack)
{
    // The Basic page is shown first so that the number box can take the focus. The number is then
    // selected so that it can be retyped at once.
    SelectPLUTab(m_window, PluEditorPage::Basic);
    QLineEdit* box = pluPanel(m_window).meditPLU;
    ui::setText(box, QString::number(number));
    box->setFocus();
    box->selectAll();
    if (gridBack)
        selectGridRow(m_window, gPluEditor().gCurPLURow);
}

void WindowHost::setEditModeButtons() { setEditModeButtonsOnWindow(m_window); }

void WindowHost::refreshPLUList() { RefreshPLUList(m_window); }

SaveAnswer askSavePluChangesOnWindow(QWidget* window)
{
    // Stays Cancelled when the step throws before AskSavePLUChanges returns.
    SaveAnswer result = SaveAnswer::Cancelled;
    WindowHost host(window);
    if (!ui::tryStep([&] { result = AskSavePLUChanges(host); }, langMsg(QStringLiteral("dbWriteErr")), window))
        return SaveAnswer::Cancelled; // nothing was saved: the edit stays, and the caller stops
    return result;
}

} // namespace quorvane::plu
