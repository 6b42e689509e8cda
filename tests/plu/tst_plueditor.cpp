/*
 * Tests how the PLU editor maps a KVB_25 row to its values and back, the save question asked for a
 * changed PLU, and the filling of the main-group list. Each test adds rows through the fixture and
 * loads them into a TestHost. It enters edits as "name=value" lists, then saves or asks, and reads
 * the stored row back through stored(). init() calls resetPlu() before every test, and the tests
 * run without opening a window.
 */
#include "PluFixture.h"
#include "state/PluEditorState.h"
#include "state/StoreTreeState.h"
#include "support/DataRows.h"
#include "support/WindowSteps.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::plu;
using namespace quorvane::test;

namespace {

// A fixed date for ApplyPLUEditorCaptions, so every run applies the same captions.
const QDate kToday(2026, 3, 15);

// Turns a stored field into text for comparison: null becomes null, a byte array becomes hex: plus
// its lower-case hex, and anything else goes through toString(), so back lists can name blob
// values.
QString stored(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("null");
    return v.typeId() == QMetaType::QByteArray ? QStringLiteral("hex:") + QString::fromLatin1(v.toByteArray().toHex())
                                               : v.toString();
}

} // namespace

// One round trip: fields are written into PLU 5, shown names the editor values to expect, edits
// are typed in, and back lists the fields expected in the saved row.
struct RowToEditorToRowRow {
    const char* name;
    QString fields;
    QString shown{};
    QString edits{};
    QString back;
};

// result is AskSavePLUChanges as an int: 0 is unchanged, 1 saved, 2 dropped and 3, the default,
// leaves the change pending. An answer of -1 means nothing was changed.
struct SaveQuestionRow {
    const char* name;
    int answer;
    QString edits{};
    int newPLU = 0; // gNewPLU: 1 for a new PLU, 2 left over from before the PLU was shown
    int result = 3;
    QString log{};
    QString prices;
    int curRow = 2;
};

// kind is a PluListKind as an int (0 store, 1 department, 2 main group node, 3 search);
// deptOrSearch is the tree's department or search number, mg its main group, and mode an MGChoice.
struct MainGroupListRow {
    const char* name;
    int kind = 0;
    int deptOrSearch = 0;
    int mg = 0;
    int pluMG; // -1: no PLU listed
    int mode = 1;
    QString list; // entries, "*" before the chosen one, then "/" and the department
};

class TestPluEditor : public QObject {
    Q_OBJECT

    TransferFolder m_folder;

private slots:
    void initTestCase() { QVERIFY2(setUpPluFolder(m_folder), qPrintable(m_folder.errorText())); }
    void init() { resetPlu(); }

