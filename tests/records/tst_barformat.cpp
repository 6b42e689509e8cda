/*
 * Tests how a PLU's bar format is resolved through the store, department and main-group levels,
 * how the EAN data field is composed from the item code and last byte, and how the item code is
 * derived back from that data. It also covers flexible-barcode digit counts from KVB_14, parsing
 * of the bar-format definitions held in gParEANEdit, the remembered resolutions that
 * EncodePLURecord uses, and the enabled state, text and greatest length that
 * SetBarcodeFlagControls gives the barcode controls. addLevels always writes store 1, department
 * 97 and main group 997, so resolveBarFormatLevel(1, 997) and PLU rows with ST_No 1 and PLU_MG 997
 * reach those rows. Every PLU is opened through the one shared recordset m_rs.
 */
#include "records/BarFormat.h"
#include "records/EanData.h"
#include "records/PackedBcd.h"
#include "records/PluRecord.h"
#include "settings/TextCollections.h"
#include "state/ProgramState.h"
#include "state/SharedData.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using namespace quorvane::test;

namespace {

// A level row: -1 in the bar format leaves the level out.
struct Level {
    // -1 skips the row altogether. This differs from 255, which is stored and makes the level
    // defer to the level above it, as resolve_data shows.
    int barFormat = -1;
    int flag1 = 0;
    int flag2 = 0;
};

struct ResolveRow {
    const char* name;
    Level store, dept, mg;
    bool flags = false; // the flag pair the level gives, not its bar format
    // The expected bar format, or the expected flag pair when flags is set; it is 0 for every case
    // that keeps the default.
    int result = 0;
};

// Flag 1, flag 2 and the item code as "+" enabled or "-" and their texts, then the item code's greatest length.
QString shown(const BarcodeControls& c)
{
    // A box becomes "+" or "-" for enabled, followed by its text, so an enabled box with no text
    // shows as a lone "+".
    auto box = [](const BarcodeBox& b) { return QString(b.enabled ? "+" : "-") + b.text; };
    return QStringList({box(c.flagCode1), box(c.flagCode2), box(c.itemCode), QString::number(c.itemCode.maxLength)})
        .join(' ');
}

} // namespace

// One compose case. barFormat and definition set up the format, and itemCode and lastByte fill the
// PLU. data and itemCodeAfter are what ComposeEANData leaves, and derived is what
// DeriveEANItemCode gives back.
struct ComposeRow {
    const char* name;
    int barFormat = 3;
    QString definition = "1,1,5,x"; // of format 3, when not empty
    QString itemCode;
    int lastByte = 0;
    QString data;
    // Composing writes back the item code it actually used; with five item digits, a short "123"
    // comes back as "123".
    QString itemCodeAfter = "123";
    QString derived;
};

struct DefinitionsRow {
    const char* name;
    QString text;
    int digits = -1; // -1: no definition
    bool flag1 = false;
    bool flag2 = false;
};

struct ComposeRefusesRow {
    const char* name;
    QVariantMap values;
};

// The defaults are the long-layout result: the code right-aligned in ten digits followed by last
// byte 00, which derives back to all ten digits.
struct InheritedFormatThroughEveryLevelRow {
    const char* name;
    Level store{};
    Level dept{};
    Level mg{};
    QString data = "000123456700";
    QString derived = "0001234567";
};

struct MemoriesSeeChangedLevelsRow {
    const char* name;
    QStringList during;            // run, then a record is built
    QStringList after;             // run, then the record checked is built
    QString bytes;                 // 30-31 of the record
    QString data = "123456000000"; // the item-code data composed
};

struct ControlsRow {
    const char* name;
    int position;
    QString expected; // flag 1, flag 2, item: enabled (+/-) and text; then the greatest length
};

struct InheritedControlsRow {
    const char* name;
    Level store;
    Level mg{};
    QString expected = "-0 -0 +1234567890 10";
};

