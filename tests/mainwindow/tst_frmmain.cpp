// The main window: its store tree and the two views, what a node's selection and the operator's presses on it do,
// the start, the proportional resizing and the captions of each language.

#include "MainWindowFixture.h"
#include "support/DataRows.h"
#include "support/TestSupport.h"
#include "support/WindowAnswer.h"
#include "support/WindowSteps.h"

#include "platform/text/Ansi.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Twips.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"
#include "state/TwoLevelReader.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::mainwindow;
using test::button;
using test::entry;
using test::kRows;
using test::pressNode;
using test::tree;

namespace {

// The entries whose enabled state menuStates reports, in this order, so the expected strings list
// them in the same order.
const char* const kWatchedEntries[] = {
    "menuStore",         "menuSection",          "menuMachine",        "menuDept",         "menuMg",
    "menuSearch",        "menuProperties",       "menuDelete",         "menuDownloadDept", "menuDownloadMG",
    "menuEditPresetKey", "menuEditFlexiBarcode", "menuImportOrExport",
};

// "enabled entries | shown pop-up entries"
QString menuStates(QWidget* w)
{
    QStringList on;
    for (const char* name : kWatchedEntries)
        if (entry(w, name)->isEnabled())
            on << QLatin1String(name);
    // cmdData is reported after the menu entries, as the last enabled item before the "|".
    if (button(w, "cmdData")->isEnabled())
        on << QStringLiteral("cmdData");
    QStringList shown;
    // Pop-up entries are reported by visibility, not by enabled state.
    for (QAction* a : ui::popupMenu(w, QStringLiteral("popmenu"))->actions())
        if (a->isVisible())
            shown << a->objectName();
    // The root of the store view, for example, gives "menuStore | popmenuNewStore".
    return on.join(QLatin1Char(' ')) + QStringLiteral(" | ") + shown.join(QLatin1Char(' '));
}

// Returns the numbers of the current node plus the kind of node. Main group 97 of department 3 in
// store 1 gives "1 0 3 97 |  0.  0.  0.  0| kind 2": the section stays 0 and the address stays at
// zeros.
QString numbersNow()
{
    return test::described(currentSelection()) + QStringLiteral(" kind %1").arg(int(gStoreTree().gCurNodeKind));
}

} // namespace

// The defaults are a store-view test in mode 1 with sections and scale present, with no list
// loaded and all numbers at zero.
struct SelectionRow {
    const char* name;
    int sysStore = 1;
    bool sections = true; // false: no store has a section
    QString dataOf = "";  // the store whose data view is shown; empty: the store view
    QString key;
    QString menus;
    QString numbers = "0 0 0 0 |  0.  0.  0.  0| kind 0";
    QString loads = "";
};

// The defaults describe main group 97 of department 3 left selected, with only its own list
// loaded.
struct OperatorPressesRow {
    const char* name;
    QStringList steps;
    QString selected = "MG 1 3 97";
    QString numbers = "1 0 3 97 |  0.  0.  0.  0| kind 2";
    QString loads = "2:1:3:97";
    QString popup = "closed"; // its shown entries while it is open; "closed"
    int questions = 0;
};

struct StartRow {
    const char* name;
    int sysStore = 0;
    QStringList rows{};  // "closed": the database fails
    QString dialog = ""; // its title; empty: none
    QStringList nodes{};
    QString message = ""; // what the one message holds; empty: none
    QString group = "Standard", codePage = "windows-1252";
    QStringList names{"Store1", "Dept97", "Group997"}; // the first store's, its department's and its main group's
};

// settingLines is the number of lines the settings file must hold after a language entry.
struct CaptionsRow {
    const char* name;
    QString entry = "menuChinese"; // empty: the load
    int priceUnit = 0;
    QString group = "Standard";
    int settingLines = 9; // -1: the file cannot be written
};

