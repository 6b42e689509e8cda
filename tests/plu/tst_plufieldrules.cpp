/*
 * Data-driven tests for the PLU editor's per-control rules: what a box shows on getting the focus,
 * how typed text is trimmed, and what is written back on leaving. They also check whether the PLU
 * counts as changed, which controls each discount type enables, and the click handlers for
 * discount type, member discount type and weighed. The leaving test works through a TestHost
 * loaded from the PLU table. Boxes with a PluFieldRule go through focus, optional typing and
 * pluFieldLostFocus, while lists and check boxes without a rule are given a position and passed to
 * pluControlLostFocus. gPluEditor().gHideSelectedCol carries edit mode (1) or display mode (0),
 * and gPLUChanged is read after leaving.
 */
#include "PluFixture.h"
#include "support/DataRows.h"

#include "plu/PluFieldRules.h"
#include "state/PluEditorState.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::plu;
using namespace quorvane::test;

namespace {

// One visit to an editor control: its text (or list position) shown, the focus, what is typed, the leaving.
struct FieldCase {
    const char* name;
    // The control's object name, which also selects its rule and its field in PluEditorValues.
    QString box{};
    QString plu = QStringLiteral("PLU_No=5;PLU_UPrice=125"); // the listed PLU; "" an empty list
    QString others{};                                        // another PLU of the store
    QString shown{};                                         // the box's text before the focus
    int position = -2; // a list's position or a check box's state, -2 as shown by the row
    // Written to combDiscType and passed to pluFieldGotFocus, where it changes the shown amount
    // and its limit.
    int discType = 0;
    int editMode = 1;
    QString typed = QStringLiteral("-");   // the text typed over the selected one; "-" nothing typed
    QString focused = QStringLiteral("-"); // the text on getting the focus; "-" not compared
    int limit = 0;                         // set on getting the focus; 0 none
    int caret = -1;                        // after typing; -1 none placed
    QString left{};                        // the text after leaving
    // The expected gPLUChanged after leaving: 1 only when the stored PLU would differ.
    int pluChanged = 0;
    QString refused{}; // what the host was asked to put back
};

} // namespace

// The text expected from pluFieldChanged for the typed text. It defaults to empty, as for PLU "0".
struct LeadingZerosRow {
    const char* name;
    QString box;
    QString typed;
    QString text{};
};

// controls uses the letters described above discountType_data.
struct DiscountTypeRow {
    const char* name;
    int position = 0;
    QString controls;
};

struct WeighedClickRow {
    const char* name;
    bool listed = true;
    int editMode = 1;
    bool weighed = true;
    QString result; // combSymbol, chknegativePLU, its enabled state
};

class TestPluFieldRules : public QObject {
    Q_OBJECT

    TransferFolder m_folder;

private slots:
    // A failed folder setup fails the run and reports the folder's own error text.
    void initTestCase() { QVERIFY2(setUpPluFolder(m_folder), qPrintable(m_folder.errorText())); }
    // Runs before every test function and data row, so PLUs and editor flags never carry over
    // between rows.
    void init() { resetPlu(); }

