#include "MainWindowFixture.h"
#include "support/DataRows.h"
#include "support/WindowAnswer.h"
#include "support/WindowSteps.h"

#include "mainwindow/NodeCommands.h"
#include "mainwindow/NodeDialogRules.h"
#include "mainwindow/ui/PropertyDialogKit.h"
#include "platform/text/Ansi.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"
#include "transfer/TransferRequest.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::mainwindow;

namespace {

// Store 1 with a section of two scales; store 3 with a section, department 12 and its main group 40; store 4 without
// sections, with department 5, main group 41, a search and a PLU; store 5 with search 3 and department 6 without main
// groups. Store 2: 97 and 997 only.
// clang-format off
const QStringList kRows{
    "STORE|ST_No=1|ST_Name=Centre", "STORE|ST_No=2|ST_Name=Harbour", "STORE|ST_No=3|ST_Name=Quay", "STORE|ST_No=4|ST_Name=Market",
    "STORE|ST_No=5|ST_Name=Lake",
    "SECT|ST_No=1|SECT_No=2|SECT_Name=Deli", "SECT|ST_No=3|SECT_No=2|SECT_Name=Fresh",
    "SCALE|ST_No=1|SECT_No=2|SC_IP= 10.  0.  0.  5|SC_No=Deli 1", "SCALE|ST_No=1|SECT_No=2|SC_IP=192.168.  1. 20|SC_No=Deli 2",
    "KVB_20|ST_No=1|DP_No=97|DP_Name=Misc", "KVB_20|ST_No=2|DP_No=97|DP_Name=Misc", "KVB_20|ST_No=3|DP_No=97|DP_Name=Misc",
    "KVB_20|ST_No=3|DP_No=12|DP_Name=Bakery", "KVB_20|ST_No=4|DP_No=97|DP_Name=Misc", "KVB_20|ST_No=4|DP_No=5|DP_Name=Fish",
    "KVB_20|ST_No=5|DP_No=97|DP_Name=Misc", "KVB_20|ST_No=5|DP_No=6|DP_Name=Game",
    "KVB_23|ST_No=1|DP_No=97|MG_No=997|MG_Name=Misc", "KVB_23|ST_No=2|DP_No=97|MG_No=997|MG_Name=Misc", "KVB_23|ST_No=3|DP_No=97|MG_No=997|MG_Name=Misc",
    "KVB_23|ST_No=3|DP_No=12|MG_No=40|MG_Name=Bread", "KVB_23|ST_No=4|DP_No=97|MG_No=997|MG_Name=Misc", "KVB_23|ST_No=4|DP_No=5|MG_No=41|MG_Name=Cod",
    "KVB_23|ST_No=5|DP_No=97|MG_No=997|MG_Name=Misc",
    "SEARCH|ST_No=2|SH_No=15|SH_Name=Offers", "SEARCH|ST_No=4|SH_No=1|SH_Name=Cheap", "SEARCH|ST_No=5|SH_No=3|SH_Name=Late",
    "KVB_25|PLU_No=1|ST_No=4|PLU_MG=41", "KVB_25|PLU_No=2|ST_No=3|PLU_MG=40",
};
// clang-format on

// What the tables hold, one entry a row.
QStringList tableRows()
{
    QStringList rows;
    for (const char* tableAndKey :
         {"STORE:ST_No", "SECT:ST_No||'/'||SECT_No", "SCALE:SC_IP", "KVB_20:ST_No||'/'||DP_No",
          "KVB_23:ST_No||'/'||DP_No||'/'||MG_No", "SEARCH:ST_No||'/'||SH_No", "KVB_25:PLU_No"}) {
        const QString table = QString::fromLatin1(tableAndKey).section(':', 0, 0);
        db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                     .arg(QString::fromLatin1(tableAndKey).section(':', 1), table));
        while (st.step())
            rows << table + ' ' + st.column(0).toString();
    }
    return rows;
}

