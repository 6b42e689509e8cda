/*
 * Works out which PLU buttons and menu entries are enabled from a snapshot of the editor's state.
 * SetEditModeButtons fills the inputs from the shared editor state and gRsPLU. editModeButtons
 * then applies the rules as ordered steps in a ButtonSteps and returns each control once.
 */
#include "plu/PluButtonStates.h"

#include "plu/PluList.h"
#include "state/PluEditorState.h"
#include "state/SharedData.h"

#include <QHash>

namespace quorvane::plu {

namespace {

// Button states set in order, a later step overriding an earlier one.
class ButtonSteps {
public:
    // A name seen before keeps its first position and takes the new value, so the result lists
    // each control once, in the order it was first set.
    void set(std::initializer_list<const char*> names, bool on)
    {
        for (const char* n : names) {
            const QString name = QLatin1String(n);
            const auto at = m_index.constFind(name);
            if (at != m_index.constEnd()) {
                m_states[*at].enabled = on;
            } else {
                m_index.insert(name, int(m_states.size()));
                m_states << ButtonState{name, on};
            }
        }
    }
    QList<ButtonState> states() const { return m_states; }

private:
    QList<ButtonState> m_states;
    QHash<QString, int> m_index;
};

} // namespace

QList<ButtonState> editModeButtons(const EditModeInputs& in)
{
    ButtonSteps b;
    const bool rows = in.listOpen && in.listCount > 0;
    // Any value other than 1 is display mode.
    if (in.hideSelectedCol != 1) {
        b.set({"cmdDisplay"}, false);
        b.set({"cmdEdit"}, true);
        b.set({"cmdSendAll", "menuDownload"}, in.anyMarked);
        b.set({"cmdDel", "menuDeletePlu", "cmdUpload", "menuUpload"}, true);
        b.set({"cmdNew", "cmdUpdate", "cmdCancel", "cmdDlelte", "cmdUp", "cmdDown", "cmdDownload", "cmdReflesh",
               "cmdCopy"},
              false);
        // A closed list keeps select all and clear all enabled; only an open, empty list turns
        // them off.
        if (in.listOpen && !rows)
            b.set({"cmdSelectAll", "cmdSendAll", "menuDownload", "cmdClearAll"}, false);
        else
            b.set({"cmdSelectAll", "cmdClearAll"}, true);
        b.set({"cmdDelAll"}, false);
        return b.states();
    }
    b.set({"cmdDisplay"}, true);
    b.set({"cmdEdit", "cmdSelectAll", "cmdClearAll", "cmdSendAll", "menuDownload", "cmdDel", "menuDeletePlu",
           "cmdUpload", "menuUpload"},
          false);
    b.set({"cmdNew", "cmdUpdate", "cmdCancel"}, true);
    // With the list closed, the controls set only under listOpen are left out of the result, and
    // cmdUpdate and cmdCancel stay enabled.
    if (in.listOpen)
        b.set({"cmdUpdate", "cmdCancel", "cmdDlelte", "cmdCopy", "cmdDelAll"}, rows);
    b.set({"cmdUp"}, in.gridRow > 1);
    // gridRows counts the header, so the last data row is gridRows - 1: with 11 rows, row 10
    // disables down.
    b.set({"cmdDown"}, in.gridRow != in.gridRows - 1);
    if (in.listOpen)
        b.set({"cmdDownload"}, rows);
    b.set({"cmdReflesh"}, true);
    if (in.listOpen && !rows)
        b.set({"cmdDlelte", "cmdUp", "cmdDown", "cmdDownload"}, false);
    return b.states();
}

QList<ButtonState> SetEditModeButtons(int gridRow, int gridRows)
{
    EditModeInputs in;
    in.hideSelectedCol = gPluEditor().gHideSelectedCol;
    in.listOpen = gRsPLU.isOpen();
    in.listCount = gRsPLU.recordCount();
    // Only display mode offers the sending of marks.
    in.anyMarked = in.hideSelectedCol != 1 && CountSelectedPLU();
    in.gridRow = gridRow;
    in.gridRows = gridRows;
    return editModeButtons(in);
}

} // namespace quorvane::plu