class TestBarFormat : public CodecDbTest {
    Q_OBJECT

private:
    // One recordset serves every openPlu call. Each call reopens it, so any reference taken
    // earlier then points at the newest row.
    db::Recordset m_rs{&gDBConnection};

    void addLevels(const Level& store, const Level& dept, const Level& mg)
    {
        // The main group row carries DP_No 97, which ties it to the department row written here.
        if (store.barFormat >= 0)
            addRow("STORE",
                   {{"ST_No", 1}, {"barformat", store.barFormat}, {"Flag1", store.flag1}, {"Flag2", store.flag2}});
        if (dept.barFormat >= 0)
            addRow("KVB_20",
                   {{"ST_No", 1},
                    {"DP_No", 97},
                    {"barformat", dept.barFormat},
                    {"Flag1", dept.flag1},
                    {"Flag2", dept.flag2}});
        if (mg.barFormat >= 0)
            addRow("KVB_23",
                   {{"ST_No", 1},
                    {"MG_No", 997},
                    {"DP_No", 97},
                    {"barformat", mg.barFormat},
                    {"Flag1", mg.flag1},
                    {"Flag2", mg.flag2}});
    }

    // Inserts a KVB_25 row with the given columns and opens m_rs on that one row by its rowid.
    db::Recordset& openPlu(const QVariantMap& values)
    {
        const qint64 id = addRow("KVB_25", values);
        m_rs.open("SELECT * FROM KVB_25 WHERE rowid=?", {id});
        return m_rs;
    }

    // Rewrites the whole list from eanEditEntries into gParEANEdit under keys E0, E1 and so on,
    // with only the entry at index barFormat replaced.
    void setDefinition(int barFormat, const QString& text)
    {
        QStringList edit = eanEditEntries();
        edit[barFormat] = text;
        gParEANEdit.clear();
        for (int i = 0; i < edit.size(); ++i)
            gParEANEdit.add(QStringLiteral("E%1").arg(i), edit[i]);
    }

private slots:
    void resolve_data()
    {
        // A missing level, or a format outside the table such as 55 or 29, yields 0, while 255
        // defers upward: store 4 under two 255 levels gives 4. The flag pair reads as two digits,
        // so 2 and 1 give 21, 1 and 2 give 12, and 16 and 16 give 176. A level whose own flags are
        // 0 and 0 yields 0 instead of the flags above it.
        const Level none;
        // clang-format off
        test::addDataRows<ResolveRow>({
            {.name = "main group missing", .store = {3, 1, 1}, .dept = {4, 1, 1}, .mg = none},
            {.name = "main group missing, flags", .store = {3, 1, 1}, .dept = {4, 1, 1}, .mg = none, .flags = true},
            {.name = "department missing", .store = {3, 1, 1}, .dept = none, .mg = {255, 0, 0}},
            {.name = "store missing", .store = none, .dept = {255, 0, 0}, .mg = {255, 0, 0}},
            // A level whose format is outside the table counts as a missing one, for the records and the data file alike.
            {.name = "255 everywhere", .store = {255, 3, 4}, .dept = {255, 0, 0}, .mg = {255, 0, 0}},
            {.name = "255 everywhere, flags", .store = {255, 3, 4}, .dept = {255, 0, 0}, .mg = {255, 0, 0}, .flags = true},
            {.name = "main group 55, flags", .store = {3, 5, 5}, .dept = {4, 6, 6}, .mg = {55, 2, 1}, .flags = true},
            {.name = "main group 29, past the flexible barcodes", .store = {3, 5, 5}, .dept = {4, 6, 6}, .mg = {29, 2, 1}},
            {.name = "store 128: flexible barcode 9, last byte 1", .store = {128, 1, 2}, .dept = {255, 0, 0}, .mg = {255, 0, 0}, .result = 128},
            {.name = "main group 12", .store = {3, 5, 5}, .dept = {4, 6, 6}, .mg = {12, 2, 1}, .result = 12},
            {.name = "main group flags 21", .store = {3, 5, 5}, .dept = {4, 6, 6}, .mg = {12, 2, 1}, .flags = true, .result = 21},
            {.name = "department flags F F", .store = {3, 5, 5}, .dept = {7, 16, 16}, .mg = {255, 2, 1}, .flags = true, .result = 176},
            {.name = "store through two levels", .store = {4, 1, 2}, .dept = {255, 6, 6}, .mg = {255, 2, 1}, .result = 4},
            {.name = "store flags through two levels", .store = {4, 1, 2}, .dept = {255, 6, 6}, .mg = {255, 2, 1}, .flags = true, .result = 12},
            {.name = "flags 0 0 are not inherited", .store = {3, 5, 5}, .dept = {4, 6, 6}, .mg = {5, 0, 0}, .flags = true},
        });
        // clang-format on
    }
    void resolve()
    {
        QFETCH(ResolveRow, row);
        addLevels(row.store, row.dept, row.mg);
        const BarFormatLevel level = resolveBarFormatLevel(1, 997);
        QCOMPARE(row.flags ? level.flags() : level.barFormat, row.result);
    }

