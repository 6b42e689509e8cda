/*
 * Checks packing of the PLU status flags. packStat1 and packStat2 gather the named flag columns of
 * a KVB_25 row into the bit bytes Stat1_Byte* and Stat2_Byte*, and unpackStat1 and unpackStat2
 * spread those bits back into the flags. Each test adds a row, opens it alone in m_rs, and runs a
 * pack or unpack step through a PluRow read from the recordset and written back to it. The pack
 * test calls update before reading the bytes.
 */
#include "records/PluFlags.h"
#include "records/PluRow.h"
#include "state/SharedData.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using namespace quorvane::test;

namespace {

// All six flags set give 0x9F in Stat1_Byte1, so they use bits 0 to 4 and bit 7. NegativePLU is
// bit 7, 0x80, and bits 5 and 6 carry no flag.
const QStringList kStat1 = {"Stat1_Unit",          "Stat1_PBPreUnit",    "Stat1_UPriceOV",
                            "Stat1_PricePriority", "Stat1_MemPriceType", "Stat1_NegativePLU"};
// The 17 flags fill Stat2_Byte1 and Stat2_Byte2 and bit 0 of Stat2_Byte3, which is RSData, as the
// "all Stat2 but RS data" case shows.
const QStringList kStat2 = {"Stat2_MGCode",   "Stat2_PLUTare",     "Stat2_ItemCode",     "Stat2_TaxNo",
                            "Stat2_Discount", "Stat2_SPMessageNo", "Stat2_IngredientNo", "Stat2_Commodity",
                            "Stat2_MemPrice", "Stat2_DiscScheNo",  "Stat2_PriScheNo",    "Stat2_CoupledPLU",
                            "Stat2_Tax2No",   "Stat2_Description", "Stat2_MemDisc",      "Stat2_PLUCost",
                            "Stat2_RSData"};

// A map giving every named flag the same value.
QVariantMap allSet(const QStringList& names, int value)
{
    QVariantMap m;
    for (const QString& n : names)
        m.insert(n, value);
    return m;
}

struct PackRow {
    const char* name;
    QVariantMap flags;
    // The four packed bytes in the order of the comment below, compared as integers after packing.
    QList<int> bytes; // Stat1_Byte1, Stat2_Byte1, Stat2_Byte2, Stat2_Byte3
};

} // namespace

class TestPluFlags : public CodecDbTest {
    Q_OBJECT

private:
    // Reopened by each openRow on the single row just added to KVB_25.
    db::Recordset m_rs{&gDBConnection};

    void openRow(const QVariantMap& values)
    {
        const qint64 id = addRow(QStringLiteral("KVB_25"), values);
        // Selecting by rowid puts the new row alone in the recordset.
        m_rs.open(QStringLiteral("SELECT * FROM KVB_25 WHERE rowid=?"), {id});
    }

    // The flags packed or unpacked on the open row's values, which go back into the row unsaved.
    void onRow(void (*op)(PluRow&), void (*then)(PluRow&) = nullptr)
    {
        // op runs before then, and both work on the same PluRow before it goes back to m_rs.
        PluRow row = readPluRow(m_rs);
        op(row);
        if (then)
            then(row);
        writePluRow(m_rs, row);
    }

private slots:
    void pack_data()
    {
        // Every Stat2 flag is set except RSData, so Stat2_Byte3 must pack as 0.
        QVariantMap noRs = allSet(kStat2, 1);
        noRs.insert("Stat2_RSData", 0);
        // clang-format off
        test::addDataRows<PackRow>({
            {.name = "all Stat1 set", .flags = allSet(kStat1, 1), .bytes = {0x9F, 0, 0, 0}},
            {.name = "all Stat2 set", .flags = allSet(kStat2, 1), .bytes = {0, 0xFF, 0xFF, 0x01}},
            {.name = "all Stat2 but RS data", .flags = noRs, .bytes = {0, 0xFF, 0xFF, 0x00}},
            {.name = "a flag holding 2 counts as set", .flags = {{"Stat1_NegativePLU", 2}, {"Stat2_Tax2No", 2}}, .bytes = {0x80, 0, 0x10, 0}},
            {.name = "tare and unit", .flags = {{"Stat1_Unit", 1}, {"Stat2_PLUTare", 1}}, .bytes = {0x01, 0x02, 0, 0}},
        });
        // clang-format on
    }
    void pack()
    {
        QFETCH(PackRow, row);
        const auto& [name, flags, bytes] = row;
        QVariantMap values = flags;
        values.insert("Stat1_Byte3", 77); // stale bytes are overwritten
        values.insert("Stat2_Byte9", 77);
        openRow(values);
        onRow(packStat1, packStat2);
        // update saves the packed row, so the bytes read next are the stored values.
        m_rs.update();
        QCOMPARE(m_rs.intValue("Stat1_Byte1"), qint64(bytes[0]));
        QCOMPARE(m_rs.intValue("Stat2_Byte1"), qint64(bytes[1]));
        QCOMPARE(m_rs.intValue("Stat2_Byte2"), qint64(bytes[2]));
        QCOMPARE(m_rs.intValue("Stat2_Byte3"), qint64(bytes[3]));
        // Every other status byte must be 0 after packing, including the stale 77s set above.
        for (int i = 2; i <= 4; ++i)
            QCOMPARE(m_rs.intValue(QStringLiteral("Stat1_Byte%1").arg(i)), qint64(0));
        for (int i = 4; i <= 16; ++i)
            QCOMPARE(m_rs.intValue(QStringLiteral("Stat2_Byte%1").arg(i)), qint64(0));

        // Unpacking gives every flag back as 0 or 1.
        openRow({{"Stat1_Byte1", bytes[0]},
                 {"Stat2_Byte1", bytes[1]},
                 {"Stat2_Byte2", bytes[2]},
                 {"Stat2_Byte3", bytes[3]}});
        // This unpacks only the four packed bytes of a fresh row, so every flag value must come
        // from those bytes.
        onRow(unpackStat1, unpackStat2);
        // A flag given as 2 must come back as 1, since unpacking gives only 0 or 1.
        for (const QString& f : kStat1 + kStat2)
            QCOMPARE(m_rs.intValue(f), flags.value(f, 0).toInt() ? qint64(1) : qint64(0));
    }

    void unpackIgnoresBitsWithoutFlags()
    {
        // 0x60 sets only Stat1 bits 5 and 6, and 0xFE sets every Stat2_Byte3 bit except RSData's
        // bit 0. No flag's bit is set, so the preset Stat1_Unit and Stat2_RSData must be cleared
        // to 0.
        openRow(QVariantMap{{"Stat1_Byte1", 0x60}, {"Stat2_Byte3", 0xFE}, {"Stat1_Unit", 1}, {"Stat2_RSData", 1}});
        onRow(unpackStat1, unpackStat2);
        for (const QString& f : kStat1 + kStat2)
            QCOMPARE(m_rs.intValue(f), qint64(0));
    }

    void nullFlagPacksAsZero()
    {
        openRow({});
        // A null Stat1_Unit must pack as a clear bit, not fail.
        m_rs.setNull("Stat1_Unit");
        onRow(packStat1);
        QCOMPARE(m_rs.intValue("Stat1_Byte1"), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestPluFlags)
#include "tst_pluflags.moc"
