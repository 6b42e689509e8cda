/*
 * Data-driven Qt tests for the PLU editor's setup routines: which buttons each mode enables,
 * proposing a free PLU number, clearing the tab, applying the price and date format, cross-checks
 * between paired discount boxes, and captions and list contents. Each test slot fetches a row
 * struct that its _data slot registered through test::addDataRows. It then sets the global editor
 * or settings state, calls one plu routine on a PluEditorValues, and compares a compact string
 * rendering of the result. Boxes are written and read back with "name=value;..." strings through
 * enter and valuesOf. initTestCase prepares the transfer folder once, and init runs resetPlu
 * before every test function and data row.
 */
#include "PluFixture.h"
#include "plu/PluButtonStates.h"
#include "plu/PluFieldRules.h"
#include "plu/PluFreeNumbers.h"
#include "state/PluEditorState.h"
#include "state/SettingsState.h"
#include "support/DataRows.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::plu;
using namespace quorvane::test;

// Input and expected output of editModeButtons: mode 0 is display and 1 is edit, as the row names
// show. The struct also holds the listed PLU count, whether rows are marked, the grid cursor row,
// the grid row count, and one state character per button.
struct EditModeButtonsRow {
    const char* name;
    int mode = 0;
    int count = 0; // -1: the list is closed
    bool marked = false;
    int gridRow = 0, gridRows = 0;
    QString states;
};

// One freeNumber case. numbers holds space-separated "store:number" pairs. mode goes to
// gHideSelectedCol, and proposed is the expected number or "none".
struct FreeNumberRow {
    const char* name;
    QString numbers; // "store:number" of the PLUs
    int mode = 1;
    QString proposed; // "none": not in edit mode
};

// One dataFormat case. pricePoint and dateType go to gSettings, while the discount types and
// weighed flag go to the tab before texts are entered. expected is compared after
// ApplyDataFormatToTab.
struct DataFormatRow {
    const char* name;
    int pricePoint, dateType;
    int memDiscType = 0, discType = 0;
    bool weighed = true;
    QString texts, expected;
    QString dateFormat = "yy/MM/dd"; // of the pickers, which held "yy/MM/dd"
};

// One crossChecks case. check is "dates", "limits" or "values N", where N becomes combDiscType.
// which is passed as PairBox; in the rows it names the box of the pair that keeps its value while
// the other is adjusted.
struct CrossChecksRow {
    const char* name;
    QString check;
    int which = 1;
    QString texts, expected;
};

// One captions case: the date type to set, whether gParRSData keeps its entries, and the picker
// format expected afterwards.
struct CaptionsRow {
    const char* name;
    int dateType;
    bool rsDataSection = true;
    QString dateFormat;
};

// m_folder is set up once for the whole class by setUpPluFolder and must stay alive while the
// tests use the PLU table.
class TestPluEditorSetUp : public QObject {
    Q_OBJECT

    TransferFolder m_folder;

private slots:
    // A failed folder setup fails the run and reports the folder's own error text.
    void initTestCase() { QVERIFY2(setUpPluFolder(m_folder), qPrintable(m_folder.errorText())); }
    // Qt calls init before each test function and each data row, so no row sees another row's PLUs
    // or editor flags.
    void init() { resetPlu(); }