// The node property record of a kind, its fields joined by "|".
QString recordText(NodeKind kind)
{
    const StoreTreeState& t = gStoreTree();
    const auto join = [](std::initializer_list<QVariant> fields) {
        QStringList out;
        for (const QVariant& f : fields)
            out << f.toString();
        return out.join('|');
    };
    switch (kind) {
    case NodeKind::Store:
        return join(
            {t.gStoreRec.ST_No, t.gStoreRec.ST_Name, t.gStoreRec.Flag1, t.gStoreRec.Flag2, t.gStoreRec.barformat});
    case NodeKind::Section:
        return join({t.gSectRec.SECT_No, t.gSectRec.ST_No, t.gSectRec.SECT_Name, t.gSectRec.Flag1, t.gSectRec.Flag2,
                     t.gSectRec.barformat});
    case NodeKind::Scale: {
        const ScaleRec& r = t.gScaleRec;
        return join({r.SC_IP, r.SC_No, r.SC_Used, r.SC_FTPName, r.SC_FTPPW, r.SC_MODEL_ID, r.SC_PSK_Layout, r.ST_No,
                     r.SECT_No});
    }
    case NodeKind::Department: {
        const DeptRec& r = t.gDeptRec;
        return join({r.DP_No, r.DP_Name, r.Flag1, r.Flag2, r.barformat, r.ST_No, r.SECT_No});
    }
    case NodeKind::MainGroup: {
        const MGRec& r = t.gMGRec;
        return join({r.MG_No, r.MG_Name, r.Flag1, r.Flag2, r.barformat, r.Tax_No, r.ST_No, r.SECT_No, r.DP_No});
    }
    case NodeKind::Search: {
        const SearchRec& r = t.gSearchRec;
        return join({r.SH_No, r.SH_Name, r.DP_No1, r.DP_No2, r.MG_No1, r.MG_No2, r.PLU_No1, r.PLU_No2, r.PLU_UPrice1,
                     r.PLU_UPrice2, r.ST_No});
    }
    default:
        return QString();
    }
}

// The caption a new node of the kind is named from, in the interface's language and code page.
struct CaptionRow {
    const char* name;
    NodeKind kind;
    QString group = "Chinese", codePage = "windows-1252", caption;
    bool languageFile = true; // false: the file is gone once the texts are loaded
};

// The dialog's code box for a node kind, mode and code.
struct LockRow {
    const char* name;
    NodeKind kind = NodeKind::Department;
    PropertiesMode mode = PropertiesMode::EditNode;
    int code = 97;
    bool locked = true;
};

// Expect: "parent > key|text|image ; selection ; record"; empty: not a parent of the kind.
struct NewNodeRuleRow {
    const char* name;
    NodeKind kind;
    QString parent, expect{};
    int proposed = 1;
};

// The store whose data view is shown (empty: the store view); the answer "cancel", "ok" or "keep PLU" (the save
// question cancelled); seen: window title | provisional key | its text, empty: no dialog.
struct NewNodeRow {
    const char* name;
    QString dataOf{}, parent, entry, answer = "cancel", seen{}, selected;
    QStringList added{};
};

struct PropertiesRow {
    const char* name;
    QString dataOf{}, key, seen; // seen: title | selection | record
};

struct DeleteRow {
    const char* name;
    QString dataOf{}, key, selected;
    int answer = ui::MsgYes;
    QStringList removed{};
};

struct SendRow {
    const char* name;
    QString key, entry, table, file;
};

} // namespace

class TestNodeCommands : public test::MainWindowTest {
    Q_OBJECT

    // The main window in store mode 1, its store view, or the data view of the store key given.
    frmMain* open(const QString& dataOf)
    {
        frmMain* w = MainWindowTest::open(1, kRows);
        if (!dataOf.isEmpty()) {
            test::press(w, dataOf);
            w->cmdData_Click();
        }
        return w;
    }

private slots:
    void initTestCase() { setUpCase(); }
    void init()
    {
        setUp();
        test::emptyTables({"KVB_25"});
        m_answer = ui::MsgYes;
    }
    void cleanup() { tearDown(); }

