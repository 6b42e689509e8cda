/*
 * Tests the encoder and decoder of the scale's PLU record against a test database. encode() stores
 * a KVB_25 row, runs EncodePLURecord on it and returns the KVBBinData the encoder saved. decode()
 * stores a record in a new row, decodes it through readPluRow and decodePluRecord, and writes the
 * row back only when something was decoded. addLevels sets up a store, a department and a main
 * group for the tests that resolve an inherited bar format and flags. The slots cover exact byte
 * layouts, refusals, partial encoding, guards against short or inconsistent records, the failure
 * path, and round trips of generated PLUs.
 */
#include "records/PackedBcd.h"
#include "records/PluRecord.h"
#include "records/PluRow.h"
#include "state/SharedData.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/PluGenerator.h"
#include "support/PluRows.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using namespace quorvane::test;

namespace {

// Fields that generatedPlusSurviveEncodeAndDecode compares after every round trip, whatever the
// generated Stat2_ flags are; the optional fields are added per set flag from optionalFields().
const QStringList kCarriedAlways = {"PLU_No",      "PLU_UPrice",  "PLU_BarFormat", "PLU_EANFlags", "PLU_MG",
                                    "Stat1_Byte1", "Stat2_Byte1", "Stat2_Byte2",   "Stat2_Byte3"};

} // namespace

// One case of flagsByte: the PLU_EANFlags value stored in the row and the single byte expected at
// offset 31 of the encoded record.
struct FlagsByteRow {
    const char* name;
    int flags = 0;
    QByteArray byte;
};

// One case of resolution: the main group's bar format and two flags given to addLevels, the PLU's
// own bar format, and the two bytes expected at offset 30. With the default PLU format 255 the
// main group's values are taken, as the first case shows.
struct ResolutionRow {
    const char* name;
    int mgFormat = 12;
    int flag1 = 2;
    int flag2 = 1;
    int pluFormat = 255;
    QByteArray bytes;
};

// One case of guardsLeaveTheRowAlone; the default-constructed QVariant stores a null KVBBinData.
struct GuardsLeaveTheRowAloneRow {
    const char* name;
    QVariant record{};
};

// One case of minimalRecord: the PLU_Commodity the row holds before decoding and the
// PLU_CommodityFirst expected after it. A null commodity or an empty first line gives a single
// space.
struct MinimalRecordRow {
    const char* name;
    QVariant commodity{};
    QString first = " ";
};

// One case of clampedBytes: the discount type and RS data bytes placed in the record, and the
// values expected after decoding. 7 and 4, like 255 and 200, come back as 6 and 3.
struct ClampedBytesRow {
    const char* name;
    int discType;
    int rsData;
    int discTypeAfter = 6;
    int rsDataAfter = 3;
};

// One case of itemCodeData: the bar format written at offset 30, the six bytes appended after the
// fixed part, and the PLU_EANData, PLU_EANItemCode and PLU_EANLastByte expected from them.
struct ItemCodeDataRow {
    const char* name;
    int barFormat = 0;
    QByteArray bytes;
    QString data;
    QString itemCode = "1234567890";
    int lastByte = 0;
};

struct MalformedRecordsTakeTheFailurePathRow {
    const char* name;
    QByteArray rec;
};

struct EncoderRefusesRow {
    const char* name;
    QVariantMap values;
};

// One case of fixedPartValues: the byte placed at offset in an otherwise zero 32-byte record, and
// the field it should decode to. The defaults put the byte at offset 30, the bar format.
struct FixedPartValuesRow {
    const char* name;
    int offset = 30;
    int byte = 0;
    QString field = "PLU_BarFormat";
    int value = 0; // -1: the failure path
};

class TestPluRecord : public CodecDbTest {
    Q_OBJECT

private:
    // Adds a KVB_25 row, encodes it in place and reads back what the encoder saved. resolve is
    // passed through; with it, a bar format of 255 is replaced by the levels' values (see
    // resolution).
    QByteArray encode(const QVariantMap& values, bool resolve = false)
    {
        const qint64 id = addRow("KVB_25", values);
        db::Recordset rs(&gDBConnection);
        rs.open("SELECT * FROM KVB_25 WHERE rowid=?", {id});
        EncodePLURecord(rs, resolve);
        return rowValues("KVB_25", id).value("KVBBinData").toByteArray();
    }