    void resolveFailureIsNeverFormatZero()
    {
        // A non-numeric Flag1 must throw CodecError, and a closed connection must throw DbError,
        // instead of either one resolving to format 0.
        addLevels({3, 1, 1}, {4, 1, 1}, {12, 2, 1});
        gDBConnection.exec("UPDATE KVB_23 SET Flag1='x'");
        QVERIFY_THROWS_EXCEPTION(CodecError, resolveBarFormatLevel(1, 997));
        gDBConnection.close();
        QVERIFY_THROWS_EXCEPTION(db::DbError, resolveBarFormatLevel(1, 997));
    }

    void compose_data()
    {
        // clang-format off
        test::addDataRows<ComposeRow>({
            {.name = "5 digits, short", .itemCode = "123", .data = "000123000000", .derived = "00123"},
            {.name = "last byte 7", .itemCode = "123", .lastByte = 7, .data = "000123000007", .derived = "00123"},
            {.name = "format 0 is long", .barFormat = 0, .definition = "", .itemCode = "123", .data = "000000012300", .derived = "0000000123"},
            {.name = "7 digits are long", .barFormat = 11, .definition = "", .itemCode = "1234567", .data = "000123456700", .itemCodeAfter = "1234567", .derived = "1234567"},
            {.name = "longer code is cut", .itemCode = "98765432", .data = "098765000000", .itemCodeAfter = "98765", .derived = "98765"},
            {.name = "cut code loses its zeros", .itemCode = "0012345", .data = "000123000000", .derived = "00123"},
            {.name = "empty, short", .itemCode = "", .data = "000000000000", .itemCodeAfter = "", .derived = "00000"},
            {.name = "empty, long", .barFormat = 15, .definition = "", .itemCode = "", .lastByte = 45, .data = "000000000045", .itemCodeAfter = "", .derived = "0000000000"},
            {.name = "10 digits", .definition = "1,1,10,x", .itemCode = "1234567890", .data = "123456789000", .itemCodeAfter = "1234567890", .derived = "1234567890"},
            {.name = "flexible barcode without row", .barFormat = 25, .definition = "", .itemCode = "12345678", .data = "001234567800", .itemCodeAfter = "12345678", .derived = "0012345678"},
            {.name = "last byte 10 or more", .barFormat = 1, .definition = "", .itemCode = "54321", .lastByte = 64, .data = "054321000064", .itemCodeAfter = "54321", .derived = "54321"},
        });
        // clang-format on
    }
    void compose()
    {
        QFETCH(ComposeRow, row);
        // Only cases that use format 3 replace its definition; the other cases read their format's
        // entry as eanEditEntries gives it.
        if (!row.definition.isEmpty())
            setDefinition(3, row.definition);
        db::Recordset& rs = openPlu(
            {{"PLU_BarFormat", row.barFormat}, {"PLU_EANItemCode", row.itemCode}, {"PLU_EANLastByte", row.lastByte}});
        ComposeEANData(rs);
        // The composed values are saved, then the last byte is spoiled with 99, so the final check
        // proves that DeriveEANItemCode reads the last byte back from the data.
        rs.update();
        QCOMPARE(rs.textValue("PLU_EANData"), row.data);
        QCOMPARE(rs.textValue("PLU_EANItemCode"), row.itemCodeAfter);
        rs.setValue("PLU_EANLastByte", 99);
        // Deriving pads the item code to the format's digit count, so 123 comes back as 00123.
        DeriveEANItemCode(rs);
        QCOMPARE(rs.textValue("PLU_EANItemCode"), row.derived);
        QCOMPARE(rs.intValue("PLU_EANLastByte"), qint64(row.lastByte));
    }

