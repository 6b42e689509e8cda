/*
 * Tests the store-tree functions against a working database in a transfer folder: building the
 * store and data views, turning node keys into numbers and back, checking, loading, deleting and
 * saving node records, and proposing numbers for new nodes. The folder is set up once. Before each
 * test, init resets the store-tree state, opens the database and empties every table the tests
 * touch, so each test starts from only the rows it adds. Many results are read back from the
 * shared gStoreTree() and gSettings() state after a call, so the call must come before the check.
 * Data-driven tests fetch a row struct named row.
 */
#include "NodeRows.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "mainwindow/NodeRecords.h"
#include "mainwindow/StoreTree.h"
#include "records/KvbRecords.h"
#include "settings/Settings.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::mainwindow;

namespace {

// Builds the scale record of every department and main group; false when a stored one is not its row's.
bool recordsFitRows(bool build = false)
{
    // Both the department table and the main-group table carry a KVBBinData column, so both are
    // covered.
    for (const QString& table : {QStringLiteral("KVB_20"), QStringLiteral("KVB_23")}) {
        db::Recordset rs(&gDBConnection);
        rs.openTable(table);
        for (; !rs.eof(); rs.moveNext()) {
            // With build set, the loop only writes and the function always returns true. Without
            // it, the function stops at the first row whose stored record differs from one rebuilt
            // from that row's current fields.
            if (build)
                rs.setValue(QStringLiteral("KVBBinData"), records::buildKvbRecord(table, rs, nullptr));
            else if (rs.bytesValue(QStringLiteral("KVBBinData")) != records::buildKvbRecord(table, rs, nullptr))
                return false;
        }
    }
    return true;
}

// Flattens a view to strings: each node as "parent|key|text|image", then each skipped node as
// "orphan key" for MissingParent or "twice key" for any other reason. For example, a root with an
// empty parent and the text Shop gives "|*ROOT|Shop|1".
QStringList lines(const TreeViewNodes& view)
{
    QStringList out;
    for (const TreeNode& n : view.nodes)
        out << QStringLiteral("%1|%2|%3|%4").arg(n.parentKey, n.key, n.text).arg(n.image);
    for (const SkippedNode& s : view.skipped)
        out << (s.reason == SkippedNode::MissingParent ? QStringLiteral("orphan ") : QStringLiteral("twice "))
                + s.node.key;
    return out;
}

// Store 2 is listed before store 1, and the expected views keep that order. The rows hold a second
// SECT 2 1, a section under the absent store 9, and a scale whose section 2 3 does not exist.
const QStringList kStoreRows{
    "STORE|ST_No=2|ST_Name=Two",
    "STORE|ST_No=1|ST_Name=One",
    "SECT|ST_No=2|SECT_No=1|SECT_Name=S21",
    "SECT|ST_No=1|SECT_No=2|SECT_Name=S12",
    "SECT|ST_No=2|SECT_No=1|SECT_Name=again",
    "SECT|ST_No=9|SECT_No=1|SECT_Name=S91",
    "SCALE|ST_No=1|SECT_No=2|SC_IP=192.168.  1. 20|SC_No=Scale A",
    "SCALE|ST_No=2|SECT_No=3|SC_IP= 10.  0.  0.  5|SC_No=Scale B",
};

// Two stores with department 10, main groups, PLUs and one scale with its preset keys.
const QStringList kNodeRows{
    "STORE|ST_No=1|ST_Name=One",
    "KVB_20|ST_No=1|DP_No=10|DP_Name=Fruit|barformat=255",
    "KVB_20|ST_No=2|DP_No=10|DP_Name=Bread|barformat=255",
    "KVB_23|ST_No=1|DP_No=10|MG_No=40|MG_Name=Apples|barformat=255",
    "KVB_23|ST_No=1|DP_No=11|MG_No=41|MG_Name=Pears|barformat=255",
    "KVB_23|ST_No=2|DP_No=10|MG_No=40|MG_Name=Rolls|barformat=255",
    "KVB_25|PLU_No=1|ST_No=1|PLU_MG=40",
    "KVB_25|PLU_No=2|ST_No=1|PLU_MG=41",
    "KVB_25|PLU_No=3|ST_No=2|PLU_MG=40",
    "SCALE|ST_No=1|SECT_No=2|SC_IP= 10.  0.  0.  5|SC_No=A",
    "SCALE|ST_No=2|SECT_No=1|SC_IP= 10.  0.  0.  6|SC_No=B",
    "KVB_41|Scale_IP= 10.  0.  0.  5|PSK_Layout=0|Number=1|Key_Switch=1",
    "KVB_41|Scale_IP= 10.  0.  0.  5|PSK_Layout=0|Number=2|Key_Switch=2",
    "KVB_41|Scale_IP= 10.  0.  0.  9|PSK_Layout=0|Number=2|Key_Switch=99",
    "KVB_41|Scale_IP= 10.  0.  0.  9|PSK_Layout=0|Number=3|Key_Switch=3",
};

// test::dump joins these columns of a row with colons and separates rows with spaces, as in
// "1:10:40 2:10:40".
const QString kMainGroups = QStringLiteral("ST_No,DP_No,MG_No");
const QString kPlus = QStringLiteral("PLU_No,PLU_MG");
const QString kKeys = QStringLiteral("Scale_IP,Number,Key_Switch");

} // namespace