class TestFrmMain : public test::MainWindowTest {
    Q_OBJECT

private slots:
    // The folder, the message recorder, the PLU-list observer and the help viewer are set once for
    // all tests; setUp clears their records before each test.
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Node selection over both views: menus, pop-up entries, numbers and the PLU list of each kind of node.
    void selection_data()
    {
        // By the rows, tools are enabled on every node of the data view. A store with a section,
        // department 97 and main group 997 offer no delete, while store 2, department 5 and the
        // other main groups do. Each load is "kind:store:department:group".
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
        // The binding takes all eight members in declaration order, so it must follow the order of
        // SelectionRow.
        auto& [rowName, sysStore, sections, dataOf, key, menus, numbers, loads] = row;
        QStringList rows = kRows;
        // Without sections, the SECT and SCALE rows go, so store 1 has no child node in the store
        // view.
        if (!sections)
            rows.removeIf([](const QString& row) {
                return row.startsWith(QLatin1String("SECT|")) || row.startsWith(QLatin1String("SCALE|"));
            });
        frmMain* w = open(sysStore, rows);
        // The data view is reached by selecting the store in the store view and pressing Data. Its
        // load of "0:store:0:0" is why the data-view rows start their loads with it.
        if (!dataOf.isEmpty()) {
            pressNode(w, dataOf);
            w->cmdData_Click(); // lists the store's PLUs
        }
        pressNode(w, key);
        QCOMPARE(w->selectedNodeKey(), key);
        QCOMPARE(menuStates(w), row.menus);
        QCOMPARE(numbersNow(), row.numbers);
        QCOMPARE(m_loads.join(QLatin1Char(' ')), row.loads);
        // Each view remembers its own selected key, so only the field of the view in use is
        // checked.
        QCOMPARE(dataOf.isEmpty() ? gStoreTree().gStoreViewKey : gStoreTree().gDataViewKey, key);
        QVERIFY(m_messages.isEmpty());
    }