    // The per-kind rules of a new node, without a window: the parent it needs, its provisional node, the numbers
    // its dialog starts from and the defaults of its record.
    void newNodeRules_data()
    {
        using enum NodeKind;
        // clang-format off
        test::addDataRows<NewNodeRuleRow>({
            {.name = "store", .kind = Store, .parent = "*ROOT", .expect = "*ROOT > STORE 3|New3|2 ; 3 0 0 0 ; 3|New3|16|16|0 97|DEPT|0|0|255|3|0 " "997|MG|0|0|255|0|3|0|97", .proposed = 3},
            {.name = "section", .kind = Section, .parent = "STORE 1", .expect = "STORE 1 > SECT 1 3|New3|3 ; 1 3 0 0 ; 3|1|New3|0|0|255", .proposed = 3},
            {.name = "scale", .kind = Scale, .parent = "SECT 4 2", .expect = "SECT 4 2 > MACHINE 4 2   0.  0.  0.  0|New|4 ; 4 2 0 0 ; " "  0.  0.  0.  0|New|1|pelno|pelno|0|0|4|2"},
            {.name = "department 98 is 1", .kind = Department, .parent = "STORE 2", .expect = "STORE 2 > DEPT 2 1|New1|2 ; 2 0 1 0 ; 1|New1|0|0|255|2|0", .proposed = 98},
            {.name = "department 97 is 1", .kind = Department, .parent = "STORE 2", .expect = "STORE 2 > DEPT 2 1|New1|2 ; 2 0 1 0 ; 1|New1|0|0|255|2|0", .proposed = 97},
            {.name = "department 96", .kind = Department, .parent = "STORE 2", .expect = "STORE 2 > DEPT 2 96|New96|2 ; 2 0 96 0 ; 96|New96|0|0|255|2|0", .proposed = 96},
            {.name = "main group 997 is 1", .kind = MainGroup, .parent = "DEPT 3 12", .expect = "DEPT 3 12 > MG 3 12 1|New1|3 ; 3 0 12 1 ; 1|New1|0|0|255|0|3|0|12", .proposed = 997},
            {.name = "main group 998 is 1", .kind = MainGroup, .parent = "DEPT 3 12", .expect = "DEPT 3 12 > MG 3 12 1|New1|3 ; 3 0 12 1 ; 1|New1|0|0|255|0|3|0|12", .proposed = 998},
            {.name = "search", .kind = Search, .parent = "STORE 5", .expect = "STORE 5 > SEARCH 5 4|New4|2 ; 5 0 4 0 ; 4|New4|1|97|1|997|1|999997|0|999999|5", .proposed = 4},
            {.name = "main group under a store", .kind = MainGroup, .parent = "STORE 3"},
            {.name = "section under the root", .kind = Section, .parent = "*ROOT"},
        });
        // clang-format on
    }
    void newNodeRules()
    {
        QFETCH(NewNodeRuleRow, row);
        const auto& [name, k, parent, expect, proposed] = row;
        QCOMPARE(isParentOf(k, parent), !expect.isEmpty());
        if (expect.isEmpty())
            return;
        const NewNode n = newNodeUnder(k, parent, proposed, QStringLiteral("New"));
        setCurrentSelection(n.numbers);
        setNewNodeRecords(k, n.numbers, QStringLiteral("New"));
        QString record = recordText(k);
        if (k == NodeKind::Store) // with its department 97 and main group 997
            record += ' ' + recordText(NodeKind::Department) + ' ' + recordText(NodeKind::MainGroup);
        QCOMPARE(QStringLiteral("%1 > %2|%3|%4 ; %5 ; %6")
                     .arg(n.parentKey, n.key, n.text)
                     .arg(n.image)
                     .arg(test::described(currentSelection()).section(" |", 0, 0), record),
                 expect);
        QCOMPARE(currentSelection().scaleIP, kNoScaleIP);
    }

