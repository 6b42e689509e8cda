/*
 * Runs the preset key editor and the flexi barcode functions against real tables and checks the
 * results. Before each test, init empties KVB_41 and KVB_14 and resets the global preset key,
 * store tree, settings and FBar buffer state, so that no case sees another case's rows. The
 * data-driven tests build their rows with addDataRows from designated-initialiser structs.
 * keyEditorPages replays a step script on an editor loaded for key 1, then compares the boxes, the
 * key code of the shown page and the stored KVB_41 rows. flexiBarcodeRecords seeds KVB_14, fills
 * gFBarRec and calls FlexiBarcodeRecords, then reads the table back. FailingWrites gives a trigger
 * condition under which the named writes fail and throw db::DbError.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FieldValues.h"
#include "support/ProgramFolderFixture.h"
#include "support/TransferFixture.h"

#include "presetkeys/FlexiBarcode.h"
#include "presetkeys/KeyEditor.h"
#include "presetkeys/PresetKeyTable.h"
#include "records/KvbRecords.h"
#include "state/FBarState.h"
#include "state/PresetKeyState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::presetkeys;

namespace {

// Scale address put into gCurScaleIP before every test; it is kept exactly as written.
const QString kScale = QStringLiteral("127.  0.  0.  1");

// "Number:Key_Switch:Status:Name" of the sheet's rows by Number.
QString keyRows()
{
    // group_concat over no rows yields NULL, which toString turns into an empty string, so an
    // empty sheet compares equal to the default rows "". ifnull shows a NULL name as '-'.
    return gDBConnection
        .scalar(QStringLiteral("SELECT group_concat(Number || ':' || Key_Switch || ':' || Status || ':' || "
                               "ifnull(Name, '-'), ';') FROM (SELECT * FROM KVB_41 ORDER BY Number)"))
        .toString();
}

// The key editor's steps, ';' between them: next, prev, del, save, "plu <no> <name>", "list <F|C|P|B> <position>
// <text>", "tare <text>" (typed, then left), "enter" (the tare box focused), "type <digit>", "name <text>".
struct PageCase {
    const char* name;
    const char* stored = ""; // rows before, as keyRows() gives them
    const char* steps = "";
    // Default "||0" means an empty number box, an empty name box and caption kind 0.
    const char* shown = "||0"; // the number box, the name box and the caption kind after the steps
    // The cases show kind times 1000000 plus the number: payment 3 is 3000003, tare 1250 is
    // 5001250 and PLU 12 is just 12.
    qint32 code = 0;           // of the page shown
    const char* tare = "";     // the tare box, when a step used it
    const char* rows = "";     // after the steps
};

// In the cases, action 1 loads, 2 saves and 3 deletes. Result 1 marks a found row on a load or a
// delete.
struct FBarCase {
    const char* name;
    const char* before = ""; // rows of KVB_14, '|' between them, as fieldValues() reads them
    int action = 1;
    int number = 3;
    // Fields missing from the text count as 0, and FBar_Data1 as "0", because flexiBarcodeRecords
    // reads them with those defaults.
    const char* buffer = ""; // gFBarRec before the call: "Type=1;Data1=7"; FBar_No is the number
    int result = 0;
    const char* rows = "";   // after: "No:Type:ItemDigitNo:Data1:Data2:CD:EANorITF:FBarDigitNo;..."
    const char* loaded = ""; // gFBarRec after a load, in the same form
    bool refused = false;    // a trigger refuses every write
};

struct LengthCase {
    const char* name;
    FBarChoices c;
    // 1 when CheckBarcodeLength is expected to accept the choices, 0 when it should refuse them.
    int legal = 1;
};

struct PatternRow {
    const char* name;
    FBarChoices c;
    QString pattern;
};

QString bufferText(const FBarRec& r)
{
    // Same eight fields in the same order as FBarCase::rows, so a loaded buffer can be compared
    // with a table row's text.
    return QStringList{QString::number(r.FBar_No),          QString::number(r.FBar_Type),
                       QString::number(r.FBar_ItemDigitNo), r.FBar_Data1,
                       QString::number(r.FBar_Data2),       QString::number(r.FBar_CD),
                       QString::number(r.FBar_EANorITF),    QString::number(r.FBar_FBarDigitNo)}
        .join(':');
}

} // namespace

class TestPresetKeyRules : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TransferFolder> m_folder;

private slots:
    void initTestCase()
    {
        // Built once for the whole run; the setUp failure text becomes the failure message.
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(), qPrintable(m_folder->errorText()));
        test::loadTexts();
    }
    void cleanupTestCase() { m_folder.reset(); }
    // Runs before every test function and every data row.
    void init()
    {
        test::emptyTables({"KVB_41", "KVB_14"});
        gPresetKeys() = PresetKeyState();
        // With 24 keys per page, page p of key k is Number k + (p-1)*24, which is why key 1 owns
        // Numbers 1, 25 and 49.
        gPresetKeys().gKeyNum = 24;
        gStoreTree().gCurScaleIP = kScale;
        // Three decimals with '.' show a stored tare of 1250 as "1.250" and 250 as "0.250".
        gSettings().gWeightPoint = 3;
        gSettings().gDecimalSign = QStringLiteral(".");
        gFBarRec() = FBarRec();
    }

    // The pages of key 1 (Numbers 1, 25 and 49) through the editor's rules, saved when a step says so.
    void keyEditorPages_data()
    {
        // clang-format off
        test::addDataRows<PageCase>({
            {.name = "a key without rows", .steps = "next;next"},
            {.name = "payment key 3 on page 2", .stored = "25:3:129:Pay three", .steps = "next", .shown = "3|Pay three|3", .code = 3000003, .rows = "25:3:129:Pay three"},
            {.name = "the first function entry", .steps = "list F 0 Function 0;save", .shown = "0|Function 0|1", .code = 1000000, .rows = "1:0:1:Function 0"},
            {.name = "clerk 98", .steps = "list C 97 Clerk 98;save", .shown = "98|Clerk 98|2", .code = 2000098, .rows = "1:98:2:Clerk 98"},
            {.name = "batch report 5 on page 3", .steps = "next;next;list B 4 Report 5;save", .shown = "5|Report 5|4", .code = 4000005, .rows = "49:5:130:Report 5"},
            {.name = "tare 1250", .steps = "tare 1250;save", .shown = "1.250|Preset tare|5", .code = 5001250, .tare = "1.250", .rows = "1:1250:6:Preset tare"},
            {.name = "tare entered again", .steps = "tare 1250;enter", .shown = "1.250|Preset tare|5", .code = 5001250, .tare = "1250"},
            {.name = "0, 0 and 7 typed", .steps = "enter;type 0;type 0;type 7", .tare = "7"},
            {.name = "a tare of 0", .steps = "list P 1 Payment 2;tare 0", .shown = "2|Payment 2|3", .code = 3000002, .tare = "0.000"},
            {.name = "a stored tare shown", .stored = "1:250:6:Tare", .shown = "0.250|Tare|5", .code = 5000250, .rows = "1:250:6:Tare"},
            {.name = "a name typed after a PLU", .steps = "plu 12 Apples;name Green apples;save", .shown = "12|Green apples|0", .code = 12, .rows = "1:12:0:Green apples"},
            {.name = "then a pick", .steps = "plu 12 Apples;name Green apples;list B 4 Report 5;save", .shown = "5|Report 5|4", .code = 4000005, .rows = "1:5:130:Report 5"},
            {.name = "a name on an empty page", .steps = "name Lost;save", .shown = "|Lost|0"},
            {.name = "cmdDel of a stored page", .stored = "1:12:0:Apples;25:7:0:Pears", .steps = "del;save", .rows = "25:7:0:Pears"},
            {.name = "an empty name stored as a blank", .steps = "plu 12 Apples;name ;save", .shown = "12||0", .code = 12, .rows = "1:12:0: "},
            {.name = "pages kept apart", .steps = "plu 12 Apples;next;list C 0 Clerk 1;prev;save", .shown = "12|Apples|0", .code = 12, .rows = "1:12:0:Apples;25:1:2:Clerk 1"},
        });
        // clang-format on
    }
    void keyEditorPages()
    {
        QFETCH(PageCase, row);
        // Each stored row is written through WritePresetKeyPage, with its code built from
        // Key_Switch and Status, so seeded pages go through the same encoding as saved ones.
        for (const QString& stored : QString::fromLatin1(row.stored).split(';', Qt::SkipEmptyParts)) {
            const QStringList f = stored.split(':');
            WritePresetKeyPage(f[0].toInt(), keyCodeOfFields(f[1].toInt(), f[2].toInt()), f[3]);
        }
        KeyEditor e = LoadKeyEditor(1);
        // Starts as the shown form of a zero tare, which the enter and type steps work on.
        QString tare = QStringLiteral("0.000");
        for (const QString& step : QString::fromLatin1(row.steps).split(';', Qt::SkipEmptyParts)) {
            const QStringList w = step.split(' ');
            // Everything after the first word, so a name with spaces survives intact.
            const QString rest = step.section(' ', 1);
            if (w[0] == "next")
                NextKeyPage(e);
            else if (w[0] == "prev")
                PrevKeyPage(e);
            else if (w[0] == "del")
                DeleteKeyPage(e);
            else if (w[0] == "save")
                SavePresetKey(e);
            else if (w[0] == "plu")
                PickBrowsedPLU(e, w[1], step.section(' ', 2));
            else if (w[0] == "list")
                PickListEntry(e, KeyList(QStringLiteral("FCPB").indexOf(w[1])), w[2].toInt(), step.section(' ', 3));
            else if (w[0] == "tare")
                tare = LeavePresetTare(e, rest);
            else if (w[0] == "enter")
                tare = withoutLeadingZero(withoutLeadingZero(withoutLeadingZero(presetTareEntered(tare))));
            else if (w[0] == "type")
                tare = withoutLeadingZero(tare + rest);
            else if (w[0] == "name")
                LeaveKeyName(e, rest);
            else
                QFAIL(qPrintable(step));
        }
        QCOMPARE(QStringList({e.txtPluNo, e.txtCommodity, QString::number(e.captionKind)}).join('|'),
                 QLatin1String(row.shown));
        // page is one-based, hence the -1 when indexing keyCodes.
        QCOMPARE(e.keyCodes[e.page - 1], row.code);
        // The tare is only checked for rows that give one, because most scripts never touch the
        // tare box.
        if (*row.tare)
            QCOMPARE(tare, QLatin1String(row.tare));
        // Always checked; an empty expectation means the save or delete left KVB_41 empty.
        QCOMPARE(keyRows(), QLatin1String(row.rows));
    }

    // A page the table refuses leaves every page as it was.
    void saveIsOneTransaction()
    {
        WritePresetKeyPage(1, 12, QStringLiteral("Apples"));
        KeyEditor e = LoadKeyEditor(1);
        // Page 1 is deleted and page 3 filled, so the save must both remove a row and insert one.
        DeleteKeyPage(e);
        NextKeyPage(e);
        NextKeyPage(e);
        PickListEntry(e, KeyList::Clerk, 0, QStringLiteral("Clerk 1"));
        // The refusal lasts until this object leaves scope, which means it covers only the save
        // below.
        const test::FailingWrites refuse(QStringLiteral("BEFORE INSERT ON KVB_41"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, SavePresetKey(e));
        // Page 1's row is still present, so the delete did not commit on its own when the insert
        // failed.
        QCOMPARE(keyRows(), QStringLiteral("1:12:0:Apples"));
    }

    void flexiBarcodeRecords_data()
    {
        // clang-format off
        test::addDataRows<FBarCase>({
            {.name = "saved twice", .before = "FBar_No=3;FBar_Type=1", .action = 2, .buffer = "FBar_Type=2;FBar_CD=130;FBar_EANorITF=1", .rows = "3:2:0:0:0:130:1:0"},
            {.name = "appended at the end", .before = "FBar_No=5|FBar_No=2", .action = 2, .number = 7, .buffer = "FBar_ItemDigitNo=4", .rows = "5:0:0:0:0:0:0:0;2:0:0:0:0:0:0:0;7:0:4:0:0:0:0:0"},
            {.name = "every row of the number", .before = "FBar_No=3|FBar_No=4|FBar_No=3", .action = 2, .buffer = "FBar_Data2=6", .rows = "3:0:0:0:6:0:0:0;4:0:0:0:0:0:0:0;3:0:0:0:6:0:0:0"},
            {.name = "digit count 9 of data 1", .action = 2, .buffer = "FBar_Data1=9", .rows = "3:0:0:9:0:0:0:0"},
            {.name = "loaded", .before = "FBar_No=3;FBar_Data1=9;FBar_CD=2;FBar_EANorITF=1;FBar_FBarDigitNo=4", .result = 1, .rows = "3:0:0:9:0:2:1:4", .loaded = "3:0:0:9:0:2:1:4"},
            {.name = "a missing one keeps the reset buffer", .before = "FBar_No=2", .rows = "2:0:0:0:0:0:0:0", .loaded = "3:0:0:0:0:0:0:0"},
            {.name = "a save keeps FBar_FBarDigitNo", .before = "FBar_No=3;FBar_FBarDigitNo=4", .action = 2, .buffer = "FBar_FBarDigitNo=4;FBar_Type=1", .rows = "3:1:0:0:0:0:0:4"},
            {.name = "deleted", .before = "FBar_No=3|FBar_No=1|FBar_No=3", .action = 3, .result = 1, .rows = "1:0:0:0:0:0:0:0"},
            {.name = "nothing to delete", .before = "FBar_No=1", .action = 3, .rows = "1:0:0:0:0:0:0:0"},
            {.name = "another table", .action = 2, .number = -1},
            {.name = "a refused save", .before = "FBar_No=3|FBar_No=3", .action = 2, .buffer = "FBar_Type=1", .rows = "3:0:0:0:0:0:0:0;3:0:0:0:0:0:0:0", .refused = true},
        });
        // clang-format on
    }
    void flexiBarcodeRecords()
    {
        QFETCH(FBarCase, row);
        // Every column starts at 0; rowOf lays the ';'-separated fields of a before text over
        // these.
        const QVariantMap zero{{"FBar_No", 0},        {"FBar_Type", 0},      {"FBar_ItemDigitNo", 0},
                               {"FBar_Data1Type", 0}, {"FBar_Data2Type", 0}, {"FBar_FBarDigitNo", 0},
                               {"FBar_CD", 0},        {"FBar_Data1", 0},     {"FBar_Data2", 0},
                               {"FBar_Data1SH", 0},   {"FBar_Data2SH", 0},   {"FBar_EANorITF", 0}};
        // '|' separates rows and ';' separates fields within one row.
        for (const QString& before : QString::fromLatin1(row.before).split('|', Qt::SkipEmptyParts))
            test::addRow(QStringLiteral("KVB_14"), test::rowOf(zero, before));
        // The cases show the reset leaves FBar_No set to the number and the other fields at 0, as
        // in "a missing one keeps the reset buffer".
        resetFBarRec(row.number);
        const QVariantMap b = test::fieldValues(QLatin1String(row.buffer));
        FBarRec& r = gFBarRec();
        r.FBar_Type = qint16(b.value("FBar_Type").toInt());
        r.FBar_ItemDigitNo = qint16(b.value("FBar_ItemDigitNo").toInt());
        r.FBar_Data1 = b.value("FBar_Data1", "0").toString();
        r.FBar_Data2 = qint16(b.value("FBar_Data2").toInt());
        r.FBar_CD = qint16(b.value("FBar_CD").toInt());
        r.FBar_EANorITF = qint16(b.value("FBar_EANorITF").toInt());
        r.FBar_FBarDigitNo = qint16(b.value("FBar_FBarDigitNo").toInt());
        // Only the update of the last row by rowid is refused. With two rows of number 3, one
        // update can pass before the other fails, and the expected rows show that neither change
        // stays.
        const test::FailingWrites refuse(
            row.refused ? QStringLiteral("BEFORE UPDATE ON KVB_14 WHEN OLD.rowid = (SELECT max(rowid) FROM KVB_14)")
                        : QString());
        // A negative number sends the call to KVB_41. KVB_14 must then stay empty, as "another
        // table" expects.
        const QString table = row.number < 0 ? QStringLiteral("KVB_41") : QStringLiteral("KVB_14");
        if (row.refused) {
            QVERIFY_THROWS_EXCEPTION(db::DbError, FlexiBarcodeRecords(table, row.action, row.number));
        } else {
            QCOMPARE(FlexiBarcodeRecords(table, row.action, row.number), row.result);
        }
        QStringList rows;
        db::Recordset rs(&gDBConnection);
        // Rows are read in table order, which is how "appended at the end" proves the new row
        // follows the seeded ones.
        for (rs.openTable(QStringLiteral("KVB_14")); !rs.eof(); rs.moveNext()) {
            rows << QStringList{rs.textValue("FBar_No"),          rs.textValue("FBar_Type"),
                                rs.textValue("FBar_ItemDigitNo"), rs.textValue("FBar_Data1"),
                                rs.textValue("FBar_Data2"),       rs.textValue("FBar_CD"),
                                rs.textValue("FBar_EANorITF"),    rs.textValue("FBar_FBarDigitNo")}
                        .join(':');
            // A saved row carries the record of its fields.
            if (row.action == 2 && !row.refused && rs.intValue("FBar_No") == row.number)
                QCOMPARE(rs.bytesValue("KVBBinData"), records::buildKvbRecord(QStringLiteral("KVB_14"), rs));
        }
        QCOMPARE(rows.join(';'), QLatin1String(row.rows));
        if (*row.loaded)
            QCOMPARE(bufferText(gFBarRec()), QLatin1String(row.loaded));
    }

    void checkBarcodeLength_data()
    {
        // Each name carries the digit count the pattern gives. That count is the flag digits (two
        // for Type 1, one for Type 0, none for Type 2), plus the item digits, the Data1 or Data2
        // digits and one check digit per position. The positions come from CD: 1 middle, 2 last, 3
        // both. For example, EAN 13 is 2+5+5+1, while EAN 12 is 1+5+5+1.
        test::addDataRows<LengthCase>({
            {.name = "EAN 12", .c = {.ItemDigitNo = 5, .Data1 = 5, .CD = 2, .EANorITF = 1}, .legal = 0},
            {.name = "EAN 13", .c = {.Type = 1, .ItemDigitNo = 5, .Data1 = 5, .CD = 2, .EANorITF = 1}},
            {.name = "ITF 12", .c = {.ItemDigitNo = 5, .Data1 = 5, .CD = 2}},
            {.name = "ITF 13", .c = {.ItemDigitNo = 5, .Data1 = 5, .CD = 3}, .legal = 0},
            {.name = "ITF 4", .c = {.Type = 2, .Data2 = 4}},
            {.name = "ITF 2", .c = {.Type = 2, .Data2 = 2}, .legal = 0},
            {.name = "ITF 23", .c = {.Type = 1, .ItemDigitNo = 10, .Data1 = 9, .CD = 3}, .legal = 0},
            {.name = "ITF 21", .c = {.Type = 1, .ItemDigitNo = 10, .Data1 = 9}, .legal = 0},
            {.name = "ITF 22", .c = {.Type = 1, .ItemDigitNo = 10, .Data1 = 9, .CD = 1}},
            {.name = "EAN 8", .c = {.ItemDigitNo = 7, .EANorITF = 1}},
            {.name = "EAN 14", .c = {.Type = 1, .ItemDigitNo = 10, .Data2 = 2, .EANorITF = 1}, .legal = 0},
        });
    }
    void checkBarcodeLength()
    {
        QFETCH(LengthCase, row);
        QCOMPARE(CheckBarcodeLength(row.c), row.legal);
    }

    void barcodePattern_data()
    {
        // In the patterns, F is a flag digit, C an item digit, P a Data1 digit, X a Data2 digit
        // and CD a check digit. So Type 0 with 6 item and 4 Data2 digits gives F2CCCCCCXXXX.
        test::addDataRows<PatternRow>({
            {.name = "last", .c = {.Type = 1, .ItemDigitNo = 5, .Data1 = 5, .CD = 2}, .pattern = "F1F2CCCCCPPPPPCD"},
            {.name = "middle", .c = {.Type = 1, .ItemDigitNo = 5, .Data1 = 5, .CD = 1}, .pattern = "F1F2CCCCCCDPPPPP"},
            {.name = "both", .c = {.Type = 1, .ItemDigitNo = 5, .Data1 = 5, .CD = 3}, .pattern = "F1F2CCCCCCDPPPPPCD"},
            {.name = "data 2", .c = {.ItemDigitNo = 6, .Data2 = 4}, .pattern = "F2CCCCCCXXXX"},
            {.name = "no flag", .c = {.Type = 2, .CD = 1}, .pattern = "CD"},
        });
    }
    void barcodePattern()
    {
        QFETCH(PatternRow, row);
        QCOMPARE(presetkeys::barcodePattern(row.c), row.pattern);
    }

    // What the lists show of a buffer, and what a save makes of them: the EAN bit in FBar_CD, not in the lists.
    void listsOfTheBuffer()
    {
        FBarRec r;
        r.FBar_No = 4;
        r.FBar_Data1 = QStringLiteral("7");
        r.FBar_CD = 130;
        r.FBar_EANorITF = 1;
        r.FBar_FBarDigitNo = 3;
        // The test expects c.No to come from FBar_FBarDigitNo (3), not from FBar_No (4). It also
        // expects FBar_CD 130 to show as CD 2.
        const FBarChoices c = choicesOfRecord(r);
        QCOMPARE(c.No, 3);
        QCOMPARE(c.Data1, 7);
        QCOMPARE(c.CD, 2);
        FBarRec saved;
        saved.FBar_FBarDigitNo = 3;
        // With EANorITF 1 in the choices, the store must write FBar_CD back as 130 for the buffer
        // texts to match.
        storeChoices(c, saved);
        QCOMPARE(bufferText(saved), bufferText(r));
        // Entries are index and text joined by ':'.
        QCOMPARE(kFBarLists[10].entries(), (QStringList{"0:ITF", "1:EAN"}));
        // Entry 9 of list 5 is written with two spaces before "digits".
        QCOMPARE(kFBarLists[5].entries().value(9), QStringLiteral("9  digits"));
    }
};

QTEST_MAIN(TestPresetKeyRules)
#include "tst_presetkeyrules.moc"