    // Worked cases: "1.25" focuses as "125" with limit 6, and typing "9" leaves "0.09" with the
    // PLU changed. "0.000" focuses as "0000", and emptying it leaves "0.000" unchanged. Typing 7
    // when PLU 7 exists refuses back to 5 and also asks for the grid. Flags 23 show 2 in box 1 and
    // 3 in box 2. Day mask 5 shows as "0000101". At discount type 3, "123.45" focuses as "2345"
    // with limit 4, so "23.45" is left as a change.
    void leaving_data()
    {
        // clang-format off
        test::addDataRows<FieldCase>({
            {.name = "price typed over", .box = "meditUPrice", .shown = "1.25", .typed = "9", .focused = "125", .limit = 6, .left = "0.09", .pluChanged = 1},
            {.name = "price kept", .box = "meditUPrice", .shown = "1.25", .limit = 6, .left = "1.25"},
            {.name = "tax 07", .box = "meditTaxNum", .plu = "PLU_No=5;PLU_TaxNo=7", .typed = "07", .caret = 1, .left = "7"},
            {.name = "0.50 kept", .box = "meditCost", .typed = "0.50", .limit = 6, .left = "0.50", .pluChanged = 1},
            {.name = "tare empty", .box = "meditTare", .shown = "0.000", .typed = "", .focused = "0000", .limit = 4, .left = "0.000"},
            {.name = "PLU 05", .box = "meditPLU", .shown = "5", .typed = "05", .caret = 1, .left = "5"},
            {.name = "PLU empty", .box = "meditPLU", .shown = "5", .typed = "", .left = "", .refused = "refuse 5"},
            {.name = "PLU taken", .box = "meditPLU", .others = "PLU_No=7", .shown = "5", .typed = "7", .left = "7", .refused = "refuse 5 grid"},
            {.name = "PLU free", .box = "meditPLU", .shown = "5", .typed = "8", .left = "8", .pluChanged = 1},
            {.name = "flag 1 of 23", .box = "meditFlagCode1", .plu = "PLU_No=5;PLU_EANFlags=23", .shown = "2", .left = "2"},
            {.name = "flag 2 of 23", .box = "meditFlagCode2", .plu = "PLU_No=5;PLU_EANFlags=23", .shown = "3", .left = "3"},
            {.name = "flag 1 to 4", .box = "meditFlagCode1", .plu = "PLU_No=5;PLU_EANFlags=23", .shown = "2", .typed = "4", .left = "4", .pluChanged = 1},
            {.name = "flag F", .box = "meditFlagCode1", .plu = "PLU_No=5;PLU_EANFlags=23", .shown = "F", .left = "F", .pluChanged = 1},
            {.name = "day mask kept", .box = "meditDiscDayOfWeek", .plu = "PLU_No=5;PLU_DisDayOfWeek=5", .shown = "0000101", .left = "0000101"},
            {.name = "one more day", .box = "meditDiscDayOfWeek", .plu = "PLU_No=5;PLU_DisDayOfWeek=5", .shown = "0000101", .typed = "0000111", .left = "0000111", .pluChanged = 1},
            {.name = "item code as text", .box = "meditItemCode", .plu = "PLU_No=5;PLU_EANItemCode=0012", .typed = "12", .left = "12", .pluChanged = 1},
            {.name = "no item code passed through", .box = "meditItemCode", .left = ""},
            {.name = "item code emptied", .box = "meditItemCode", .plu = "PLU_No=5;PLU_EANItemCode=12", .shown = "12", .typed = "", .left = "", .pluChanged = 1},
            {.name = "amount at type 3", .box = "meditDiscLmtPer1", .shown = "123.45", .discType = 3, .focused = "2345", .limit = 4, .left = "23.45", .pluChanged = 1},
            {.name = "amount at type 2", .box = "meditDiscLmtPer1", .plu = "PLU_No=5;PLU_UPrice=99999;PLU_Disc_Within1stL=12345", .shown = "123.45", .discType = 2, .focused = "12345", .limit = 6, .left = "123.45"},
            {.name = "empty list", .box = "meditUPrice", .plu = "", .shown = "1.25", .typed = "9", .limit = 6, .left = "0.09"},
            {.name = "REF with 255", .box = "combBarcodeFormat", .plu = "PLU_No=5;PLU_BarFormat=255", .position = 0},
            {.name = "entry 3 with 2", .box = "combBarcodeFormat", .plu = "PLU_No=5;PLU_BarFormat=2", .position = 3},
            {.name = "entry 3 with 255", .box = "combBarcodeFormat", .plu = "PLU_No=5;PLU_BarFormat=255", .position = 3, .pluChanged = 1},
            {.name = "entry 3, display mode", .box = "combBarcodeFormat", .plu = "PLU_No=5;PLU_BarFormat=255", .position = 3, .editMode = 0},
            {.name = "RS data, display mode", .box = "combRSData", .position = 2, .editMode = 0},
            {.name = "RS data", .box = "combRSData", .position = 2, .pluChanged = 1},
            {.name = "discount type", .box = "combDiscType", .plu = "PLU_No=5;PLU_Disc_Type=4", .position = 4},
            {.name = "member type", .box = "combMemDiscType", .position = 1, .pluChanged = 1},
            {.name = "unit by count", .box = "combSymbol", .plu = "PLU_No=5;Stat1_Unit=1", .position = 1},
            {.name = "price may be changed ticked", .box = "chkUPoverride", .position = 1, .pluChanged = 1},
            {.name = "negative PLU ticked", .box = "chknegativePLU", .plu = "PLU_No=5;Stat1_Unit=1", .position = 1, .pluChanged = 1},
            {.name = "price priority ticked", .box = "chkPricePriority", .position = 1, .pluChanged = 1},
            {.name = "price priority as stored", .box = "chkPricePriority", .plu = "PLU_No=5;Stat1_PricePriority=1", .position = 1},
            {.name = "a picker showing no time", .box = "DTPickerStartTime", .position = -1},
            {.name = "sold by count as stored", .box = "chkWeighed", .plu = "PLU_No=5;Stat1_Unit=1", .position = 0},
        });
        // clang-format on
    }
    void leaving()
    {
        QFETCH(FieldCase, row);
        // The other PLU is stored before the listed one, so the host loads the listed PLU while
        // the other one makes its number taken.
        if (!row.others.isEmpty())
            addPlu(row.others);
        if (!row.plu.isEmpty())
            addPlu(row.plu);
        gPluEditor().gHideSelectedCol = qint16(row.editMode);
        TestHost host;
        host.load();
        PluEditorValues& tab = host.values;
        tab.combDiscType = row.discType;
        const PluFieldRule* rule = pluFieldRule(row.box);
        const PluField& field = *pluField(row.box);
        // Controls without a rule are lists or check boxes. position -2 keeps the value the host
        // loaded, so only real changes should set gPLUChanged.
        if (!rule) {
            setShown(tab, field, row.position); // a list or a check box
            pluControlLostFocus(row.box, tab);
            QCOMPARE(int(gPluEditor().gPLUChanged), row.pluChanged);
            return;
        }
        // The QString in the tab that the rule edits. It is null when the field is not a string,
        // which fails the row.
        QString* box = field.value.in<QString>(tab);
        QVERIFY(box);
        const FocusedBox focused = pluFieldGotFocus(*rule, row.shown, row.discType);
        if (row.focused != QLatin1String("-"))
            QCOMPARE(focused.text, row.focused);
        QCOMPARE(focused.limit.value_or(0), row.limit);
        *box = focused.text;
        if (row.typed != QLatin1String("-")) {
            const ChangedBox typed = pluFieldChanged(*rule, row.typed);
            QCOMPARE(typed.caret.value_or(-1), row.caret);
            *box = typed.text;
        }
        // pluFieldLostFocus returns false exactly in the rows where the host was asked to refuse.
        QCOMPARE(pluFieldLostFocus(*rule, tab, host), row.refused.isEmpty());
        QCOMPARE(*box, row.left);
        QCOMPARE(int(gPluEditor().gPLUChanged), row.pluChanged);
        // Only the host's "refuse" log lines are compared, joined by '|', so other host calls do
        // not affect the result.
        QCOMPARE(host.log.filter(QStringLiteral("refuse")).join(QLatin1Char('|')), row.refused);
    }