    // What decode() hands back: the outcome, the row after decoding, and the row as stored before
    // it, so that a test can show nothing changed.
    struct Decoded {
        PluDecodeResult result;
        QVariantMap row;
        QVariantMap before;
    };
    // Stores record as the KVBBinData of a new KVB_25 row built from start, decodes that row and
    // reads it again. start defaults to PLU 1 of store 1.
    Decoded decode(const QVariant& record, QVariantMap start = {{"PLU_No", 1}, {"ST_No", 1}})
    {
        start.insert("KVBBinData", record);
        const qint64 id = addRow("KVB_25", start);
        Decoded d;
        d.before = rowValues("KVB_25", id);
        db::Recordset rs(&gDBConnection);
        rs.open("SELECT * FROM KVB_25 WHERE rowid=?", {id});
        PluRow row = readPluRow(rs);
        d.result = decodePluRecord(row);
        if (d.result.outcome != PluDecodeResult::NotDecoded) { // the row is saved unless nothing was decoded
            writePluRow(rs, row);
            rs.update();
        }
        rs.close();
        d.row = rowValues("KVB_25", id);
        return d;
    }

    // Adds store 1, department 97 under it and main group 997 under that department. Only the main
    // group's format and flags vary; the store and the department hold fixed values of their own,
    // so a result shows which level it came from.
    void addLevels(int mgFormat, int mgFlag1, int mgFlag2)
    {
        addRow("STORE", {{"ST_No", 1}, {"Flag1", 0}, {"Flag2", 0}, {"barformat", 1}});
        addRow("KVB_20", {{"ST_No", 1}, {"DP_No", 97}, {"barformat", 2}, {"Flag1", 3}, {"Flag2", 3}});
        addRow("KVB_23",
               {{"ST_No", 1},
                {"MG_No", 997},
                {"DP_No", 97},
                {"barformat", mgFormat},
                {"Flag1", mgFlag1},
                {"Flag2", mgFlag2}});
    }

private slots:
    // One record traced byte for byte. PLU 257 and price 1000 appear as packed decimal, and bar
    // format 5 and flags 21 as the bytes 05 and 21. The tare 150 follows as 0150 because
    // Stat2_PLUTare is set, so the length 0022 is 34: the 32-byte fixed part plus two tare bytes.
    void workedExample()
    {
        const QByteArray rec = encode({{"PLU_No", 257},
                                       {"PLU_UPrice", 1000},
                                       {"PLU_BarFormat", 5},
                                       {"PLU_EANFlags", 21},
                                       {"Stat1_Unit", 1},
                                       {"PLU_Tare", 150},
                                       {"Stat2_PLUTare", 1}});
        QCOMPARE(rec, hex("00000257 0022 01000000 02000000000000000000000000000000 00001000 05 21 0150"));
    }

    void flagsByte_data()
    {
        // Flags are written as two decimal digits in one byte, so 21 becomes 0x21 and 99 becomes
        // 0x99. Any value of 100 or above gives FF.
        test::addDataRows<FlagsByteRow>({
            {.name = "0", .byte = hex("00")},
            {.name = "21", .flags = 21, .byte = hex("21")},
            {.name = "99", .flags = 99, .byte = hex("99")},
            {.name = "100", .flags = 100, .byte = hex("FF")},
            {.name = "176", .flags = 176, .byte = hex("FF")},
            {.name = "255", .flags = 255, .byte = hex("FF")},
        });
    }
    void flagsByte()
    {
        QFETCH(FlagsByteRow, row);
        // The record is the bare 32-byte fixed part, so mid(31) is the flags byte alone.
        QCOMPARE(encode({{"PLU_No", 3}, {"PLU_EANFlags", row.flags}}).mid(31), row.byte);
    }