    void flexibleBarcodeDigits()
    {
        // Flexible format 25 reads the KVB_14 row with FBar_No 6, and format 26 has no row, so it
        // falls back to ten digits. A stored count of 11 is refused with CodecError.
        addRow("KVB_14", {{"FBar_No", 6}, {"FBar_ItemDigitNo", 4}});
        QCOMPARE(itemDigitCount(25), 4);
        QCOMPARE(itemDigitCount(26), 10);
        updateRow("KVB_14", rowIds("KVB_14").first(), {{"FBar_ItemDigitNo", 11}});
        QVERIFY_THROWS_EXCEPTION(CodecError, itemDigitCount(25));
    }

    void definitions_data()
    {
        // A definition is flag 1, flag 2, the item digit count, then anything, and a flag is used
        // when it reads 1. The text after the count may be absent. A count above 10, a letter for
        // a flag or the count, or fewer than three fields gives no definition.
        test::addDataRows<DefinitionsRow>({
            {.name = "one digit", .text = "1,0,5,rest", .digits = 5, .flag1 = true},
            {.name = "two digits", .text = "0,2,10,rest", .digits = 10, .flag2 = true},
            {.name = "ends after the count", .text = "1,1,7", .digits = 7, .flag1 = true, .flag2 = true},
            {.name = "more than 10", .text = "1,1,11,"},
            {.name = "letter for a flag", .text = "F,1,5,"},
            {.name = "letter in the count", .text = "1,1,x,"},
            {.name = "too short", .text = "1,1"},
        });
    }
    void definitions()
    {
        QFETCH(DefinitionsRow, row);
        const auto def = parseBarFormatDefinition(row.text);
        QCOMPARE(def.has_value(), row.digits >= 0);
        if (def) {
            QCOMPARE(def->itemDigits, row.digits);
            QCOMPARE(def->flag1Used, row.flag1);
            QCOMPARE(def->flag2Used, row.flag2);
        }
    }

    void composeRefuses_data()
    {
        // Each PLU here must make ComposeEANData throw. Format 3's definition has been made
        // unreadable, format 29 lies outside every table, the item code contains a space, or the
        // last byte is negative.
        test::addDataRows<ComposeRefusesRow>({
            {.name = "no definition", .values = QVariantMap{{"PLU_BarFormat", 3}, {"PLU_EANItemCode", "1"}}},
            {.name = "bar format 29, in no table",
             .values = QVariantMap{{"PLU_BarFormat", 29}, {"PLU_EANItemCode", "1"}}},
            {.name = "item code not digits", .values = QVariantMap{{"PLU_BarFormat", 1}, {"PLU_EANItemCode", "1 2"}}},
            {.name = "negative last byte", .values = QVariantMap{{"PLU_BarFormat", 1}, {"PLU_EANLastByte", -1}}},
        });
    }
    void composeRefuses()
    {
        QFETCH(ComposeRefusesRow, row);
        setDefinition(3, "x,1,5,");
        db::Recordset& rs = openPlu(row.values);
        QVERIFY_THROWS_EXCEPTION(CodecError, ComposeEANData(rs));
        // A refused compose must leave the recordset out of edit mode.
        QVERIFY(!rs.isEditing());
    }

