/*
 * Checks the KVB record codec against a test database. Rows put into a table are encoded through
 * the shared work recordset into the KVBBinData column, and DecodeKVBRecords writes fields back
 * from that column. init creates a fresh CodecDb for each test, and cleanup deletes it and resets
 * the ANSI code page to windows-1252, so a test that switches to GBK does not affect the next one.
 * Encoding is checked byte for byte against hex literals. Decoding is checked after scrambling the
 * row, so every compared value must have come from the record.
 */
#include "platform/text/Ansi.h"
#include "records/KvbRecords.h"
#include "records/PackedBcd.h"
#include "records/ScaleRecordDumps.h"
#include "state/SharedData.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using namespace quorvane::test;

namespace {

// A complete flexible-barcode row for KVB_14. The round-trip case uses it as is, and the refusal
// cases copy it and change one field to a value the record cannot hold.
const QVariantMap kFlexible3{{"FBar_No", 3},        {"FBar_Type", 1},     {"FBar_ItemDigitNo", 10},
                             {"FBar_Data1", 2},     {"FBar_Data2", 3},    {"FBar_FBarDigitNo", 0},
                             {"FBar_CD", 130},      {"FBar_EANorITF", 1}, {"FBar_Data1Type", 10},
                             {"FBar_Data2Type", 0}, {"FBar_Data1SH", 1},  {"FBar_Data2SH", 5}};

// Builds the record of the table's only row on the work recordset, as the editors do before saving.
QByteArray encodeOnly(const QString& table)
{
    gRsWork.openTable(table);
    encodeWorkRow(table);
    // The encoded record is saved with update before KVBBinData is read, so the returned bytes are
    // the ones the row now stores.
    gRsWork.update();
    const QByteArray rec = gRsWork.bytesValue("KVBBinData");
    // Leaves gRsWork closed, as emptyTableIsOpenedAndClosed expects after decoding too.
    gRsWork.close();
    return rec;
}

} // namespace

// One round-trip case: a table, the field values of its single row, and the exact record encoding
// must produce from them.
struct RecordsRow {
    const char* name;
    QString table;
    QVariantMap values;
    QByteArray record;
};

// A department row's stored record; the default-constructed QVariant of the "no record" case
// leaves KVBBinData null.
struct DecoderSkipsRowsWithoutAWholeRecordRow {
    const char* name;
    QVariant record{};
};

// A single-row table whose values the encoder must refuse with CodecError.
struct EncoderRefusesWhatTheRecordCannotCarryRow {
    const char* name;
    QString table;
    QVariantMap values;
};

class TestKvbRecords : public QObject {
    Q_OBJECT

private:
    // Owned for one test only: created in init and deleted in cleanup.
    CodecDb* m_db = nullptr;

private slots:
    void init()
    {
        m_db = new CodecDb;
        // Stops the test with the database's own error text when it did not open.
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    }
    void cleanup()
    {
        delete m_db;
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }

    // Worked length for "department 97": 4 packed bytes of key, 2 bytes of length and a 16-byte
    // name slot give 22, written as 0016. "Fruit" takes 5 bytes and 11 zeros fill the slot; an
    // empty name is 16 zeros. In "main group 997", "Sixteen letters!" fills its slot with no zero
    // after it, and the length 001E is 30 = 4 + 2 + 4 + 16 + 4.
    void records_data()
    {
        // clang-format off
        test::addDataRows<RecordsRow>({
            {.name = "department 97", .table = "KVB_20", .values = QVariantMap{{"DP_No", 97}, {"DP_Name", "Fruit"}}, .record = hex("00000097 0016") + "Fruit" + QByteArray(11, '\0')},
            {.name = "department, empty name", .table = "KVB_20", .values = QVariantMap{{"DP_No", 5}, {"DP_Name", ""}}, .record = hex("00000005 0016") + QByteArray(16, '\0')},
            {.name = "main group 997", .table = "KVB_23", .values = QVariantMap{{"MG_No", 997}, {"DP_No", 97}, {"MG_Name", "Sixteen letters!"}, {"Tax_No", 1}}, .record = hex("00000997 001E 00000097") + "Sixteen letters!" + hex("00000001")},
            {.name = "flexible barcode 3", .table = "KVB_14", .values = kFlexible3, .record = hex("00000003 0010 0110020300 82 10000105")},
        });
        // clang-format on
    }
    void records()
    {
        QFETCH(RecordsRow, row);
        const auto& [rowName, table, values, record] = row;
        addRow(table, values);
        QCOMPARE(encodeOnly(table), record);

        // Back into a row that holds other values: every field comes from the record.
        const qint64 id = rowIds(table).first();
        // Every string becomes "x" and every other value 9, so any field the decoder failed to
        // write would show up as a wrong value.
        QVariantMap scrambled;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            scrambled.insert(it.key(), it.value().typeId() == QMetaType::QString ? QVariant("x") : QVariant(9));
        updateRow(table, id, scrambled);
        QString error;
        // Passing an error string makes a failed decode print its reason.
        QVERIFY2(DecodeKVBRecords(table, &error), qPrintable(error));
        QVariantMap expected = values;
        if (table == "KVB_14")
            expected.insert("FBar_CD", 2); // after a start only the check-digit mode
        const QVariantMap back = rowValues(table, id);
        // Values are compared as text, so a number read back under another QVariant type still
        // matches.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(back.value(it.key()).toString(), it.value().toString());
    }