    // A caption the code page cannot hold gives way to the Standard group's, then to none (the number alone).
    void proposedCaption_data()
    {
        using enum NodeKind;
        // clang-format off
        test::addDataRows<CaptionRow>({
            {.name = "store", .kind = Store, .caption = "Store"},
            {.name = "section", .kind = Section, .caption = "Section"},
            {.name = "scale", .kind = Scale, .caption = "Scale"},
            {.name = "department", .kind = Department, .caption = "Dept"},
            {.name = "main group", .kind = MainGroup, .caption = "Group"},
            {.name = "search", .kind = Search, .caption = "Search"},
            {.name = "store on GBK", .kind = Store, .codePage = "GBK", .caption = "门店"},
            {.name = "section, Standard group unreadable", .kind = Section, .caption = "", .languageFile = false},
        });
        // clang-format on
    }
    void proposedCaption()
    {
        QFETCH(CaptionRow, row);
        text::setAnsiCodePage(row.codePage);
        const auto systemCodePage = qScopeGuard([] { text::setAnsiCodePage(QString()); });
        test::loadTexts(row.group);
        const QString file = programPath(QLatin1String(paths::LanguageFile));
        if (!row.languageFile)
            QVERIFY(QFile::rename(file, file + ".away"));
        const auto restore = qScopeGuard([&] { QFile::rename(file + ".away", file); });
        const char* const entries[] = {"",         "menuStore", "menuSection", "menuMachine",
                                       "menuDept", "menuMg",    "menuSearch"};
        QCOMPARE(mainwindow::proposedCaption(row.kind, gLangMainMenu.text(entries[int(row.kind)])), row.caption);
    }

    // The property dialog's code box: locked for stores and sections, and for 97 and 997 only while they are edited.
    void codeLock_data()
    {
        // clang-format off
        test::addDataRows<LockRow>({
            {.name = "department 97 edited"},
            {.name = "new department 97", .mode = PropertiesMode::NewNode, .locked = false},
            {.name = "main group 997 edited", .kind = NodeKind::MainGroup, .code = 997},
            {.name = "new main group 997", .kind = NodeKind::MainGroup, .mode = PropertiesMode::NewNode, .code = 997, .locked = false},
            {.name = "new store", .kind = NodeKind::Store, .mode = PropertiesMode::NewNode, .code = 3},
        });
        // clang-format on
    }
    void codeLock()
    {
        QFETCH(LockRow, row);
        QCOMPARE(codeLocked(row.kind, row.mode, row.code), row.locked);
    }

