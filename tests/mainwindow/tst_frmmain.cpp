#include "NodeRows.h"
#include "TreeDriver.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TestSupport.h"
#include "support/TransferFixture.h"
#include "support/WindowAnswer.h"
#include "support/WindowSteps.h"

#include "mainwindow/ui/ToolWindows.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/text/TextFile.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/HandlerRun.h"
#include "platform/ui/Twips.h"
#include "plu/ui/PluListView.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/PluEditorState.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "state/TwoLevelReader.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/RequestTransfer.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvane;

namespace {

// Store 1: section 2 with one scale; departments 97, 5 and 3 with main groups 997, 97 and 197; a search. Store 2:
// no section; department 97 with main group 997; search 15.
const QStringList kRows{
    "STORE|ST_No=1|ST_Name=Centre",
    "STORE|ST_No=2|ST_Name=Harbour",
    "SECT|ST_No=1|SECT_No=2|SECT_Name=Deli",
    "SCALE|ST_No=1|SECT_No=2|SC_IP=192.168.  1. 20|SC_No=Deli 1",
    "KVB_20|ST_No=1|DP_No=97|DP_Name=Misc",
    "KVB_20|ST_No=1|DP_No=5|DP_Name=Fish",
    "KVB_20|ST_No=1|DP_No=3|DP_Name=Fruit",
    "KVB_23|ST_No=1|DP_No=97|MG_No=997|MG_Name=Misc",
    "KVB_23|ST_No=1|DP_No=3|MG_No=97|MG_Name=Apples",
    "KVB_23|ST_No=1|DP_No=3|MG_No=197|MG_Name=Pears",
    "SEARCH|ST_No=1|SH_No=4|SH_Name=Cheap",
    "KVB_20|ST_No=2|DP_No=97|DP_Name=Misc",
    "KVB_23|ST_No=2|DP_No=97|MG_No=997|MG_Name=Misc",
    "SEARCH|ST_No=2|SH_No=15|SH_Name=Offers",
};

const char* const kWatchedEntries[] = {
    "menuStore",         "menuSection",          "menuMachine",        "menuDept",         "menuMg",
    "menuSearch",        "menuProperties",       "menuDelete",         "menuDownloadDept", "menuDownloadMG",
    "menuEditPresetKey", "menuEditFlexiBarcode", "menuImportOrExport",
};

using test::nodeOf;
using test::tree;
QAction* entry(QWidget* w, const char* name) { return ui::menuEntry(w, QLatin1String(name)); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

// The operator's press on a node: a click, or the right button's press.
void press(QWidget* w, const QString& key, Qt::MouseButton mouse = Qt::LeftButton)
{
    QVERIFY2(test::press(w, key, mouse), qPrintable(key));
}

// "enabled entries | shown pop-up entries"
QString menuStates(QWidget* w)
{
    QStringList on;
    for (const char* name : kWatchedEntries)
        if (entry(w, name)->isEnabled())
            on << QLatin1String(name);
    if (button(w, "cmdData")->isEnabled())
        on << QStringLiteral("cmdData");
    QStringList shown;
    for (QAction* a : ui::popupMenu(w, QStringLiteral("popmenu"))->actions())
        if (a->isVisible())
            shown << a->objectName();
    return on.join(QLatin1Char(' ')) + QStringLiteral(" | ") + shown.join(QLatin1Char(' '));
}

QString numbersNow()
{
    const StoreTreeState& t = gStoreTree();
    return QStringLiteral("%1 %2 %3 %4 |%5| kind %6")
        .arg(t.gCurStoreNo)
        .arg(t.gCurSectNo)
        .arg(t.gCurDeptNo)
        .arg(t.gCurMGNo)
        .arg(t.gCurScaleIP)
        .arg(int(t.gCurNodeKind));
}

struct LanguageAnswer {
    const char* name;
    QMessageBox::StandardButton button;
    const char* price = "100"; // as stored afterwards
    bool switched = true;
    qint16 changed = 0; // gPLUChanged afterwards
};

// The store whose data view is shown (empty: the store view), the node pressed, what is seen.
struct SelectionRow {
    const char* name;
    int sysStore = 1;
    bool sections = true; // false: no store has a section
    QString dataOf{}, key, menus, numbers = "0 0 0 0 |  0.  0.  0.  0| kind 0", loads{};
};

// Steps: "click KEY", "right KEY", "collapse KEY" (a click on its arrow), "close" (the pop-up menu), "store" (the
// store view), "changed" (an edited PLU, answer Cancel). The popup's shown entries while it is open.
struct PressRow {
    const char* name;
    QStringList steps;
    QString selected, numbers, loads, popup = "closed";
    int questions = 0;
};

// Rows "closed": the database fails. The dialog's title, the one message's text; empty: none.
struct StartRow {
    const char* name;
    int sysStore = 0;
    QStringList rows{}, nodes;
    QString dialog{}, message{};
};

// An empty entry: the load. Setting lines -1: the file cannot be written.
struct CaptionRow {
    const char* name;
    QString entry, group;
    int priceUnit = 0, settingLines = 9;
};

struct SaveQuestionRow {
    QString command;
    int answer;
    bool done; // the command's effect is seen
};

struct WindowEntryRow {
    const char* name;
    QString entry, window;
    bool tool = true, asks = true;
};

struct HelpRow {
    const char* name;
    QString entry, file;
    bool present = true;
};

// The step: "", "append", "cancel", "throw"; the files as the transfer window saw them.
struct TransferRow {
    const char* name;
    QString step{};
    bool shown = true;
    QStringList files{};
};

class ToolStandIn : public QWidget {
    Q_OBJECT
public:
    ToolStandIn() { setObjectName(QStringLiteral("frmToolStandIn")); }
};

} // namespace

class tst_frmMain : public QObject {
    Q_OBJECT