    // A PLU number drops leading zeros, and a lone "0" becomes empty. A tax number keeps a lone
    // "0", while a decimal and an item code keep their zeros as typed.
    void leadingZeros_data()
    {
        test::addDataRows<LeadingZerosRow>({
            {.name = "PLU 0", .box = "meditPLU", .typed = "0"},
            {.name = "PLU 007", .box = "meditPLU", .typed = "007", .text = "7"},
            {.name = "tax 0", .box = "meditTaxNum", .typed = "0", .text = "0"},
            {.name = "tax 007", .box = "meditTaxNum", .typed = "007", .text = "7"},
            {.name = "decimal 0.5", .box = "meditCost", .typed = "0.5", .text = "0.5"},
            {.name = "item code 007", .box = "meditItemCode", .typed = "007", .text = "007"},
        });
    }
    void leadingZeros()
    {
        QFETCH(LeadingZerosRow, row);
        QCOMPARE(pluFieldChanged(*pluFieldRule(row.box), row.typed).text, row.text);
    }

    // Enabled controls as d (day of week), l and p (first limit and amount), L and P (second), t (pickers),
    // % (percent labels) and "fixed" where lblDiscLmtPer1 is captioned as the fixed price.
    void discountType_data()
    {
        test::addDataRows<DiscountTypeRow>({
            {.name = "0", .controls = "-------"},
            {.name = "1", .position = 1, .controls = "d----t-"},
            {.name = "2", .position = 2, .controls = "dlpLPt-"},
            {.name = "3", .position = 3, .controls = "dlpLPt%"},
            {.name = "4", .position = 4, .controls = "dlpLPt-"},
            {.name = "5", .position = 5, .controls = "dlpLPt%"},
            {.name = "6", .position = 6, .controls = "d-p--t- fixed"},
            {.name = "-1 as 2", .position = -1, .controls = "dlpLPt-"},
            {.name = "7 as 2", .position = 7, .controls = "dlpLPt-"},
        });
    }
    // Each enabled flag becomes its letter, or '-' when off, with " fixed" appended for
    // fixedPrice. Positions -1 and 7 give the same controls as 2.
    void discountType()
    {
        QFETCH(DiscountTypeRow, row);
        const DiscountTypeControls c = discountTypeControls(row.position);
        QString out;
        for (const auto& [on, letter] : std::initializer_list<std::pair<bool, char>>{{c.meditDiscDayOfWeek, 'd'},
                                                                                     {c.meditDiscLimit1, 'l'},
                                                                                     {c.meditDiscLmtPer1, 'p'},
                                                                                     {c.meditDiscLimit2, 'L'},
                                                                                     {c.meditDiscLmtPer2, 'P'},
                                                                                     {c.pickers, 't'},
                                                                                     {c.percent, '%'}})
            out += on ? QLatin1Char(letter) : QLatin1Char('-');
        QCOMPARE(out + (c.fixedPrice ? QStringLiteral(" fixed") : QString()), row.controls);
    }