// Unless a row overrides them, tests run in store mode 1 with the root text Shop.
struct StoreViewRow {
    const char* name;
    int sysStore = 1;
    QString rootName = "Shop";
    QStringList expected;
};

struct NodeKeysRow {
    const char* name;
    QString key;
    int kind;
    QString numbers; // store sect dept-or-search mg |address|
};

// saving() unpacks this struct with a structured binding in declaration order, so reordering the
// fields would silently swap the values it uses.
struct SavingRow {
    const char* name;
    QString key;          // the node saved
    QVariant newValue;    // its new number or address
    QString badName{};    // a main-group name the code page cannot hold
    QStringList after;    // main groups, PLUs, preset keys
    QString oldKey{};     // the numbers saved over; empty: the node's own
    QString otherScale{}; // a row added before, empty for none
};

// proposal is the number PrepareNewNode is expected to return, and selection is the expected
// currentSelection() afterwards.
struct NewNodeRow {
    const char* name;
    QString kind;
    QString selected{};
    QStringList rows{};
    int proposal;
    QString selection = "0 0 0 0 ||"; // store sect dept-or-search mg |address|
};

class TestStoreTree : public QObject {
    Q_OBJECT

    test::TransferFolder m_folder;

private slots:
    void initTestCase() { QVERIFY2(m_folder.setUp(), qPrintable(m_folder.errorText())); }
    // Runs before every test function and every data row.
    void init()
    {
        // Clears values such as gTreeStoreNo and gCurSectNo so they cannot carry over from an
        // earlier test.
        programState().storeTree = StoreTreeState();
        // newNode closes the connection for its scale row, so it is reopened here.
        if (!gDBConnection.isOpen())
            QVERIFY(gDBConnection.open(programPath(QLatin1String(paths::WorkingDatabase))));
        test::emptyTables({"STORE", "SECT", "SCALE", "KVB_20", "KVB_23", "KVB_25", "KVB_41", "SEARCH"});
    }