    // New nodes from the menus on the real tree: the provisional node while the dialog is open, Cancel taking it out
    // and selecting its parent, OK saving; nothing where the command is not offered or the save question is cancelled.
    void newNode_data()
    {
        // clang-format off
        test::addDataRows<NewNodeRow>({
            {.name = "store, OK", .parent = "*ROOT", .entry = "menuStore", .answer = "ok", .seen = "Store Properties|STORE 6|Store6", .selected = "STORE 6", .added = {"STORE 6", "KVB_20 6/97", "KVB_23 6/97/997"}},
            {.name = "section, OK", .parent = "STORE 1", .entry = "menuSection", .answer = "ok", .seen = "Section Properties|SECT 1 3|Section3", .selected = "SECT 1 3", .added = {"SECT 1/3"}},
            {.name = "main group, OK", .dataOf = "STORE 3", .parent = "DEPT 3 12", .entry = "menuMg", .answer = "ok", .seen = "Main Group Properties|MG 3 12 41|Group41", .selected = "MG 3 12 41", .added = {"KVB_23 3/12/41"}},
            {.name = "scale, Cancel", .parent = "SECT 3 2", .entry = "menuMachine", .seen = "Scale Properties|MACHINE 3 2   0.  0.  0.  0|Scale", .selected = "SECT 3 2"},
            {.name = "department, Cancel", .dataOf = "STORE 2", .parent = "STORE 2", .entry = "menuDept", .seen = "Department Properties|DEPT 2 1|Dept1", .selected = "STORE 2"},
            {.name = "search, Cancel", .dataOf = "STORE 2", .parent = "STORE 2", .entry = "popmenuNewSearch", .seen = "Search Properties|SEARCH 2 16|Search16", .selected = "STORE 2"},
            {.name = "main group, not offered for a store", .dataOf = "STORE 2", .parent = "STORE 2", .entry = "menuMg", .selected = "STORE 2"},
            {.name = "save question cancelled", .dataOf = "STORE 2", .parent = "DEPT 2 97", .entry = "menuMg", .answer = "keep PLU", .selected = "DEPT 2 97"},
        });
        // clang-format on
    }
    void newNode()
    {
        QFETCH(NewNodeRow, row);
        const QString &parent = row.parent, &answer = row.answer;
        frmMain* w = open(row.dataOf);
        QVERIFY(test::press(w, parent));
        const QStringList before = tableRows();
        QString seen;
        const auto respond = [&](QWidget* d) {
            const QString key = rememberedKeyOf(static_cast<PropertyDialog*>(d)->request().kind);
            QTreeWidgetItem* node = test::nodeOf(w, key);
            seen = d->windowTitle() + '|' + key + '|' + (node ? node->text(0) : QString());
            QVERIFY(node && node->parent() == test::nodeOf(w, parent));
            d->findChild<QPushButton*>(answer == "ok" ? "cmdOK" : "cmdCanel")->click();
        };
        test::WindowAnswer properties("frmProperties", respond), scale("frmScProperties", respond),
            search("frmSearch", respond);
        if (answer == "keep PLU") {
            gPluEditor().gPLUChanged = 1;
            m_answer = ui::MsgCancel;
        }
        // Called as the pop-up menu does, also where the entry is disabled.
        const QHash<QString, void (frmMain::*)()> handlers{
            {"menuStore", &frmMain::menuStore_Click},     {"menuMachine", &frmMain::menuMachine_Click},
            {"menuSection", &frmMain::menuSection_Click}, {"menuDept", &frmMain::menuDept_Click},
            {"menuMg", &frmMain::menuMg_Click},           {"popmenuNewSearch", &frmMain::popmenuNewSearch_Click}};
        (w->*handlers.value(row.entry))();
        QCOMPARE(seen, row.seen);
        QCOMPARE(w->selectedNodeKey(), row.selected);
        QCOMPARE(gStoreTree().gTreeViewMode == 1 ? gStoreTree().gStoreViewKey : gStoreTree().gDataViewKey,
                 w->selectedNodeKey());
        QStringList after = tableRows();
        for (const QString& added : row.added)
            QVERIFY2(after.removeOne(added), qPrintable(added));
        QCOMPARE(after, before);
        if (!seen.isEmpty() && answer == "cancel")
            QVERIFY(!test::nodeOf(w, seen.section('|', 1, 1)));
    }