    // Each button as "+" enabled, "-" disabled or "." untouched, in the order of `names`.
    void editModeButtons_data()
    {
        // cmdDisplay cmdEdit cmdNew cmdCopy cmdCancel cmdUpdate cmdDlelte cmdDelAll cmdUp cmdDown cmdReflesh
        // cmdSelectAll cmdClearAll cmdSendAll menuDownload cmdDownload cmdDel menuDeletePlu cmdUpload menuUpload
        // clang-format off
        test::addDataRows<EditModeButtonsRow>({
            {.name = "display, closed", .count = -1, .states = "-+---------++---++++"},
            {.name = "display, empty, marks elsewhere", .marked = true, .gridRow = 1, .gridRows = 2, .states = "-+--------------++++"},
            {.name = "display, rows, marks", .count = 5, .marked = true, .gridRow = 2, .gridRows = 6, .states = "-+---------++++-++++"},
            {.name = "edit, first row", .mode = 1, .count = 5, .marked = true, .gridRow = 1, .gridRows = 6, .states = "+-++++++-++----+----"},
            {.name = "edit, last row", .mode = 1, .count = 5, .gridRow = 5, .gridRows = 6, .states = "+-+++++++-+----+----"},
            {.name = "edit, single row", .mode = 1, .count = 1, .gridRow = 1, .gridRows = 2, .states = "+-++++++--+----+----"},
            {.name = "edit, empty", .mode = 1, .gridRow = 1, .gridRows = 2, .states = "+-+-------+---------"},
            {.name = "edit, closed", .mode = 1, .count = -1, .states = "+-+.++..-++----.----"},
        });
        // clang-format on
    }
    // The expected string starts as one '.' per name, and each returned button overwrites its own
    // position. A button that editModeButtons leaves out stays '.', so the compare checks which
    // buttons are touched as well as their states.
    void editModeButtons()
    {
        QFETCH(EditModeButtonsRow, row);
        const auto& [rowName, mode, count, marked, gridRow, gridRows, states] = row;
        const QStringList names{"cmdDisplay",  "cmdEdit",      "cmdNew",        "cmdCopy",    "cmdCancel",
                                "cmdUpdate",   "cmdDlelte",    "cmdDelAll",     "cmdUp",      "cmdDown",
                                "cmdReflesh",  "cmdSelectAll", "cmdClearAll",   "cmdSendAll", "menuDownload",
                                "cmdDownload", "cmdDel",       "menuDeletePlu", "cmdUpload",  "menuUpload"};
        // count -1 means a closed list. It becomes "open = false" and is clamped to a count of 0.
        // For example, "edit, closed" passes open false and count 0.
        const QList<ButtonState> set = plu::editModeButtons(
            {mode, count >= 0, qMax(count, 0), marked, gridRow, gridRows});
        QString out(names.size(), QLatin1Char('.'));
        for (const ButtonState& b : set) {
            // Any returned name outside the twenty listed would give indexOf -1, so it fails here
            // with the name shown.
            QVERIFY2(names.contains(b.objectName), qPrintable(b.objectName));
            out[names.indexOf(b.objectName)] = b.enabled ? QLatin1Char('+') : QLatin1Char('-');
        }
        QCOMPARE(out, states);
    }

    // The expected proposal is the lowest free number in store 1 from 1 upward. In "outside the
    // range", 0, -5, the duplicate 1 and the numbers above 999996 fill no gap, so 3 is proposed.
    // Store 2's PLUs do not count, so "empty store" gets 1.
    void freeNumber_data()
    {
        test::addDataRows<FreeNumberRow>({
            {.name = "1, 2, 4", .numbers = "1:1 1:2 1:4", .proposed = "3"},
            {.name = "empty store", .numbers = "2:1 2:2", .proposed = "1"},
            {.name = "outside the range", .numbers = "1:0 1:-5 1:1 1:1 1:2 1:999997 1:1000000", .proposed = "3"},
            {.name = "display mode", .numbers = "1:1", .mode = 0, .proposed = "none"},
        });
    }
    void freeNumber()
    {
        QFETCH(FreeNumberRow, row);
        // Each pair is split at the colon. For example, "1:4" becomes ST_No=1;PLU_No=4.
        for (const QString& p : row.numbers.split(QLatin1Char(' ')))
            addPlu(QStringLiteral("ST_No=%1;PLU_No=%2")
                       .arg(p.section(QLatin1Char(':'), 0, 0), p.section(QLatin1Char(':'), 1)));
        // gHideSelectedCol carries the mode that the proposal checks: 1 for edit, 0 for display.
        gPluEditor().gHideSelectedCol = qint16(row.mode);
        const FreeNumberProposal p = ProposeFreePLUNumber();
        // In display mode only "none" is expected and the number is not compared. In edit mode a
        // missing number would read as -1.
        QCOMPARE(p.editMode ? QString::number(p.number.value_or(-1)) : QStringLiteral("none"), row.proposed);
        // The proposal is also written to gNewPLUNo, which reads 0 in these rows when no number is
        // given.
        QCOMPARE(gPluEditor().gNewPLUNo, p.number.value_or(0));
    }

