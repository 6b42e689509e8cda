/*
 * Exercises the preset-key code against a test database: converting between a key code and its
 * Key_Switch/Status pair, the binary record each KVB_41 row carries, page writes and reads,
 * marking and deleting a layout, the KAS data file, reading layouts from a sectioned file, and
 * finding the key under a point of the sheet. Most calls take the current scale, layout and keys
 * per page from the shared preset-key and store-tree state. Each test therefore sets that state
 * first, through showSheet or by direct assignment. init clears that state and the KVB_41 and
 * SCALE tables before every test, so rows added in one test never reach the next.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/PresetKeyFiles.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "presetkeys/PresetKeyLayout.h"
#include "presetkeys/PresetKeyTable.h"
#include "records/PackedBcd.h"
#include "settings/TextCollections.h"
#include "state/PresetKeyState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QFile>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::presetkeys;

namespace {

// The padded spacing is part of the value: it comes back unchanged in stored rows and in the title
// that LoadPresetKeyLayout returns.
const QString kScaleA = QStringLiteral("192.168.  1. 20");
const QString kScaleB = QStringLiteral(" 10.  0.  0.  5");
const QString kKas = QStringLiteral("KAS0UALL.csv");

// Sets the three globals that page writes, reads, marks and deletes take their scale, layout and
// keys per page from; a keyNum of 0 leaves no record buildable, as recordRefusals relies on.
void showSheet(const QString& scale, qint16 layout, qint16 keyNum)
{
    gStoreTree().gCurScaleIP = scale;
    gPresetKeys().gPSKLayout = layout;
    gPresetKeys().gKeyNum = keyNum;
}

// Inserts a KVB_41 row directly, without the page code, so its KVBBinData and Name stay unset;
// Is_Selected defaults to unmarked, and the new row id is returned.
qint64 addKey(const QString& scale, int layout, int number, int keySwitch, int status, int selected = 0)
{
    return test::addRow(QStringLiteral("KVB_41"),
                        {{"Scale_IP", scale},
                         {"PSK_Layout", layout},
                         {"Number", number},
                         {"Key_Switch", keySwitch},
                         {"Status", status},
                         {"Is_Selected", selected}});
}

// "scale|layout|Number|Key_Switch|Status|Name" of every key row in stored order.
QStringList keyRows()
{
    QStringList rows;
    db::Statement st = gDBConnection.prepare(
        QStringLiteral("SELECT Scale_IP, PSK_Layout, Number, Key_Switch, Status, Name FROM KVB_41 ORDER BY rowid"));
    while (st.step()) {
        QStringList row;
        // A row with no Name ends its line with a bare separator, as the expected lists in
        // layoutDeleteAndMarks show.
        for (int i = 0; i < 6; ++i)
            row << st.column(i).toString();
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// One case for keyCodesAndRecords. Designated initializers must follow declaration order, so
// keyNum sits between number and keySwitch both here and in the data rows. The structured binding
// in keyCodesAndRecords depends on this exact order and count of fields.
struct KeyCodesAndRecordsRow {
    const char* name;
    int keyCode;
    int number;
    // Keys per page, 24 unless a case gives another count.
    int keyNum = 24;
    int keySwitch;
    int status = 0;
    QByteArray record;
};

// A point on a sheet of 4 rows and 6 columns with cell size 2, and the key KeyAtPoint must return
// there, or -1 for none.
struct KeyAtPointRow {
    const char* name;
    float x;
    float y;
    int key;
};

class TestPresetKeys : public test::TransferCaseTest {
    Q_OBJECT

private slots:
    // Every test starts from default preset-key and store-tree state and from empty KVB_41 and
    // SCALE tables, and the message table holds only presetKeyFileErr.
    void init()
    {
        gPresetKeys() = PresetKeyState();
        gStoreTree() = StoreTreeState();
        test::emptyTables({"KVB_41", "SCALE"});
        gLangMsg.clear();
        gLangMsg.add(QStringLiteral("presetKeyFileErr"), QStringLiteral("The preset-key file cannot be used:"));
    }

    // Each case gives a key code, its expected Key_Switch and Status, and its record. The cases
    // show how a code splits: 1234 is a plain Key_Switch with Status 0. 3000002 gives Key_Switch 2
    // with Status 129, 5001250 gives 1250 with Status 6, 2000098 gives 98 with Status 2, and
    // 4000099 gives 99 with Status 130.
    void keyCodesAndRecords_data()
    {
        // clang-format off
        test::addDataRows<KeyCodesAndRecordsRow>({
            {.name = "PLU 1234, key 3, page 1", .keyCode = 1234, .number = 3, .keySwitch = 1234, .record = test::hex("00000003 000B 00001234 00")},
            {.name = "payment 2, key 7, page 3", .keyCode = 3000002, .number = 55, .keySwitch = 2, .status = 129, .record = test::hex("00000519 000B 00000002 81")},
            {.name = "tare 1250, key 24, page 2", .keyCode = 5001250, .number = 48, .keySwitch = 1250, .status = 6, .record = test::hex("00000280 000B 00001250 06")},
            {.name = "first function key", .keyCode = 1000000, .number = 1, .keySwitch = 0, .status = 1, .record = test::hex("00000001 000B 00000000 01")},
            {.name = "clerk 98", .keyCode = 2000098, .number = 2, .keySwitch = 98, .status = 2, .record = test::hex("00000002 000B 00000098 02")},
            {.name = "batch report 99", .keyCode = 4000099, .number = 3, .keySwitch = 99, .status = 130, .record = test::hex("00000003 000B 00000099 82")},
            {.name = "tare 5", .keyCode = 5000005, .number = 4, .keySwitch = 5, .status = 6, .record = test::hex("00000004 000B 00000005 06")},
            {.name = "key 24, page 3", .keyCode = 7, .number = 72, .keySwitch = 7, .record = test::hex("00000536 000B 00000007 00")},
            {.name = "key 30 of 32, page 1", .keyCode = 8, .number = 30, .keyNum = 32, .keySwitch = 8, .record = test::hex("00000030 000B 00000008 00")},
        });
        // clang-format on
    }
    void keyCodesAndRecords()
    {
        QFETCH(KeyCodesAndRecordsRow, row);
        const auto& [rowName, keyCode, number, keyNum, keySwitch, status, record] = row;
        // Decoding and encoding must round-trip: the fields from keyFieldsOfCode rebuild the same
        // code through keyCodeOfFields.
        const KeyFields fields = keyFieldsOfCode(keyCode);
        QCOMPARE(fields.keySwitch, keySwitch);
        QCOMPARE(fields.status, status);
        QCOMPARE(keyCodeOfFields(keySwitch, status), keyCode);
        // Both sides are compared as spaced hex, so a mismatch shows which byte group differs.
        QCOMPARE(KvbPresetKeyRecord(number, keySwitch, status, keyNum).toHex(' '), record.toHex(' '));

        // Written through the table and read back, the page keeps its code; the record is the row's.
        showSheet(kScaleA, 0, qint16(keyNum));
        // The table is empty after init, so this write inserts the only row, and the scalar query
        // below reads that row's record.
        WritePresetKeyPage(number, keyCode, QStringLiteral("Name"));
        QCOMPARE(ReadPresetKeyPage(number).keyCode, keyCode);
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT KVBBinData FROM KVB_41")).toByteArray(), record);
    }

    void recordRefusals()
    {
        // Any other Status above 2 reads as a preset tare.
        QCOMPARE(keyCodeOfFields(5, 7), 5000005);
        // The record is refused for 0 keys per page, for a negative Key_Switch and for a Status of
        // 256, which does not fit the one status byte that 129 fills as 81 in the cases above.
        QVERIFY_THROWS_EXCEPTION(records::CodecError, KvbPresetKeyRecord(1, 1, 0, 0));
        QVERIFY_THROWS_EXCEPTION(records::CodecError, KvbPresetKeyRecord(1, -1, 0, 24));
        QVERIFY_THROWS_EXCEPTION(records::CodecError, KvbPresetKeyRecord(1, 1, 256, 24));
        // A record that cannot be built writes nothing.
        showSheet(kScaleA, 0, 0);
        // showSheet gave 0 keys per page, so building the record fails, and the row count shows
        // that the throw comes before any insert.
        QVERIFY_THROWS_EXCEPTION(records::CodecError, WritePresetKeyPage(1, 1234, QString()));
        QCOMPARE(test::rowCount(QStringLiteral("KVB_41")), 0);
    }

    void pageWrites()
    {
        // pageNumber(7, 2, 24) is 31: key 7 on page 2 of a 24-key layout is 7 + 24, which is the
        // Number the later reads use.
        showSheet(kScaleA, 0, 24);
        WritePresetKeyPage(pageNumber(7, 1, 24), 1234, QString());
        WritePresetKeyPage(pageNumber(7, 2, 24), 3000003, QStringLiteral("Card"));
        WritePresetKeyPage(pageNumber(7, 3, 24), 0, QStringLiteral("ignored")); // empty and without a row: nothing
        showSheet(kScaleB, 0, 24);
        // The same Number 7 on kScaleB gets its own row, and 2000001 is stored as Key_Switch 1
        // with Status 2.
        WritePresetKeyPage(7, 2000001, QStringLiteral("Anna"));
        // An empty name is stored as a single space, as the first expected row shows, and 3000003
        // splits into Key_Switch 3 with Status 129.
        QCOMPARE(keyRows(),
                 (QStringList{kScaleA + "|0|7|1234|0| ", kScaleA + "|0|31|3|129|Card", kScaleB + "|0|7|1|2|Anna"}));

        showSheet(kScaleA, 0, 24);
        QCOMPARE(ReadPresetKeyPage(31).keyCode, 3000003);
        QCOMPARE(ReadPresetKeyPage(31).name, QStringLiteral("Card"));
        // A Number without a row reads back as key code 0.
        QCOMPARE(ReadPresetKeyPage(55).keyCode, 0);
        WritePresetKeyPage(7, 5000250, QStringLiteral("Tare")); // over the row that is there
        WritePresetKeyPage(31, 0, QString());                   // an empty page loses its row
        // The overwritten row keeps its place in stored order and now holds Key_Switch 250 with
        // Status 6.
        QCOMPARE(keyRows(), (QStringList{kScaleA + "|0|7|250|6|Tare", kScaleB + "|0|7|1|2|Anna"}));
        // presetKeyNames lists only the current scale and layout, so kScaleB's Anna is absent.
        QCOMPARE(presetKeyNames(), (QHash<qint32, QString>{{7, QStringLiteral("Tare")}}));
    }

    void layoutDeleteAndMarks()
    {
        addKey(kScaleA, 0, 1, 1, 0);
        addKey(kScaleA, 1, 1, 2, 0);
        addKey(kScaleB, 0, 1, 3, 0);
        addKey(kScaleA, 0, 2, 4, 0);
        // Only the first and fourth rows match the shown sheet, kScaleA with layout 0.
        showSheet(kScaleA, 0, 24);
        MarkPresetKeyLayout(true);
        // Marking sets Is_Selected only on the rows of the shown scale and layout.
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT group_concat(Is_Selected) FROM KVB_41")).toString(),
                 QStringLiteral("1,0,0,1"));
        MarkPresetKeyLayout(false);
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT sum(Is_Selected) FROM KVB_41")).toInt(), 0);
        // Deleting removes those same two rows and leaves the other layout and the other scale in
        // place.
        DeletePresetKeyLayout();
        QCOMPARE(keyRows(), (QStringList{kScaleA + "|1|1|2|0|", kScaleB + "|0|1|3|0|"}));
    }

    void kasFile()
    {
        // Marked rows of two layouts in stored order; the file splits Number by 24 whatever the layout.
        addKey(kScaleA, 0, 24, 1234, 0, 1);
        addKey(kScaleA, 0, 25, 3, 1, 1);
        // An unmarked row, left out of the file.
        addKey(kScaleA, 0, 26, 9, 0, 0);
        addKey(kScaleA, 0, 48, 98, 2, 1);
        addKey(kScaleA, 0, 49, 2, 129, 1);
        addKey(kScaleA, 0, 72, 99, 130, 1);
        addKey(kScaleA, 0, 80, 1250, 6, 1);
        addKey(kScaleA, 1, 30, 5, 0, 1); // key 30 of a 32-key layout
        // An empty list from writeListedDataFiles is the success result; the output must then
        // equal the reference file.
        QVERIFY(datafiles::writeListedDataFiles({kKas}).isEmpty());
        QCOMPARE(m_folder->readTempFile(kKas),
                 test::readFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/presetkeys/KAS0UALL.csv")));

        gDBConnection.exec(QStringLiteral("UPDATE KVB_41 SET Is_Selected = 0"));
        // With no marked rows nothing is written; the earlier file is removed first so that the
        // exists check cannot find the old output.
        QFile::remove(m_folder->tempFile(kKas));
        QVERIFY(datafiles::writeListedDataFiles({kKas}).isEmpty());
        QVERIFY(!QFile::exists(m_folder->tempFile(kKas)));
    }

    void exitRecordByLayoutFile()
    {
        // Layout 0 of the shipped file has 24 keys a page; it has no layout 3.
        addKey(kScaleA, 0, 30, 5, 0);
        // Same Number and Key_Switch as the row before; only the layout differs.
        addKey(kScaleA, 3, 30, 5, 0);
        db::Recordset rows(&gDBConnection);
        rows.openTable(QStringLiteral("KVB_41"));
        // One LayoutKeyCounts is passed to both calls as the recordset moves from row to row.
        LayoutKeyCounts layouts;
        QCOMPARE(presetKeyRecordOfRow(rows, layouts), test::hex("00000262 000B 00000005 00"));
        rows.moveNext();
        try {
            // The shipped layout file has no line for layout 3, so building this row's record must
            // throw CodecError.
            presetKeyRecordOfRow(rows, layouts);
            QFAIL("a layout the file lacks gave a record");
        } catch (const records::CodecError& e) {
            // The reason text is checked, and fullText is printed only if the check fails.
            QVERIFY2(e.reason().contains(QStringLiteral("no line for layout 3")), qPrintable(e.fullText()));
        }
    }

    void shippedLayout()
    {
        // A SCALE row for kScaleA naming layout 0, store 3 and section 2.
        test::addRow(QStringLiteral("SCALE"), {{"SC_IP", kScaleA}, {"SC_PSK_Layout", 0}, {"ST_No", 3}, {"SECT_No", 2}});
        gStoreTree().gCurScaleIP = kScaleA;
        // The returned title carries the address as stored, padding included.
        QCOMPARE(LoadPresetKeyLayout(), QStringLiteral("Standard:  192.168.  1. 20"));
        const PresetKeyState& s = gPresetKeys();
        QCOMPARE(s.gPSKLayout, 0);
        QCOMPARE(s.gPSKStoreNo, 3);
        QCOMPARE(s.gPSKSectNo, 2);
        QCOMPARE(s.gKeyNum, 24);
        // Layout 0 of the shipped file gives 24 keys in 4 rows of 6 with cell size 2, and those
        // values feed sheetSizeTwips below.
        QCOMPARE(s.gKeyRows, 4);
        QCOMPARE(s.gKeyCols, 6);
        QCOMPARE(s.gKeyCellSize, 2.0f);
        QCOMPARE(sheetSizeTwips(s.gKeyRows, s.gKeyCols, s.gKeyCellSize), QSize(10206, 6237));

        // A scale without a row takes layout 0 and keeps the store and section of the last one found.
        gPresetKeys().gPSKLayout = 5;
        gStoreTree().gCurScaleIP = kScaleB;
        // The title follows the new address; kScaleB's leading space gives three spaces after the
        // colon.
        QCOMPARE(LoadPresetKeyLayout(), QStringLiteral("Standard:   10.  0.  0.  5"));
        QCOMPARE(s.gPSKLayout, 0);
        QCOMPARE(s.gPSKStoreNo, 3);
    }

    void layoutIndexTakesItsLine()
    {
        // The keys left of "=" play no part: layout 2 is the third line of every section.
        const QString file = m_folder->tempFile(QStringLiteral("layouts.ini"));
        // The keyType section holds a line without "="; because index 2 still yields Large, that
        // line is not counted.
        QVERIFY(test::writeFile(file,
                                test::presetKeyLayoutFile({{"keyType", "Z=Small\r\nremark\r\nA=Medium\r\nx=Large"},
                                                           {"keyNum", "Z=10\r\nA=20\r\nx=32"},
                                                           {"rows", "Z=1\r\nA=2\r\nx=4"},
                                                           {"cols", "Z=1\r\nA=2\r\nx=8"},
                                                           {"RowSpacing", "Z=1\r\nA=1.5\r\nx=1.75cm"},
                                                           {"CharNum", "Z=1\r\nA=2\r\nx=12"},
                                                           {"Order", "Z=1\r\nA=2\r\nx=-1"}})));
        // Index 2 selects the third counted line of every section.
        const PresetKeyLayout l = readPresetKeyLayout(file, 2);
        QCOMPARE(l.keyType, QStringLiteral("Large"));
        QCOMPARE(QList<int>({l.keyNum, l.rows, l.cols, l.charNum, l.order}), QList<int>({32, 4, 8, 12, -1}));
        // "1.75cm" reads as 1.75, so the trailing unit is dropped, while Order keeps its negative
        // value.
        QCOMPARE(l.cellSize, 1.75f);
    }

    void keyAtPoint_data()
    {
        // With 4 rows and 6 columns of size 2, the keys lie between x 1 and 13 and between y 1 and
        // 9, and the left, right and bottom edges themselves give -1. Keys count from the bottom
        // row: bottom-left is 1, bottom-right 6, top-left 19. A point on a column line, such as x
        // = 3, falls to the right-hand column and gives key 2.
        test::addDataRows<KeyAtPointRow>({
            {.name = "top-left cell", .x = 2.0f, .y = 2.0f, .key = 19},
            {.name = "bottom-right key", .x = 12.5f, .y = 8.5f, .key = 6},
            {.name = "function-key column", .x = 13.5f, .y = 2.0f, .key = -1},
            {.name = "left edge", .x = 1.0f, .y = 5.0f, .key = -1},
            {.name = "bottom edge", .x = 5.0f, .y = 9.0f, .key = -1},
            {.name = "right edge of the keys", .x = 13.0f, .y = 5.0f, .key = -1},
            {.name = "line between columns 1 and 2", .x = 3.0f, .y = 8.5f, .key = 2},
            {.name = "just inside the bottom-left corner", .x = 1.001f, .y = 8.999f, .key = 1},
        });
    }
    void keyAtPoint()
    {
        QFETCH(KeyAtPointRow, row);
        // KeyAtPoint reads the grid from the shared state, so the grid is set here instead of
        // through a loaded layout.
        gPresetKeys().gKeyRows = 4;
        gPresetKeys().gKeyCols = 6;
        gPresetKeys().gKeyCellSize = 2;
        QCOMPARE(KeyAtPoint(row.x, row.y), row.key);
    }
};

QTEST_MAIN(TestPresetKeys)
#include "tst_presetkeys.moc"