    // In display mode the click changes nothing. In edit mode it returns the controls for type 5
    // and cuts the first amount from 123.45 to 23.45, while 1.00 stays.
    void discountTypeClick()
    {
        PluEditorValues tab;
        tab.combDiscType = 5;
        tab.meditDiscLmtPer1 = QStringLiteral("123.45");
        tab.meditDiscLmtPer2 = QStringLiteral("1.00");
        gPluEditor().gHideSelectedCol = 0;
        QVERIFY(!DiscTypeClick(tab));
        QCOMPARE(tab.meditDiscLmtPer1, QStringLiteral("123.45"));
        gPluEditor().gHideSelectedCol = 1;
        QCOMPARE(DiscTypeClick(tab), discountTypeControls(5));
        QCOMPARE(tab.meditDiscLmtPer1 + QLatin1Char(' ') + tab.meditDiscLmtPer2, QStringLiteral("23.45 1.00"));
    }

    // Only member type 1 in edit mode cuts meditMemDisc[1] from 123.45 to 23.45 and returns true.
    // Type 2 returns false and leaves the value.
    void memberDiscountTypeClick()
    {
        PluEditorValues tab;
        tab.combMemDiscType = 1;
        tab.meditMemDisc[1] = QStringLiteral("123.45");
        gPluEditor().gHideSelectedCol = 0;
        QVERIFY(!MemDiscTypeClick(tab));
        QCOMPARE(tab.meditMemDisc[1], QStringLiteral("123.45"));
        gPluEditor().gHideSelectedCol = 1;
        QCOMPARE(MemDiscTypeClick(tab), true);
        QCOMPARE(tab.meditMemDisc[1], QStringLiteral("23.45"));
        tab.combMemDiscType = 2;
        tab.meditMemDisc[1] = QStringLiteral("123.45");
        QCOMPARE(MemDiscTypeClick(tab), false);
        QCOMPARE(tab.meditMemDisc[1], QStringLiteral("123.45"));
    }

    // result is combSymbol, chknegativePLU and the returned enabled state. Ticking gives
    // combSymbol 1 with a listed PLU whether in edit or display mode, and 0 with an empty list.
    // Ticking always clears the negative box and disables it, while clearing weighed keeps and
    // enables it.
    void weighedClick_data()
    {
        test::addDataRows<WeighedClickRow>({
            {.name = "ticked, listed", .result = "1 0 0"},
            {.name = "ticked, display mode", .editMode = 0, .result = "1 0 0"},
            {.name = "ticked, empty list", .listed = false, .result = "0 0 0"},
            {.name = "cleared", .weighed = false, .result = "0 1 1"},
        });
    }
    void weighedClick()
    {
        QFETCH(WeighedClickRow, row);
        if (row.listed)
            addPlu(QStringLiteral("PLU_No=5;Stat1_PBPreUnit=1"));
        gPluEditor().gHideSelectedCol = qint16(row.editMode);
        TestHost host;
        host.load();
        PluEditorValues& tab = host.values;
        tab.chkWeighed = row.weighed;
        tab.chknegativePLU = true;
        const bool enabled = WeighedClick(tab);
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(tab.combSymbol).arg(tab.chknegativePLU).arg(enabled), row.result);
        // Tare is visible exactly when the row is weighed.
        QCOMPARE(tab.units.tareVisible, row.weighed);
    }

    // At position 0 the text is unchanged; at position 2 the "1." before the name is dropped.
    void referenceLabel()
    {
        QCOMPARE(plu::referenceLabel(QStringLiteral("REF"), 0), QStringLiteral("REF"));
        QCOMPARE(plu::referenceLabel(QStringLiteral("1.EAN-13"), 2), QStringLiteral("EAN-13"));
    }

    void everyRuleNamesABoxAndAField()
    {
        PluEditorValues tab;
        for (const PluFieldRule& rule : pluFieldRules()) {
            QVERIFY2(pluField(QLatin1String(rule.objectName))->value.in<QString>(tab), rule.objectName);
            QVERIFY2(gDBConnection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('KVB_25') WHERE name=?"),
                                     {QString::fromLatin1(rule.field)})
                             .toInt()
                         == 1,
                     rule.field);
        }
    }
};

QTEST_MAIN(TestPluFieldRules)
#include "tst_plufieldrules.moc"
