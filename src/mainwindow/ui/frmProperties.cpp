/*
 * Shows and saves the properties of a store, section, department or main group node, taking the
 * kind from the request. The constructor builds the controls from kControls and runs Form_Load.
 * Form_Load fills the boxes from the matching record in gStoreTree() and sets m_loaded only when
 * the kind is supported and every read succeeded; exec and setVisible show nothing otherwise.
 * cmdOK_Click checks the boxes, and save writes them back into the tree record and the database in
 * one transaction. cmdOK_Click then stores the saved node's key for the main window. Cancel and
 * the frame both end in cancelNewNode, and the frame does nothing while Cancel is disabled.
 */
#include "mainwindow/ui/frmProperties.h"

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
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvane::mainwindow {

using namespace ui;
using W = frmProperties;

namespace {

constexpr DialogRows Rows{2280, 2640};

} // namespace

// Labels on the left, boxes beside them; the section list and the tax box share the fifth row.
const ControlTable frmProperties::kControls{
    .section = "frm_Properties",
    .size = {6000, 3780},
    .controls =
        {
            label("labCode", Rows.label(0)).caption().to(&W::labCode),
            textBox("txtCode", Rows.box(0, 1080)).tab(1).to(&W::txtCode),
            label("labName", Rows.label(1)).caption().to(&W::labName),
            textBox("txtName", Rows.box(1, 3120)).tab(2).onLeave(&W::txtName_LostFocus).to(&W::txtName),
            label("labBarFormat", Rows.label(2)).caption().to(&W::labBarFormat),
            comboBox("comboBarForamt", Rows.box(2, 3120)).tab(3).on(&W::comboBarForamt_Click).to(&W::comboBarForamt),
            label("labFlag", Rows.label(3)).caption().to(&W::labFlag),
            textBox("txtFlag1", Rows.box(3, 480)).tab(4).to(&W::txtFlag1),
            textBox("txtFlag2", Rows.box(3, 480, Rows.boxLeft + 600)).tab(5).to(&W::txtFlag2),
            label("labSectNo", Rows.label(4)).caption().to(&W::labSectNo),
            comboBox("ComboSectNo", Rows.box(4, 1320)).tab(6).to(&W::ComboSectNo),
            label("labTaxNo", Rows.label(4)).caption().to(&W::labTaxNo),
            textBox("txtTaxNo", Rows.box(4, 480)).tab(7).to(&W::txtTaxNo),
            commandButton("cmdOK", {2880, 3120, 1320, 420}).tab(8).caption().on(&W::cmdOK_Click).to(&W::cmdOK),
            commandButton("cmdCanel", {4440, 3120, 1320, 420}).tab(9).caption().on(&W::cmdCanel_Click).to(&W::cmdCanel),
        },
};

frmProperties::frmProperties(const PropertiesRequest& request, QWidget* parent)
    : PropertyDialog(request, parent)
    , m_kind(request.kind)
{
    setObjectName(QStringLiteral("frmProperties"));
    // Fills every member pointer named by .to() in kControls, so it must run before Form_Load
    // touches any control.
    createControls(this, kControls);
    // Enter in any box runs cmdOK_Click without leaving the box, which is why cmdOK_Click calls
    // txtName_LostFocus itself.
    cmdOK->setDefault(true);
    Form_Load();
}

// Form_Load leaves m_loaded false for an unsupported kind or a failed read, so the dialog returns
// Rejected without ever appearing.
int frmProperties::exec() { return m_loaded ? QDialog::exec() : int(Rejected); }

// Keeps the dialog hidden even when show() is called on one that did not finish loading.
void frmProperties::setVisible(bool visible) { QDialog::setVisible(visible && m_loaded); }

void frmProperties::Form_Load()
{
    StoreTreeState& tree = gStoreTree();
    tree.gTreeFilled = 0; // the main window shows what is saved here when it is active again
    centreOnScreen(this);
    setCaptions(this, kControls, gLangProperties);
    const QString title = nodeTitle(m_kind);
    // Runs after setCaptions, so each caption becomes the node title, a space, then the caption
    // text.
    for (QLabel* label : {labCode, labName, labBarFormat, labFlag, labSectNo, labTaxNo})
        label->setText(title + QLatin1Char(' ') + label->text());

    const MsgText refused = langMsg(QStringLiteral("charRefused"));
    // Department and main-group names go into their data files without quotes.
    const MsgText noComma = langMsg(QStringLiteral("commaRefused"));
    limitEdit(txtCode, EditLimit().digits());
    // Fifty characters fits stores and sections; the department and main group cases below call
    // limitEdit again with 8-character names and shorter codes.
    limitEdit(txtName, EditLimit().chars(50).refusal(refused));
    // Each flag and the tax number are a single digit.
    for (QLineEdit* box : {txtFlag1, txtFlag2, txtTaxNo})
        limitEdit(box, EditLimit().chars(1).digits());
    for (QLineEdit* box : {txtCode, txtName, txtFlag1, txtFlag2, txtTaxNo})
        selectAllOnFocus(box);
    // Placeholders only: showFlags overwrites both boxes for every kind that reaches the end of
    // the switch.
    txtFlag1->setText(QStringLiteral("0"));
    txtFlag2->setText(QStringLiteral("0"));
    // The section list and the tax box share row 4, so at most one of them is visible, and only
    // for its own kind.
    labSectNo->setVisible(m_kind == NodeKind::Department);
    ComboSectNo->setVisible(m_kind == NodeKind::Department);
    labTaxNo->setVisible(m_kind == NodeKind::MainGroup);
    txtTaxNo->setVisible(m_kind == NodeKind::MainGroup);
    // A program without a store has nothing to show: the first store of one-store mode must be saved.
    const bool firstStore = m_kind == NodeKind::Store && !isSeveralStoreMode() && tree.gStoreRec.ST_No == 1
        && tree.gFirstStoreDone == 0;
    // With Cancel disabled, reject also refuses to close, so the only way out is a successful OK.
    // Setting gFirstStoreDone means only this first opening is locked.
    cmdCanel->setEnabled(!firstStore);
    if (firstStore)
        tree.gFirstStoreDone = 1;
    // Sections neither show nor save a bar format or flags; save leaves those record fields as
    // they were loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{labBarFormat, labFlag, comboBarForamt, txtFlag1, txtFlag2})
        w->setVisible(m_kind != NodeKind::Section);

    qint16 barFormat = 0;
    qint16 flag1 = 0;
    qint16 flag2 = 0;
    // Generic over the record type; every record passed in has barformat, Flag1 and Flag2.
    const auto fill = [&](qint16 number, const QString& name, const auto& rec) {
        setText(txtCode, QString::number(number));
        setText(txtName, name);
        barFormat = rec.barformat;
        flag1 = rec.Flag1;
        flag2 = rec.Flag2;
    };
    switch (m_kind) {
    case NodeKind::Store:
        fill(tree.gStoreRec.ST_No, tree.gStoreRec.ST_Name, tree.gStoreRec);
        break;
    case NodeKind::Section:
        fill(tree.gSectRec.SECT_No, tree.gSectRec.SECT_Name, tree.gSectRec);
        break;
    case NodeKind::Department:
        limitEdit(txtCode, EditLimit().chars(2).digits());
        limitEdit(txtName, EditLimit().chars(8).refusal(refused).noComma(noComma));
        fill(tree.gDeptRec.DP_No, tree.gDeptRec.DP_Name, tree.gDeptRec);
        break;
    case NodeKind::MainGroup:
        limitEdit(txtCode, EditLimit().chars(3).digits());
        limitEdit(txtName, EditLimit().chars(8).refusal(refused).noComma(noComma));
        fill(tree.gMGRec.MG_No, tree.gMGRec.MG_Name, tree.gMGRec);
        setText(txtTaxNo, QString::number(tree.gMGRec.Tax_No));
        break;
    default:
        return; // no dialog of this kind
    }
    // Whether the code can be edited depends on kind, mode and the loaded code number.
    setLocked(txtCode, codeLocked(m_kind, request().mode, txtCode->text().toInt()));
    // The list must be filled before its index is set. barFormatListPosition has to account for
    // the extra "REF" entry that FillBarFormatCombo puts first for every kind except a store.
    FillBarFormatCombo();
    setListIndex(comboBarForamt, barFormatListPosition(m_kind, barFormat));
    showFlags(flag1, flag2);
    if (!m_readFailed && m_kind == NodeKind::Department) {
        QStringList sections;
        // tryStep shows dbReadErr and returns false on failure; the flag then closes the dialog
        // below.
        m_readFailed = !tryStep([&] { sections = FillSectionCombo(QStringLiteral("SECT"), tree.gDeptRec.ST_No, 0); },
                                langMsg(QStringLiteral("dbReadErr")), this);
        ComboSectNo->addItems(sections);
        // Falls back to the first entry when no entry's text equals the department's section
        // number. save reads the number back from the entry's text.
        ComboSectNo->setCurrentIndex(0);
        for (int i = 0; i < ComboSectNo->count(); ++i)
            if (ComboSectNo->itemText(i) == QString::number(tree.gDeptRec.SECT_No))
                ComboSectNo->setCurrentIndex(i);
    }
    // Index 0 is the "REF" entry for departments and main groups. With it selected, the flags
    // shown come from LoadBarFormatFlags rather than the record.
    if (!m_readFailed && comboBarForamt->currentIndex() == 0
        && (m_kind == NodeKind::Department || m_kind == NodeKind::MainGroup))
        showInheritedFlags();
    // A dialog that could not read what it shows closes after the message: its OK would save what it lacks.
    if (m_readFailed) {
        // m_loaded stays false, so exec returns Rejected without showing anything.
        cancelNewNode();
        return;
    }
    m_loaded = true;
}

void frmProperties::FillBarFormatCombo()
{
    // Clearing first keeps a repeated call from duplicating entries.
    comboBarForamt->clear();
    // Only non-store kinds get "REF" at index 0, so the same bar format sits one position lower
    // for a store. gParEANDisp.at(1) is index 1 for a department but index 0 for a store.
    if (m_kind != NodeKind::Store)
        comboBarForamt->addItem(gParEANDisp.text(QStringLiteral("REF")));
    for (int position = 1; position <= 20; ++position)
        comboBarForamt->addItem(gParEANDisp.at(position));
}

void frmProperties::showFlags(qint16 flag1, qint16 flag2)
{
    setText(txtFlag1, flagText(flag1));
    setText(txtFlag2, flagText(flag2));
}

void frmProperties::showInheritedFlags()
{
    const NodeNumbers current = currentSelection();
    std::optional<FlagCodes> flags;
    // Reads the flags for the current selection's store and department or search number. A failed
    // read sets m_readFailed, and an empty result leaves the boxes as they are.
    if (!tryStep([&] { flags = LoadBarFormatFlags(m_kind, current.storeNo, current.deptOrSearchNo); },
                 langMsg(QStringLiteral("dbReadErr")), this))
        m_readFailed = true;
    else if (flags)
        showFlags(flags->flag1, flags->flag2);
}

void frmProperties::comboBarForamt_Click()
{
    // flagBoxesAt decides, from the kind and list position, what the flag boxes show and which of
    // them can be edited.
    const FlagBoxes boxes = flagBoxesAt(m_kind, comboBarForamt->currentIndex());
    switch (boxes.codes) {
    case FlagBoxes::NoCodes:
        setText(txtFlag1, QStringLiteral("F"));
        setText(txtFlag2, QStringLiteral("F"));
        break;
    case FlagBoxes::Inherited:
        showInheritedFlags();
        break;
    case FlagBoxes::Keep:
        // A box still holding "F" from a no-codes entry is reset to "0" once the new entry defines
        // codes. Digits already typed stay.
        if (boxes.defined)
            for (QLineEdit* box : {txtFlag1, txtFlag2})
                if (box->text() == QLatin1String("F"))
                    setText(box, QStringLiteral("0"));
        break;
    }
    // Runs for every case, so switching entries can unlock a box that a previous entry locked.
    setLocked(txtFlag1, !boxes.flag1Editable);
    setLocked(txtFlag2, !boxes.flag2Editable);
}

void frmProperties::txtName_LostFocus() { setText(txtName, cutAtControlCharacter(txtName->text())); }

void frmProperties::cmdOK_Click()
{
    // Applies an edit still pending in the focused box before the boxes are read.
    commitFocusedField(this);
    txtName_LostFocus(); // OK by Enter leaves no box
    StoreTreeState& tree = gStoreTree();
    // Taken before saving, so the key built below keeps the parent numbers of the node that was
    // opened.
    const NodeNumbers current = currentSelection();
    const PropertiesInput in{m_kind,           request().mode,   txtCode->text(), txtName->text(),
                             txtFlag1->text(), txtFlag2->text(), txtTaxNo->text()};
    Refusal refusal;
    // A failed check read has already shown dbReadErr; the dialog stays open with the operator's
    // input.
    if (!tryStep([&] { refusal = checkProperties(in, current); }, langMsg(QStringLiteral("dbReadErr")), this))
        return;
    if (refusal) {
        showRefusal(this, refusal);
        return;
    }
    // A first store the database refuses can be left: the operator cannot mend that, and the next start asks again.
    if (!save()) {
        // From here Cancel and the frame can close the dialog even for the locked first store.
        cmdCanel->setEnabled(true);
        return;
    }
    // Uses the same text that checkProperties accepted.
    const qint16 code = qint16(in.code.toInt());
    // Only the number at the node's own level changes. A department saved as 5 keeps the current
    // store and section and gets deptOrSearchNo 5.
    NodeNumbers saved = current;
    switch (m_kind) {
    case NodeKind::Store:
        tree.gStoreViewKey = nodeKey(NodeKind::Store, NodeNumbers{.storeNo = code});
        break;
    case NodeKind::Section:
        saved.sectNo = code;
        tree.gStoreViewKey = nodeKey(NodeKind::Section, saved);
        break;
    case NodeKind::Department:
        saved.deptOrSearchNo = code;
        tree.gDataViewKey = nodeKey(NodeKind::Department, saved);
        // Department and main group keys go to gDataViewKey and reset gLastNodeIndex. Store and
        // section keys go to gStoreViewKey instead.
        tree.gLastNodeIndex = 0;
        break;
    case NodeKind::MainGroup:
        saved.mgNo = code;
        tree.gDataViewKey = nodeKey(NodeKind::MainGroup, saved);
        tree.gLastNodeIndex = 0;
        break;
    default:
        break;
    }
    accept();
}

bool frmProperties::save()
{
    StoreTreeState& tree = gStoreTree();
    const qint16 code = qint16(txtCode->text().toInt());
    const QString name = txtName->text();
    const int position = comboBarForamt->currentIndex();
    // A list position of -1 means no entry is selected. Flags are written even then, converted
    // back from the box text by flagCode.
    const auto writeBarFormat = [&](auto& rec) {
        if (position >= 0) // a bar format the list does not offer stays as it is
            rec.barformat = barFormatAtListPosition(m_kind, position);
        rec.Flag1 = flagCode(txtFlag1->text());
        rec.Flag2 = flagCode(txtFlag2->text());
    };
    // Only prepares the tree record; saveNodeRecords runs it together with the database step
    // below.
    const auto write = [&] {
        switch (m_kind) {
        case NodeKind::Store:
            tree.gStoreRec.ST_No = code;
            tree.gStoreRec.ST_Name = name;
            writeBarFormat(tree.gStoreRec);
            break;
        case NodeKind::Section: // its bar format and flags are not shown: they stay as loaded
            tree.gSectRec.SECT_No = code;
            tree.gSectRec.SECT_Name = name;
            break;
        case NodeKind::Department:
            tree.gDeptRec.DP_No = code;
            tree.gDeptRec.DP_Name = name;
            writeBarFormat(tree.gDeptRec);
            tree.gDeptRec.SECT_No = qint16(ComboSectNo->currentText().toInt()); // "Not Used" is 0
            break;
        case NodeKind::MainGroup:
            tree.gMGRec.MG_No = code;
            tree.gMGRec.MG_Name = name;
            writeBarFormat(tree.gMGRec);
            tree.gMGRec.Tax_No = qint16(txtTaxNo->text().toInt());
            break;
        default:
            break;
        }
    };
    const NodeNumbers current = currentSelection();
    const PropertiesMode mode = request().mode;
    return saveNodeRecords(this, write, [&] {
        // commit is reached only after every SaveNodeProperties call has returned.
        db::Transaction tx(gDBConnection);
        SaveNodeProperties(nodeTableName(m_kind), current, int(mode));
        // A new store also saves KVB_20 and KVB_23, with mode 0 rather than the request's mode.
        if (m_kind == NodeKind::Store && mode == PropertiesMode::NewNode) {
            SaveNodeProperties(QStringLiteral("KVB_20"), current, 0);
            SaveNodeProperties(QStringLiteral("KVB_23"), current, 0);
        }
        tx.commit();
    });
}

void frmProperties::cmdCanel_Click()
{
    cancelNewNode();
    // Calls the base reject directly, because the override below would loop back here.
    QDialog::reject();
}

void frmProperties::reject()
{
    // Escape and the frame do nothing while Cancel is disabled for the first store of one-store
    // mode.
    if (cmdCanel->isEnabled())
        cmdCanel_Click();
}

} // namespace quorvane::mainwindow