    // Properties by the node's prefix: the numbers read from its key, its row loaded, the dialog of its kind titled
    // for it; Cancel changes nothing.
    void properties_data()
    {
        // clang-format off
        test::addDataRows<PropertiesRow>({
            {.name = "store", .key = "STORE 1", .seen = "Store Properties|1 0 0 0 |  0.  0.  0.  0||1|Centre|0|0|0"},
            {.name = "section", .key = "SECT 1 2", .seen = "Section Properties|1 2 0 0 |  0.  0.  0.  0||2|1|Deli|0|0|0"},
            {.name = "scale", .key = "MACHINE 1 2  10.  0.  0.  5", .seen = "Scale Properties|1 2 0 0 | 10.  0.  0.  5|| 10.  0.  0.  5|Deli 1|0|||0|0|1|2"},
            {.name = "department", .dataOf = "STORE 5", .key = "DEPT 5 6", .seen = "Department Properties|5 0 6 0 |  0.  0.  0.  0||6|Game|0|0|0|5|0"},
            {.name = "main group", .dataOf = "STORE 3", .key = "MG 3 12 40", .seen = "Main Group Properties|3 0 12 40 |  0.  0.  0.  0||40|Bread|0|0|0|0|3|0|12"},
            {.name = "search", .dataOf = "STORE 5", .key = "SEARCH 5 3", .seen = "Search Properties|5 0 3 0 |  0.  0.  0.  0||3|Late|0|0|0|0|0|0|0|0|5"},
        });
        // clang-format on
    }
    void properties()
    {
        QFETCH(PropertiesRow, row);
        const QString& key = row.key;
        frmMain* w = open(row.dataOf);
        QVERIFY(test::press(w, key));
        const QStringList before = tableRows();
        QString got;
        const auto respond = [&](QWidget* d) {
            const PropertiesRequest& request = static_cast<PropertyDialog*>(d)->request();
            got = d->windowTitle() + '|' + test::described(currentSelection()) + '|' + recordText(request.kind);
            QCOMPARE(request.mode, PropertiesMode::EditNode);
            d->findChild<QPushButton*>("cmdCanel")->click();
        };
        test::WindowAnswer properties("frmProperties", respond), scale("frmScProperties", respond),
            search("frmSearch", respond);
        ui::menuEntry(w, "popmenuProperties")->trigger();
        QCOMPARE(got, row.seen);
        QCOMPARE(tableRows(), before);
        QCOMPARE(w->selectedNodeKey(), key);
    }