    void inheritedWithoutResolution()
    {
        addLevels(12, 2, 1);
        // Without resolve the PLU's own 255s are written unchanged, although its main group
        // defines format 12 and flags 2 and 1.
        QCOMPARE(encode({{"PLU_No", 3}, {"PLU_BarFormat", 255}, {"PLU_EANFlags", 255}, {"ST_No", 1}, {"PLU_MG", 997}})
                     .mid(30),
                 hex("FFFF"));
    }

    // With resolve, a PLU format of 255 takes main group format 12, and its flags 2 and 1 become
    // the nibbles of 0x21. A PLU format of its own (7) is kept, and its flags 42 are written as
    // 0x42. A main-group format of 105 is sent as format 5, with the group's flags 0 and 9 as
    // 0x09.
    void resolution_data()
    {
        // clang-format off
        test::addDataRows<ResolutionRow>({
            {.name = "main group 12, flags 2 1", .bytes = hex("0C21")},
            {.name = "the PLU's own", .pluFormat = 7, .bytes = hex("0742")},
            {.name = "format 105: last byte 1, format 5", .mgFormat = 105, .flag1 = 0, .flag2 = 9, .bytes = hex("0509")},
        });
        // clang-format on
    }
    void resolution()
    {
        QFETCH(ResolutionRow, row);
        addLevels(row.mgFormat, row.flag1, row.flag2);
        const QByteArray rec = encode(
            {{"PLU_No", 3}, {"ST_No", 1}, {"PLU_MG", 997}, {"PLU_BarFormat", row.pluFormat}, {"PLU_EANFlags", 42}},
            true);
        QCOMPARE(rec.mid(30), row.bytes);
    }

    // A PLU whose main group was deleted has bar format 0: it is sent with format 0 and flags 00, and keeps every
    // field across an exit and a start. Which levels leave format 0 (a department or store missing, a store
    // holding 255) is tst_barformat's resolve table.
    void missingLevelIsFormatZero()
    {
        // The department holds 255 and main group 997 does not exist, so resolving the PLU's 255
        // ends at format 0.
        addRow("STORE", {{"ST_No", 1}, {"barformat", 1}, {"Flag1", 1}, {"Flag2", 2}});
        addRow("KVB_20", {{"ST_No", 1}, {"DP_No", 97}, {"barformat", 255}, {"Flag1", 3}, {"Flag2", 4}});
        const QVariantMap plu{{"PLU_No", 7},
                              {"ST_No", 1},
                              {"PLU_MG", 997},
                              {"Stat2_MGCode", 1},
                              {"PLU_BarFormat", 255},
                              {"PLU_EANFlags", 255},
                              {"PLU_EANItemCode", "12"},
                              {"Stat2_ItemCode", 1},
                              {"PLU_Tare", 150},
                              {"Stat2_PLUTare", 1},
                              {"PLU_TaxNo", 3},
                              {"Stat2_TaxNo", 1},
                              {"PLU_Commodity", textLine(1, "Pear", 0x0C)},
                              {"Stat2_Commodity", 1},
                              {"KVBBinData", QByteArray("old")}};
        // Expected from offset 30: format 0, flags 00, then the item code, main group 997, tare
        // 150 and tax 3 that the Stat2_ flags ask for. The commodity that follows is not compared.
        const QByteArray formatZero = hex("00 00 000000001200 0997 0150 03");
        QCOMPARE(encode(plu, true).mid(30, formatZero.size()), formatZero);

        // The exit dump's record, read back at the next start.
        const QByteArray kept = encode(plu);
        QCOMPARE(kept.mid(30, 2), hex("FF FF"));
        const Decoded d = decode(kept, {{"PLU_No", 7}, {"ST_No", 1}});
        QCOMPARE(d.result.outcome, PluDecodeResult::Decoded);
        QCOMPARE(d.row.value("Is_Selected").toInt(), 0);
        QCOMPARE(d.row.value("PLU_BarFormat").toInt(), 255);
        QCOMPARE(d.row.value("PLU_Tare").toInt(), 150);
        QCOMPARE(d.row.value("PLU_TaxNo").toInt(), 3);
        QCOMPARE(d.row.value("PLU_CommodityFirst").toString(), QString("Pear"));
        // The stored item code "12" comes back as ten digits.
        QCOMPARE(d.row.value("PLU_EANItemCode").toString(), QString("0000000012"));
    }