    void chineseNameOnAChineseSystem()
    {
        text::setAnsiCodePage(QStringLiteral("GBK"));
        addRow("KVB_20", {{"DP_No", 2}, {"DP_Name", QStringLiteral("\u6c34\u679c")}});
        // Under GBK the two characters take four bytes, so the five bytes from offset 6 are the
        // name plus the zero that follows it in the slot.
        QCOMPARE(encodeOnly("KVB_20").mid(6, 5), text::toAnsi(QStringLiteral("\u6c34\u679c")) + '\0');
        QVERIFY(DecodeKVBRecords("KVB_20", nullptr));
        QCOMPARE(rowValues("KVB_20", rowIds("KVB_20").first()).value("DP_Name").toString(),
                 QStringLiteral("\u6c34\u679c"));
    }

    // Each case holds a value the record has no room for. 123456789 has nine digits, and four
    // packed bytes hold eight. The negative main group and tax numbers cannot be packed. FBar_Type
    // 100 needs three digits, and FBar_CD 256 does not fit a byte. U+4E2D has no byte in the
    // default windows-1252 code page.
    void encoderRefusesWhatTheRecordCannotCarry_data()
    {
        QVariantMap wideType = kFlexible3;
        wideType.insert("FBar_Type", 100);
        QVariantMap wideFlags = kFlexible3;
        wideFlags.insert("FBar_CD", 256);
        // clang-format off
        test::addDataRows<EncoderRefusesWhatTheRecordCannotCarryRow>({
            {.name = "nine-digit department", .table = "KVB_20", .values = QVariantMap{{"DP_No", 123456789}}},
            {.name = "negative main group", .table = "KVB_23", .values = QVariantMap{{"MG_No", -1}}},
            {.name = "negative tax", .table = "KVB_23", .values = QVariantMap{{"MG_No", 1}, {"Tax_No", -3}}},
            {.name = "three-digit flexible field", .table = "KVB_14", .values = wideType},
            {.name = "flags above a byte", .table = "KVB_14", .values = wideFlags},
            {.name = "name outside the code page", .table = "KVB_20", .values = QVariantMap{{"DP_No", 1}, {"DP_Name", QStringLiteral("\u4e2d")}}},
        });
        // clang-format on
    }
    void encoderRefusesWhatTheRecordCannotCarry()
    {
        QFETCH(EncoderRefusesWhatTheRecordCannotCarryRow, row);
        QVariantMap values = row.values;
        // The record is preset to "old", so the comparison after the throw proves that a refused
        // encode leaves the stored record unchanged.
        values.insert("KVBBinData", QByteArray("old"));
        addRow(row.table, values);
        gRsWork.openTable(row.table);
        QVERIFY_THROWS_EXCEPTION(CodecError, encodeWorkRow(row.table));
        QCOMPARE(gRsWork.bytesValue("KVBBinData"), QByteArray("old"));
        gRsWork.close();
    }

    void otherTablesAreLeftAlone()
    {
        // KVB_44 is not a table this codec handles.
        const qint64 id = addRow("KVB_44", {{"Clerk_No", 1}, {"Name", "Ann"}, {"KVBBinData", hex("00000001")}});
        gRsWork.openTable("KVB_44");
        encodeWorkRow("KVB_44");
        // Encoding a table outside the codec must not start an edit on the work recordset.
        QVERIFY(!gRsWork.isEditing());
        gRsWork.close();
        QVERIFY(DecodeKVBRecords("KVB_44", nullptr));
        // Decoding a foreign table or a missing one still reports success.
        QVERIFY(DecodeKVBRecords("NO_SUCH_TABLE", nullptr));
        QCOMPARE(rowValues("KVB_44", id).value("Name").toString(), QString("Ann"));
    }

    // Each case holds a record the decoder must pass over. The record may be null or empty, or 11
    // bytes where the header gives 22. One record holds an A nibble, which is no decimal digit.
    // Another is 23 bytes against its length of 22.
    void decoderSkipsRowsWithoutAWholeRecord_data()
    {
        test::addDataRows<DecoderSkipsRowsWithoutAWholeRecordRow>({
            {.name = "no record"},
            {.name = "empty", .record = QVariant(QByteArray(""))},
            {.name = "short", .record = QVariant(hex("00000097 0016") + "Fruit")},
            {.name = "not packed decimal", .record = QVariant(hex("000000A7 0016") + "Fruit" + QByteArray(11, '\0'))},
            {.name = "too long", .record = QVariant(hex("00000097 0016") + QByteArray(17, 'x'))},
        });
    }
    void decoderSkipsRowsWithoutAWholeRecord()
    {
        QFETCH(DecoderSkipsRowsWithoutAWholeRecordRow, row);
        const QVariantMap values{{"DP_No", 4}, {"DP_Name", "Kept"}, {"KVBBinData", row.record}};
        const qint64 bad = addRow("KVB_20", values);
        // This record holds 7 and "Seven" while the row holds 1, so reading 7 afterwards proves
        // that decoding went on past the bad row.
        const qint64 good = addRow(
            "KVB_20", {{"DP_No", 1}, {"KVBBinData", hex("00000007 0016") + "Seven" + QByteArray(11, '\0')}});
        QString error;
        QVERIFY2(DecodeKVBRecords("KVB_20", &error), qPrintable(error));
        // The bad row keeps both of its original values, so a rejected record writes nothing into
        // its row.
        QCOMPARE(rowValues("KVB_20", bad).value("DP_Name").toString(), QString("Kept"));
        QCOMPARE(rowValues("KVB_20", bad).value("DP_No").toInt(), 4);
        QCOMPARE(rowValues("KVB_20", good).value("DP_Name").toString(), QString("Seven"));
        QCOMPARE(rowValues("KVB_20", good).value("DP_No").toInt(), 7);
    }

    void emptyTableIsOpenedAndClosed()
    {
        // Decoding a table with no rows still succeeds and must not leave gRsWork open.
        QVERIFY(DecodeKVBRecords("KVB_14", nullptr));
        QVERIFY(!gRsWork.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestKvbRecords)
#include "tst_kvbrecords.moc"
