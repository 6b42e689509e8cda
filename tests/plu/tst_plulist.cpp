/*
 * Tests the PLU list: the query that opens it for a store, department, main group or search node,
 * the marks set on its rows and on received rows, and the deletion of the PLU shown. initTestCase
 * sets up the PLU folder once, and init resets the PLU data before each test. The marks live in
 * the Is_Selected column of KVB_25 and RC_25, so the tests read them back from the database rather
 * than from the list.
 */
#include "PluFixture.h"
#include "support/DataRows.h"
#include "support/WindowSteps.h"

#include "plu/Marks.h"
#include "state/PluEditorState.h"
#include "state/StoreTreeState.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::plu;
using namespace quorvane::test;

// One listQuery case: kind is cast to PluListKind, and the rows use 0 to 3 for store, department,
// main group and search. deptOrSearch is the department number, or the search value for kind 3.
// plus is the expected PLU_No order, space-joined.
struct ListQueryRow {
    const char* name;
    int kind = 0;
    int deptOrSearch = 0;
    int mg = 0;
    QString plus;
};

// One deletePLU case: listRow is the current row before the delete and answer the PluAnswer the
// question gets. left is each remaining PLU with its ST_No. shownRow and shownPLU are what the
// editor shows afterwards; deleting row 5 of five leaves row 4 shown.
struct DeletePLURow {
    const char* name;
    int listRow = 2;
    int answer;
    QString left;
    int shownRow = 2;
    QString shownPLU;
};

class TestPluList : public QObject {
    Q_OBJECT

    TransferFolder m_folder;

private slots:
    void initTestCase() { QVERIFY2(setUpPluFolder(m_folder), qPrintable(m_folder.errorText())); }
    void init() { resetPlu(); }

    // Department 97 holds main groups 12 and 997, department 5 main group 44, department 6 none.
    void listQuery_data()
    {
        test::addDataRows<ListQueryRow>({
            {.name = "store", .plus = "1 2 3 5 7 7 9"},
            {.name = "department 97", .kind = 1, .deptOrSearch = 97, .plus = "5 7 7 9"},
            {.name = "department 5", .kind = 1, .deptOrSearch = 5, .plus = "3"},
            {.name = "department without main groups", .kind = 1, .deptOrSearch = 6, .plus = "1 2"},
            {.name = "main group 12", .kind = 2, .deptOrSearch = 97, .mg = 12, .plus = "5 7 7"},
            {.name = "search, bounds inclusive, departments ignored", .kind = 3, .deptOrSearch = 2, .plus = "3 5"},
            {.name = "search without a row", .kind = 3, .deptOrSearch = 8, .plus = ""},
        });
    }
    void listQuery()
    {
        QFETCH(ListQueryRow, row);
        auto& [rowName, kind, deptOrSearch, mg, plus] = row;
        addListRows();
        // Store 1 is passed for every kind; for a search node the department argument carries the
        // search value.
        const PluListQuery q = OpenPLUList(PluListKind(kind), 1, qint16(deptOrSearch), qint16(mg));
        QStringList listed, prices;
        // The prices are collected to compare the recordset with a second run of the same SQL.
        for (; !gRsPLU.eof(); gRsPLU.moveNext()) {
            listed << gRsPLU.textValue(QStringLiteral("PLU_No"));
            prices << gRsPLU.textValue(QStringLiteral("PLU_UPrice"));
        }
        QCOMPARE(listed.join(QLatin1Char(' ')), plus);
        // The grid fill runs the same text: its rows come in the same order.
        db::Statement st = gDBConnection.prepare(q.sql());
        st.bind(q.params);
        QStringList filled;
        // The test expects column 4 of the list query to hold the unit price, in the recordset's
        // row order.
        while (st.step())
            filled << st.column(4).toString();
        QCOMPARE(filled, prices);
    }