    // Each case breaks one limit of the encoder: a value beyond its packed-decimal width or beyond
    // a byte, a text flag without a valid text block, an item code the bar format cannot hold, or
    // a record too long for the scale. big is 41 text lines of 250 bytes each.
    void encoderRefuses_data()
    {
        QByteArray big;
        for (int i = 0; i < 41; ++i)
            big += textLine(1, QByteArray(250, 'x'), i == 40 ? 0x0C : 0x0D);
        // clang-format off
        test::addDataRows<EncoderRefusesRow>({
            {.name = "negative price", .values = QVariantMap{{"PLU_UPrice", -1}}},
            {.name = "nine-digit price", .values = QVariantMap{{"PLU_UPrice", 100000000}}},
            {.name = "nine-digit PLU", .values = QVariantMap{{"PLU_No", 100000000}}},
            {.name = "tare of five digits", .values = QVariantMap{{"PLU_Tare", 10000}, {"Stat2_PLUTare", 1}}},
            {.name = "main group of five digits", .values = QVariantMap{{"PLU_MG", 10000}, {"Stat2_MGCode", 1}}},
            {.name = "tax of three digits", .values = QVariantMap{{"PLU_TaxNo", 100}, {"Stat2_TaxNo", 1}}},
            {.name = "negative coupled PLU", .values = QVariantMap{{"PLU_CoupledPLUNo", -5}, {"Stat2_CoupledPLU", 1}}},
            {.name = "discount type above a byte", .values = QVariantMap{{"PLU_Disc_Type", 300}, {"Stat2_Discount", 1}}},
            {.name = "RS data above a byte", .values = QVariantMap{{"PLU_RSData", 256}, {"Stat2_RSData", 1}}},
            {.name = "bar format above a byte", .values = QVariantMap{{"PLU_BarFormat", 256}}},
            {.name = "negative flags", .values = QVariantMap{{"PLU_EANFlags", -1}}},
            {.name = "name flag without a name", .values = QVariantMap{{"Stat2_Commodity", 1}}},
            {.name = "name that is no text block", .values = QVariantMap{{"Stat2_Commodity", 1}, {"PLU_Commodity", hex("01 05 41 0C")}}},
            {.name = "description running on", .values = QVariantMap{{"Stat2_Description", 1}, {"PLU_Description", hex("01 01 41 0C 00")}}},
            {.name = "item code not digits", .values = QVariantMap{{"Stat2_ItemCode", 1}, {"PLU_BarFormat", 1}, {"PLU_EANItemCode", "12a"}}},
            {.name = "last byte of three digits", .values = QVariantMap{{"Stat2_ItemCode", 1}, {"PLU_BarFormat", 1}, {"PLU_EANLastByte", 100}}},
            {.name = "bar format without definition", .values = QVariantMap{ {"Stat2_ItemCode", 1}, {"PLU_BarFormat", 19 + 0}, {"PLU_EANItemCode", "1"}, {"PLU_EANLastByte", -1}}},
            {.name = "too long for the scale", .values = QVariantMap{ {"Stat2_Commodity", 1}, {"PLU_Commodity", big}, {"Stat2_Description", 1}, {"PLU_Description", big}}},
        });
        // clang-format on
    }
    void encoderRefuses()
    {
        QFETCH(EncoderRefusesRow, row);
        // Every case gets a unit and an old KVBBinData, so the comparison at the end shows that
        // the encoder wrote nothing back.
        row.values.insert("KVBBinData", QByteArray("old"));
        row.values.insert("Stat1_Unit", 1);
        // Only the nine-digit PLU case brings its own number.
        if (!row.values.contains("PLU_No"))
            row.values.insert("PLU_No", 8);
        const qint64 id = addRow("KVB_25", row.values);
        const QVariantMap before = rowValues("KVB_25", id);
        db::Recordset rs(&gDBConnection);
        rs.open("SELECT * FROM KVB_25 WHERE rowid=?", {id});
        QVERIFY_THROWS_EXCEPTION(CodecError, EncodePLURecord(rs, false));
        rs.close();
        // A refused record leaves the whole row as it was, its old KVBBinData included.
        QCOMPARE(rowValues("KVB_25", id), before);
    }