    void deriveRefusesDataThatIsNot12Digits()
    {
        // Eleven digits, or twelve characters that include letters, are each refused.
        for (const char* data : {"12345678901", "1234567890AG", "12345678901a"}) {
            db::Recordset& rs = openPlu({{"PLU_BarFormat", 1}, {"PLU_EANData", data}, {"PLU_EANItemCode", "7"}});
            QVERIFY_THROWS_EXCEPTION(CodecError, DeriveEANItemCode(rs));
        }
        // Empty data is not an error: the item code is left as it was.
        db::Recordset& empty = openPlu({{"PLU_BarFormat", 1}, {"PLU_EANItemCode", "7"}});
        DeriveEANItemCode(empty);
        QCOMPARE(empty.textValue("PLU_EANItemCode"), QString("7"));
    }

    void inheritedFormatThroughEveryLevel_data()
    {
        // clang-format off
        test::addDataRows<InheritedFormatThroughEveryLevelRow>({
            {.name = "main group", .store = Level{1, 0, 0}, .dept = Level{0, 0, 0}, .mg = Level{11, 0, 0}, .derived = "1234567"},
            {.name = "department, format 0", .store = Level{1, 0, 0}, .dept = Level{0, 0, 0}, .mg = Level{255, 0, 0}},
            {.name = "store", .store = Level{1, 0, 0}, .dept = Level{255, 0, 0}, .mg = Level{255, 0, 0}, .data = "012345000000", .derived = "12345"},
            {.name = "store's last byte", .store = Level{301, 0, 0}, .dept = Level{255, 0, 0}, .mg = Level{255, 0, 0}, .data = "012345000003", .derived = "12345"},
            {.name = "flexible barcode", .store = Level{1, 0, 0}, .dept = Level{255, 0, 0}, .mg = Level{21, 0, 0}, .data = "001234000000", .derived = "1234"},
            // A deleted main group (or department, or store) leaves format 0, the long layout.
            {.name = "main group missing", .store = Level{1, 0, 0}, .dept = Level{0, 0, 0}},
            {.name = "department missing", .store = Level{1, 0, 0}, .mg = Level{255, 0, 0}},
            {.name = "store missing", .dept = Level{255, 0, 0}, .mg = Level{255, 0, 0}},
        });
        // clang-format on
    }
    void inheritedFormatThroughEveryLevel()
    {
        QFETCH(InheritedFormatThroughEveryLevelRow, row);
        addLevels(row.store, row.dept, row.mg);
        // FBar_No 2 gives the flexible barcode reached through main-group format 21 its four item
        // digits.
        addRow("KVB_14", {{"FBar_No", 2}, {"FBar_ItemDigitNo", 4}});
        db::Recordset& rs = openPlu(
            {{"ST_No", 1}, {"PLU_MG", 997}, {"PLU_BarFormat", 255}, {"PLU_EANItemCode", "1234567"}});
        ComposeEANData(rs);
        QCOMPARE(rs.textValue("PLU_EANData"), row.data);
        DeriveEANItemCode(rs);
        QCOMPARE(rs.textValue("PLU_EANItemCode"), row.derived);
        // The last byte derived is the store format's hundreds: 301 gives 3, 1 and 0 give 0, and a
        // skipped store's -1 is clamped to 0 first.
        QCOMPARE(rs.intValue("PLU_EANLastByte"), qint64(qMax(row.store.barFormat, 0) / 100));
    }