    void storeView_data()
    {
        // Mode 1 expectation: a root of image 1, stores of image 2, sections of image 3 and scales
        // of image 4. SECT 2 1 is reported as "twice". SECT 9 1 and the scale in section 2 3 are
        // orphans because their parents do not exist.
        const QStringList several{"*ROOT|STORE 2|Two|2",
                                  "*ROOT|STORE 1|One|2",
                                  "STORE 2|SECT 2 1|S21|3",
                                  "STORE 1|SECT 1 2|S12|3",
                                  "SECT 1 2|MACHINE 1 2 192.168.  1. 20|Scale A|4",
                                  "twice SECT 2 1",
                                  "orphan SECT 9 1",
                                  "orphan MACHINE 2 3  10.  0.  0.  5"};
        // In the other modes there is no root row and only store 2 is shown, with an empty parent.
        // Store 1 and its section and scale do not appear, not even as skipped nodes.
        const QStringList one{"|STORE 2|Two|2", "STORE 2|SECT 2 1|S21|3", "twice SECT 2 1",
                              "orphan MACHINE 2 3  10.  0.  0.  5"};
        // Root texts that look like key prefixes still give the key *ROOT and appear unchanged as
        // text.
        test::addDataRows<StoreViewRow>({
            {.name = "mode 1", .expected = QStringList{"|*ROOT|Shop|1"} + several},
            {.name = "root text STORE", .rootName = "STORE", .expected = QStringList{"|*ROOT|STORE|1"} + several},
            {.name = "root text S", .rootName = "S", .expected = QStringList{"|*ROOT|S|1"} + several},
            {.name = "mode 0", .sysStore = 0, .expected = one},
            {.name = "mode 2", .sysStore = 2, .expected = one},
        });
    }
    void storeView()
    {
        QFETCH(StoreViewRow, row);
        test::addRows(kStoreRows);
        gSettings().gSysStore = qint16(row.sysStore);
        gSettings().gTreeRootName = row.rootName;
        QCOMPARE(lines(LoadStoreView()), row.expected);
        // Mode 1 leaves gTreeStoreNo at 0. Otherwise it holds 2, the store shown in the
        // single-store view.
        QCOMPARE(gStoreTree().gTreeStoreNo, qint16(row.sysStore == 1 ? 0 : 2));
    }

    void dataView()
    {
        // Store 4 rows must not appear. The main group under the missing department 6 must become
        // an orphan.
        test::addRows({"KVB_20|ST_No=3|DP_No=97|DP_Name=D97", "KVB_20|ST_No=4|DP_No=97|DP_Name=other",
                       "KVB_20|ST_No=3|DP_No=5|DP_Name=D5", "KVB_23|ST_No=3|DP_No=5|MG_No=40|MG_Name=M40",
                       "KVB_23|ST_No=3|DP_No=97|MG_No=997|MG_Name=M997", "KVB_23|ST_No=3|DP_No=6|MG_No=41|MG_Name=lost",
                       "SEARCH|ST_No=3|SH_No=2|SH_Name=Cheap", "SEARCH|ST_No=4|SH_No=1|SH_Name=other"});
        const TreeViewNodes view = LoadDataView(QStringLiteral("STORE 3"), QStringLiteral("Main"));
        // Departments keep their row order (97, then 5). Main groups also follow row order (M40,
        // then M997), not the order of their departments. Searches come after the departments.
        QCOMPARE(lines(view),
                 QStringList({"|STORE 3|Main|1", "STORE 3|DEPT 3 97|D97|2", "STORE 3|DEPT 3 5|D5|2",
                              "DEPT 3 5|MG 3 5 40|M40|3", "DEPT 3 97|MG 3 97 997|M997|3", "STORE 3|SEARCH 3 2|Cheap|2",
                              "orphan MG 3 6 41"}));
        // The store number is taken from the key "STORE 3".
        QCOMPARE(gStoreTree().gCurStoreNo, qint16(3));
        // The operator is told of a left-out row once, not at every rebuild.
        QCOMPARE(untoldSkippedNodes(view.skipped).size(), 1);
        QCOMPARE(untoldSkippedNodes(LoadDataView(QStringLiteral("STORE 3"), QStringLiteral("Main")).skipped).size(), 0);
    }