    // Each part that cannot be encoded goes whole, with its flag: a member discount of nine digits takes the member
    // discounts written before it along. The coupled PLU and the cost around them stay.
    void leavesOutWhatCannotBeEncodedWhenAsked()
    {
        // Three parts cannot be encoded: the five-digit tare, the description that is flagged but
        // empty, and the member discounts, where PLU_MemDisc3 has nine digits.
        const QVariantMap values{
            {"PLU_No", 5},           {"Stat2_PLUTare", 1},     {"PLU_Tare", 10000},  {"Stat2_CoupledPLU", 1},
            {"PLU_CoupledPLUNo", 3}, {"Stat2_Description", 1}, {"Stat2_MemDisc", 1}, {"PLU_MemDisc3", 100000000},
            {"PLU_MemDisc4", 4},     {"Stat2_PLUCost", 1},     {"PLU_Cost", 500},    {"PLU_Description", QByteArray()}};
        PluRow row = pluRowOf(values);
        QStringList leftOut;
        // Given leftOut, the encoder drops such parts instead of throwing and names each dropped
        // part there.
        const QByteArray rec = encodePluRecord(row, false, &leftOut);
        QCOMPARE(leftOut.size(), 3);
        // After the fixed part come the coupled PLU 3 and the cost 500, nothing else.
        QCOMPARE(rec.mid(32), hex("00000003 00000500"));
        QCOMPARE(rec.mid(10, 2), hex("0088")); // of the Stat2_ flags only the coupled PLU's and the cost's
        row.set(plufields::KVBBinData, rec);
        // The record, with its dropped flags cleared, still decodes whole.
        QCOMPARE(decodePluRecord(row).outcome, PluDecodeResult::Decoded);
    }

    void tooLongRecordLeavesTheTextsOutWhenAsked()
    {
        QByteArray big;
        for (int i = 0; i < 41; ++i)
            big += textLine(1, QByteArray(250, 'x'), i == 40 ? 0x0C : 0x0D);
        addRow("KVB_25",
               {{"PLU_No", 5},
                {"Stat2_Commodity", 1},
                {"PLU_Commodity", big},
                {"Stat2_Description", 1},
                {"PLU_Description", big}});
        db::Recordset rs(&gDBConnection);
        rs.open("SELECT * FROM KVB_25");
        PluRow row = readPluRow(rs);
        QStringList leftOut;
        // Only the description is dropped. The commodity fits, so the record is the fixed part
        // plus big once, and the Stat2_ byte at offset 11 is left 00.
        const QByteArray rec = encodePluRecord(row, false, &leftOut);
        QCOMPARE(leftOut.size(), 1);
        QVERIFY(leftOut.first().startsWith("Stat2_Description"));
        QCOMPARE(rec.size(), 32 + big.size());
        QCOMPARE(quint8(rec[11]), quint8(0x00));
    }

    void guardsLeaveTheRowAlone_data()
    {
        // Records the decoder must not touch: none at all, shorter than the 32-byte fixed part, or
        // with length bytes at offset 4 that disagree with their size. For example, 0x21 claims 33
        // bytes and 0x1F claims 31 where the record holds 32.
        test::addDataRows<GuardsLeaveTheRowAloneRow>({
            {.name = "no record"},
            {.name = "five bytes", .record = QVariant(hex("0000000100"))},
            {.name = "length says more", .record = QVariant(hex("00000001 0021") + QByteArray(26, '\0'))},
            {.name = "length says less", .record = QVariant(hex("00000001 001F") + QByteArray(26, '\0'))},
            {.name = "under 32 bytes", .record = QVariant(hex("00000001 001F") + QByteArray(25, '\0'))},
            {.name = "header only", .record = QVariant(hex("00000001 0006"))},
        });
    }
    void guardsLeaveTheRowAlone()
    {
        QFETCH(GuardsLeaveTheRowAloneRow, row);
        // The row holds price 5 and main group 3, so any write would show in the comparison.
        const Decoded d = decode(row.record, {{"PLU_No", 1}, {"PLU_UPrice", 5}, {"PLU_MG", 3}});
        QCOMPARE(d.result.outcome, PluDecodeResult::NotDecoded);
        // decode() saves nothing on NotDecoded, so the row must equal its stored state.
        QCOMPARE(d.row, d.before);
    }

