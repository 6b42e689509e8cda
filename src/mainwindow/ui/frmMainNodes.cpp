// The main window's node commands: new nodes, properties, delete, and the sends of a store's departments and main
// groups.

#include "datafiles/DataFileWriters.h"
#include "mainwindow/NodeCommands.h"
#include "mainwindow/NodeRecords.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/frmProperties.h"
#include "mainwindow/ui/frmScProperties.h"
#include "mainwindow/ui/frmSearch.h"
#include "platform/events/DoEvents.h"
#include "platform/ui/MessageBox.h"
#include "plu/ui/PluWindowHost.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/StoreTreeState.h"
#include "transfer/SendOptions.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/RequestTransfer.h"

#include <QAction>
#include <QTreeWidget>

namespace quorvane::mainwindow {

namespace {

// The dialog lives on the stack. exec() runs it modally and returns only after it has closed, and
// the dialog is destroyed when this function ends.
template<class D> void execDialog(QWidget* parent, const PropertiesRequest& request, const QString& caption)
{
    D dialog(request, parent);
    dialog.setWindowTitle(caption);
    dialog.exec();
}

// A top-level item has no parent, so it gives the empty key, which addNode reads as the top of the
// tree.
QString keyOfNode(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toString() : QString(); }

} // namespace

// A machine is a Scale node. Each command passes its own menu name so that offered() can check
// that entry.
void frmMain::menuStore_Click() { newNode(NodeKind::Store, "menuStore"); }
void frmMain::menuSection_Click() { newNode(NodeKind::Section, "menuSection"); }
void frmMain::menuMachine_Click() { newNode(NodeKind::Scale, "menuMachine"); }
void frmMain::menuDept_Click() { newNode(NodeKind::Department, "menuDept"); }
void frmMain::menuMg_Click() { newNode(NodeKind::MainGroup, "menuMg"); }
void frmMain::menuSearch_Click() { newNode(NodeKind::Search, "menuSearch"); }

// Node selection enables an entry only for the nodes it fits; a command reached otherwise does nothing.
bool frmMain::offered(const char* entry) const
{
    // value() gives null for an unknown name and, unlike operator[], adds nothing to m_menu.
    const QAction* action = m_menu.value(QLatin1String(entry));
    return action && action->isEnabled();
}

void frmMain::newNode(NodeKind kind, const char* entry)
{
    const QString parentKey = selectedNodeKey();
    // The checks run before the save question, so a command that is not offered asks nothing.
    if (!offered(entry) || !isParentOf(kind, parentKey)
        || plu::askSavePluChangesOnWindow(this) == plu::SaveAnswer::Cancelled)
        return;
    int proposed = 1;
    // If the database read fails, tryStep shows dbReadErr and nothing is added.
    if (!ui::tryStep([&] { proposed = PrepareNewNode(newNodeWord(kind), parentKey); },
                     langMsg(QStringLiteral("dbReadErr")), this))
        return;
    const QString caption = proposedCaption(kind, m_menu[QLatin1String(entry)]->text());
    const NewNode node = newNodeUnder(kind, parentKey, proposed, caption);
    // Only a preview: the tree is rebuilt from the tables when the dialog has closed.
    addNode(node.parentKey, node.key, node.text, node.image);
    setCurrentSelection(node.numbers);
    setNewNodeRecords(kind, node.numbers, caption);
    // The key is remembered only when addNode really placed the node, so dropNewNode finds nothing
    // to remove otherwise.
    if (nodeOf(node.key))
        rememberedKeyOf(kind) = node.key;
    openPropertiesDialog({.kind = kind, .mode = PropertiesMode::NewNode});
}

void frmMain::openPropertiesDialog(const PropertiesRequest& request)
{
    // This is set before the dialog runs so that the rebuild in Form_Activate can see which kind
    // was edited.
    m_propertiesKind = request.kind;
    const QString caption = propertiesCaption(request.kind);
    // Scales and searches have their own dialogs; every other kind uses frmProperties.
    if (request.kind == NodeKind::Scale)
        execDialog<frmScProperties>(this, request, caption);
    else if (request.kind == NodeKind::Search)
        execDialog<frmSearch>(this, request, caption);
    else
        execDialog<frmProperties>(this, request, caption);
    // Pending events are handled first, then the tree is rebuilt, because the dialog may have
    // changed the tables.
    events::DoEvents();
    Form_Activate();
}

// Before the dialog closes: the main window, active again, rebuilds its tree and selects the remembered node.
void frmMain::dropNewNode(NodeKind kind)
{
    // This is a reference: the assignment below changes the stored key itself. For a department
    // node under a store, afterwards the store's key is remembered.
    QString& remembered = rememberedKeyOf(kind);
    const QTreeWidgetItem* node = nodeOf(remembered);
    if (!node)
        return;
    // The key is copied first because the next line overwrites remembered.
    const QString key = remembered;
    remembered = keyOfNode(node->parent());
    removeNode(key);
}

void frmMain::menuProperties_Click()
{
    if (!offered("menuProperties") || plu::askSavePluChangesOnWindow(this) == plu::SaveAnswer::Cancelled)
        return;
    const NodeKey node = parseNodeKey(selectedNodeKey());
    const QString table = nodeTableName(node.kind);
    // A kind with no table has no properties to load.
    if (table.isEmpty())
        return;
    setCurrentSelection(node.numbers);
    if (!ui::tryStep([&] { LoadNodeProperties(table, node.numbers); }, langMsg(QStringLiteral("dbReadErr")), this))
        return;
    openPropertiesDialog({.kind = node.kind, .mode = PropertiesMode::EditNode});
}

void frmMain::menuDelete_Click()
{
    if (!offered("menuDelete") || plu::askSavePluChangesOnWindow(this) == plu::SaveAnswer::Cancelled)
        return;
    if (ui::msgBox(langMsg(QStringLiteral("areyousure")), ui::MsgIcon::Exclamation, ui::MsgButtons::YesNo, this)
        != ui::MsgYes)
        return;
    const QString key = selectedNodeKey();
    // The second argument is true in the store view (mode 1).
    if (!ui::tryStep([&] { DeleteNode(key, gStoreTree().gTreeViewMode == 1); }, langMsg(QStringLiteral("dbWriteErr")),
                     this))
        return;
    removeNode(key);
    // After the removal the first top-level node is selected and the selection procedure runs, so
    // the menus and numbers follow it. On an empty tree nothing happens.
    if (const QTreeWidgetItem* first = treeStoreAndData->topLevelItem(0)) {
        selectNode(keyOfNode(first));
        treeStoreAndData_NodeClick();
    }
}

// The table name decides both which records are marked and which data file is sent.
void frmMain::menuDownloadDept_Click() { sendStoreGroups("menuDownloadDept", "KVB_20"); }
void frmMain::menuDownloadMG_Click() { sendStoreGroups("menuDownloadMG", "KVB_23"); }

// Every department or main group of the current store is marked, and stays marked after the transfer.
void frmMain::sendStoreGroups(const char* entry, const char* table)
{
    if (!offered(entry) || plu::askSavePluChangesOnWindow(this) == plu::SaveAnswer::Cancelled)
        return;
    // Marking and sending share one step, so a failed mark skips the transfer, and any failure is
    // reported as dbWriteErr.
    ui::tryStep(
        [&] {
            transfer::MarkStoreForDownload(QLatin1String(table));
            transfer::requestTransfer(this, {.mode = transfer::TransferSend, .files = {datafiles::dataFileOf(table)}});
        },
        langMsg(QStringLiteral("dbWriteErr")), this);
}

} // namespace quorvane::mainwindow