    // This test shows 999996 as the highest number proposed. Once it is taken, edit mode is still
    // reported but no number is given.
    void freeNumberLast()
    {
        // One recursive CTE statement inserts PLU_No 1 through 999995 in store 1.
        gDBConnection.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                                          "999995) INSERT INTO KVB_25 (PLU_No, ST_No) SELECT x, 1 FROM n"));
        QCOMPARE(ProposeFreePLUNumber().number, 999996);
        addPlu(QStringLiteral("PLU_No=999996"));
        const FreeNumberProposal p = ProposeFreePLUNumber();
        QVERIFY(p.editMode && !p.number);
        // When no free number is found, gNewPLUNo keeps the earlier proposal instead of being
        // cleared.
        QCOMPARE(gPluEditor().gNewPLUNo, 999996); // as it was
    }

    // Every field is filled and the tab is set to sold-by-count labels, then cleared. The test
    // checks what ClearPLUTab empties, what it keeps, and that it turns the weighed unit labels
    // back on.
    void clearedEditor()
    {
        PluEditorValues tab;
        // Text fields show "9" and list positions show 3; check boxes count as ticked through that
        // value.
        for (const PluField& row : pluFields()) // the check boxes ticked
            setShown(tab, row, row.kind == fields::Kind::ListPosition ? QVariant(3) : QVariant(QStringLiteral("9")));
        tab.meditDepartment = QStringLiteral("9");
        tab.chkWeighed = false;
        tab.units = SetUnitLabels(1);
        tab.combMG = ListValue{{QStringLiteral("12")}, 0};
        ClearPLUTab(tab);
        const QString cleared = QStringLiteral(
            "meditPLU=;meditDepartment=;txtName=;meditDescription=;meditItemCode=;meditTare=0;meditUPrice=0;"
            "meditMemDisc(4)=0;meditCost=0;meditFlagCode1=0;meditTaxNum=0;meditDiscLmtPer2=0;meditDiscDayOfWeek=0;"
            "combBarcodeFormat=0;combRSData=0;combDiscType=0;combSymbol=3;combMemDiscType=3;combMG=12;chkWeighed=1;"
            "chkUPoverride=1;chknegativePLU=1;chkPricePriority=1");
        // valuesOf reads back only the listed names. Texts become empty or 0, while list positions
        // (3), combMG (12) and the ticked boxes are kept. chkWeighed is ticked again even though
        // it was cleared above.
        QCOMPARE(valuesOf(tab, cleared), cleared);
        // Ticked, chkWeighed shows the weighed unit texts; sold by count, the other ones.
        const UnitLabels byCount = SetUnitLabels(1);
        // The labels left by the clear are the weighed ones, shown against the by-count set: "per
        // kg" against "per piece". Tare is visible only when weighed.
        QCOMPARE(tab.units.combSymbol + byCount.combSymbol, QStringList({"per kg", "per piece"}));
        QCOMPARE(QList<bool>({tab.units.tareVisible, byCount.tareVisible}), QList<bool>({true, false}));
        QCOMPARE(tab.units.lblDiscLimitG + byCount.lblDiscLimitG, QStringLiteral("kgpcs"));
    }

    // Worked cases: with price point 2, 125 shows as 1.25, cost 5 as 0.05, tare 1500 as 1.500 and
    // limit 20 as 0.020. Member type 1 and discount type 5 keep two decimals whatever the price
    // point, so 12345 shows as 123.45 and 250 as 2.50. Sold by count, 1.500 becomes 1500. Date
    // type 1 gives dd-MM-yy, 4 gives dd.MM.yy, and 6 and 7 keep yy/MM/dd. Text that is not a
    // number, such as "1x", is left as typed.
    void dataFormat_data()
    {
        // clang-format off
        test::addDataRows<DataFormatRow>({
            {.name = "two decimals", .pricePoint = 2, .dateType = 1, .texts = "meditUPrice=125;meditCost=5;meditTare=1500;meditMemDisc(1)=1.25;meditDiscLimit1=20;meditDiscLmtPer1=0", .expected = "meditUPrice=1.25;meditCost=0.05;meditTare=1.500;meditMemDisc(1)=1.25;meditDiscLimit1=0.020;meditDiscLmtPer1=0.00", .dateFormat = "dd-MM-yy"},
            {.name = "percentages, by count", .pricePoint = 3, .dateType = 4, .memDiscType = 1, .discType = 5, .weighed = false, .texts = "meditUPrice=12345;meditMemDisc(2)=12345;meditDiscLimit2=1.500;meditDiscLmtPer2=250", .expected = "meditUPrice=12.345;meditMemDisc(2)=123.45;meditDiscLimit2=1500;meditDiscLmtPer2=2.50", .dateFormat = "dd.MM.yy"},
            {.name = "date type 6", .pricePoint = 0, .dateType = 6, .discType = 2, .texts = "meditUPrice=0.07;meditDiscLmtPer1=250", .expected = "meditUPrice=7;meditDiscLmtPer1=250"},
            {.name = "no number", .pricePoint = 2, .dateType = 7, .texts = "meditUPrice=1x", .expected = "meditUPrice=1x"},
        });
        // clang-format on
    }
    void dataFormat()
    {
        QFETCH(DataFormatRow, row);
        gSettings().gPricePoint = qint16(row.pricePoint);
        gSettings().gDateType = qint16(row.dateType);
        PluEditorValues tab;
        // The pickers start as yy/MM/dd, so a date type that sets no format of its own expects
        // that format back.
        tab.dateFormat = QStringLiteral("yy/MM/dd");
        tab.combMemDiscType = row.memDiscType;
        tab.combDiscType = row.discType;
        tab.chkWeighed = row.weighed;
        enter(tab, row.texts);
        ApplyDataFormatToTab(tab);
        QCOMPARE(valuesOf(tab, row.expected), row.expected);
        QCOMPARE(tab.dateFormat.value_or(QString()), row.dateFormat);
    }

    void crossChecks_data()
    {
        // The end date is a day before the start date, which forces one of the two to be moved.
        const QString dates = QStringLiteral("DTPickerStartDate=2026-03-15;DTPickerEndDate=2026-03-14");
        // clang-format off
        test::addDataRows<CrossChecksRow>({
            {.name = "same dates", .check = "dates", .texts = "DTPickerStartDate=2026-03-15;DTPickerEndDate=2026-03-15", .expected = "DTPickerStartDate=2026-03-15;DTPickerEndDate=2026-03-15"},
            {.name = "end a day early, start left", .check = "dates", .texts = dates, .expected = "DTPickerStartDate=2026-03-15;DTPickerEndDate=2026-03-15"},
            {.name = "end a day early, end left", .check = "dates", .which = 2, .texts = dates, .expected = "DTPickerStartDate=2026-03-14;DTPickerEndDate=2026-03-14"},
            {.name = "limits, first left", .check = "limits", .texts = "meditDiscLimit1=5.000;meditDiscLimit2=2.000", .expected = "meditDiscLimit1=5.000;meditDiscLimit2=5.000"},
            {.name = "limits in order", .check = "limits", .which = 2, .texts = "meditDiscLimit1=1.000;meditDiscLimit2=2.000", .expected = "meditDiscLimit1=1.000;meditDiscLimit2=2.000"},
            {.name = "amounts, first left", .check = "values 0", .texts = "meditDiscLmtPer1=6.00;meditDiscLmtPer2=5.00", .expected = "meditDiscLmtPer1=6.00;meditDiscLmtPer2=6.00"},
            {.name = "amounts above the price", .check = "values 2", .which = 2, .texts = "meditUPrice=5.00;meditDiscLmtPer1=6.00;meditDiscLmtPer2=8.00", .expected = "meditUPrice=5.00;meditDiscLmtPer1=5.00;meditDiscLmtPer2=5.00"},
        });
        // clang-format on
    }
    // Enters the row's texts, runs the chosen cross-check, and compares every box named in
    // expected.
    void crossChecks()
    {
        QFETCH(CrossChecksRow, row);
        const auto& [rowName, check, which, texts, expected] = row;
        PluEditorValues tab;
        enter(tab, texts);
        if (check == QLatin1String("dates"))
            CheckDiscountDates(tab, PairBox(which));
        else if (check == QLatin1String("limits"))
            CheckDiscountLimits(tab, PairBox(which));
        else {
            // "values 2" sets discount type 2, under which both amounts are capped at the unit
            // price of 5.00. "values 0" only raises the second amount to the first one.
            tab.combDiscType = check.section(QLatin1Char(' '), 1).toInt();
            CheckDiscountValues(tab, PairBox(which));
        }
        QCOMPARE(valuesOf(tab, expected), expected);
    }

    void captions_data()
    {
        test::addDataRows<CaptionsRow>({
            {.name = "date type 4", .dateType = 4, .dateFormat = "dd.MM.yy"},
            {.name = "date type 7, no RS data section", .dateType = 7, .rsDataSection = false, .dateFormat = "yy/MM/dd"},
        });
    }
    // Runs ApplyPLUEditorCaptions on a tab whose controls all hold non-default values. It then
    // checks the list contents, the captions, a sample of input limits, the picker format, the
    // reset control values and the disabled boxes.
    void captions()
    {
        QFETCH(CaptionsRow, row);
        const auto& [rowName, dateType, rsDataSection, dateFormat] = row;
        gSettings().gDateType = qint16(dateType);
        gSettings().gCurrencySymbol = QStringLiteral("EUR");
        // An empty gParRSData leaves combRSData with no entries, and its position is then expected
        // to be -1.
        if (!rsDataSection)
            gParRSData.clear();
        PluEditorValues tab;
        tab.dateFormat = QStringLiteral("yy/MM/dd");
        // The pickers, the ticked check boxes and the flag "F" are set away from their defaults so
        // that the reset to the passed date (2026-01-31), the cleared boxes and flag 0 can be
        // seen.
        tab.DTPickerStartDate = tab.DTPickerEndDate = QDate(2020, 2, 29);
        tab.chkWeighed = false;
        tab.chkUPoverride = tab.chknegativePLU = tab.chkPricePriority = true;
        tab.barcode.flagCode1.text = QStringLiteral("F");
        const PluEditorCaptions c = ApplyPLUEditorCaptions(tab, QDate(2026, 1, 31));
        // Refills gParRSData from its "Standard" text collection after the call, so it is filled
        // again for what follows.
        for (const settings::TextCollectionSource& s : settings::textCollectionSources())
            if (s.collection == &gParRSData)
                settings::TextFiles().load(s, QStringLiteral("Standard"));

        // Each list is rendered as name=entry count:first entry. For example, combDiscType=7:No
        // discount.
        QStringList lists;
        for (const auto& [name, entries] : c.lists)
            lists << name + QLatin1Char('=') + QString::number(entries.size()) + QLatin1Char(':') + entries.value(0);
        QCOMPARE(lists,
                 QStringList({"combSymbol=1:per kg", "combBarcodeFormat=30:-- Inherited",
                              rsDataSection ? "combRSData=4:No RS data" : "combRSData=0:",
                              "combMemDiscType=2:Member price", "combDiscType=7:No discount"}));
        QStringList texts;
        for (const ControlText& t : c.captions)
            texts << t.objectName + QLatin1Char('=') + t.text;
        QCOMPARE(texts,
                 QStringList({"lblPriceUnit(0)=EUR", "lblMemDisc(1)=Member price #1", "lblMemDisc(2)=Member price #2",
                              "lblMemDisc(3)=Member price #3", "lblMemDisc(4)=Member price #4",
                              "lblReference=-- Inherited"}));
        // Limits are checked by containment, so only this sample of boxes is pinned and the others
        // may have any limit.
        QStringList limits;
        for (const ControlLimit& l : c.limits)
            limits << l.objectName + QLatin1Char('=') + QString::number(l.limit);
        for (const char* l : {"meditPLU=6", "meditDepartment=2", "txtName=100", "meditItemCode=3", "meditMemDisc(4)=6",
                              "meditTax2Num=1", "meditDiscLimit2=5", "meditDiscDayOfWeek=7"})
            QVERIFY2(limits.contains(QLatin1String(l)), l);
        QCOMPARE(tab.dateFormat.value_or(QString()), dateFormat);
        // Every list goes back to position 0, except combRSData, which goes to -1 when it has no
        // entries. chkWeighed is ticked and the other three check boxes are cleared.
        const QString reset = QStringLiteral("combSymbol=0;combBarcodeFormat=0;combRSData=%1;combMemDiscType=0;"
                                             "combDiscType=0;DTPickerStartDate=2026-01-31;DTPickerEndDate=2026-01-31;"
                                             "chkWeighed=1;chkUPoverride=0;chknegativePLU=0;chkPricePriority=0;"
                                             "meditFlagCode1=0")
                                  .arg(rsDataSection ? 0 : -1);
        QCOMPARE(valuesOf(tab, reset), reset);
        QCOMPARE(c.disabled, QStringList({"meditDepartment", "txtName", "meditDescription"}));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TestPluEditorSetUp)
#include "tst_plueditorsetup.moc"