    // An activation of the main window delivered under its open dialog leaves the rebuild to the one after it.
    void activationUnderTheDialog()
    {
        frmMain* w = open("STORE 3");
        QVERIFY(test::press(w, "DEPT 3 12"));
        test::WindowAnswer properties("frmProperties", [&](QWidget* d) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(w, &activate);
            test::runSteps(d, "focus:txtCode|clear|type:14|click:cmdOK");
        });
        ui::menuEntry(w, "popmenuProperties")->trigger();
        QCOMPARE(properties.count(), 1);
        QVERIFY(!test::nodeOf(w, "DEPT 3 12"));
        QVERIFY(test::nodeOf(w, "DEPT 3 14"));
    }

    // Delete by prefix, after the question: the node's rows (a store's departments and main groups with it), nothing
    // that refers to it; the first node is selected. No changes nothing.
    void deleteNode_data()
    {
        // clang-format off
        test::addDataRows<DeleteRow>({
            {.name = "store 4", .key = "STORE 4", .selected = "*ROOT", .removed = {"STORE 4", "KVB_20 4/97", "KVB_20 4/5", "KVB_23 4/97/997", "KVB_23 4/5/41"}},
            {.name = "scale by its address", .key = "MACHINE 1 2  10.  0.  0.  5", .selected = "*ROOT", .removed = {"SCALE  10.  0.  0.  5"}},
            {.name = "section", .key = "SECT 3 2", .selected = "*ROOT", .removed = {"SECT 3/2"}},
            {.name = "department", .dataOf = "STORE 5", .key = "DEPT 5 6", .selected = "STORE 5", .removed = {"KVB_20 5/6"}},
            {.name = "main group", .dataOf = "STORE 3", .key = "MG 3 12 40", .selected = "STORE 3", .removed = {"KVB_23 3/12/40"}},
            {.name = "search", .dataOf = "STORE 5", .key = "SEARCH 5 3", .selected = "STORE 5", .removed = {"SEARCH 5/3"}},
            {.name = "No", .key = "STORE 4", .selected = "STORE 4", .answer = ui::MsgNo},
            {.name = "not offered: department 97", .dataOf = "STORE 3", .key = "DEPT 3 97", .selected = "DEPT 3 97"},
        });
        // clang-format on
    }
    void deleteNode()
    {
        QFETCH(DeleteRow, row);
        const QString& key = row.key;
        frmMain* w = open(row.dataOf);
        QVERIFY(test::press(w, key));
        QStringList expected = tableRows();
        for (const QString& removed : row.removed)
            QVERIFY2(expected.removeOne(removed), qPrintable(removed));
        m_answer = row.answer;
        w->menuDelete_Click();
        QCOMPARE(tableRows(), expected);
        QCOMPARE(w->selectedNodeKey(), row.selected);
        QCOMPARE(bool(test::nodeOf(w, key)), row.removed.isEmpty());
        const bool asked = key != "DEPT 3 97";
        QCOMPARE(m_messages.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(m_messages[0].text, gLangMsg.text("areyousure"));
    }

    // Two scales at one address in one section (an older dump): the tree shows the first; its Properties show its
    // values, OK writes its row and Delete removes it, and the other row keeps every value.
    void twoScalesAtOneAddress()
    {
        frmMain* w = open("");
        gDBConnection.exec("UPDATE SCALE SET SC_FTPName='deli', SC_FTPPW='pw' WHERE SC_No='Deli 1'");
        test::addRows({"SCALE|ST_No=1|SECT_No=2|SC_IP= 10.  0.  0.  5|SC_No=Hidden|SC_FTPName=other|SC_FTPPW=secret|"
                       "SC_PSK_Layout=1"});
        const QString key = QStringLiteral("MACHINE 1 2  10.  0.  0.  5"),
                      fields = "SC_No,SC_FTPName,SC_FTPPW,SC_PSK_Layout";
        QVERIFY(test::press(w, key));
        QString seen;
        test::WindowAnswer scale("frmScProperties", [&](QWidget* d) {
            for (const char* box : {"txtScaleNo", "txtFTPName", "txtFTPPW"})
                seen += d->findChild<QLineEdit*>(box)->text() + '|';
            test::runSteps(d, "focus:txtScaleNo|clear|type:Deli 9|click:cmdOK");
        });
        ui::menuEntry(w, "popmenuProperties")->trigger();
        QCOMPARE(seen, "Deli 1|deli|pw|");
        QCOMPARE(test::dump("SCALE", fields), "Deli 9:deli:pw:0 Deli 2:::0 Hidden:other:secret:1");
        QCOMPARE(w->selectedNodeKey(), key);
        w->menuDelete_Click();
        QCOMPARE(test::dump("SCALE", fields), "Deli 2:::0 Hidden:other:secret:1");
    }

    // The sends of a department or main group: the store's rows marked (the others' unmarked, also after the
    // transfer), the one file in the request.
    void sendStoreGroups_data()
    {
        // clang-format off
        test::addDataRows<SendRow>({
            {.name = "departments", .key = "DEPT 3 12", .entry = "popmenuDownloadDept", .table = "KVB_20", .file = "DEP0UALL.csv"},
            {.name = "main groups", .key = "MG 3 12 40", .entry = "menuDownloadMG", .table = "KVB_23", .file = "MGP0UALL.csv"},
        });
        // clang-format on
    }
    void sendStoreGroups()
    {
        QFETCH(SendRow, row);
        const QString& table = row.table;
        frmMain* w = open("STORE 3");
        gDBConnection.exec("UPDATE " + table + " SET Is_Selected=1");
        QVERIFY(test::press(w, row.key));
        QStringList files;
        test::WindowAnswer transfer("frmFTPDataTrans", [&](QWidget* form) { files = test::requestOf(form).files; });
        ui::menuEntry(w, row.entry)->trigger();
        QCOMPARE(transfer.count(), 1);
        QCOMPARE(files.join(','), row.file);
        // Each store's lowest and highest mark: every row of store 3 marked, no other.
        QCOMPARE(gDBConnection
                     .scalar("SELECT group_concat(m) FROM (SELECT ST_No || ':' || min(Is_Selected) || max(Is_Selected) "
                             "AS m FROM "
                             + table + " GROUP BY ST_No ORDER BY ST_No)")
                     .toString(),
                 QStringLiteral("1:00,2:00,3:11,4:00,5:00"));
    }
};

QTEST_MAIN(TestNodeCommands)
#include "tst_nodecommands.moc"