    test::TransferFolder m_folder;
    QStringList m_loads;              // the PLU lists asked for
    QList<ui::MsgRequest> m_messages; // every message shown
    int m_answer = ui::MsgOk;         // how questions are answered
    QString m_opened;                 // help files opened

    // Opens the main window on the rows in that store mode, shown as the operator sees it.
    frmMain* open(int sysStore, const QStringList& rows = kRows)
    {
        gSettings().gSysStore = qint16(sysStore);
        gSettings().gTreeRootName = QStringLiteral("All stores");
        if (!rows.isEmpty())
            test::addRows(rows);
        frmMain* w = frmMain::form();
        w->Show();
        return w;
    }

    // The store view's store node, then its data view.
    frmMain* openDataView(const char* storeKey)
    {
        frmMain* w = open(1);
        press(w, QLatin1String(storeKey));
        w->cmdData_Click();
        m_loads.clear();
        return w;
    }

    void recordMessages()
    {
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            m_messages << r;
            return r.buttons == ui::MsgButtons::Ok ? int(ui::MsgOk) : m_answer;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_folder.setUp(), qPrintable(m_folder.errorText()));
        recordMessages();
        plu::observePLUListLoads([this](PluListKind kind, qint16 store, qint16 dept, qint16 mg) {
            m_loads << QStringLiteral("%1:%2:%3:%4").arg(int(kind)).arg(store).arg(dept).arg(mg);
        });
        frmMain::setHelpViewer([this](const QString& path) {
            m_opened = path;
            return true;
        });
    }

    void init()
    {
        programState().storeTree = StoreTreeState();
        programState().pluEditor = PluEditorState();
        gSettings() = SettingsRecord();
        gSettings().gLanguageName = QStringLiteral("Standard");
        test::loadTexts();
        test::emptyTables({"STORE", "SECT", "SCALE", "KVB_20", "KVB_23", "SEARCH"});
        m_loads.clear();
        m_messages.clear();
        m_answer = ui::MsgOk;
    }