    // The encoder's and the composer's memories of their resolutions, as an editor meets them: a level
    // changed (or put back by a rollback) is seen by the next record built, whatever changed it.
    void memoriesSeeChangedLevels_data()
    {
        const QStringList none;
        // clang-format off
        test::addDataRows<MemoriesSeeChangedLevelsRow>({
            {.name = "nothing changed", .during = none, .after = none, .bytes = "0C21"},
            {.name = "main group's format", .during = QStringList{"UPDATE KVB_23 SET barformat=3, Flag1=1"}, .after = none, .bytes = "0311", .data = "001234000000"},
            {.name = "department's format", .during = QStringList{"UPDATE KVB_23 SET barformat=255"}, .after = QStringList{"UPDATE KVB_20 SET barformat=7, Flag2=0"}, .bytes = "0730"},
            {.name = "store's format", .during = QStringList{"UPDATE KVB_23 SET barformat=255", "UPDATE KVB_20 SET barformat=255"}, .after = QStringList{"UPDATE STORE SET barformat=105"}, .bytes = "0500", .data = "001234000001"},
            {.name = "main group deleted", .during = none, .after = QStringList{"DELETE FROM KVB_23 WHERE MG_No=997"}, .bytes = "0000", .data = "000123456700"},
            {.name = "every main group deleted", .during = none, .after = QStringList{"DELETE FROM KVB_23"}, .bytes = "0000", .data = "000123456700"},
            {.name = "main group added", .during = QStringList{"DELETE FROM KVB_23"}, .after = QStringList{"INSERT INTO KVB_23 (ST_No, MG_No, DP_No, barformat, Flag1, Flag2) VALUES (1, 997, 97, 1, 4, 5)"}, .bytes = "0145", .data = "012345000000"},
            {.name = "flexible barcode's digits", .during = QStringList{"UPDATE KVB_23 SET barformat=21", "INSERT INTO KVB_14 (FBar_No, FBar_ItemDigitNo) VALUES (2, 4)"}, .after = QStringList{"UPDATE KVB_14 SET FBar_ItemDigitNo=6"}, .bytes = "1521"},
            {.name = "change rolled back", .during = QStringList{"SAVEPOINT t", "UPDATE KVB_23 SET barformat=3"}, .after = QStringList{"ROLLBACK TO t", "RELEASE t"}, .bytes = "0C21"},
        });
        // clang-format on
    }
    void memoriesSeeChangedLevels()
    {
        QFETCH(MemoriesSeeChangedLevelsRow, row);
        // Store format 1, department format 2 with flags 3 and 3, and main group format 12 with
        // flags 2 and 1; the main group decides while its format resolves.
        addLevels({1, 0, 0}, {2, 3, 3}, {12, 2, 1});
        const QVariantMap plu{{"PLU_No", 1},          {"ST_No", 1},          {"PLU_MG", 997},
                              {"PLU_BarFormat", 255}, {"Stat2_ItemCode", 1}, {"PLU_EANItemCode", "1234567"}};
        // Every build reopens the shared m_rs on a new PLU row, so only the last build's record is
        // checked.
        auto build = [&]() -> db::Recordset& {
            db::Recordset& rs = openPlu(plu);
            EncodePLURecord(rs, true);
            return rs;
        };
        // The first build fills the memories before any change is made.
        build();
        for (const QString& sql : std::as_const(row.during))
            gDBConnection.exec(sql);
        build();
        for (const QString& sql : std::as_const(row.after))
            gDBConnection.exec(sql);
        db::Recordset& rs = build();
        QCOMPARE(rs.bytesValue("KVBBinData").mid(30, 2).toHex().toUpper(), row.bytes.toLatin1());
        QCOMPARE(rs.textValue("PLU_EANData"), row.data);
    }

