/*
 * Shows and saves a scale's properties from gStoreTree().gScaleRec: its address in four
 * three-character groups, number, FTP login, model, layout and in-use flag. The constructor builds
 * the controls from kControls and runs Form_Load to fill them. The event filter catches key
 * presses in the address and FTP boxes. The change handlers move focus between address groups and
 * strip control characters from the FTP boxes. cmdOK_Click pads and checks the input, writes
 * gScaleRec and the SCALE table, and stores the scale's key in gStoreViewKey. Cancel, Escape and
 * the frame all go through cmdCanel_Click.
 */
#include "mainwindow/ui/frmScProperties.h"

#include "mainwindow/NodeCommands.h"
#include "mainwindow/NodeDialogRules.h"
#include "mainwindow/NodeRecords.h"
#include "mainwindow/ui/PropertyDialogKit.h"
#include "platform/ui/LimitedEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueSetters.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/ProgramState.h"
#include "state/StoreTreeState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvane::mainwindow {

using namespace ui;
using W = frmScProperties;

namespace {

constexpr DialogRows Rows{2400, 2760};
constexpr int Box = Rows.boxLeft, Group = 720; // an address group and the "." before the next
// Each dot sits just left of its group's box. Dot 1 spans Box+555 to Box+705, between box 0's
// right edge at Box+540 and box 1 at Box+720.
QRect dotAt(int group) { return {Box + group * Group - 165, DialogRows::top(0) + 45, 150, 300}; }

} // namespace

// The address in four boxes with a "." between them; number, FTP user and password below; model, then the layout
// with the in-use box beside it; OK and Cancel at the bottom right.
const ControlTable frmScProperties::kControls{
    .section = "frm_ScProperties",
    .size = {7080, 4080},
    .controls =
        {
            label("labScaleIP", Rows.label(0)).caption().to(&W::labScaleIP),
            textBox("txtScaleIP(0)", Rows.box(0, 540)).tab(1).on(&W::txtScaleIP_Change).to(&W::txtScaleIP),
            label("labDot(1)", dotAt(1)).to(&W::labDot),
            textBox("txtScaleIP(1)", Rows.box(0, 540, Box + Group)).tab(2).on(&W::txtScaleIP_Change).to(&W::txtScaleIP),
            label("labDot(2)", dotAt(2)).to(&W::labDot),
            textBox("txtScaleIP(2)", Rows.box(0, 540, Box + 2 * Group))
                .tab(3)
                .on(&W::txtScaleIP_Change)
                .to(&W::txtScaleIP),
            label("labDot(3)", dotAt(3)).to(&W::labDot),
            textBox("txtScaleIP(3)", Rows.box(0, 540, Box + 3 * Group))
                .tab(4)
                .on(&W::txtScaleIP_Change)
                .to(&W::txtScaleIP),
            label("labScaleNo", Rows.label(1)).caption().to(&W::labScaleNo),
            textBox("txtScaleNo", Rows.box(1, 4080)).tab(5).to(&W::txtScaleNo),
            label("labScaleFTPName", Rows.label(2)).caption().to(&W::labScaleFTPName),
            textBox("txtFTPName", Rows.box(2, 2400)).tab(6).on(&W::txtFTPName_Change).to(&W::txtFTPName),
            label("labScaleFTPPW", Rows.label(3)).caption().to(&W::labScaleFTPPW),
            textBox("txtFTPPW", Rows.box(3, 2400)).tab(7).on(&W::txtFTPPW_Change).to(&W::txtFTPPW),
            label("labScaleModelID", Rows.label(4)).caption().to(&W::labScaleModelID),
            comboBox("ComboScaleModelID", Rows.box(4, 1680)).tab(8).to(&W::ComboScaleModelID),
            label("labScalePSKLayout", Rows.label(5)).caption().to(&W::labScalePSKLayout),
            comboBox("ComboScPSKLayout", Rows.box(5, 2400)).tab(9).to(&W::ComboScPSKLayout),
            checkBox("chkScaleUsed", {Box + 2520, DialogRows::top(5), 1680, 360}).tab(10).caption().to(&W::chkScaleUsed),
            commandButton("cmdOK", {3840, 3420, 1440, 420}).tab(11).caption().on(&W::cmdOK_Click).to(&W::cmdOK),
            commandButton("cmdCanel", {5400, 3420, 1440, 420}).tab(12).caption().on(&W::cmdCanel_Click).to(&W::cmdCanel),
        },
};