    void cleanup()
    {
        setToolWindowOpener(QStringLiteral("menuScrollMSG"), {}); // a stand-in goes with its test, a failed check too
        ui::windows().setExiting(false);
        gPluEditor().gPLUChanged = 0;
        frmMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmMain::isLoaded());
    }

    // Node selection over both views: menus, pop-up entries, numbers and the PLU list of each kind of node.
    void selection_data()
    {
        const QString tools = QStringLiteral(" menuEditFlexiBarcode menuImportOrExport");
        // clang-format off
        test::addDataRows<SelectionRow>({
            {.name = "root", .key = "*ROOT", .menus = "menuStore | popmenuNewStore"},
            {.name = "store with a section, mode 1", .key = "STORE 1", .menus = "menuSection menuProperties cmdData | popmenuNewSection popmenuProperties"},
            {.name = "store without sections, mode 1", .key = "STORE 2", .menus = "menuSection menuProperties menuDelete cmdData | popmenuNewSection popmenuProperties popmenuDelete"},
            {.name = "store without sections, mode 0", .sysStore = 0, .sections = false, .key = "STORE 1", .menus = "menuSection menuProperties cmdData | popmenuNewSection popmenuProperties"},
            {.name = "store without sections, mode 2", .sysStore = 2, .sections = false, .key = "STORE 1", .menus = "menuSection menuProperties cmdData | popmenuNewSection popmenuProperties"},
            {.name = "section", .key = "SECT 1 2", .menus = "menuMachine menuProperties | popmenuNewMachine popmenuProperties"},
            {.name = "scale", .key = "MACHINE 1 2 192.168.  1. 20", .menus = "menuProperties menuDelete menuEditPresetKey | popmenuProperties popmenuDelete", .numbers = "0 0 0 0 |192.168.  1. 20| kind 0"},
            {.name = "data view's store", .dataOf = "STORE 1", .key = "STORE 1", .menus = "menuDept menuSearch menuProperties" + tools + " | popmenuNewDept popmenuNewSearch popmenuProperties", .numbers = "1 0 0 0 |  0.  0.  0.  0| kind 0", .loads = "0:1:0:0"},
            {.name = "department 97", .dataOf = "STORE 1", .key = "DEPT 1 97", .menus = "menuMg menuProperties menuDownloadDept" + tools + " | popmenuNewMG popmenuDownloadDept popmenuProperties", .numbers = "1 0 97 0 |  0.  0.  0.  0| kind 1", .loads = "0:1:0:0 1:1:97:0"},
            {.name = "department 5", .dataOf = "STORE 1", .key = "DEPT 1 5", .menus = "menuMg menuProperties menuDelete menuDownloadDept" + tools + " | popmenuNewMG popmenuDownloadDept popmenuProperties popmenuDelete", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "0:1:0:0 1:1:5:0"},
            {.name = "main group 997", .dataOf = "STORE 1", .key = "MG 1 97 997", .menus = "menuProperties menuDownloadMG" + tools + " | popmenuDownloadMG popmenuProperties", .numbers = "1 0 97 997 |  0.  0.  0.  0| kind 2", .loads = "0:1:0:0 2:1:97:997"},
            {.name = "main group 97", .dataOf = "STORE 1", .key = "MG 1 3 97", .menus = "menuProperties menuDelete menuDownloadMG" + tools + " | popmenuDownloadMG popmenuProperties popmenuDelete", .numbers = "1 0 3 97 |  0.  0.  0.  0| kind 2", .loads = "0:1:0:0 2:1:3:97"},
            {.name = "main group 197", .dataOf = "STORE 1", .key = "MG 1 3 197", .menus = "menuProperties menuDelete menuDownloadMG" + tools + " | popmenuDownloadMG popmenuProperties popmenuDelete", .numbers = "1 0 3 197 |  0.  0.  0.  0| kind 2", .loads = "0:1:0:0 2:1:3:197"},
            {.name = "search 15 of store 2", .dataOf = "STORE 2", .key = "SEARCH 2 15", .menus = "menuProperties menuDelete" + tools + " | popmenuProperties popmenuDelete", .numbers = "2 0 15 0 |  0.  0.  0.  0| kind 3", .loads = "0:2:0:0 3:2:15:0"},
        });
        // clang-format on
    }
    void selection()
    {
        QFETCH(SelectionRow, row);
        const QString &dataOf = row.dataOf, &key = row.key;
        QStringList rows = kRows;
        if (!row.sections)
            rows.removeIf([](const QString& row) {
                return row.startsWith(QLatin1String("SECT|")) || row.startsWith(QLatin1String("SCALE|"));
            });
        frmMain* w = open(row.sysStore, rows);
        if (!dataOf.isEmpty()) {
            press(w, dataOf);
            w->cmdData_Click(); // lists the store's PLUs
        }
        press(w, key);
        QCOMPARE(w->selectedNodeKey(), key);
        QCOMPARE(menuStates(w), row.menus);
        QCOMPARE(numbersNow(), row.numbers);
        QCOMPARE(m_loads.join(QLatin1Char(' ')), row.loads);
        QCOMPARE(dataOf.isEmpty() ? gStoreTree().gStoreViewKey : gStoreTree().gDataViewKey, key);
        QVERIFY(m_messages.isEmpty());
    }

    // What the operator's presses on the tree do: a click on the listed node lists nothing again; the right button
    // opens the pop-up menu once; a cancelled save question puts the earlier node back with its menus and numbers;
    // a collapse that hides the selected node selects the collapsed one, unless the question is cancelled.
    void operatorPresses_data()
    {
        // clang-format off
        test::addDataRows<PressRow>({
            {.name = "same node twice", .steps = {"click MG 1 3 97", "click MG 1 3 97"}, .selected = "MG 1 3 97", .numbers = "1 0 3 97 |  0.  0.  0.  0| kind 2", .loads = "2:1:3:97"},
            {.name = "right press", .steps = {"right DEPT 1 3"}, .selected = "DEPT 1 3", .numbers = "1 0 3 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:3:0", .popup = "popmenuNewMG popmenuDownloadDept popmenuProperties"},
            {.name = "left click after a right press", .steps = {"right DEPT 1 3", "close", "click DEPT 1 5"}, .selected = "DEPT 1 5", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:3:0 1:1:5:0"},
            {.name = "cancelled question", .steps = {"click DEPT 1 5", "changed", "click MG 1 3 97"}, .selected = "DEPT 1 5", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:5:0", .questions = 1},
            {.name = "cancelled question, right press", .steps = {"click DEPT 1 5", "changed", "right MG 1 3 97"}, .selected = "DEPT 1 5", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:5:0", .questions = 1},
            {.name = "collapse over the selected node", .steps = {"click MG 1 3 97", "collapse DEPT 1 3"}, .selected = "DEPT 1 3", .numbers = "1 0 3 0 |  0.  0.  0.  0| kind 1", .loads = "2:1:3:97 1:1:3:0"},
            {.name = "collapse over the selected node, cancelled", .steps = {"click MG 1 3 97", "changed", "collapse DEPT 1 3"}, .selected = "MG 1 3 97", .numbers = "1 0 3 97 |  0.  0.  0.  0| kind 2", .loads = "2:1:3:97", .questions = 1},
            {.name = "collapse of another node", .steps = {"click MG 1 3 97", "collapse DEPT 1 97"}, .selected = "MG 1 3 97", .numbers = "1 0 3 97 |  0.  0.  0.  0| kind 2", .loads = "2:1:3:97"},
            {.name = "collapse over the selected scale", .steps = {"store", "click MACHINE 1 2 192.168.  1. 20", "collapse STORE 1"}, .selected = "STORE 1", .numbers = "0 0 0 0 |  0.  0.  0.  0| kind 0", .loads = ""},
        });
        // clang-format on
    }
    void operatorPresses()
    {
        QFETCH(PressRow, row);
        frmMain* w = openDataView("STORE 1");
        QMenu* popup = ui::popupMenu(w, QStringLiteral("popmenu"));
        QString menusBefore;
        for (const QString& step : std::as_const(row.steps)) {
            const QString key = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(QLatin1String("click")))
                press(w, key);
            else if (step.startsWith(QLatin1String("right")))
                press(w, key, Qt::RightButton);
            else if (step.startsWith(QLatin1String("collapse")))
                QVERIFY2(test::clickArrow(w, key), qPrintable(key));
            else if (step == QLatin1String("close"))
                popup->hide();
            else if (step == QLatin1String("store"))
                w->cmdStore_Click();
            else if (step == QLatin1String("changed")) {
                gPluEditor().gPLUChanged = 1;
                m_answer = ui::MsgCancel;
                menusBefore = menuStates(w);
            }
        }
        QCOMPARE(w->selectedNodeKey(), row.selected);
        // The node the operator sees highlighted is the one the menus and numbers belong to.
        const QList<QTreeWidgetItem*> highlighted = tree(w)->selectedItems();
        QCOMPARE(highlighted.size() == 1 ? highlighted[0]->data(0, Qt::UserRole).toString() : QString(), row.selected);
        for (const QTreeWidgetItem* up = tree(w)->currentItem()->parent(); up; up = up->parent())
            QVERIFY2(up->isExpanded(), "the selected node is in sight");
        QCOMPARE(numbersNow(), row.numbers);
        QCOMPARE(m_loads.join(QLatin1Char(' ')), row.loads);
        QStringList shown;
        for (QAction* a : popup->actions())
            if (a->isVisible())
                shown << a->objectName();
        QCOMPARE(popup->isVisible() ? shown.join(QLatin1Char(' ')) : QStringLiteral("closed"), row.popup);
        popup->hide();
        QCOMPARE(int(m_messages.size()), row.questions);
        if (!menusBefore.isEmpty())
            QCOMPARE(menuStates(w), menusBefore);
    }

    // The start: the first store of an empty database in one-store mode, the root of store mode 1, stores present.
    void start_data()
    {
        // clang-format off
        test::addDataRows<StartRow>({
            {.name = "empty, mode 0", .nodes = {"STORE 1|Store1"}, .dialog = "Store Properties"},
            {.name = "empty, mode 1", .sysStore = 1, .nodes = {"*ROOT|All stores"}},
            {.name = "stores, mode 0", .rows = kRows, .nodes = {"STORE 1|Centre", "SECT 1 2|Deli", "MACHINE 1 2 192.168.  1. 20|Deli 1"}},
            {.name = "a section without its store", .sysStore = 1, .rows = {"STORE|ST_No=1|ST_Name=Centre", "SECT|ST_No=4|SECT_No=2|SECT_Name=Lost"}, .nodes = {"*ROOT|All stores", "STORE 1|Centre"}, .message = "SECT 4 2 (Lost)"},
            {.name = "database failure, mode 0", .rows = {"closed"}, .nodes = {}, .message = "database"},
        });
        // clang-format on
    }
    void start()
    {
        QFETCH(StartRow, row);
        const auto& [name, sysStore, rows, nodes, dialog, message] = row;
        QString title, code;
        test::WindowAnswer answer(QStringLiteral("frmProperties"), [&](QWidget* d) {
            title = d->windowTitle();
            code = d->findChild<QLineEdit*>(QStringLiteral("txtCode"))->text();
            d->close(); // no way out but OK
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        const bool closed = rows == QStringList{"closed"};
        if (closed)
            gDBConnection.close();
        const auto reopen = qScopeGuard([] {
            if (!gDBConnection.isOpen())
                gDBConnection.open(programPath(QLatin1String(paths::WorkingDatabase)));
        });
        frmMain* w = open(sysStore, closed ? QStringList() : rows);
        QCOMPARE(title, dialog);
        QCOMPARE(answer.count(), dialog.isEmpty() ? 0 : 1);
        QCOMPARE(test::treeNodes(w), nodes);
        QCOMPARE(w->selectedNodeKey(), nodes.value(0).section(QLatin1Char('|'), 0, 0));
        QCOMPARE(m_messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(m_messages[0].text.contains(message), qPrintable(m_messages[0].text));
        if (!dialog.isEmpty()) {
            QCOMPARE(code, QStringLiteral("1"));
            QCOMPARE(test::dump(QStringLiteral("STORE"), QStringLiteral("ST_No, ST_Name, barformat")),
                     QStringLiteral("1:Store1:0"));
            QCOMPARE(test::dump(QStringLiteral("KVB_20"), QStringLiteral("ST_No, DP_No, DP_Name, barformat")),
                     QStringLiteral("1:97:Dept97:255"));
            QCOMPARE(test::dump(QStringLiteral("KVB_23"), QStringLiteral("ST_No, DP_No, MG_No, MG_Name, barformat")),
                     QStringLiteral("1:97:997:Group997:255"));
        }
        // The tree was rebuilt once, after the dialog: activating the window again leaves it.
        QTreeWidgetItem* top = tree(w)->topLevelItem(0);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        QCOMPARE(tree(w)->topLevelItem(0), top);
        // The starting states: no PLU command, no PLU list.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            QVERIFY2(!b->isEnabled() || b->objectName() == QLatin1String("cmdData"), qPrintable(b->objectName()));
        for (const char* name : {"menuDownload", "menuUpload", "menuDeletePlu"})
            QVERIFY(!entry(w, name)->isEnabled());
        QVERIFY(!w->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridPLU"))->isVisible());
        QVERIFY(!w->findChild<QTabWidget*>(QStringLiteral("SSTabPLU"))->isVisible());
    }

    // Store, then Data, then Store: each view selects its remembered node again; a rebuild after the store's dialog
    // shows the name it saved.
    void viewSwitches()
    {
        frmMain* w = open(1);
        press(w, QStringLiteral("STORE 2"));
        w->cmdData_Click();
        QTRY_COMPARE(w->focusWidget(), tree(w)); // as the switch left it, after the list's load
        QCOMPARE(tree(w)->topLevelItem(0)->text(0), QStringLiteral("Harbour"));
        QCOMPARE(gStoreTree().gCurStoreNo, qint16(2));
        QVERIFY(button(w, "cmdStore")->isEnabled() && !button(w, "cmdData")->isEnabled());
        press(w, QStringLiteral("DEPT 2 97"));
        w->cmdStore_Click();
        QCOMPARE(w->selectedNodeKey(), QStringLiteral("STORE 2"));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("picMain"))->isVisible());
        w->cmdData_Click();
        QCOMPARE(w->selectedNodeKey(), QStringLiteral("DEPT 2 97"));
        QCOMPARE(m_loads, QStringList({"0:2:0:0", "1:2:97:0", "1:2:97:0"}));

        // The store's own dialog from the data view: the rebuild after it names the store as saved.
        press(w, QStringLiteral("STORE 2"));
        test::WindowAnswer properties(QStringLiteral("frmProperties"), [](QWidget* d) {
            test::runSteps(d, "focus:txtName|clear|type:Quay|click:cmdOK");
        });
        entry(w, "popmenuProperties")->trigger();
        QCOMPARE(properties.count(), 1);
        QCOMPARE(tree(w)->topLevelItem(0)->text(0), QStringLiteral("Quay"));
        QCOMPARE(w->selectedNodeKey(), QStringLiteral("STORE 2"));
        StoreTreeState& t = gStoreTree();

        // Once the exit has begun, an activation rebuilds nothing and lists no PLUs.
        ui::windows().setExiting(true);
        t.gStoreRec.ST_Name = QStringLiteral("Pier");
        t.gTreeFilled = 0;
        m_loads.clear();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        QCOMPARE(tree(w)->topLevelItem(0)->text(0), QStringLiteral("Quay"));
        QCOMPARE(t.gTreeFilled, qint16(0));
        QCOMPARE(m_loads, QStringList());
    }

    // The first resize arms; every later one places each control in proportion, fonts by the height; the design
    // size gives the design geometry back.
    void resizing()
    {
        gSettings().gSysStore = 1;
        frmMain* w = frmMain::form();
        QWidget* client = w->centralWidget();
        const auto pixels = [](const QRect& twips, int factor) {
            return QRect(ui::twipsToPixels(twips.left() * factor), ui::twipsToPixels(twips.top() * factor),
                         ui::twipsToPixels(twips.width() * factor), ui::twipsToPixels(twips.height() * factor));
        };
        const QSize design = pixels(QRect(QPoint(), ui::designSize(w)), 1).size();
        // Twice as large before it is first shown: that first resize only arms the resizing.
        w->resize(design * 2 + QSize(0, w->menuWidget()->sizeHint().height()));
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(client->size(), design * 2);
        const QSize frame = w->size() - client->size();
        const qreal designFont = w->font().pointSizeF();
        QList<QWidget*> controls;
        for (QWidget* c : client->findChildren<QWidget*>())
            if (ui::designRect(c).isValid())
                controls << c;
        QCOMPARE(controls.size(), frmMain::kControls.controls.size() - 3); // all but the tab pages
        const auto check = [&](int factor, int slack) {
            for (QWidget* c : std::as_const(controls)) {
                const QRect expected = pixels(ui::designRect(c), factor);
                const QRect got = c->geometry();
                QVERIFY2(qAbs(got.left() - expected.left()) <= slack && qAbs(got.top() - expected.top()) <= slack
                             && qAbs(got.width() - expected.width()) <= slack
                             && qAbs(got.height() - expected.height()) <= slack,
                         qPrintable(c->objectName()));
                QCOMPARE(c->font().pointSizeF(), designFont * factor);
            }
        };
        check(1, 0);
        // A grid's rows and header grow with its font.
        const auto* grid = w->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridPLU"));
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int headerHeight = grid->horizontalHeader()->sizeHint().height();
        w->resize(design * 2 + frame + QSize(0, 1));
        w->resize(design * 2 + frame);
        QTRY_COMPARE(client->size(), design * 2);
        check(2, 1);
        QVERIFY2(grid->verticalHeader()->defaultSectionSize() >= rowHeight * 9 / 5, "rows keep their height");
        QVERIFY2(grid->horizontalHeader()->sizeHint().height() >= headerHeight * 3 / 2, "the header keeps its height");
        w->resize(design + frame);
        QTRY_COMPARE(client->size(), design);
        check(1, 0);
    }

    // Captions after the load and after each language entry: the block's texts under the keys of the buttons and
    // menus, the check mark, the settings file; the title and the tree stay.
    void captions_data()
    {
        // clang-format off
        test::addDataRows<CaptionRow>({
            {.name = "load", .entry = "", .group = "Standard"},
            {.name = "Chinese, settings file not written", .entry = "menuChinese", .group = "Chinese", .settingLines = -1},
            {.name = "Chinese", .entry = "menuChinese", .group = "Chinese"},
            {.name = "Other, own currency", .entry = "menuOther", .group = "Other", .priceUnit = 2, .settingLines = 10},
            {.name = "English", .entry = "menuEnglish", .group = "Standard", .priceUnit = 1},
        });
        // clang-format on
    }
    void captions()
    {
        QFETCH(CaptionRow, row);
        const auto& [name, entry, group, priceUnit, settingLines] = row;
        const QString settingFile = programPath(QLatin1String(paths::SettingsFile));
        const QByteArray settingBefore = test::readFile(settingFile);
        const auto restoreSetting = qScopeGuard([&] {
            QDir().rmdir(settingFile);
            test::writeFile(settingFile, settingBefore);
        });
        if (settingLines < 0) // a folder in its place
            QVERIFY(QFile::remove(settingFile) && QDir().mkdir(settingFile));
        // Other's texts told apart from Standard's.
        QStringList lines;
        const QString languageFile = programPath(QLatin1String(paths::LanguageFile));
        const QByteArray original = test::readFile(languageFile);
        const auto restore = qScopeGuard([&] { test::writeFile(languageFile, original); });
        QVERIFY(text::readLines(languageFile, text::Encoding::Gb18030, &lines));
        for (qsizetype i = lines.indexOf(QStringLiteral("<Other>")); i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("menuFile=")) || lines[i].startsWith(QLatin1String("MainCmdDelete=")))
                lines[i] += QStringLiteral(" (other)");
        QVERIFY(text::writeLines(languageFile, lines, text::Encoding::Gb18030));
        gSettings().gPriceUnit = qint16(priceUnit);
        gSettings().gCurrencySymbol = QStringLiteral("EUR");
        gSettings().gLanguageIndex = 2;
        frmMain* w = open(1);
        QTreeWidgetItem* top = tree(w)->topLevelItem(0);
        if (!entry.isEmpty())
            ui::menuEntry(w, entry)->trigger();

        LangCollection menus, cmd;
        LoadSectionToCollection(languageFile, group, QStringLiteral("frmMain_Menu"), menus);
        LoadSectionToCollection(languageFile, group, QStringLiteral("frmMain_cmd"), cmd);
        for (const ui::MenuEntry& e : frmMain::kMenus.entries)
            if (!e.captionKey().isEmpty())
                QCOMPARE(ui::menuEntry(w, e.objectName())->text(), menus.text(e.captionKey()));
        for (const ui::Control& c : frmMain::kControls.controls)
            if (!c.captionKey().isEmpty())
                QCOMPARE(w->findChild<QPushButton*>(c.objectName())->text(), cmd.text(c.captionKey()));
        QCOMPARE(ui::menuEntry(w, QStringLiteral("menuFile"))->text().endsWith(QLatin1String(" (other)")),
                 group == QLatin1String("Other"));
        QCOMPARE(button(w, "cmdDel")->text(), button(w, "cmdDlelte")->text());
        LangCollection tabs;
        LoadSectionToCollection(languageFile, group, QStringLiteral("frmMain_sstab"), tabs);
        QCOMPARE(w->findChild<QTabWidget*>(QStringLiteral("SSTabPLU"))->tabText(2),
                 tabs.text(QStringLiteral("MainTab2")));

        const QString checked = entry.isEmpty() ? QStringLiteral("menuOther") : entry;
        for (const char* name : {"menuEnglish", "menuChinese", "menuOther"})
            QCOMPARE(ui::menuEntry(w, QLatin1String(name))->isChecked(), checked == QLatin1String(name));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane"));
        QCOMPARE(tree(w)->topLevelItem(0), top);
        QVERIFY(!w->findChild<QTabWidget*>(QStringLiteral("SSTabPLU"))->isVisible());
        QVERIFY(w->isEnabled());
        if (settingLines < 0) {
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages[0].key, QStringLiteral("fileWriteErr"));
        } else if (!entry.isEmpty()) {
            QStringList setting;
            QVERIFY(text::readLines(settingFile, text::Encoding::Ansi, &setting));
            QCOMPARE(int(setting.size()), settingLines);
            QCOMPARE(setting[0].trimmed(), QString::number(gSettings().gLanguageIndex));
            QCOMPARE(setting[6], priceUnit == 2 ? QStringLiteral("EUR") : setting[6]);
        }
        QCOMPARE(m_messages.size(), settingLines < 0 ? 1 : 0);
    }

    // Cancel on the save question stops each command that asks it; closing by the frame asks too.
    void saveQuestion_data()
    {
        QTest::addColumn<SaveQuestionRow>("row");
        for (const char* command : {"cmdStore", "menuChinese", "menuEnglish", "menuScrollMSG", "menuExit", "frame"}) {
            QTest::addRow("%s, Cancel", command) << SaveQuestionRow{command, ui::MsgCancel, false};
            QTest::addRow("%s, No", command) << SaveQuestionRow{command, ui::MsgNo, true};
        }
    }
    void saveQuestion()
    {
        QFETCH(SaveQuestionRow, row);
        const auto& [command, answer, effect] = row;
        setToolWindowOpener(QStringLiteral("menuScrollMSG"), &openToolWindow<ToolStandIn>);
        frmMain* w = openDataView("STORE 1");
        QPointer<frmMain> window(w);
        gPluEditor().gPLUChanged = 1;
        m_answer = answer;
        const bool chinese = command == QLatin1String("menuChinese");
        const bool language = chinese || command == QLatin1String("menuEnglish");
        if (language)
            gSettings().gLanguageName.clear(); // a switch names its language anew, English (ticked) too
        if (command == QLatin1String("cmdStore"))
            w->cmdStore_Click();
        else if (command == QLatin1String("frame"))
            w->close();
        else
            ui::menuEntry(w, command)->trigger();
        // Only the chosen language carries the check mark, also when the switch was cancelled.
        const char* const marks[] = {"menuEnglish", "menuChinese", "menuOther"};
        for (qint16 i = 0; window && i < 3; ++i)
            QCOMPARE(ui::menuEntry(w, QLatin1String(marks[i]))->isChecked(), i == gSettings().gLanguageIndex);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].key, QStringLiteral("updatePLU"));
        QCOMPARE(m_messages[0].icon, ui::MsgIcon::Question);
        QCOMPARE(gPluEditor().gPLUChanged, qint16(answer == ui::MsgNo ? 0 : 1));
        bool done = false;
        if (command == QLatin1String("cmdStore"))
            done = gStoreTree().gTreeViewMode == 1;
        else if (language)
            done = !gSettings().gLanguageName.isEmpty() && gSettings().gLanguageIndex == (chinese ? 1 : 0);
        else if (command == QLatin1String("menuScrollMSG"))
            done = ui::windows().tool<ToolStandIn>() != nullptr;
        else
            done = !window || !window->isVisible();
        QCOMPARE(done, effect);
        if (auto* tool = ui::windows().tool<ToolStandIn>())
            tool->close();
        frmMain::unload(); // the end of the program asks nothing, whatever the editor holds
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QCOMPARE(m_messages.size(), 1);
    }

    // The Language submenu opened over an edited PLU asks nothing as it opens (asked inside Qt's opening, the box
    // closed the menu under it); the question comes with the language chosen, a real box answered by its button.
    void languageMenuQuestion_data()
    {
        // clang-format off
        test::addDataRows<LanguageAnswer>({
            {.name = "Yes: saved, switched", .button = QMessageBox::Yes, .price = "250"},
            {.name = "No: dropped, switched", .button = QMessageBox::No},
            {.name = "Cancel: kept, not switched", .button = QMessageBox::Cancel, .switched = false, .changed = 1},
        });
        // clang-format on
    }
    void languageMenuQuestion()
    {
        QFETCH(LanguageAnswer, row);
        test::emptyTables({"KVB_25"});
        test::addRows({"KVB_25|ST_No=1|PLU_No=1|PLU_UPrice=100"});
        frmMain* w = openDataView("STORE 1");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        button(w, "cmdEdit")->click();
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("meditUPrice"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("250")); // the focus stays in the box
        ui::setMsgBoxHandler(nullptr);                // real boxes
        const auto recorder = qScopeGuard([this] { recordMessages(); });
        QStringList asked; // with a menu open or not
        test::WindowAnswer question(QStringLiteral("msgBox"), [&](QWidget* shown) {
            asked << (QApplication::activePopupWidget() ? QStringLiteral("in a menu") : QStringLiteral("asked"));
            static_cast<QMessageBox*>(shown)->button(row.button)->click();
        });
        QMenu* settings = ui::popupMenu(w, QStringLiteral("menuSetting"));
        QMenu* language = ui::popupMenu(w, QStringLiteral("menuLanguage"));
        w->menuBar()->setActiveAction(settings->menuAction());
        QTRY_VERIFY(settings->isVisible());
        settings->setActiveAction(language->menuAction()); // opens it, as the mouse resting on it does
        QTRY_VERIFY(language->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(asked, QStringList());
        language->setActiveAction(entry(w, "menuChinese"));
        QTest::keyClick(language, Qt::Key_Return);
        QTRY_COMPARE(asked, QStringList{QStringLiteral("asked")});
        QVERIFY(!language->isVisible() && !settings->isVisible());
        QCOMPARE(gSettings().gLanguageIndex, qint16(row.switched ? 1 : 0));
        QCOMPARE(entry(w, "menuChinese")->isChecked(), row.switched);
        QCOMPARE(gPluEditor().gPLUChanged, row.changed);
        QCOMPARE(test::dump(QStringLiteral("KVB_25"), QStringLiteral("PLU_UPrice")), QLatin1String(row.price));
    }

    // The entries of the settings, report and preset-key windows: Cancel on the save question opens nothing (the
    // About window asks none); the window bears the entry's caption; a tool window hides the main window until it
    // unloads.
    void windowEntries_data()
    {
        // clang-format off
        test::addDataRows<WindowEntryRow>({
            {.name = "data format", .entry = "menuDataFormat", .window = "frmScale", .tool = false},
            {.name = "about", .entry = "menuSoftwareVersion", .window = "frmAbout", .tool = false, .asks = false},
            {.name = "translation", .entry = "menuLanguageTranslate", .window = "frmTranslate"},
            {.name = "preset keys", .entry = "menuEditPresetKey", .window = "frmPresetKey"},
            {.name = "scroll messages", .entry = "menuScrollMSG", .window = "frmScrollMSG"},
            {.name = "other files", .entry = "menuEditOtherFiles", .window = "frmOtherFile"},
            {.name = "report export", .entry = "menuExportReport", .window = "frmExportReportData"},
            {.name = "report reset", .entry = "menuResetReport", .window = "frmResetReportData"},
        });
        // clang-format on
    }
    void windowEntries()
    {
        QFETCH(WindowEntryRow, row);
        const auto& [name, entry, window, tool, asks] = row;
        frmMain* w = openDataView("STORE 1");
        if (entry == QLatin1String("menuEditPresetKey")) { // offered for a scale only
            w->cmdStore_Click();
            press(w, QStringLiteral("MACHINE 1 2 192.168.  1. 20"));
        }
        QAction* action = ui::menuEntry(w, entry);
        QVERIFY(action->isEnabled());
        const auto openWindow = [&]() -> QWidget* {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == window && top->isVisible())
                    return top;
            return nullptr;
        };

        gPluEditor().gPLUChanged = 1;
        m_answer = ui::MsgCancel;
        QString modalTitle;
        {
            test::WindowAnswer modal(window, [&](QWidget* dialog) { modalTitle = dialog->windowTitle(); });
            action->trigger();
            QCOMPARE(m_messages.size(), asks ? 1 : 0);
            QCOMPARE(modal.count(), asks ? 0 : 1);
        }
        if (!asks)
            QCOMPARE(modalTitle, action->text());
        QVERIFY(!openWindow());
        QVERIFY(w->isVisible());

        m_answer = ui::MsgNo;
        test::WindowAnswer modal(window, [&](QWidget* dialog) { modalTitle = dialog->windowTitle(); });
        action->trigger();
        if (!tool) {
            QCOMPARE(modal.count(), 1);
            if (!asks)
                QCOMPARE(modalTitle, action->text());
            QVERIFY(w->isVisible());
            return;
        }
        QWidget* opened = openWindow();
        QVERIFY(opened);
        QCOMPARE(opened->windowTitle(), action->text());
        QVERIFY(!w->isVisible());
        gStoreTree().gTreeFilled = 0; // as the import window leaves it
        {
            // An activation that came while the menu's handler ran is stale once the window has hidden.
            const ui::HandlerRun run(w);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(w, &activate);
        }
        QCoreApplication::processEvents();
        QCOMPARE(gStoreTree().gTreeFilled, qint16(0));
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w->isVisible());
        QCOMPARE(gStoreTree().gTreeFilled, qint16(1)); // rebuilt when shown again
    }

    // Help and F1 open the language's help file; a missing one is said.
    void help_data()
    {
        // clang-format off
        test::addDataRows<HelpRow>({
            {.name = "help, English", .entry = "menuSoftwareHelp", .file = "Software Help EN.chm"},
            {.name = "help after Chinese", .entry = "menuChinese", .file = "Software Help CN.chm"},
            {.name = "missing", .entry = "menuSoftwareHelp", .file = "Software Help EN.chm", .present = false},
        });
        // clang-format on
    }
    void help()
    {
        QFETCH(HelpRow, row);
        const auto& [name, entry, file, present] = row;
        const QString path = programPath(file);
        if (present)
            QVERIFY(test::writeFile(path, "help"));
        frmMain* w = open(1);
        if (entry != QLatin1String("menuSoftwareHelp"))
            ui::menuEntry(w, entry)->trigger();
        m_opened.clear();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(m_opened, present ? path : QString());
        QCOMPARE(m_messages.size(), present ? 0 : 1);
        if (!present)
            QVERIFY(m_messages[0].text.contains(QDir::toNativeSeparators(path)));
        QFile::remove(path);
        gSettings().gLanguageIndex = 0;
    }

    // One transfer request: the caller takes no input while the transfer window is built and open, and takes it again
    // whatever became of the request.
    void transferRequest_data()
    {
        // clang-format off
        test::addDataRows<TransferRow>({
            {.name = "send", .files = {"DEP0UALL.csv"}},
            {.name = "send options append", .step = "append", .files = {"DEP0UALL.csv", "MGP0UALL.csv"}},
            {.name = "send options cancelled", .step = "cancel", .shown = false},
            {.name = "failing step", .step = "throw", .shown = false},
        });
        // clang-format on
    }
    void transferRequest()
    {
        QFETCH(TransferRow, row);
        const QString& step = row.step;
        frmMain* w = openDataView("STORE 2");
        press(w, QStringLiteral("DEPT 2 97"));
        QStringList seen;
        bool callerEnabled = true;
        test::WindowAnswer answer(QStringLiteral("frmFTPDataTrans"), [&](QWidget* form) {
            seen = test::requestOf(form).files;
            callerEnabled = w->isEnabled();
        });
        bool shown = false;
        bool thrown = false;
        bool enabledInStep = false;
        try {
            shown = requestTransfer(w, {.mode = TransferSend, .files = {QStringLiteral("DEP0UALL.csv")}}, [&] {
                        enabledInStep = w->isEnabled();
                        if (step == QLatin1String("throw"))
                            throw Error(QStringLiteral("no"));
                        if (step == QLatin1String("cancel"))
                            return std::optional<QStringList>();
                        return std::optional<QStringList>(step == QLatin1String("append") ? QStringList{"MGP0UALL.csv"}
                                                                                          : QStringList());
                    }).has_value();
        } catch (const Error&) {
            thrown = true;
        }
        QCOMPARE(thrown, step == QLatin1String("throw"));
        QVERIFY(enabledInStep);
        QCOMPARE(shown, row.shown);
        QCOMPARE(seen, row.files);
        QVERIFY(!callerEnabled || !shown);
        QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(tst_frmMain)
#include "tst_frmmain.moc"