    void memoriesServeEachMainGroup()
    {
        addLevels({1, 0, 0}, {2, 3, 3}, {12, 2, 1});
        // A second main group, 5, in the same department, with format 3 and flags 0 and 0.
        addRow("KVB_23", {{"ST_No", 1}, {"MG_No", 5}, {"DP_No", 97}, {"barformat", 3}, {"Flag1", 0}, {"Flag2", 0}});
        auto bytes = [&](int mg) {
            db::Recordset& rs = openPlu({{"PLU_No", 1}, {"ST_No", 1}, {"PLU_MG", mg}, {"PLU_BarFormat", 255}});
            EncodePLURecord(rs, true);
            return rs.bytesValue("KVBBinData").mid(30, 2).toHex().toUpper();
        };
        QCOMPARE(bytes(997), QByteArray("0C21"));
        // A change the shared connection cannot see shows what is served from the memory.
        db::Connection other;
        QVERIFY(other.open(gDBConnection.path()));
        other.exec("UPDATE KVB_23 SET barformat=14 WHERE MG_No=997");
        // Still 0C21, even though the other connection changed 997 to format 14.
        QCOMPARE(bytes(997), QByteArray("0C21"));
        QCOMPARE(bytes(5), QByteArray("0300"));
        QCOMPARE(bytes(997), QByteArray("0C21")); // every main group is remembered, not the last one alone
        other.exec("UPDATE KVB_23 SET barformat=15 WHERE MG_No=997");
        // After the memories are cleared, 997 is read again and gives format 15, shown as 0F.
        ClearBarFormatMemories();
        QCOMPARE(bytes(997), QByteArray("0F21"));
        other.exec("UPDATE KVB_23 SET barformat=16 WHERE MG_No=997");
        const QString path = gDBConnection.path();
        resetProgramState(); // closes the shared connection as well
        QVERIFY(gDBConnection.open(path));
        // After reopening, format 16 is read and shown as 10, so the reset also dropped the
        // memories.
        QCOMPARE(bytes(997), QByteArray("1021"));
    }

    void controlsOutsideEditMode()
    {
        BarcodeControls now;
        now.barcodeFormatEnabled = now.rsDataEnabled = true;
        now.flagCode1 = {true, "F", 1};
        now.itemCode = {true, "123", 5};
        // With 0 as the second argument every control comes back disabled, yet the texts and the
        // item code's greatest length stay as they were.
        const BarcodeControls c = SetBarcodeFlagControls(2, 0, db::Recordset(&gDBConnection), now);
        QVERIFY(!c.barcodeFormatEnabled && !c.rsDataEnabled && !c.flagCode1.enabled && !c.flagCode2.enabled
                && !c.itemCode.enabled);
        QCOMPARE(c.flagCode1.text, QString("F"));
        QCOMPARE(c.itemCode.text, QString("123"));
        QCOMPARE(c.itemCode.maxLength, 5);
    }

    void controls_data()
    {
        // Position is the list entry: as the case names pair them, position 1 is format 0 and
        // position 21 is flexible barcode 1. Flexible entries take their flags from FBar_Type:
        // type 0 enables only flag 2, type 1 both, type 2 neither. The 13-digit item text is cut
        // to the greatest length, and a flexible entry without a row, or position -1, disables and
        // empties the item box.
        test::addDataRows<ControlsRow>({
            {.name = "format 0: no flag digit", .position = 1, .expected = "-F -F +1234567890 10"},
            {.name = "format 1: both flag digits", .position = 2, .expected = "+0 +7 +12345 5"},
            {.name = "format 7: only flag digit 1", .position = 8, .expected = "+0 -0 +123456 6"},
            {.name = "format 14: none", .position = 15, .expected = "-0 -0 +1234567 7"},
            {.name = "format 15: ten item digits", .position = 16, .expected = "+0 +7 +1234567890 10"},
            {.name = "flexible 1: only flag digit 2", .position = 21, .expected = "-0 +7 +123 3"},
            {.name = "flexible 2: both", .position = 22, .expected = "+0 +7 +12345678 8"},
            {.name = "flexible 3: none, no item digits", .position = 23, .expected = "-0 -7 + 0"},
            {.name = "flexible 5 has no row", .position = 25, .expected = "-0 -7 - 0"},
            {.name = "no entry chosen", .position = -1, .expected = "-0 -7 - 0"},
        });
    }
    void controls()
    {
        QFETCH(ControlsRow, row);
        // FBar_No 1 to 3, one for each FBar_Type, with 3, 8 and 0 item digits.
        addRow("KVB_14", {{"FBar_No", 1}, {"FBar_Type", 0}, {"FBar_ItemDigitNo", 3}});
        addRow("KVB_14", {{"FBar_No", 2}, {"FBar_Type", 1}, {"FBar_ItemDigitNo", 8}});
        addRow("KVB_14", {{"FBar_No", 3}, {"FBar_Type", 2}, {"FBar_ItemDigitNo", 0}});
        BarcodeControls now;
        now.flagCode1.text = "F";
        now.flagCode2.text = "7";
        now.itemCode.text = "1234567890123";
        // With 1 as the second argument, both format controls come back enabled for every entry.
        const BarcodeControls c = SetBarcodeFlagControls(row.position, 1, db::Recordset(&gDBConnection), now);
        QVERIFY(c.barcodeFormatEnabled && c.rsDataEnabled);
        QCOMPARE(shown(c), row.expected);
    }

