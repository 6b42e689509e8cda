/*
 * Runs the modal choice of how preset keys are assigned automatically: by the scale's store, by
 * one main group, or by all main groups of a department. Opening shows the store number from
 * gPresetKeys and lists the store's departments. Through the department list's handler, it then
 * lists that department's main groups. The three gAuto fields carry the picks from handler to
 * handler. OK packs them into an AutoChoice and runs AutoAssignKeys, and only its success accepts
 * the dialog.
 */
#include "presetkeys/ui/frmAutoPresetKey.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueSetters.h"
#include "presetkeys/AutoPresetKey.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/PresetKeyState.h"
#include "state/ProgramState.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quorvane::presetkeys {

using namespace ui;

using W = frmAutoPresetKey;

// Positions and sizes are in twips. The three options and the two lists sit inside Frame1, and the
// tab order runs from the store option to Cancel.
const ControlTable frmAutoPresetKey::kControls{
    .section = "frm_AutoPresetKey",
    .title = "frmAutoPresetKey",
    .size = {4575, 2760},
    .controls =
        {
            frame("Frame1", {120, 120, 4335, 1815}).caption(),
            optionButton("opST", {240, 360, 1815, 315}).in("Frame1").tab(1).caption().to(&W::opST),
            label("lStore", {2160, 390, 1935, 255}).in("Frame1").to(&W::lStore),
            optionButton("opDP", {240, 840, 1815, 315}).in("Frame1").tab(2).caption().to(&W::opDP),
            comboBox("combDept", {2160, 810, 1935, 315}).in("Frame1").tab(3).on(&W::combDept_Click).to(&W::combDept),
            optionButton("opMG", {240, 1320, 1815, 315}).in("Frame1").tab(4).caption().to(&W::opMG),
            comboBox("combMG", {2160, 1290, 1935, 315}).in("Frame1").tab(5).on(&W::combMG_Click).to(&W::combMG),
            commandButton("cmdOK", {1320, 2160, 1455, 420}).tab(6).caption().on(&W::cmdOK_Click).to(&W::cmdOK),
            commandButton("cmdCancel", {3000, 2160, 1455, 420})
                .tab(7)
                .caption()
                .on(&W::cmdCancel_Click)
                .to(&W::cmdCancel),
        },
};

bool frmAutoPresetKey::assignKeys(QWidget* parent)
{
    frmAutoPresetKey dialog(parent);
    // Only cmdOK_Click accepts, and only after AutoAssignKeys succeeded, so false means the dialog
    // closed without a successful assignment.
    return dialog.exec() == QDialog::Accepted;
}

frmAutoPresetKey::frmAutoPresetKey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAutoPresetKey"));
    setModal(true);
    createControls(this, kControls);
    // Runs after createControls, which binds lStore, the options and the lists that Form_Load
    // fills.
    Form_Load();
}

void frmAutoPresetKey::Form_Load()
{
    centreOnScreen(this);
    setCaptions(this, kControls, gLangAutoPresetKey);
    gAutoStoreNo = 0;
    gAutoDeptNo = 0;
    gAutoMGNo = 0;
    gAutoStoreNo = gPresetKeys().gPSKStoreNo;
    lStore->setText(QString::number(gAutoStoreNo));
    setOption(opST);
    cmdOK->setDefault(true);
    LoadDepartments();
}

void frmAutoPresetKey::LoadDepartments()
{
    QList<qint32> departments;
    // A failed read has already shown its message, and the lists keep whatever they held.
    if (!tryStep([&] { departments = departmentNumbers(); }, langMsg(QStringLiteral("dbReadErr")), this))
        return;
    if (departments.isEmpty())
        return;
    combDept->clear();
    for (qint32 dept : departments)
        combDept->addItem(QString::number(dept));
    setListIndex(combDept, 0);
}

void frmAutoPresetKey::combDept_Click()
{
    const qint32 dept = combDept->currentText().toInt();
    // Choosing the department already loaded reloads nothing, so its main group pick is kept.
    if (dept == gAutoDeptNo)
        return;
    gAutoDeptNo = dept;
    LoadMainGroups();
}

void frmAutoPresetKey::LoadMainGroups()
{
    QList<qint32> groups;
    const bool read = tryStep([&] { groups = mainGroupNumbers(gAutoStoreNo, gAutoDeptNo); },
                              langMsg(QStringLiteral("dbReadErr")), this);
    // A department without main groups in the store lists none: the department option then assigns nothing,
    // never another department's PLUs.
    combMG->clear();
    // The main group is reset before the read is checked, so a failed or empty read leaves no
    // group of the previous department to assign.
    gAutoMGNo = 0;
    if (!read || groups.isEmpty())
        return;
    for (qint32 mg : groups)
        combMG->addItem(QString::number(mg));
    setListIndex(combMG, 0);
}

// The main group option assigns this number. It stays 0 while the main group list is empty.
void frmAutoPresetKey::combMG_Click() { gAutoMGNo = combMG->currentText().toInt(); }

void frmAutoPresetKey::cmdOK_Click()
{
    AutoChoice choice{.storeNo = gAutoStoreNo, .mgNo = gAutoMGNo, .departmentGroups = {}};
    if (opMG->isChecked()) {
        choice.option = AutoOption::MainGroup;
    } else if (opDP->isChecked()) {
        choice.option = AutoOption::Department;
        // The department option takes every main group listed. For example, a list of 3, 7 and 12
        // gives departmentGroups {3, 7, 12}. With neither option checked, choice.option keeps the
        // value AutoChoice gives it.
        for (int i = 0; i < combMG->count(); ++i)
            choice.departmentGroups << combMG->itemText(i).toInt();
    }
    // A failure leaves every key of the layout as it was, and the dialog open.
    if (tryStep([&] { AutoAssignKeys(choice); }, langMsg(QStringLiteral("dbWriteErr")), this))
        accept();
}

void frmAutoPresetKey::cmdCancel_Click() { reject(); }

} // namespace quorvane::presetkeys