    // What the operator's presses on the tree do: a click on the listed node lists nothing again; the right button
    // opens the pop-up menu once; a cancelled save question puts the earlier node back with its menus and numbers;
    // a collapse that hides the selected node selects the collapsed one, unless the question is cancelled.
    void operatorPresses_data()
    {
        // "click KEY", "right KEY", "collapse KEY" (a click on its arrow), "close" (the pop-up menu), "store" (the
        // store view), "changed" (an edited PLU, answer Cancel)
        // clang-format off
        test::addDataRows<OperatorPressesRow>({
            {.name = "same node twice", .steps = QStringList{"click MG 1 3 97", "click MG 1 3 97"}},
            {.name = "right press", .steps = QStringList{"right DEPT 1 3"}, .selected = "DEPT 1 3", .numbers = "1 0 3 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:3:0", .popup = "popmenuNewMG popmenuDownloadDept popmenuProperties"},
            {.name = "left click after a right press", .steps = QStringList{"right DEPT 1 3", "close", "click DEPT 1 5"}, .selected = "DEPT 1 5", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:3:0 1:1:5:0"},
            {.name = "cancelled question", .steps = QStringList{"click DEPT 1 5", "changed", "click MG 1 3 97"}, .selected = "DEPT 1 5", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:5:0", .questions = 1},
            {.name = "cancelled question, right press", .steps = QStringList{"click DEPT 1 5", "changed", "right MG 1 3 97"}, .selected = "DEPT 1 5", .numbers = "1 0 5 0 |  0.  0.  0.  0| kind 1", .loads = "1:1:5:0", .questions = 1},
            {.name = "collapse over the selected node", .steps = QStringList{"click MG 1 3 97", "collapse DEPT 1 3"}, .selected = "DEPT 1 3", .numbers = "1 0 3 0 |  0.  0.  0.  0| kind 1", .loads = "2:1:3:97 1:1:3:0"},
            {.name = "collapse over the selected node, cancelled", .steps = QStringList{"click MG 1 3 97", "changed", "collapse DEPT 1 3"}, .questions = 1},
            {.name = "collapse of another node", .steps = QStringList{"click MG 1 3 97", "collapse DEPT 1 97"}},
            {.name = "collapse over the selected scale", .steps = QStringList{"store", "click MACHINE 1 2 192.168.  1. 20", "collapse STORE 1"}, .selected = "STORE 1", .numbers = "0 0 0 0 |  0.  0.  0.  0| kind 0", .loads = ""},
        });
        // clang-format on
    }
    void operatorPresses()
    {
        QFETCH(OperatorPressesRow, row);
        // openDataView clears the loads after the store list, so the expected loads hold only
        // those caused by the steps.
        frmMain* w = openDataView("STORE 1");
        QMenu* popup = ui::popupMenu(w, QStringLiteral("popmenu"));
        QString menusBefore;
        for (const QString& step : std::as_const(row.steps)) {
            // The key is everything after the first blank, so "click MG 1 3 97" gives "MG 1 3 97".
            const QString key = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(QLatin1String("click")))
                pressNode(w, key);
            else if (step.startsWith(QLatin1String("right")))
                pressNode(w, key, Qt::RightButton);
            else if (step.startsWith(QLatin1String("collapse")))
                QVERIFY2(test::clickArrow(w, key), qPrintable(key));
            else if (step == QLatin1String("close"))
                popup->hide();
            else if (step == QLatin1String("store"))
                w->cmdStore_Click();
            else if (step == QLatin1String("changed")) {
                // This marks the PLU as edited, so the next change of node asks to save. The
                // question is answered Cancel, and the menus as they are at this point are kept so
                // they can be checked after the cancel.
                gPluEditor().gPLUChanged = 1;
                m_answer = ui::MsgCancel;
                menusBefore = menuStates(w);
            }
        }
        QCOMPARE(w->selectedNodeKey(), row.selected);
        // The node the operator sees highlighted is the one the menus and numbers belong to.
        const QList<QTreeWidgetItem*> highlighted = tree(w)->selectedItems();
        // Exactly one item must be highlighted, and its stored key must be the selected node.
        QCOMPARE(highlighted.size() == 1 ? highlighted[0]->data(0, Qt::UserRole).toString() : QString(), row.selected);
        // Every ancestor of the current item must be expanded.
        for (const QTreeWidgetItem* up = tree(w)->currentItem()->parent(); up; up = up->parent())
            QVERIFY2(up->isExpanded(), "the selected node is in sight");
        QCOMPARE(numbersNow(), row.numbers);
        QCOMPARE(m_loads.join(QLatin1Char(' ')), row.loads);
        QStringList shown;
        for (QAction* a : popup->actions())
            if (a->isVisible())
                shown << a->objectName();
        // While the pop-up is open its visible entries are compared; otherwise the expected text
        // is "closed".
        QCOMPARE(popup->isVisible() ? shown.join(QLatin1Char(' ')) : QStringLiteral("closed"), row.popup);
        popup->hide();
        // Each recorded message here is a save question, so their number must equal questions.
        QCOMPARE(int(m_messages.size()), row.questions);
        // This runs only when a "changed" step recorded the menus.
        if (!menusBefore.isEmpty())
            QCOMPARE(menuStates(w), menusBefore);
    }

    // The start: the first store of an empty database in one-store mode, the root of store mode 1, stores present.
    void start_data()
    {
        // clang-format off
        test::addDataRows<StartRow>({
            {.name = "empty, mode 0", .dialog = "Store Properties", .nodes = QStringList{"STORE 1|Store1"}},
            {.name = "empty, mode 1", .sysStore = 1, .nodes = QStringList{"*ROOT|All stores"}},
            {.name = "stores, mode 0", .rows = kRows, .nodes = QStringList{"STORE 1|Centre", "SECT 1 2|Deli", "MACHINE 1 2 192.168.  1. 20|Deli 1"}},
            {.name = "a section without its store", .sysStore = 1, .rows = QStringList{"STORE|ST_No=1|ST_Name=Centre", "SECT|ST_No=4|SECT_No=2|SECT_Name=Lost"}, .nodes = QStringList{"*ROOT|All stores", "STORE 1|Centre"}, .message = "SECT 4 2 (Lost)"},
            {.name = "database failure, mode 0", .rows = QStringList{"closed"}, .message = "database"},
            {.name = "empty, mode 0, Chinese on windows-1252", .dialog = "门店 属性", .nodes = QStringList{"STORE 1|Store1"}, .group = "Chinese"},
            {.name = "empty, mode 0, Chinese on GBK", .dialog = "门店 属性", .nodes = QStringList{"STORE 1|门店1"}, .group = "Chinese", .codePage = "GBK", .names = {"门店1", "部门97", "大类997"}},
        });
        // clang-format on
    }
    void start()
    {
        QFETCH(StartRow, row);
        QString title, code;
        // Answers the properties dialog: it records the title and code, then tries to close it,
        // which must leave it open, and presses OK.
        test::WindowAnswer answer(QStringLiteral("frmProperties"), [&](QWidget* d) {
            title = d->windowTitle();
            code = d->findChild<QLineEdit*>(QStringLiteral("txtCode"))->text();
            d->close(); // no way out but OK
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        text::setAnsiCodePage(row.codePage);
        // The code page goes back to an empty name when the test ends, whether it passes or fails.
        const auto systemCodePage = qScopeGuard([] { text::setAnsiCodePage(QString()); });
        test::loadTexts(row.group);
        // "closed" is not a table row: it closes the database before the start.
        const bool closed = row.rows == QStringList{"closed"};
        if (closed)
            gDBConnection.close();
        // A database closed by the test is reopened at its end, so later tests find it open.
        const auto reopen = qScopeGuard([] {
            if (!gDBConnection.isOpen())
                gDBConnection.open(programPath(QLatin1String(paths::WorkingDatabase)));
        });
        // For a closed database no rows are added.
        frmMain* w = open(row.sysStore, closed ? QStringList() : row.rows);
        QCOMPARE(title, row.dialog);
        // The properties dialog appears once exactly when a title is expected.
        QCOMPARE(answer.count(), row.dialog.isEmpty() ? 0 : 1);
        const QStringList nodes = test::treeNodes(w);
        QCOMPARE(nodes, row.nodes);
        // The first node is the selected one; with no nodes the value is empty and so is the key.
        QCOMPARE(w->selectedNodeKey(), nodes.value(0).section(QLatin1Char('|'), 0, 0));
        QCOMPARE(m_messages.size(), row.message.isEmpty() ? 0 : 1);
        if (!row.message.isEmpty())
            QVERIFY2(m_messages[0].text.contains(row.message), qPrintable(m_messages[0].text));
        // The dialog's OK stores store 1 with barformat 0, and with it department 97 and main
        // group 997 with barformat 255. The names depend on the language and code page: by the
        // rows, Chinese on GBK gives Chinese names, while Chinese on windows-1252 keeps "Store1".
        if (!row.dialog.isEmpty()) {
            QCOMPARE(code, QStringLiteral("1"));
            QCOMPARE(test::dump(QStringLiteral("STORE"), QStringLiteral("ST_No, ST_Name, barformat")),
                     "1:" + row.names[0] + ":0");
            QCOMPARE(test::dump(QStringLiteral("KVB_20"), QStringLiteral("ST_No, DP_No, DP_Name, barformat")),
                     "1:97:" + row.names[1] + ":255");
            QCOMPARE(test::dump(QStringLiteral("KVB_23"), QStringLiteral("ST_No, DP_No, MG_No, MG_Name, barformat")),
                     "1:97:997:" + row.names[2] + ":255");
        }
        // The tree was rebuilt once, after the dialog: activating the window again leaves it.
        QTreeWidgetItem* top = tree(w)->topLevelItem(0);
        // If the activation rebuilt the tree, the top item would be a new object and the
        // comparison would fail.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        QCOMPARE(tree(w)->topLevelItem(0), top);
        // The starting states: no PLU command, no PLU list.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            QVERIFY2(!b->isEnabled() || b->objectName() == QLatin1String("cmdData"), qPrintable(b->objectName()));
        for (const char* name : {"menuDownload", "menuUpload", "menuDeletePlu"})
            QVERIFY(!entry(w, name)->isEnabled());
        // Neither the grid nor the tabs are shown before a PLU list exists.
        QVERIFY(!w->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridPLU"))->isVisible());
        QVERIFY(!w->findChild<QTabWidget*>(QStringLiteral("SSTabPLU"))->isVisible());
    }

    // Store, then Data, then Store: each view selects its remembered node again; a rebuild after the store's dialog
    // shows the name it saved.
    void viewSwitches()
    {
        frmMain* w = open(1);
        pressNode(w, QStringLiteral("STORE 2"));
        w->cmdData_Click();
        QTRY_COMPARE(w->focusWidget(), tree(w)); // as the switch left it, after the list's load
        // The data view shows only store 2 at its top, under its stored name.
        QCOMPARE(tree(w)->topLevelItem(0)->text(0), QStringLiteral("Harbour"));
        QCOMPARE(gStoreTree().gCurStoreNo, qint16(2));
        // In the data view only Store can be pressed.
        QVERIFY(button(w, "cmdStore")->isEnabled() && !button(w, "cmdData")->isEnabled());
        pressNode(w, QStringLiteral("DEPT 2 97"));
        // Store then Data reselect STORE 2 and DEPT 2 97. The department's list loads once on the
        // press and once more on the return, which gives the three loads below.
        w->cmdStore_Click();
        QCOMPARE(w->selectedNodeKey(), QStringLiteral("STORE 2"));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("picMain"))->isVisible());
        w->cmdData_Click();
        QCOMPARE(w->selectedNodeKey(), QStringLiteral("DEPT 2 97"));
        QCOMPARE(m_loads, QStringList({"0:2:0:0", "1:2:97:0", "1:2:97:0"}));

        // The store's own dialog from the data view: the rebuild after it names the store as saved.
        pressNode(w, QStringLiteral("STORE 2"));
        // The dialog's steps replace the name with "Quay" and press OK.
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
        // The form is created without open(), so the tree holds no test rows.
        gSettings().gSysStore = 1;
        frmMain* w = frmMain::form();
        QWidget* client = w->centralWidget();
        // Scales a rectangle given in twips by factor, then converts each value to pixels.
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
        // The frame is the window's size beyond the client area; adding it to a wanted client size
        // gives the window size to ask for.
        const QSize frame = w->size() - client->size();
        const qreal designFont = w->font().pointSizeF();
        QList<QWidget*> controls;
        for (QWidget* c : client->findChildren<QWidget*>())
            if (ui::designRect(c).isValid())
                controls << c;
        // The three tab pages have no valid design rectangle, so every other control listed in
        // kControls must appear.
        QCOMPARE(controls.size(), frmMain::kControls.controls.size() - 3); // all but the tab pages
        // Each control must lie within slack pixels of its design rectangle times factor, with a
        // font of exactly the design size times factor.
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
        // After the arming resize the controls still sit at their design geometry, although the
        // client area is twice the design size.
        check(1, 0);
        // A grid's rows and header grow with its font.
        const auto* grid = w->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridPLU"));
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int headerHeight = grid->horizontalHeader()->sizeHint().height();
        // The window is already that size, and a resize to the current size sends no resize event.
        // The detour of one pixel makes the second resize reach the form.
        w->resize(design * 2 + frame + QSize(0, 1));
        w->resize(design * 2 + frame);
        QTRY_COMPARE(client->size(), design * 2);
        // A slack of one pixel allows for rounding at twice the size.
        check(2, 1);
        // When the font doubles, row height must grow by at least 9/5 and header height by at
        // least 3/2.
        QVERIFY2(grid->verticalHeader()->defaultSectionSize() >= rowHeight * 9 / 5, "rows keep their height");
        QVERIFY2(grid->horizontalHeader()->sizeHint().height() >= headerHeight * 3 / 2, "the header keeps its height");
        // Back at the design size, every control returns to its design geometry exactly.
        w->resize(design + frame);
        QTRY_COMPARE(client->size(), design);
        check(1, 0);
    }

    // Captions after the load and after each language entry: the block's texts under the keys of the buttons and
    // menus, the check mark, the settings file; the title and the tree stay.
    void captions_data()
    {
        test::addDataRows<CaptionsRow>({
            {.name = "load", .entry = ""},
            {.name = "Chinese, settings file not written", .group = "Chinese", .settingLines = -1},
            {.name = "Chinese", .group = "Chinese"},
            {.name = "Other, own currency", .entry = "menuOther", .priceUnit = 2, .group = "Other", .settingLines = 10},
            {.name = "English", .entry = "menuEnglish", .priceUnit = 1},
        });
    }
    void captions()
    {
        QFETCH(CaptionsRow, row);
        // The settings file is saved first and written back at the end. The rmdir takes away the
        // folder that the failing row puts in its place.
        const QString settingFile = programPath(QLatin1String(paths::SettingsFile));
        const QByteArray settingBefore = test::readFile(settingFile);
        const auto restoreSetting = qScopeGuard([&] {
            QDir().rmdir(settingFile);
            test::writeFile(settingFile, settingBefore);
        });
        // With a folder named like the file, writing the settings fails and must show exactly one
        // fileWriteErr message.
        if (row.settingLines < 0) // a folder in its place
            QVERIFY(QFile::remove(settingFile) && QDir().mkdir(settingFile));
        // Other's texts told apart from Standard's.
        QStringList lines;
        const QString languageFile = programPath(QLatin1String(paths::LanguageFile));
        const QByteArray original = test::readFile(languageFile);
        const auto restore = qScopeGuard([&] { test::writeFile(languageFile, original); });
        QVERIFY(text::readLines(languageFile, text::Encoding::Gb18030, &lines));
        // From the "<Other>" header to the end of the file, menuFile and MainCmdDelete get "
        // (other)" added, so a caption taken from Other shows it.
        for (qsizetype i = lines.indexOf(QStringLiteral("<Other>")); i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("menuFile=")) || lines[i].startsWith(QLatin1String("MainCmdDelete=")))
                lines[i] += QStringLiteral(" (other)");
        QVERIFY(text::writeLines(languageFile, lines, text::Encoding::Gb18030));
        gSettings().gPriceUnit = qint16(row.priceUnit);
        gSettings().gCurrencySymbol = QStringLiteral("EUR");
        gSettings().gLanguageIndex = 2;
        frmMain* w = open(1);
        QTreeWidgetItem* top = tree(w)->topLevelItem(0);
        // An empty entry means the row tests the captions of the load alone.
        if (!row.entry.isEmpty())
            ui::menuEntry(w, row.entry)->trigger();

        // The expected captions come from the language file's section for the row's group, so
        // every menu entry and every button with a caption key must match it.
        const TwoLevelFile language(languageFile);
        LangCollection menus, cmd;
        language.loadSection(row.group, QStringLiteral("frmMain_Menu"), menus);
        language.loadSection(row.group, QStringLiteral("frmMain_cmd"), cmd);
        for (const ui::MenuEntry& e : frmMain::kMenus.entries)
            if (!e.captionKey().isEmpty())
                QCOMPARE(ui::menuEntry(w, e.objectName())->text(), menus.text(e.captionKey()));
        for (const ui::Control& c : frmMain::kControls.controls)
            if (!c.captionKey().isEmpty())
                QCOMPARE(w->findChild<QPushButton*>(c.objectName())->text(), cmd.text(c.captionKey()));
        QCOMPARE(ui::menuEntry(w, QStringLiteral("menuFile"))->text().endsWith(QLatin1String(" (other)")),
                 row.group == QLatin1String("Other"));
        // Both delete buttons must show the same text.
        QCOMPARE(button(w, "cmdDel")->text(), button(w, "cmdDlelte")->text());
        LangCollection tabs;
        language.loadSection(row.group, QStringLiteral("frmMain_sstab"), tabs);
        QCOMPARE(w->findChild<QTabWidget*>(QStringLiteral("SSTabPLU"))->tabText(2),
                 tabs.text(QStringLiteral("MainTab2")));

        // Exactly one language entry is checked: the one triggered, or menuOther after the load
        // alone.
        const QString checked = row.entry.isEmpty() ? QStringLiteral("menuOther") : row.entry;
        for (const char* name : {"menuEnglish", "menuChinese", "menuOther"})
            QCOMPARE(ui::menuEntry(w, QLatin1String(name))->isChecked(), checked == QLatin1String(name));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane"));
        // The same top item means that the change of language did not rebuild the tree.
        QCOMPARE(tree(w)->topLevelItem(0), top);
        QVERIFY(!w->findChild<QTabWidget*>(QStringLiteral("SSTabPLU"))->isVisible());
        QVERIFY(w->isEnabled());
        if (row.settingLines < 0) {
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages[0].key, QStringLiteral("fileWriteErr"));
        } else if (!row.entry.isEmpty()) {
            QStringList setting;
            QVERIFY(text::readLines(settingFile, text::Encoding::Ansi, &setting));
            QCOMPARE(int(setting.size()), row.settingLines);
            QCOMPARE(setting[0].trimmed(), QString::number(gSettings().gLanguageIndex));
            QCOMPARE(setting[6], row.priceUnit == 2 ? QStringLiteral("EUR") : setting[6]);
        }
        // The only message allowed is the failed write of the settings file.
        QCOMPARE(m_messages.size(), row.settingLines < 0 ? 1 : 0);
    }
};

// The widgets need a full application object.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