    void definitionWithoutItemDigitsEmptiesTheBox()
    {
        // Format 3, which is position 4, gets a definition with zero item digits.
        setDefinition(3, "1,1,0,x");
        BarcodeControls now;
        now.itemCode.text = "123";
        const BarcodeControls c = SetBarcodeFlagControls(4, 1, db::Recordset(&gDBConnection), now);
        QVERIFY(!c.itemCode.enabled);
        QCOMPARE(c.itemCode.text, QString());
        QCOMPARE(c.itemCode.maxLength, 0);
    }

    void inheritedControls_data()
    {
        // The item box keeps its text and is enabled; its greatest length is the inherited format's.
        // clang-format off
        test::addDataRows<InheritedControlsRow>({
            {.name = "flags 21", .store = Level{3, 0, 0}, .mg = Level{7, 2, 1}, .expected = "-2 -1 +1234567890 6"},
            {.name = "flag 1 F", .store = Level{3, 0, 0}, .mg = Level{7, 16, 4}, .expected = "-F -F +1234567890 6"},
            {.name = "inherited flexible barcode 2", .store = Level{3, 0, 0}, .mg = Level{21, 0, 5}, .expected = "-0 -5 +1234567890 4"},
            {.name = "inherited flexible barcode without row", .store = Level{3, 0, 0}, .mg = Level{24, 0, 5}, .expected = "-0 -5 +1234567890 10"},
            {.name = "store 255: format 0", .store = Level{255, 1, 2}, .mg = Level{255, 0, 5}},
            {.name = "main group missing: format 0", .store = Level{3, 0, 0}},
        });
        // clang-format on
    }
    void inheritedControls()
    {
        QFETCH(InheritedControlsRow, row);
        // The department stays at 255 with flags 9 and 9, so it never decides; the store or the
        // main group does.
        addLevels(row.store, {255, 9, 9}, row.mg);
        // FBar_No 2 gives inherited format 21 its four item digits, while format 24 has no row and
        // takes ten.
        addRow("KVB_14", {{"FBar_No", 2}, {"FBar_Type", 1}, {"FBar_ItemDigitNo", 4}});
        db::Recordset& rs = openPlu({{"ST_No", 1}, {"PLU_MG", 997}, {"PLU_BarFormat", 255}});
        BarcodeControls now;
        now.flagCode1.text = "x";
        now.flagCode2.text = "y";
        now.itemCode.text = "1234567890";
        // Position 0 with PLU_BarFormat 255: the flag boxes come back disabled and show the
        // inherited flags, as 2 and 1 in the first case.
        const BarcodeControls c = SetBarcodeFlagControls(0, 1, rs, now);
        QCOMPARE(shown(c), row.expected);
    }
};

// Runs with a core application object only, unlike the preset-key test.
QTEST_GUILESS_MAIN(TestBarFormat)
#include "tst_barformat.moc"