    void marks()
    {
        for (int n = 1; n <= 8; ++n)
            addPlu(QStringLiteral("PLU_No=%1").arg(n));
        addRow(QStringLiteral("KVB_25"), {{"ST_No", 2}, {"PLU_No", 1}, {"Is_Selected", 1}});
        // Without an open list there are no rows to mark, so nullopt comes back.
        QCOMPARE(SetPLUSelection(1, 1, MarkMode::Click, false, 1), std::nullopt); // no list yet
        OpenPLUList(PluListKind::Store, 1, 0, 0);

        QCOMPARE(SetPLUSelection(4, 1, MarkMode::Click, false, 4), 1); // a click in the mark column of row 4
        QCOMPARE(marked(), QStringLiteral("4"));
        QCOMPARE(gRsPLU.intValue(QStringLiteral("PLU_No")), 4);
        QCOMPARE(gRsPLU.intValue(QStringLiteral("Is_Selected")), 1);
        QCOMPARE(SetPLUSelection(4, 1, MarkMode::Click, true, 4), 0); // and again
        QCOMPARE(marked(), QString());
        // Row 7 is the last clicked row from before, so the shift-click on row 3 covers the five
        // rows 3 to 7.
        QCOMPARE(SetPLUSelection(3, 5, MarkMode::Click, false, 3), 1); // row 7, then a shift-click on row 3
        QCOMPARE(marked(), QStringLiteral("3 4 5 6 7"));
        // The second argument here spans all eight rows, so Unmark and Mark act on the whole list.
        QCOMPARE(SetPLUSelection(1, 8, MarkMode::Unmark, false, 2), 0); // clear all
        QCOMPARE(marked(), QString());
        QCOMPARE(SetPLUSelection(1, 8, MarkMode::Mark, false, 2), 1); // select all
        QCOMPARE(marked(), QStringLiteral("1 2 3 4 5 6 7 8"));

        // Another node, and back: the marks of the list shown are dropped, the other store keeps its own.
        OpenPLUList(PluListKind::MainGroup, 1, 97, 997);
        OpenPLUList(PluListKind::Store, 1, 0, 0);
        QCOMPARE(marked(), QString());
        QCOMPARE(marked(2), QStringLiteral("1"));
        // Store 2's PLU 1 is still marked, so the count is non-zero until the UPDATE clears every
        // store.
        QVERIFY(CountSelectedPLU());
        gDBConnection.exec(QStringLiteral("UPDATE KVB_25 SET Is_Selected=0"));
        QVERIFY(!CountSelectedPLU());

        ClearPLUSelection();
        QVERIFY(!gRsPLU.isOpen());
        QCOMPARE(SetPLUSelection(1, 8, MarkMode::Mark, false, 1), std::nullopt);
        OpenPLUList(PluListKind::Department, 1, 6, 0); // empty
        QCOMPARE(SetPLUSelection(1, 1, MarkMode::Mark, false, 1), std::nullopt);
        QCOMPARE(marked(), QString());

        // The search lists PLUs 3 and 5; PLU 3, marked, is saved at a price outside it: the reload drops its mark
        // all the same, and nothing is left to send.
        gDBConnection.exec(QStringLiteral("DELETE FROM KVB_25"));
        addListRows();
        StoreTreeState& t = gStoreTree();
        // A search with value 2 lists PLUs 3 and 5, as the listQuery data shows.
        t.gCurNodeKind = PluListKind::Search;
        t.gCurDeptNo = 2;
        TestHost host;
        ApplyPLUEditorCaptions(host.values, QDate(2026, 3, 15));
        host.load();
        QCOMPARE(SetPLUSelection(1, 1, MarkMode::Click, false, 1), 1);
        QCOMPARE(marked(), QStringLiteral("3"));
        // The price is entered in currency units and stored in hundredths, so 9.99 becomes 999
        // below.
        host.values.meditUPrice = QStringLiteral("9.99");
        QVERIFY(SavePLU(host));
        QCOMPARE(gRsPLU.recordCount(), 1);
        QCOMPARE(pluRows(QStringLiteral("PLU_UPrice")), QStringLiteral("1:50 2:10 3:999 5:100 7:900 7:800 9:250"));
        QCOMPARE(marked(), QString());
        QVERIFY(!CountSelectedPLU());
    }

    // Five PLUs, the row shown deleted (or not).
    void deletePLU_data()
    {
        // clang-format off
        test::addDataRows<DeletePLURow>({
            {.name = "last of five", .listRow = 5, .answer = int(PluAnswer::Yes), .left = "1:1 2:1 3:1 4:1", .shownRow = 4, .shownPLU = "4"},
            {.name = "row 2", .answer = int(PluAnswer::Yes), .left = "1:1 3:1 4:1 5:1", .shownPLU = "3"},
            {.name = "No", .answer = int(PluAnswer::No), .left = "1:1 2:1 3:1 4:1 5:1", .shownPLU = "2"},
        });
        // clang-format on
    }
    void deletePLU()
    {
        QFETCH(DeletePLURow, row);
        auto& [rowName, listRow, answer, left, shownRow, shownPLU] = row;
        for (int n = 1; n <= 5; ++n)
            addPlu(QStringLiteral("PLU_No=%1").arg(n));
        TestHost host;
        gPluEditor().gCurPLURow = listRow;
        host.load();
        host.answer = PluAnswer(answer);
        // DeletePLU reports true only when the question is answered Yes; No leaves all five rows.
        QCOMPARE(DeletePLU(host), answer == int(PluAnswer::Yes));
        // The delete question is asked before anything is removed.
        QCOMPARE(host.log.first(), QStringLiteral("ask delPLU"));
        QCOMPARE(pluRows(QStringLiteral("ST_No")), left);
        QCOMPARE(gPluEditor().gCurPLURow, shownRow);
        QCOMPARE(host.values.meditPLU, shownPLU);
    }

    // Marks over RC_25: a Shift range, a single toggle, mark all, clear all, and the clearing of the marked rows
    // by rowid, no row outside the list written.
    void marksOverReceivedPlus()
    {
        test::emptyTables({"RC_25"});
        test::addTableRows(
            "RC_25:ST_No=1;PLU_No=5|RC_25:ST_No=1;PLU_No=3|RC_25:ST_No=1;PLU_No=9|RC_25:ST_No=1;PLU_No=1|"
            "RC_25:ST_No=2;PLU_No=7;Is_Selected=1");
        const QString table = QStringLiteral("RC_25");
        // The rowids of store 1's rows are ordered by PLU number, so list rows 1 to 4 are PLUs 1,
        // 3, 5 and 9.
        MarkList marks(table, MarkList::rowidsOf(table, QStringLiteral("WHERE ST_No=1 ORDER BY PLU_No, rowid")));
        QCOMPARE(marks.set(2, 2, MarkMode::Click), 1); // PLUs 3 and 5
        QCOMPARE(marks.markedRows(), (QList<int>{2, 3}));
        // With the last flag set, a click on already-marked row 3 toggles it off, leaving row 2.
        QCOMPARE(marks.set(3, 1, MarkMode::Click, true), 0);
        QCOMPARE(marks.markedRows(), (QList<int>{2}));
        marks.setAll(true);
        QCOMPARE(marks.markedRows(), (QList<int>{1, 2, 3, 4}));
        marks.clearMarked();
        QCOMPARE(marks.markedRows(), QList<int>());
        // clearMarked writes only the list's rowids, so store 2's marked row keeps the sum at 1.
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT SUM(Is_Selected) FROM RC_25")).toInt(), 1);
    }
};

// The list tests open no window, so no GUI application is created.
QTEST_GUILESS_MAIN(TestPluList)
#include "tst_plulist.moc"