    void nodeKeys_data()
    {
        // Numbers are described as store, section, department-or-search, main group and address. A
        // search puts its number in the department slot, as in "SEARCH 2 15" giving "2 0 15 0". A
        // node without an address shows "  0.  0.  0.  0".
        test::addDataRows<NodeKeysRow>({
            {.name = "store", .key = "STORE 12", .kind = 1, .numbers = "12 0 0 0 |  0.  0.  0.  0|"},
            {.name = "section", .key = "SECT 1 2", .kind = 2, .numbers = "1 2 0 0 |  0.  0.  0.  0|"},
            {.name = "scale", .key = "MACHINE 1 2 192.168.  1. 20", .kind = 3, .numbers = "1 2 0 0 |192.168.  1. 20|"},
            {.name = "department", .key = "DEPT 2 5", .kind = 4, .numbers = "2 0 5 0 |  0.  0.  0.  0|"},
            {.name = "main group", .key = "MG 3 12 997", .kind = 5, .numbers = "3 0 12 997 |  0.  0.  0.  0|"},
            {.name = "search", .key = "SEARCH 2 15", .kind = 6, .numbers = "2 0 15 0 |  0.  0.  0.  0|"},
            {.name = "root", .key = kRootNodeKey, .kind = 7, .numbers = "0 0 0 0 |  0.  0.  0.  0|"},
        });
    }
    // Each key must survive a round trip through parseNodeKey and nodeKey unchanged, including the
    // double space before a padded scale address.
    void nodeKeys()
    {
        QFETCH(NodeKeysRow, row);
        const NodeKey parsed = parseNodeKey(row.key);
        QCOMPARE(int(parsed.kind), row.kind);
        QCOMPARE(test::described(parsed.numbers), row.numbers);
        QCOMPARE(nodeKey(parsed), row.key);
    }

    void nodeOperations()
    {
        test::addRows(kNodeRows);
        auto numbers = [](const char* key) { return parseNodeKey(QLatin1String(key)).numbers; };
        // Scale addresses are unique across stores, main-group numbers within their store.
        QVERIFY(NodeNumberExists(QStringLiteral("SCALE"), numbers("MACHINE 7 7  10.  0.  0.  6")));
        // The unpadded spelling of an address that is stored padded is not found.
        QVERIFY(!NodeNumberExists(QStringLiteral("SCALE"), numbers("MACHINE 1 2 10.0.0.6")));
        // Store 1 has group 41 under department 11, yet a key naming department 3 still finds it,
        // so the department number does not take part in this check.
        QVERIFY(NodeNumberExists(QStringLiteral("KVB_23"), numbers("MG 1 3 41")));
        QVERIFY(!NodeNumberExists(QStringLiteral("KVB_23"), numbers("MG 3 10 40")));
        QVERIFY(NodeNumberExists(QStringLiteral("KVB_20"), numbers("DEPT 2 10")));

        QVERIFY(LoadNodeProperties(QStringLiteral("SCALE"), numbers("MACHINE 2 1  10.  0.  0.  6")));
        QCOMPARE(gStoreTree().gScaleRec.SC_No, QStringLiteral("B"));
        // The address exists but under store 2, section 1, so this load also matches on store and
        // section. On failure gScaleRec keeps the previously loaded record.
        QVERIFY(!LoadNodeProperties(QStringLiteral("SCALE"), numbers("MACHINE 1 1  10.  0.  0.  6")));
        QCOMPARE(gStoreTree().gScaleRec.SECT_No, qint16(1)); // kept

        test::addRows({"SECT|ST_No=1|SECT_No=4", "SECT|ST_No=2|SECT_No=1", "SECT|ST_No=1|SECT_No=3"});
        // Only store 1's sections are listed, in row order, after the "Not Used" entry.
        QCOMPARE(FillSectionCombo(QStringLiteral("SECT"), 1, 0), QStringList({"Not Used", "4", "3"}));
        test::updateRow(QStringLiteral("KVB_20"), 1, {{QStringLiteral("SECT_No"), 4}});
        // For a department the list is empty, but the department's section number 4 goes into
        // gCurSectNo.
        QVERIFY(FillSectionCombo(QStringLiteral("KVB_20"), 1, 10).isEmpty());
        QCOMPARE(gStoreTree().gCurSectNo, qint16(4));

        // No group 40 lies under department 11, so nothing is deleted. Store, department and group
        // number must all match.
        DeleteNodeRecords(QStringLiteral("KVB_23"), numbers("MG 1 11 40"));
        QCOMPARE(test::dump(QStringLiteral("KVB_23"), kMainGroups), QStringLiteral("1:10:40 1:11:41 2:10:40"));
        DeleteNodeRecords(QStringLiteral("KVB_23"), numbers("MG 1 10 40"));
        QCOMPARE(test::dump(QStringLiteral("KVB_23"), kMainGroups), QStringLiteral("1:11:41 2:10:40"));
        // With the last argument true, every row of store 1 goes, whatever the other numbers are,
        // and store 2's rows stay.
        DeleteNodeRecords(QStringLiteral("KVB_23"), numbers("MG 1 0 0"), true);
        DeleteNodeRecords(QStringLiteral("KVB_20"), numbers("DEPT 1 0"), true);
        QCOMPARE(test::dump(QStringLiteral("KVB_23"), kMainGroups), QStringLiteral("2:10:40"));
        QCOMPARE(test::dump(QStringLiteral("KVB_20"), QStringLiteral("ST_No,DP_No")), QStringLiteral("2:10"));
    }