    void minimalRecord_data()
    {
        test::addDataRows<MinimalRecordRow>({
            {.name = "no name"},
            {.name = "the name the row holds", .commodity = QVariant(textLine(1, "Pear", 0x0C)), .first = "Pear"},
            {.name = "empty first line", .commodity = QVariant(textLine(1, "", 0x0C))},
        });
    }
    void minimalRecord()
    {
        QFETCH(MinimalRecordRow, row);
        // A bare 32-byte record with no tare and no main group. The row's tare 77 stays, PLU_MG
        // becomes 997, and the row is left unmarked.
        const Decoded d = decode(hex("00001234 0020 01000000 00000000000000000000000000000000 00000099 03 21"),
                                 {{"PLU_No", 1234}, {"PLU_Commodity", row.commodity}, {"PLU_Tare", 77}});
        QCOMPARE(d.result.outcome, PluDecodeResult::Decoded);
        QCOMPARE(d.row.value("PLU_No").toInt(), 1234);
        QCOMPARE(d.row.value("PLU_UPrice").toInt(), 99);
        QCOMPARE(d.row.value("PLU_BarFormat").toInt(), 3);
        QCOMPARE(d.row.value("PLU_EANFlags").toInt(), 21);
        QCOMPARE(d.row.value("PLU_MG").toInt(), 997);
        QCOMPARE(d.row.value("Stat1_Unit").toInt(), 1);
        QCOMPARE(d.row.value("PLU_Tare").toInt(), 77);
        QCOMPARE(d.row.value("PLU_CommodityFirst").toString(), row.first);
        QCOMPARE(d.row.value("Is_Selected").toInt(), 0);
    }

    void fixedPartValues_data()
    {
        // Bar formats 0, 19 to 28 and 255 decode as themselves; 29 and 254 decode as 0. Flags are
        // two decimal digits, so 0x37 gives 37 and FF gives 255, while 0x3A has a nibble above 9
        // and fails. A price byte of 0x0B is no packed decimal and fails too.
        test::addDataRows<FixedPartValuesRow>({
            {.name = "bar format 0"},
            {.name = "bar format 19", .byte = 19, .value = 19},
            {.name = "bar format 20", .byte = 20, .value = 20},
            {.name = "bar format 28", .byte = 28, .value = 28},
            {.name = "bar format 29", .byte = 29},
            {.name = "bar format 254", .byte = 254},
            {.name = "bar format 255", .byte = 255, .value = 255},
            {.name = "flags FF", .offset = 31, .byte = 0xFF, .field = "PLU_EANFlags", .value = 255},
            {.name = "flags 37", .offset = 31, .byte = 0x37, .field = "PLU_EANFlags", .value = 37},
            {.name = "flags 3A", .offset = 31, .byte = 0x3A, .field = "PLU_EANFlags", .value = -1},
            {.name = "price not packed decimal", .offset = 29, .byte = 0x0B, .field = "PLU_UPrice", .value = -1},
        });
    }
    void fixedPartValues()
    {
        QFETCH(FixedPartValuesRow, row);
        auto& [rowName, offset, byte, field, value] = row;
        // PLU 1 with a length of 32 and zeros elsewhere, so only the byte set below can make the
        // decode fail.
        QByteArray rec = hex("00000001 0020") + QByteArray(26, '\0');
        rec[offset] = char(byte);
        const Decoded d = decode(rec);
        if (value < 0) {
            QCOMPARE(d.result.outcome, PluDecodeResult::Failed);
            // A failed decode marks the row with Is_Selected 1.
            QCOMPARE(d.row.value("Is_Selected").toInt(), 1);
        } else {
            QCOMPARE(d.result.outcome, PluDecodeResult::Decoded);
            QCOMPARE(d.row.value(field).toInt(), value);
        }
    }

