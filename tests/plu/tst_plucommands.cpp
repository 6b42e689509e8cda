/*
 * Tests the PLU editor's commands: New, Copy, Update, Delete, Delete all, Cancel, stepping,
 * Refresh and the display and edit modes. Each test runs them through a TestHost whose answer
 * field answers the questions and whose log records the questions and reloads. Each test lists
 * store PLUs with list(), calls one command, then checks the command's result, the shared state in
 * gPluEditor(), host.log and the rows read back by pluRows(). initTestCase() prepares the transfer
 * folder once, and init() calls resetPlu() before every test.
 */
#include "PluFixture.h"
#include "support/DataRows.h"

#include "plu/PluCommands.h"
#include "state/PluEditorState.h"
#include "state/StoreTreeState.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::plu;
using namespace quorvane::test;

// One stepping case: the row the cursor starts on and the direction, -1 for up and +1 for down.
struct SteppingRow {
    const char* name;
    int gridRow;
    int direction;
    int stepped; // the row the step lands on
};

// One delete-all case: answer is a PluAnswer held as an int, more counts the extra PLUs added to
// main group 12, and left holds the PLU numbers expected to remain, separated by spaces.
struct DeleteAllRow {
    const char* name;
    int answer;
    bool refused = false; // PLU 7 cannot be deleted
    int more = 0;         // PLUs 1001 on
    QString left;
};

class TestPluCommands : public QObject {
    Q_OBJECT

    TransferFolder m_folder;
    // A fixed date for NewPLUCommand, so every run passes the same date.
    const QDate m_today{2026, 12, 9};