    void saving_data()
    {
        // The preset keys as seeded, in "address:number:switch" form.
        const QString keys = QStringLiteral(" 10.  0.  0.  5:1:1  10.  0.  0.  5:2:2  10.  0.  0.  9:2:99  "
                                            "10.  0.  0.  9:3:3");
        const QStringList unchanged{"1:10:40 1:11:41 2:10:40", "1:40 2:41 3:40", keys};
        // clang-format off
        test::addDataRows<SavingRow>({
            {.name = "department 10 to 12", .key = "DEPT 1 10", .newValue = QVariant(12), .after = QStringList{"1:12:40 1:11:41 2:10:40", "1:40 2:41 3:40", keys}},
            {.name = "main group 40 to 45", .key = "MG 1 10 40", .newValue = QVariant(45), .after = QStringList{"1:10:45 1:11:41 2:10:40", "1:45 2:41 3:40", keys}},
            {.name = "scale address", .key = "MACHINE 1 2  10.  0.  0.  5", .newValue = QVariant(" 10.  0.  0.  9"), .after = QStringList{unchanged[0], unchanged[1], " 10.  0.  0.  9:1:1  10.  0.  0.  9:2:2  10.  0.  0.  9:3:3"}},
            {.name = "failing save", .key = "DEPT 1 10", .newValue = QVariant(12), .badName = "Äpfel\u9762", .after = unchanged},
            {.name = "scale address, another scale keeps the old one", .key = "MACHINE 1 2  10.  0.  0.  5", .newValue = QVariant(" 10.  0.  0.  9"), .after = QStringList{unchanged[0], unchanged[1], " 10.  0.  0.  5:1:1  10.  0.  0.  5:2:2  10.  0.  0.  9:3:3  10.  0.  0.  9:1:1  10.  0.  0.  9:2:2"}, .otherScale = "SCALE|ST_No=3|SECT_No=1|SC_IP= 10.  0.  0.  5"},
            {.name = "scale address, no scale row under the old key", .key = "MACHINE 1 2  10.  0.  0.  5", .newValue = QVariant(" 10.  0.  0.  7"), .after = unchanged, .oldKey = "MACHINE 1 3  10.  0.  0.  5"},
        });
        // clang-format on
    }
    void saving()
    {
        QFETCH(SavingRow, row);
        const auto& [rowName, key, newValue, badName, after, oldKey, otherScale] = row;
        test::addRows(kNodeRows);
        if (!otherScale.isEmpty())
            test::addRows({otherScale});
        // Stores current records first, so that the check after the save shows whether the save
        // rebuilt the records of the rows it changed.
        QVERIFY(recordsFitRows(true));
        // A main-group name the code page cannot hold makes the save throw, which exercises the
        // rollback.
        if (!badName.isEmpty())
            test::updateRow(QStringLiteral("KVB_23"), 1, {{QStringLiteral("MG_Name"), badName}});
        const NodeKey node = parseNodeKey(key);
        const QString table = nodeTableName(node.kind);
        QVERIFY(LoadNodeProperties(table, node.numbers));
        StoreTreeState& t = gStoreTree();
        // The same value fills the department, main-group and scale fields. Only the field of the
        // loaded table matters for a given row.
        t.gDeptRec.DP_No = t.gMGRec.MG_No = qint16(newValue.toInt());
        t.gScaleRec.SC_IP = newValue.toString();
        // Full-table snapshot used to show that a failed save leaves the table as it was.
        const QString before = test::dump(table, QStringLiteral("*"));
        try {
            // An oldKey row saves over numbers that no scale row holds. It is expected to finish
            // without an exception and change nothing.
            SaveNodeProperties(table, oldKey.isEmpty() ? node.numbers : parseNodeKey(oldKey).numbers, 1);
            QVERIFY(badName.isEmpty());
            QVERIFY(recordsFitRows());
        } catch (const Error& e) {
            QVERIFY2(!badName.isEmpty(), qPrintable(e.fullText()));
            QCOMPARE(test::dump(table, QStringLiteral("*")), before);
        }
        QCOMPARE(
            QStringList({test::dump(QStringLiteral("KVB_23"), kMainGroups), test::dump(QStringLiteral("KVB_25"), kPlus),
                         test::dump(QStringLiteral("KVB_41"), kKeys)}),
            after);
        // Neither a successful nor a failed save may leave a transaction open.
        QVERIFY(!gDBConnection.inTransaction());
    }