    // A PLU shown in the editor, edited, saved, and read back from its row.
    void rowToEditorToRow_data()
    {
        // clang-format off
        test::addDataRows<RowToEditorToRowRow>({
            {.name = "dates 310105 and 0", .fields = "PLU_Disc_SDate=310105;PLU_Disc_EDate=0;PLU_Disc_STime=930;PLU_Disc_ETime=0", .shown = "DTPickerStartDate=2005-01-31;DTPickerEndDate=;DTPickerStartTime=09:30", .back = "PLU_Disc_SDate=310105;PLU_Disc_EDate=0;PLU_Disc_STime=930;PLU_Disc_ETime=0"},
            {.name = "0 given a date, 830 midnight", .fields = "PLU_Disc_EDate=0;PLU_Disc_STime=830", .shown = "DTPickerEndDate=", .edits = "DTPickerEndDate=2026-04-01;DTPickerStartTime=00:00", .back = "PLU_Disc_EDate=10426;PLU_Disc_STime=0"},
            {.name = "no date 310205, no time 2460, untouched", .fields = "PLU_Disc_SDate=310205;PLU_Disc_STime=2460", .shown = "DTPickerStartDate=;DTPickerStartTime=", .back = "PLU_Disc_SDate=310205;PLU_Disc_STime=2460"},
            {.name = "a discount turned on over dates of 0", .fields = "PLU_Disc_SDate=0;PLU_Disc_EDate=0;PLU_Disc_STime=0;PLU_Disc_ETime=0", .shown = "DTPickerStartDate=;DTPickerEndDate=;DTPickerStartTime=;DTPickerEndTime=", .edits = "combDiscType=1", .back = "PLU_Disc_Type=1;PLU_Disc_SDate=0;PLU_Disc_EDate=0;PLU_Disc_STime=0;PLU_Disc_ETime=0;Stat2_Discount=1"},
            {.name = "mask 65", .fields = "PLU_DisDayOfWeek=65", .shown = "meditDiscDayOfWeek=1000001", .back = "PLU_DisDayOfWeek=65;Stat2_Discount=1"},
            {.name = "mask 0, then 32", .fields = "PLU_DisDayOfWeek=0", .shown = "meditDiscDayOfWeek=0", .edits = "meditDiscDayOfWeek=0100000", .back = "PLU_DisDayOfWeek=32;Stat2_Discount=1"},
            {.name = "flags 255, bar format 2", .fields = "PLU_BarFormat=2;PLU_EANFlags=255", .shown = "combBarcodeFormat=3;meditFlagCode1=F;meditFlagCode2=F", .back = "PLU_BarFormat=2;PLU_EANFlags=255"},
            {.name = "flags 23, bar format 2", .fields = "PLU_BarFormat=2;PLU_EANFlags=23", .shown = "meditFlagCode1=2;meditFlagCode2=3", .back = "PLU_EANFlags=23"},
            {.name = "F typed", .fields = "PLU_BarFormat=2;PLU_EANFlags=23", .edits = "meditFlagCode2=F", .back = "PLU_EANFlags=255"},
            {.name = "bar format 255", .fields = "PLU_BarFormat=255", .shown = "combBarcodeFormat=0", .back = "PLU_BarFormat=255"},
            {.name = "flexible bar format", .fields = "PLU_BarFormat=21;PLU_EANFlags=5", .shown = "combBarcodeFormat=22;meditFlagCode1=0;meditFlagCode2=5", .back = "PLU_BarFormat=21;PLU_EANFlags=5"},
            {.name = "Null item code and texts", .fields = "PLU_EANItemCode=null;PLU_Commodity=null;PLU_Description=null;PLU_CommodityFirst=null;Stat2_ItemCode=1", .shown = "meditItemCode=;txtName=;meditDescription=", .back = "PLU_EANItemCode=null;Stat2_ItemCode=0;PLU_Commodity=null;PLU_Description=null;PLU_CommodityFirst= ;Stat2_Commodity=0;Stat2_Discount=0"},
            {.name = "first line past the block", .fields = "PLU_Commodity=hex:03096162630c;Stat2_Commodity=1", .shown = "txtName=", .back = "PLU_Commodity=hex:03096162630c;Stat2_Commodity=1"},
            {.name = "flags, sticky member discount, main group 997", .fields = "PLU_MG=997;Stat2_MemDisc=1;PLU_Tare=5;PLU_TaxNo=3;PLU_RSData=2;PLU_CoupledPLUNo=7;PLU_Cost=0", .shown = "combMG=997;meditDepartment=97;meditTare=0.005;combRSData=2", .back = "Stat2_MGCode=0;Stat2_MemDisc=1;Stat2_PLUTare=1;Stat2_TaxNo=1;Stat2_Tax2No=0;Stat2_RSData=1;Stat2_CoupledPLU=1;Stat2_PLUCost=0"},
            {.name = "member price 0.50", .fields = "Stat2_MemDisc=0", .shown = "meditMemDisc(3)=0.00", .edits = "meditMemDisc(3)=0.50", .back = "PLU_MemDisc3=50;Stat2_MemDisc=1;Stat2_MGCode=1"},
            {.name = "empty boxes", .fields = "PLU_UPrice=1234;PLU_TaxNo=4;PLU_Disc_1stLim=9", .shown = "meditUPrice=12.34", .edits = "meditUPrice=;meditTaxNum=;meditDiscLimit1=", .back = "PLU_UPrice=1234;PLU_TaxNo=4;Stat2_TaxNo=1;PLU_Disc_1stLim=0"},
            {.name = "main group without a row", .fields = "PLU_MG=50", .shown = "combMG=50;meditDepartment=", .back = "PLU_MG=50;Stat2_MGCode=1"},
            {.name = "sold by count", .fields = "Stat1_Unit=1;Stat1_PBPreUnit=3", .shown = "chkWeighed=0;combSymbol=0", .back = "Stat1_Unit=1;Stat1_PBPreUnit=3"},
        });
        // clang-format on
    }
    // Dates are written as day, month and two-digit year, so 310105 shows 2005-01-31 and
    // 2026-04-01 saves as 10426; 930 is 09:30. 0, 310205 and 2460 show empty, and an untouched
    // empty picker saves the old value. The weekday mask shows as seven binary digits: 65 is
    // 1000001, and 0100000 saves 32. The bar-format index is the format plus one, with 255 at
    // index 0.
    void rowToEditorToRow()
    {
        QFETCH(RowToEditorToRowRow, row);
        // Saved in display mode, where the bar-format boxes keep what the row showed.
        gPluEditor().gHideSelectedCol = 0;
        addPlu(QStringLiteral("PLU_No=5;") + row.fields);
        TestHost host;
        ApplyPLUEditorCaptions(host.values, kToday);
        host.load();
        // valuesOf reads only the controls named in shown, so an empty shown compares nothing;
        // 1234 shows 12.34 and a tare of 5 shows 0.005.
        QCOMPARE(valuesOf(host.values, row.shown), row.shown);
        enter(host.values, row.edits);
        // The save has to succeed before the stored row can be checked.
        QVERIFY(SavePLU(host));
        // The case adds a single row, so the first KVB_25 row is the saved PLU.
        const QVariantMap saved = rowValues(QStringLiteral("KVB_25"), rowIds(QStringLiteral("KVB_25")).first());
        // Only the fields named in back are compared, and a mismatch prints the value found.
        for (const auto& [field, value] : pairs(row.back))
            QVERIFY2(stored(saved.value(field)) == value,
                     qPrintable(field + QLatin1Char('=') + stored(saved.value(field))));
        QCOMPARE(pluRows(QStringLiteral("ST_No")), QStringLiteral("5:1"));
    }