    void clampedBytes_data()
    {
        test::addDataRows<ClampedBytesRow>({
            {.name = "7 and 4", .discType = 7, .rsData = 4},
            {.name = "255 and 200", .discType = 255, .rsData = 200},
            {.name = "6 and 3 stay", .discType = 6, .rsData = 3},
        });
    }
    void clampedBytes()
    {
        QFETCH(ClampedBytesRow, row);
        // Length 0x3F is 63: the 32-byte fixed part, 28 zero bytes for the parts the flags at
        // offsets 10 and 12 ask for, then the discount type, the day-of-week byte 0x41 and the RS
        // data.
        QByteArray rec = hex("00000001 003F 00000000 10000100000000000000000000000000 00000000 00 00")
            + QByteArray(28, '\0') + char(row.discType) + char(0x41) + char(row.rsData);
        const Decoded d = decode(rec);
        QCOMPARE(d.result.outcome, PluDecodeResult::Decoded);
        // Discount types and RS data out of range are brought down to 6 and 3 instead of failing
        // the decode; the day-of-week byte between them is untouched.
        QCOMPARE(d.row.value("PLU_Disc_Type").toInt(), row.discTypeAfter);
        QCOMPARE(d.row.value("PLU_DisDayOfWeek").toInt(), 0x41);
        QCOMPARE(d.row.value("PLU_RSData").toInt(), row.rsDataAfter);
    }

    // Each item-code byte as two uppercase hexadecimal digits; a nibble above 9 gives its letter.
    void itemCodeData_data()
    {
        // clang-format off
        test::addDataRows<ItemCodeDataRow>({
            {.name = "long layout", .bytes = hex("123456789012"), .data = "123456789012", .lastByte = 12},
            {.name = "short layout", .barFormat = 7, .bytes = hex("050000000003"), .data = "050000000003", .itemCode = "050000", .lastByte = 3},
            {.name = "letters in the last byte", .bytes = hex("1234567890AB"), .data = "1234567890AB"},
            {.name = "letters in the item code", .barFormat = 1, .bytes = hex("0ABCDE0000F1"), .data = "0ABCDE0000F1", .itemCode = "ABCDE"},
            {.name = "a letter after a digit", .barFormat = 1, .bytes = hex("0123450000 7F"), .data = "01234500007F", .itemCode = "12345", .lastByte = 7},
        });
        // clang-format on
    }
    void itemCodeData()
    {
        QFETCH(ItemCodeDataRow, row);
        // Length 0x26 is 38: the fixed part plus the six item-code bytes that the flag 0x04 at
        // offset 10 asks for.
        QByteArray rec = hex("00000001 0026 00000000 04000000000000000000000000000000 00000000 00 00") + row.bytes;
        // The bar format decides how the six bytes split. Format 0 gives ten digits and a
        // two-digit last byte, format 7 gives "050000" and 3, and format 1 gives five characters.
        // A last byte with letters reads as 0, or as its leading digit when a letter follows it
        // (7F gives 7).
        rec[30] = char(row.barFormat);
        const Decoded d = decode(rec);
        QCOMPARE(d.result.outcome, PluDecodeResult::Decoded);
        QCOMPARE(d.row.value("PLU_EANData").toString(), row.data);
        QCOMPARE(d.row.value("PLU_EANItemCode").toString(), row.itemCode);
        QCOMPARE(d.row.value("PLU_EANLastByte").toInt(), row.lastByte);
    }

    void hostileRecordsNeverReadPastTheirEnd()
    {
        // The fixed seed makes every run test the same 3000 records, of 32 to 151 bytes.
        QRandomGenerator gen(99);
        for (int n = 0; n < 3000; ++n) {
            QByteArray rec(32 + gen.bounded(120), '\0');
            for (char& c : rec)
                c = char(gen.bounded(256));
            // Writes the record's size into its two length bytes at offset 4, so the length guard
            // passes and the decoder must reach Decoded or Failed on the bytes themselves.
            ReverseCopy(rec, 4, quint32(rec.size()), 2);
            PluRow row;
            row.load(plufields::KVBBinData, rec);
            QVERIFY(decodePluRecord(row).outcome != PluDecodeResult::NotDecoded);
        }
    }