    void newNode_data()
    {
        // clang-format off
        test::addDataRows<NewNodeRow>({
            {.name = "first store", .kind = "STORE", .proposal = 1},
            {.name = "stores 1, 2, 7", .kind = "STORE", .selected = kRootNodeKey, .rows = QStringList{"STORE|ST_No=1", "STORE|ST_No=2", "STORE|ST_No=7"}, .proposal = 8},
            {.name = "stores 7, 2", .kind = "STORE", .selected = "STORE 2", .rows = QStringList{"STORE|ST_No=7", "STORE|ST_No=2"}, .proposal = 3},
            {.name = "main group of DEPT 2 5", .kind = "KVB_23", .selected = "DEPT 2 5", .rows = QStringList{"KVB_23|ST_No=2|DP_No=3|MG_No=40", "KVB_23|ST_No=2|DP_No=5|MG_No=12", "KVB_23|ST_No=3|DP_No=5|MG_No=90"}, .proposal = 13, .selection = "2 0 5 0 ||"},
            {.name = "section of a department", .kind = "SECT", .selected = "DEPT 2 5", .rows = QStringList{"SECT|ST_No=0|SECT_No=4"}, .proposal = 5},
            {.name = "search", .kind = "SEARCH", .selected = "STORE 4", .rows = QStringList{"SEARCH|ST_No=4|SH_No=6"}, .proposal = 7, .selection = "4 0 0 0 ||"},
            {.name = "scale without the database", .kind = "MACHINE", .selected = "SECT 12 3", .proposal = 1, .selection = "12 3 0 0 |  0.  0.  0.  0|"},
        });
        // clang-format on
    }
    void newNode()
    {
        QFETCH(NewNodeRow, row);
        test::addRows(row.rows);
        // Closing the connection shows that a scale proposal needs no database. init reopens it
        // for the next row.
        if (row.kind == QLatin1String("MACHINE"))
            gDBConnection.close();
        QCOMPARE(PrepareNewNode(row.kind, row.selected), row.proposal);
        QCOMPARE(test::described(currentSelection()), row.selection);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStoreTree)
#include "tst_storetree.moc"