frmScProperties::frmScProperties(const PropertiesRequest& request, QWidget* parent) : PropertyDialog(request, parent)
{
    setObjectName(QStringLiteral("frmScProperties"));
    createControls(this, kControls);
    cmdOK->setDefault(true);
    Form_Load();
}

void frmScProperties::Form_Load()
{
    centreOnScreen(this);
    gStoreTree().gTreeFilled = 0; // the main window shows what is saved here when it is active again
    // Until showEvent sets this, txtScaleIP_Change moves no focus, so filling full groups during
    // load cannot jump between boxes.
    m_activated = false;
    setCaptions(this, kControls, gLangScProperties);
    const QString title = gLangScProperties.text(QStringLiteral("labtitleMachine"));
    for (QLabel* label : {labScaleIP, labScaleNo, labScaleFTPName, labScaleFTPPW, labScaleModelID, labScalePSKLayout})
        label->setText(title + QLatin1Char(' ') + label->text());
    chkScaleUsed->setText(title + QLatin1Char(' ') + chkScaleUsed->text());
    for (QLabel* dot : labDot.elements()) {
        dot->setText(QStringLiteral("."));
        dot->setAlignment(Qt::AlignCenter);
    }

    const MsgText refused = langMsg(QStringLiteral("charRefused"));
    for (QLineEdit* box : txtScaleIP.elements()) {
        limitEdit(box, EditLimit().chars(3).digits());
        // The filter lets "." jump to the next group; see txtScaleIP_KeyPress.
        box->installEventFilter(this);
        selectAllOnFocus(box);
    }
    limitEdit(txtScaleNo, EditLimit().chars(50).refusal(refused));
    for (QLineEdit* box : {txtFTPName, txtFTPPW}) {
        limitEdit(box, EditLimit().chars(16).refusal(refused));
        // The filter swallows Enter in these boxes; see txtFTP_KeyPress.
        box->installEventFilter(this);
    }
    for (QLineEdit* box : {txtScaleNo, txtFTPName, txtFTPPW})
        selectAllOnFocus(box);
    // A single model entry, so model index 0 is the only one the list offers.
    ComboScaleModelID->addItem(QStringLiteral("LX-40"));
    ComboScPSKLayout->addItem(gLangScProperties.text(QStringLiteral("ComboScPSKLayout")));

    const ScaleRec& rec = gStoreTree().gScaleRec;
    for (int i = 0; i < 4; ++i)
        setText(txtScaleIP(i), rec.SC_IP.mid(4 * i, 3));
    setText(txtScaleNo, rec.SC_No);
    setText(txtFTPName, rec.SC_FTPName);
    setText(txtFTPPW, rec.SC_FTPPW);
    // The stored model and layout numbers are used directly as list indexes.
    setListIndex(ComboScaleModelID, rec.SC_MODEL_ID);
    setListIndex(ComboScPSKLayout, rec.SC_PSK_Layout);
    setChecked(chkScaleUsed, rec.SC_Used != 0);
}

void frmScProperties::showEvent(QShowEvent* event)
{
    // The base showEvent runs first; Form_Activate then enables the address focus moves.
    QDialog::showEvent(event);
    Form_Activate();
}

void frmScProperties::Form_Activate() { m_activated = true; }

bool frmScProperties::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key; every other event and box goes to the base filter.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (int i : txtScaleIP.indexes())
            if (watched == txtScaleIP(i))
                return txtScaleIP_KeyPress(i, key);
        if (watched == txtFTPName || watched == txtFTPPW)
            return txtFTP_KeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