    // PLUs 1, 2 and 3 listed, PLU 2 shown and edited, the grid on row 3 when the question comes.
    void saveQuestion_data()
    {
        // Answers are held as ints so that the unchanged row can use -1 and ask nothing.
        const int yes = int(PluAnswer::Yes), no = int(PluAnswer::No), cancel = int(PluAnswer::Cancel);
        // saved has PLU 2 repriced from 200 to 250; kept has the prices untouched.
        const QString saved = QStringLiteral("1:100 2:250 3:300"), kept = QStringLiteral("1:100 2:200 3:300");
        // clang-format off
        test::addDataRows<SaveQuestionRow>({
            {.name = "unchanged", .answer = -1, .result = 0, .prices = kept},
            {.name = "yes", .answer = yes, .edits = "meditUPrice=2.50", .result = 1, .log = "ask save|reload", .prices = saved, .curRow = 3},
            {.name = "no", .answer = no, .edits = "meditUPrice=2.50", .result = 2, .log = "ask save", .prices = kept},
            {.name = "cancel", .answer = cancel, .edits = "meditUPrice=2.50", .log = "ask save", .prices = kept},
            {.name = "number used", .answer = yes, .edits = "meditPLU=3;meditUPrice=2.50", .log = "ask save|error This PLU number is already used in the store!|refuse 2 grid", .prices = kept},
            {.name = "empty number", .answer = yes, .edits = "meditPLU=", .log = "ask save|error Please enter a number>0!|refuse 2", .prices = kept},
            {.name = "number 999999", .answer = yes, .edits = "meditPLU=999999", .result = 1, .log = "ask save|reload", .prices = "1:100 3:300 999999:200", .curRow = 3},
            {.name = "number above 999999", .answer = yes, .edits = "meditPLU=1000000", .log = "ask save|error Please enter a number<1000000!|refuse 2", .prices = kept},
            {.name = "tare not a number", .answer = yes, .edits = "meditTare=1x", .log = "ask save|error Please enter a number\nmeditTare: \"1x\" is not a whole number its field can hold.", .prices = kept},
            {.name = "new PLU", .answer = yes, .edits = "meditPLU=7;meditUPrice=2.50", .newPLU = 1, .result = 1, .log = "ask save|reload", .prices = "1:100 2:200 3:300 7:250", .curRow = 3},
            // A new PLU's number refused: a number in use gives back the number proposed, an empty one the row's.
            {.name = "new PLU, number used", .answer = yes, .edits = "meditPLU=3", .newPLU = 1, .log = "ask save|error This PLU number is already used in the store!|refuse 7 grid", .prices = kept},
            {.name = "new PLU, empty number", .answer = yes, .edits = "meditPLU=", .newPLU = 1, .log = "ask save|error Please enter a number>0!|refuse 2", .prices = kept},
            {.name = "stale new flag", .answer = yes, .edits = "meditUPrice=2.50", .newPLU = 2, .result = 1, .log = "ask save|reload", .prices = saved, .curRow = 3},
        });
        // clang-format on
    }
    // The rows mark the number bounds: 999999 is accepted and renumbers PLU 2, while 1000000, an
    // empty number and PLU 3's number are refused. A tare of 1x is refused, with its box and text
    // named.
    void saveQuestion()
    {
        QFETCH(SaveQuestionRow, row);
        const auto& [rowName, answer, edits, newPLU, result, log, prices, curRow] = row;
        // PLUs 1 to 3 are priced 100, 200 and 300, and PLU 2 is current.
        for (int n = 1; n <= 3; ++n)
            addPlu(QStringLiteral("PLU_No=%1;PLU_UPrice=%2").arg(n).arg(n * 100));
        TestHost host;
        ApplyPLUEditorCaptions(host.values, kToday);
        PluEditorState& s = gPluEditor();
        s.gCurPLURow = 2;
        // For the stale row, gNewPLU is 1 only while the PLU loads and is cleared afterwards, and
        // the edit must update PLU 2 instead of adding a PLU.
        s.gNewPLU = newPLU == 2 ? 1 : 0;
        host.load();
        s.gNewPLU = newPLU == 1 ? 1 : 0;
        s.gNewPLUNo = 7;
        // Only the unchanged row starts with no change pending.
        s.gPLUChanged = answer < 0 ? 0 : 1;
        enter(host.values, edits);
        // qMax turns -1 into 0, an answer the test never asks for.
        host.answer = PluAnswer(qMax(answer, 0));
        // The grid is on row 3 when the question comes; a save moves gCurPLURow there, and every
        // other outcome leaves it on 2.
        host.gridRow = 3;
        QCOMPARE(int(AskSavePLUChanges(host)), result);
        QCOMPARE(host.log.join(QLatin1Char('|')), log);
        QCOMPARE(pluRows(QStringLiteral("PLU_UPrice")), prices);
        QCOMPARE(s.gCurPLURow, curRow);
        // A pending result (3) keeps the change flag, and keeps gNewPLU only for a new PLU.
        QCOMPARE(s.gPLUChanged, qint16(result == 3 ? 1 : 0));
        QCOMPARE(s.gNewPLU, quint8(result == 3 && newPLU == 1 ? 1 : 0));
    }