    // The first two records set the tare and name flags at offset 10. The third sets the cost flag
    // but holds only two of its bytes, the fourth asks for RS data after the tare and ends there,
    // and the fifth has an F nibble in the tare.
    void malformedRecordsTakeTheFailurePath_data()
    {
        // Tare first (read), then a name whose length byte runs past the record.
        // clang-format off
        test::addDataRows<MalformedRecordsTakeTheFailurePathRow>({
            {.name = "name block past the end", .rec = hex("00000001 0027 00000000 82000000000000000000000000000000 00000250 00 00 0150 01 09 41 42 0C")},
            {.name = "name without its separator", .rec = hex("00000001 0027 00000000 82000000000000000000000000000000 00000250 00 00 0150 01 03 41 42 43")},
            {.name = "record ends inside the cost", .rec = hex("00000001 0024 00000000 02800000000000000000000000000000 00000250 00 00 0150 0000")},
            {.name = "record ends before the RS data", .rec = hex("00000001 0022 00000000 02000100000000000000000000000000 00000250 00 00 0150")},
            {.name = "tare not packed decimal", .rec = hex("00000001 0022 00000000 02000000000000000000000000000000 00000250 00 00 01F0")},
        });
        // clang-format on
    }
    void malformedRecordsTakeTheFailurePath()
    {
        QFETCH(MalformedRecordsTakeTheFailurePathRow, row);
        // The row starts with tare 9, so the test shows which values the record overwrote before
        // failing.
        const Decoded d = decode(row.rec, {{"PLU_No", 1}, {"PLU_Tare", 9}});
        QCOMPARE(d.result.outcome, PluDecodeResult::Failed);
        QVERIFY(!d.result.reason.isEmpty());
        // The failure marks the row, gives a reason, and keeps the broken record in KVBBinData.
        QCOMPARE(d.row.value("Is_Selected").toInt(), 1);
        QCOMPARE(d.row.value("PLU_UPrice").toInt(), 250); // read before the failure, and kept
        QCOMPARE(d.row.value("KVBBinData").toByteArray(), row.rec);
    }

    // Each generated PLU is encoded, decoded into a new row, and compared field by field with its
    // source row. Encoding the decoded row again must then give the same bytes.
    void generatedPlusSurviveEncodeAndDecode()
    {
        // generatorLevels supplies the store, department and main group rows that the generated
        // PLUs refer to.
        for (const auto& [table, values] : generatorLevels())
            addRow(table, values);
        QRandomGenerator gen(20240611);
        for (int n = 0; n < 400; ++n) {
            // PLU numbers go up to eight digits, since nine are refused.
            const QVariantMap p = generatePlu(gen, gen.bounded(100000000));
            const QByteArray rec = encode(p);
            // encode() added the newest KVB_25 row, so the last id is the source.
            const QVariantMap source = rowValues("KVB_25", rowIds("KVB_25").last());
            const Decoded d = decode(rec, {{"PLU_No", p["PLU_No"]}, {"ST_No", 1}, {"SECT_No", 1}});
            QCOMPARE(d.result.outcome, PluDecodeResult::Decoded);
            // Only fields the record carries are compared: those always sent, the Stat1_ flags,
            // the first name line, and the fields of each Stat2_ flag that is set.
            QStringList check = kCarriedAlways + stat1Flags() + QStringList{"PLU_CommodityFirst"};
            for (const auto& [flag, fields] : optionalFields())
                if (p[flag].toInt())
                    check << fields;
            for (const QString& f : std::as_const(check))
                QVERIFY2(d.row.value(f) == source.value(f),
                         qPrintable(QStringLiteral("PLU %1, %2: %3 became %4")
                                        .arg(p["PLU_No"].toInt())
                                        .arg(f, source.value(f).toString(), d.row.value(f).toString())));
            // Encoding the decoded row gives the same record again.
            QCOMPARE(encode(d.row), rec);
        }
    }
};

QTEST_GUILESS_MAIN(TestPluRecord)
#include "tst_plurecord.moc"