    // The store's PLUs by number, listed and shown as a store node lists them.
    void list(TestHost& host, const QString& numbers)
    {
        // SkipEmptyParts makes an empty string list no PLU, which the empty-store tests rely on;
        // every PLU gets unit price 125.
        for (const QString& n : numbers.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            addPlu(QStringLiteral("PLU_No=%1;PLU_UPrice=125").arg(n));
        host.load();
    }

private slots:
    void initTestCase() { QVERIFY2(setUpPluFolder(m_folder), qPrintable(m_folder.errorText())); }
    void init() { resetPlu(); }

    // New proposes the store's first free number (ProposeFreePLUNumber's table) and starts an empty editor on it.
    void newPLU()
    {
        TestHost host;
        list(host, QStringLiteral("1 2 3 4 5 7"));
        // A filled buffer is marked changed beforehand, so the checks below can show that New
        // empties it and clears its flag.
        gPluEditor().gTextBuf3 = TextBuffer{QByteArray::fromHex("0101410C"), 1};
        const std::optional<NewPLUEditor> made = NewPLUCommand(host, m_today);
        QVERIFY(made);
        // With 1 to 5 and 7 in use, the first free number is 6, and it goes into both the PLU box
        // and the barcode's item code.
        QCOMPARE(made->values.meditPLU + QLatin1Char(' ') + made->values.barcode.itemCode.text, QStringLiteral("6 6"));
        const PluEditorState& s = gPluEditor();
        // A new PLU counts as changed: gNewPLU is 1, gPLUChanged is 1 and gNewPLUNo is 6.
        QCOMPARE(
            QStringLiteral("%1 %2 %3 %4").arg(s.gNewPLU).arg(s.gPLUChanged).arg(s.gNewPLUNo).arg(s.gTextBuf3.changed),
            QStringLiteral("1 1 6 0"));
        QVERIFY(s.gTextBuf3.bytes.isEmpty());
        QCOMPARE(made->values.combMG.currentText(), QStringLiteral("12")); // the first of the store's main groups
        QVERIFY(host.log.isEmpty());
    }

    // A changed PLU is offered for saving first; Cancel keeps it, No drops it, also a new PLU not yet saved.
    void newAsksFirst()
    {
        TestHost host;
        list(host, QStringLiteral("5"));
        // Marks the shown PLU changed, so New must ask about saving first.
        gPluEditor().gPLUChanged = 1;
        host.answer = PluAnswer::Cancel;
        // Cancel makes New give up, and gNewPLU stays 0.
        QVERIFY(!NewPLUCommand(host, m_today));
        QCOMPARE(gPluEditor().gNewPLU, quint8(0));
        host.answer = PluAnswer::No;
        // No drops the change and New goes on; the second New asks again because the first left an
        // unsaved new PLU, which makes three questions.
        QVERIFY(NewPLUCommand(host, m_today));
        QVERIFY(NewPLUCommand(host, m_today));
        QCOMPARE(host.log, QStringList({"ask save", "ask save", "ask save"}));
        QCOMPARE(pluRows(QStringLiteral("PLU_UPrice")), QStringLiteral("5:125"));
    }

    void cancelAfterNewInAnEmptyStore()
    {
        TestHost host;
        list(host, QString());
        // New has to succeed even in an empty store, so its result is used directly; Cancel then
        // has no row to return to.
        host.values = NewPLUCommand(host, m_today)->values;
        const PluEditorValues v = CancelPLUCommand(host);
        QCOMPARE(v.meditPLU, QString());
        QCOMPARE(gPluEditor().gNewPLU + gPluEditor().gPLUChanged, 0);
    }

    void copyThenUpdate()
    {
        TestHost host;
        list(host, QStringLiteral("5"));
        // With only 5 in use, Copy proposes 1 and marks the PLU as new but not as changed.
        const FreeNumberProposal p = CopyPLUCommand();
        QCOMPARE(p.number, 1);
        QCOMPARE(gPluEditor().gNewPLU, quint8(1));
        QCOMPARE(gPluEditor().gPLUChanged, qint16(0));
        // Saving under number 1 adds the copy next to PLU 5, both at 125.
        host.values.meditPLU = QStringLiteral("1");
        const UpdatedPLU u = UpdatePLUCommand(host);
        QVERIFY(u.saved);
        QVERIFY(u.discount); // edit mode: the discount fields by the type again
        QCOMPARE(pluRows(QStringLiteral("PLU_UPrice")), QStringLiteral("1:125 5:125"));
    }

    void copyThenDeleteAsks()
    {
        TestHost host;
        list(host, QStringLiteral("5"));
        // Delete on the unsaved copy still asks, and No keeps PLU 5.
        CopyPLUCommand();
        host.answer = PluAnswer::No;
        QVERIFY(!DeletePLUCommand(host));
        QCOMPARE(host.log, QStringList({"ask delPLU"}));
        QCOMPARE(pluRows(QStringLiteral("PLU_No")), QStringLiteral("5:5"));
    }

    void cancelAfterAPriceEdit()
    {
        TestHost host;
        list(host, QStringLiteral("5"));
        // Imitates a price edit: the box, the record's field and the changed flag are all altered.
        host.values.meditUPrice = QStringLiteral("9.99");
        gRsPLU.setValue(QStringLiteral("PLU_UPrice"), 999);
        gPluEditor().gPLUChanged = 1;
        const PluEditorValues v = CancelPLUCommand(host);
        // Cancel reads the stored row again: 125 shows as 1.25, and the record is back to 125.
        QCOMPARE(v.meditUPrice, QStringLiteral("1.25"));
        QCOMPARE(gRsPLU.intValue(QStringLiteral("PLU_UPrice")), 125);
        host.values = v;
        // After Cancel the values match the row, so the question reports Unchanged without asking.
        QCOMPARE(AskSavePLUChanges(host), SaveAnswer::Unchanged);
        QVERIFY(host.log.isEmpty());
        QCOMPARE(pluRows(QStringLiteral("PLU_UPrice")), QStringLiteral("5:125"));
    }

    void displayCancelledStaysInEditMode()
    {
        TestHost host;
        list(host, QStringLiteral("5"));
        // A gHideSelectedCol of 1 is edit mode, and Cancel keeps it there.
        gPluEditor().gPLUChanged = 1;
        host.answer = PluAnswer::Cancel;
        QVERIFY(!EnterDisplayMode(host));
        QCOMPARE(gPluEditor().gHideSelectedCol, qint16(1));
        host.answer = PluAnswer::No;
        QCOMPARE(EnterDisplayMode(host), true);
        QCOMPARE(gPluEditor().gHideSelectedCol, qint16(0));
        gPluEditor().gNewPLU = 1;
        // Only the sum is checked, so the test passes when exactly one of the two flags is 1.
        QCOMPARE(EnterEditMode(), true);
        QCOMPARE(gPluEditor().gHideSelectedCol + gPluEditor().gNewPLU, 1);
    }

    void stepping_data()
    {
        // With three PLUs listed, down on row 3 stays on 3, and up from row 7, past the end, lands
        // on 3.
        test::addDataRows<SteppingRow>({
            {.name = "up on row 2", .gridRow = 2, .direction = -1, .stepped = 1},
            {.name = "down on row 1", .gridRow = 1, .direction = 1, .stepped = 2},
            {.name = "down on the last row", .gridRow = 3, .direction = 1, .stepped = 3},
            {.name = "beyond a shortened list", .gridRow = 7, .direction = -1, .stepped = 3},
        });
    }
    void stepping()
    {
        QFETCH(SteppingRow, row);
        const auto& [rowName, gridRow, direction, stepped] = row;
        TestHost host;
        list(host, QStringLiteral("1 2 3"));
        host.gridRow = gridRow;
        gPluEditor().gCurPLURow = gridRow;
        const std::optional<SteppedPLU> s = StepPLUCommand(host, direction);
        QVERIFY(s);
        // The result gives the row left, the row reached and the PLU shown there, and gCurPLURow
        // follows it.
        QCOMPARE(s->previousRow, gridRow);
        QCOMPARE(s->row, stepped);
        QCOMPARE(s->values.meditPLU, QString::number(stepped));
        QCOMPARE(gPluEditor().gCurPLURow, stepped);
    }

    void steppingStops()
    {
        TestHost host;
        list(host, QString());
        QVERIFY(!StepPLUCommand(host, 1));
        // Adds PLUs 1 and 2 to the empty store; with a change pending, Cancel stops the step.
        list(host, QStringLiteral("1 2"));
        gPluEditor().gPLUChanged = 1;
        host.answer = PluAnswer::Cancel;
        QVERIFY(!StepPLUCommand(host, 1));
    }

    // Delete all of main group 12's list: PLUs 5, 7 and 7, and PLUs 1001 on in the same group; the store's others
    // stay.
    void deleteAll_data()
    {
        // The refused row expects every PLU to stay, PLU 5 included, so a delete that fails on PLU
        // 7 removes none of the group.
        test::addDataRows<DeleteAllRow>({
            {.name = "No", .answer = int(PluAnswer::No), .left = "1 2 3 5 7 7 9"},
            {.name = "Yes", .answer = int(PluAnswer::Yes), .left = "1 2 3 9"},
            {.name = "Yes, over three chunks", .answer = int(PluAnswer::Yes), .more = 1001, .left = "1 2 3 9"},
            {.name = "refused partway", .answer = int(PluAnswer::Yes), .refused = true, .left = "1 2 3 5 7 7 9"},
        });
    }
    void deleteAll()
    {
        QFETCH(DeleteAllRow, row);
        const auto& [rowName, answer, refused, more, left] = row;
        addListRows();
        // x runs from 1000 to 1000 + more and only x > 1000 is inserted: more 0 adds nothing,
        // while more 1001 adds PLUs 1001 to 2001.
        gDBConnection.exec(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1000 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                           "INSERT INTO KVB_25 (ST_No, PLU_No, PLU_MG) SELECT 1, x, 12 FROM n WHERE x > 1000"),
            {1000 + more});
        // The tree is set to main group 12 of department 97, so the load lists that group: 5, 7
        // and 7 plus the extras.
        gStoreTree().gCurNodeKind = PluListKind::MainGroup;
        gStoreTree().gCurDeptNo = 97;
        gStoreTree().gCurMGNo = 12;
        TestHost host;
        host.load();
        QCOMPARE(gRsPLU.recordCount(), 3 + more);
        host.answer = PluAnswer(answer);
        // When refused is set, deletes of PLU 7 fail while refuse is in scope; empty text adds no
        // failure.
        const test::FailingWrites refuse(refused ? QStringLiteral("BEFORE DELETE ON KVB_25 WHEN old.PLU_No=7")
                                                 : QString());
        bool deleted = false;
        // Only the refused row may throw a DbError, and deleted then stays false.
        try {
            deleted = DeleteAllPLUCommand(host);
        } catch (const db::DbError&) {
            QVERIFY(refused);
        }
        QCOMPARE(deleted, answer == int(PluAnswer::Yes) && !refused);
        QStringList numbers;
        for (const QString& r : pluRows(QStringLiteral("PLU_No")).split(QLatin1Char(' ')))
            numbers << r.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(numbers.join(QLatin1Char(' ')), left);
        // Every case is asked first, whatever the answer.
        QCOMPARE(host.log.first(), "ask delAllPLU");
        if (deleted)
            QCOMPARE(gRsPLU.recordCount(), 0);
    }

    void refreshDropsMarks()
    {
        TestHost host;
        list(host, QStringLiteral("1 2"));
        // Marks both listed PLUs, as the next check confirms.
        SetPLUSelection(1, 2, MarkMode::Mark, false, 1);
        QCOMPARE(marked(), QStringLiteral("1 2"));
        // Refresh reloads the list, which is logged as reload, and the marks are dropped.
        QVERIFY(RefreshPLUCommand(host));
        QCOMPARE(marked(), QString());
        QCOMPARE(host.log, QStringList({"reload"}));
    }
};

QTEST_MAIN(TestPluCommands)
#include "tst_plucommands.moc"