    // The main-group list: the tree selection, the PLU shown (mode 1) or the tree's main group (mode 0).
    void mainGroupList_data()
    {
        // clang-format off
        test::addDataRows<MainGroupListRow>({
            {.name = "store, mode 1", .pluMG = 997, .list = "12 44 *997/97"},
            {.name = "main group node, mode 0", .kind = 2, .deptOrSearch = 97, .mg = 12, .pluMG = -1, .mode = 0, .list = "*12/97"},
            {.name = "search", .kind = 3, .deptOrSearch = 2, .pluMG = 44, .list = "12 *44 997/5"},
            {.name = "main group without a row", .pluMG = 50, .list = "12 44 *50 997/"},
            {.name = "department without main groups", .kind = 1, .deptOrSearch = 6, .pluMG = 0, .list = "*0/"},
            {.name = "department without main groups, mode 0", .kind = 1, .deptOrSearch = 6, .pluMG = -1, .mode = 0, .list = "/"},
        });
        // clang-format on
    }
    // In the store case, PLU 1 in group 997 gives 12 44 997 with 997 chosen and department 97.
    // Group 50 has no row, so it is inserted between 44 and 997 with no department. Mode 0 on a
    // department without main groups gives an empty list with no choice.
    void mainGroupList()
    {
        QFETCH(MainGroupListRow, row);
        const auto& [rowName, kind, deptOrSearch, mg, pluMG, mode, list] = row;
        // Search 2 of store 1, used by the search row.
        addTableRows("SEARCH:ST_No=1;SH_No=2;MG_No1=0;MG_No2=999;PLU_No1=1;PLU_No2=99;PLU_UPrice1=0;PLU_UPrice2=99999");
        if (pluMG >= 0)
            addPlu(QStringLiteral("PLU_No=1;PLU_MG=%1").arg(pluMG));
        StoreTreeState& t = gStoreTree();
        t.gCurNodeKind = PluListKind(kind);
        t.gCurDeptNo = qint16(deptOrSearch);
        t.gCurMGNo = qint16(mg);
        TestHost host;
        // A list shown before keeps nothing in the new one.
        host.values.combMG = ListValue{{QStringLiteral("77")}, 0};
        host.values.meditDepartment = QStringLiteral("7");
        host.load();
        // With no PLU shown, the list is filled straight from FillMGCombo with the row's mode.
        if (pluMG < 0) {
            const MGComboFill fill = FillMGCombo(MGChoice(mode));
            host.values.combMG = fill.combMG;
            host.values.meditDepartment = fill.meditDepartment;
        }
        QStringList entries = host.values.combMG.entries;
        // An index of -1 means no entry is chosen, so no star is added.
        if (host.values.combMG.index >= 0)
            entries[host.values.combMG.index].prepend(QLatin1Char('*'));
        QCOMPARE(entries.join(QLatin1Char(' ')) + QLatin1Char('/') + host.values.meditDepartment, list);
    }
};

QTEST_GUILESS_MAIN(TestPluEditor)
#include "tst_plueditor.moc"