bool frmScProperties::txtFTP_KeyPress(QKeyEvent* event)
{
    // Enter after the user name or password would run OK with what the other box still holds: it is discarded.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool frmScProperties::txtScaleIP_KeyPress(int index, QKeyEvent* event)
{
    // "." moves on to the next group; the box takes digits only, so the key goes no further.
    if (event->text() != QLatin1String("."))
        return false;
    // In the last box "." is still swallowed and focus stays.
    if (index < 3)
        txtScaleIP(index + 1)->setFocus(Qt::TabFocusReason);
    return true;
}

void frmScProperties::txtScaleIP_Change(int index)
{
    // Typing a third digit in boxes 0 to 2 moves on; a full box 3 keeps the focus.
    if (m_activated && index < 3 && txtScaleIP(index)->text().size() == 3)
        txtScaleIP(index + 1)->setFocus(Qt::TabFocusReason);
}

void frmScProperties::dropControlCharacters(QLineEdit* box)
{
    const QString text = box->text();
    const QString clean = withoutControlCharacters(text);
    // Returning early when nothing was removed keeps setText and the cursor move from running on
    // every change.
    if (clean == text)
        return;
    const int cursor = box->cursorPosition();
    box->setText(clean);
    // Moves the cursor back by the number of characters removed, clamped at 0. For "ab\tc" with
    // the cursor at 4, this gives "abc" with the cursor at 3.
    box->setCursorPosition(qMax(0, cursor - int(text.size() - clean.size())));
}

void frmScProperties::txtFTPName_Change() { dropControlCharacters(txtFTPName); }
void frmScProperties::txtFTPPW_Change() { dropControlCharacters(txtFTPPW); }

void frmScProperties::cmdOK_Click()
{
    commitFocusedField(this);
    StoreTreeState& tree = gStoreTree();
    ScaleInput in{request().mode, {}, txtScaleNo->text(), txtFTPName->text(), txtFTPPW->text()};
    for (QLineEdit* box : txtScaleIP.elements()) {
        // The padded group stays in the box even when the check below refuses.
        setText(box, padAddressGroup(box->text()));
        in.groups << box->text();
    }
    const NodeNumbers current = currentSelection();
    Refusal refusal;
    // A failed check read has already shown dbReadErr; the dialog stays open.
    if (!tryStep([&] { refusal = checkScale(in, current); }, langMsg(QStringLiteral("dbReadErr")), this))
        return;
    if (refusal) {
        showRefusal(this, refusal);
        return;
    }
    const QString address = scaleAddress(in.groups);
    const bool saved = saveNodeRecords(
        this,
        [&] {
            ScaleRec& rec = tree.gScaleRec;
            rec.SC_IP = address;
            rec.SC_No = in.scaleNo;
            rec.SC_FTPName = in.ftpName;
            rec.SC_FTPPW = in.ftpPassword;
            // Index -1 means no entry is selected, so the stored model and layout stay.
            if (ComboScaleModelID->currentIndex() >= 0) // a model the list does not offer stays
                rec.SC_MODEL_ID = qint16(ComboScaleModelID->currentIndex());
            if (ComboScPSKLayout->currentIndex() >= 0)
                rec.SC_PSK_Layout = qint16(ComboScPSKLayout->currentIndex());
            rec.SC_Used = chkScaleUsed->isChecked() ? 1 : 0;
        },
        [&] { SaveNodeProperties(QStringLiteral("SCALE"), current, int(request().mode)); });
    // A failed save keeps the dialog open for another try or Cancel.
    if (!saved)
        return;
    // Built from the record's own store and section numbers and the saved address.
    tree.gStoreViewKey = nodeKey(
        NodeKind::Scale,
        NodeNumbers{.storeNo = tree.gScaleRec.ST_No, .sectNo = tree.gScaleRec.SECT_No, .scaleIP = address});
    accept();
}

void frmScProperties::cmdCanel_Click()
{
    cancelNewNode();
    QDialog::reject();
}

// Unlike the node dialog, this always cancels; no scale is kept from being cancelled.
void frmScProperties::reject() { cmdCanel_Click(); }

} // namespace quorvane::mainwindow
