/*
 * Tests the exit and start-up dumps of scale records. SaveBinDataToFiles writes each table's
 * KVBBinData records into one file per table, building missing or stale ones through the table's
 * encoder. LoadBinDataFromFiles gives each row the record that matches its key and place and
 * decodes it. restart() replays a start-up: it rebuilds the database, adds back only the fields
 * the text dumps keep, then loads the records, so tests can compare what survives. pluDump builds
 * a 1,000-PLU dump, which dumps::RecordMatch checks to show that damaged bytes cost at most their
 * own row.
 */
#include "platform/text/TextFile.h"
#include "records/KvbRecords.h"
#include "records/OtherRecords.h"
#include "records/PackedBcd.h"
#include "records/PluRecord.h"
#include "records/ScaleRecordDumps.h"
#include "records/ScaleRecordMatch.h"
#include "state/SharedData.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/PluGenerator.h"
#include "support/PluRows.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using namespace quorvane::test;

namespace {

// The fields each table's text dump keeps, which are all a row holds after the text reload.
const QList<QPair<QString, QStringList>>& textDumpFields()
{
    // KVB_25 keeps only its three keys, so every other PLU value must come back from its record.
    static const QList<QPair<QString, QStringList>> f{
        {"STORE", {"ST_No", "ST_Name", "Flag1", "Flag2", "barformat"}},
        {"KVB_20", {"DP_No", "DP_Name", "Flag1", "Flag2", "barformat", "ST_No", "SECT_No"}},
        {"KVB_23", {"MG_No", "MG_Name", "Flag1", "Flag2", "barformat", "Tax_No", "ST_No", "SECT_No", "DP_No"}},
        {"KVB_14",
         {"FBar_No", "FBar_Type", "FBar_ItemDigitNo", "FBar_Data1Type", "FBar_Data2Type", "FBar_FBarDigitNo", "FBar_CD",
          "FBar_Data1", "FBar_Data2", "FBar_Data1SH", "FBar_Data2SH", "FBar_EANorITF"}},
        {"KVB_25", {"PLU_No", "ST_No", "SECT_No"}},
        {"KVB_44", {"Clerk_No", "Name", "Status"}},
        {"KVB_3A", {"No", "NextNo", "NameFirstLine"}},
        {"KVB_AD", {"Number", "Status", "Name", "Reserved"}},
    };
    return f;
}

using Tables = QMap<QString, QList<QVariantMap>>;

// Every row of each table the text dumps cover, with all its columns. The comparisons pair rows by
// their position in the lists.
Tables snapshot()
{
    Tables t;
    for (const auto& [table, fields] : textDumpFields())
        for (qint64 id : rowIds(table))
            t[table] << rowValues(table, id);
    return t;
}

// A file that cannot be opened reads as "<missing>", so it never equals an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A department record: the number as 4 packed-decimal bytes, length 0x16 (22), then the name
// padded with zeros to 16 bytes (4 + 2 + 16 = 22).
QByteArray department(int no, const QByteArray& name)
{
    return PackedBcd(no, 4) + hex("0016") + name + QByteArray(16 - name.size(), '\0');
}

// The smallest PLU record: number, length 0x20 (32) and 26 zero bytes, which decodes as in
// minimalRecord.
QByteArray minimalPlu(int no) { return PackedBcd(no, 4) + hex("0020") + QByteArray(26, '\0'); }

// Pads bytes with zeros to width; the name must not be longer than width.
QByteArray slot(const QByteArray& bytes, int width) { return bytes + QByteArray(width - bytes.size(), '\0'); }

// A clerk record of 0x1B (27) bytes: number, length, the name in 20 bytes and one zero byte.
QByteArray clerk(int no, const QByteArray& name) { return PackedBcd(no, 4) + hex("001B") + slot(name, 20) + hex("00"); }

// A preset-key record of 0x0B (11) bytes: number, length and five zero bytes.
QByteArray presetKey(int no) { return PackedBcd(no, 4) + hex("000B") + QByteArray(5, '\0'); }

using Rows = QList<QVariantMap>;

// The records of 1,000 generated PLUs as the exit dumps them, with each one's key and place.
struct PluDump {
    // The dump-file entry of the PLU table, found by dumps::isPluTable. It is dereferenced at
    // once, so dumpFiles() must hold such an entry.
    const dumps::DumpFile& file = *std::find_if(dumps::dumpFiles().begin(), dumps::dumpFiles().end(),
                                                dumps::isPluTable);
    QByteArray dump;
    QList<qint64> keys, starts; // starts: each record's, then the end
};

// Whether the record decodes whole.
bool decodes(const QByteArray& record)
{
    // A new PluRow holding only the record, so the outcome depends on the bytes alone.
    PluRow decoded;
    decoded.setBytes(plufields::KVBBinData, record);
    return decodePluRecord(decoded).outcome == PluDecodeResult::Decoded;
}

// One case of reloadGivesEachRowItsOwnRecord: the table, the bytes of its dump file, and what the
// load must do with them.
struct ReloadRow {
    const char* name;
    QString table = "KVB_20";
    QByteArray bytes;
    QString applied; // a mark a row: 1 where it got a record
    int messages = 0;
    QString said{};           // in the first message
    QList<int> keys{1, 2, 3}; // of the rows
};

} // namespace

// One case of exitGivesRowsTheirRecords: the rows added to table and the exact bytes its dump file
// must hold.
struct ExitGivesRowsTheirRecordsRow {
    const char* name;
    QString table = "KVB_41";
    Rows rows;
    QByteArray dumped;
    QStringList warned{}; // in the one warning; empty: none
};

class TestScaleRecordDumps : public CodecDbTest {
    Q_OBJECT

private:
    // A directory under the test database's location, created if it is absent.
    QString folder(const QString& name)
    {
        const QString path = m_db->path(name);
        QDir().mkpath(path);
        return path;
    }

    // What a start-up does after the shutdown: a new database, the rows of the text dumps, then the records.
    void restart(const Tables& before, const QString& from, QStringList* messages)
    {
        // rebuild starts from an empty database, so only the fields kept below and the loaded
        // records reach the rows.
        QVERIFY2(m_db->rebuild(), qPrintable(m_db->error()));
        // All the adds go into one transaction.
        db::Transaction tx(gDBConnection);
        for (const auto& [table, fields] : textDumpFields())
            for (const QVariantMap& row : before.value(table)) {
                QVariantMap kept;
                for (const QString& f : fields)
                    kept.insert(f, row.value(f));
                addRow(table, kept);
            }
        tx.commit();
        QString error;
        QVERIFY2(LoadBinDataFromFiles(from, messages, &error), qPrintable(error));
        // After the load, the department, main group and flexible barcode records are decoded into
        // their rows by table name; a failure stops the test with its error.
        for (const char* t : {"KVB_20", "KVB_23", "KVB_14"})
            QVERIFY2(DecodeKVBRecords(QLatin1String(t), &error), qPrintable(error));
    }

    // Builds the records of PLUs 1 to 1000 from seed 46, back to back as the exit writes them, and
    // keeps each record's start and the end offset. Only the levels go into the database; the PLUs
    // exist as records alone.
    PluDump pluDump()
    {
        for (const auto& [table, values] : generatorLevels())
            addRow(table, values);
        QRandomGenerator gen(46);
        PluDump plus;
        for (int n = 1; n <= 1000; ++n) {
            QVariantMap values = generatePlu(gen, n);
            if (n % 4 != 0) // texts in a quarter of them
                values.insert({{"Stat2_Commodity", 0}, {"Stat2_Description", 0}});
            PluRow row = pluRowOf(values);
            plus.starts << plus.dump.size();
            // resolve is false, as at exit, so no level lookup shapes the bytes.
            plus.dump += encodePluRecord(row, false);
            plus.keys << n;
        }
        plus.starts << plus.dump.size();
        return plus;
    }

    // Runs the exit dump into to. current is the folder of the previous exit's files, which
    // supplies the file of a table the database lacks.
    void save(const QString& to, const QString& current, QStringList* warnings = nullptr)
    {
        QString error;
        QVERIFY2(SaveBinDataToFiles(to, current, warnings, &error), qPrintable(error));
    }

private slots:
    // Fills every dumped table, saves, replays a start-up from the files and checks that every
    // snapshot field comes back. A second save must then write identical files.
    void fullRestartKeepsEverything()
    {
        for (const auto& [table, values] : generatorLevels())
            addRow(table, values);
        // A second store whose department name has 17 characters, one more than a record keeps.
        addRow("STORE", {{"ST_No", 2}, {"ST_Name", "Branch"}, {"barformat", 255}, {"Flag1", 16}, {"Flag2", 3}});
        addRow("KVB_20",
               {{"ST_No", 2},
                {"DP_No", 5},
                {"DP_Name", "Bakery and cakes!"},
                {"barformat", 7},
                {"Flag1", 4},
                {"Flag2", 16}});
        addRow("KVB_20",
               {{"ST_No", 2}, {"DP_No", 97}, {"DP_Name", ""}, {"barformat", 255}, {"Flag1", 1}, {"Flag2", 2}});
        addRow("KVB_23",
               {{"ST_No", 2}, {"MG_No", 997}, {"DP_No", 5}, {"MG_Name", "Bread"}, {"barformat", 255}, {"Tax_No", 3}});
        // FBar_CD 130 is above 127 and comes back as 130 % 128 = 2.
        addRow("KVB_14",
               {{"FBar_No", 9},
                {"FBar_Type", 2},
                {"FBar_ItemDigitNo", 10},
                {"FBar_Data1", 9},
                {"FBar_Data2", 1},
                {"FBar_Data1Type", 10},
                {"FBar_Data2Type", 3},
                {"FBar_Data1SH", 5},
                {"FBar_Data2SH", 2},
                {"FBar_FBarDigitNo", 12},
                {"FBar_CD", 130},
                {"FBar_EANorITF", 1}});
        // Clerk and text rows come with records of their own. Text 1's record holds five bytes of
        // its text line (length 0x0F = 10 + 5), and text 2's is the bare 10-byte header.
        addRow("KVB_44",
               {{"Clerk_No", 1}, {"Name", "Ann"}, {"KVBBinData", hex("00000001 001B") + QByteArray(21, 'a')}});
        addRow("KVB_44",
               {{"Clerk_No", 2}, {"Name", "Bob"}, {"KVBBinData", hex("00000002 001B") + QByteArray(21, 'b')}});
        addRow("KVB_3A", {{"No", 1}, {"KVBBinData", hex("00000001 000F 00000000") + textLine(1, "Oil", 0x0C).left(5)}});
        addRow("KVB_3A", {{"No", 2}, {"KVBBinData", hex("00000002 000A 00000000")}});
        addRow("KVB_3A", {{"No", 3}, {"KVBBinData", hex("00000003 0011 00000000") + textLine(1, "Salt", 0x0C)}});
        QRandomGenerator gen(7);
        db::Transaction tx(gDBConnection);
        // 300 generated PLUs numbered 1000, 1007, 1014 and so on, added in one transaction.
        for (int n = 0; n < 300; ++n)
            addRow("KVB_25", generatePlu(gen, 1000 + n * 7));
        tx.commit();
        // The first flexible barcode gets its record as its editor saves it; the others have none until the exit.
        gRsWork.openTable("KVB_14");
        encodeWorkRow("KVB_14");
        gRsWork.update();
        gRsWork.close();
        // The scalar reads the first row by rowid, the one encodeWorkRow just gave a record.
        QVERIFY(!gDBConnection.scalar(QStringLiteral("SELECT KVBBinData FROM KVB_14 ORDER BY rowid")).isNull());

        const QString first = folder("first");
        QStringList warnings;
        // An empty current folder: there are no files of an earlier exit.
        save(first, QString(), &warnings);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        Tables before = snapshot();
        // The exit writes no PLU row; the restart gives each the values its record was built with.
        for (QVariantMap& values : before["KVB_25"]) {
            PluRow row = pluRowOf(values);
            row.set(plufields::KVBBinData, encodePluRecord(row, false));
            // Each PLU field now holds what decoding its record will give, so the comparison below
            // expects those values rather than the generated ones.
            for (int f = 0; f < plufields::Count; ++f)
                values.insert(plufields::name(plufields::Field(f)), row.value(plufields::Field(f)));
        }
        // Three departments of 22 bytes, four main groups of 30, three flexible barcodes of 16,
        // two clerks of 27, texts of 15, 10 and 17 bytes, and no preset keys.
        QCOMPARE(fileBytes(first + "/tempdeptkvb.txt").size(), 3 * 22);
        QCOMPARE(fileBytes(first + "/tempmgkvb.txt").size(), 4 * 30);
        QCOMPARE(fileBytes(first + "/tempflexibarcodekvb.txt").size(), 3 * 16);
        QCOMPARE(fileBytes(first + "/tempclerkkvb.txt").size(), 2 * 27);
        QCOMPARE(fileBytes(first + "/tempingfilekvb.txt").size(), 15 + 10 + 17);
        QCOMPARE(fileBytes(first + "/temppesetkeykvb.txt"), QByteArray());
        // The flexible barcode that had no record gets byte 11 from both flags: EAN, last check digit.
        QCOMPARE(fileBytes(first + "/tempflexibarcodekvb.txt").right(16), hex("00000009 0010 0210090112 82 10030502"));

        QStringList messages;
        restart(before, first, &messages);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const Tables after = snapshot();
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            const QList<QVariantMap>& rows = it.value();
            QCOMPARE(after.value(it.key()).size(), rows.size());
            for (int i = 0; i < rows.size(); ++i) {
                // The restart leaves rows unselected, cuts names to 16 bytes and keeps FBar_CD
                // modulo 128. It sets a text row's Name to its record after the 10-byte header, or
                // to null for a header-only record.
                QVariantMap expected = rows[i];
                if (expected.contains("Is_Selected"))
                    expected.insert("Is_Selected", 0);
                for (const char* name : {"DP_Name", "MG_Name"}) // the records keep 16 bytes of a name
                    if (expected.contains(name))
                        expected.insert(name, expected.value(name).toString().left(16));
                if (it.key() == "KVB_14")
                    expected.insert("FBar_CD", rows[i].value("FBar_CD").toInt() % 128);
                if (it.key() == "KVB_3A")
                    expected.insert("Name",
                                    expected.value("KVBBinData").toByteArray().size() == 10
                                        ? QVariant()
                                        : QVariant(expected.value("KVBBinData").toByteArray().mid(10)));
                const QVariantMap got = after.value(it.key())[i];
                for (auto f = expected.constBegin(); f != expected.constEnd(); ++f)
                    QVERIFY2(got.value(f.key()) == f.value(),
                             qPrintable(QStringLiteral("%1 row %2, %3: %4 became %5")
                                            .arg(it.key())
                                            .arg(i)
                                            .arg(f.key(), f.value().toString(), got.value(f.key()).toString())));
            }
        }
        QCOMPARE(after["KVB_20"][1].value("DP_Name").toString(), QString("Bakery and cakes")); // cut to 16 bytes

        // The next exit writes the same files byte for byte.
        const QString second = folder("second");
        // The save takes first as the current folder, so the comparison also covers files copied
        // from it.
        save(second, first);
        for (const QString& name : QDir(first).entryList(QDir::Files))
            QVERIFY2(fileBytes(first + '/' + name) == fileBytes(second + '/' + name), qPrintable(name));
    }

    void emptyTablesGiveEmptyFiles()
    {
        const QString out = folder("out");
        save(out, QString());
        // One file per entry of dumps::dumpFiles, each empty; loading them reports nothing.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), qsizetype(dumps::dumpFiles().size()));
        for (const QString& name : QDir(out).entryList(QDir::Files))
            QCOMPARE(fileBytes(out + '/' + name), QByteArray());
        QStringList messages;
        QVERIFY(LoadBinDataFromFiles(out, &messages, nullptr));
        QVERIFY(messages.isEmpty());
    }

    // A 40-byte and a 57-byte PLU record in one file are split by their own lengths, 0x28 and
    // 0x39, and reach PLU 11 and PLU 12.
    void plusOf40And57Bytes()
    {
        const QString in = folder("in");
        const QByteArray first = hex(
            "00000011 0028 01000000 06000000000000000000000000000000 00000150 01 21 000123000000 0250");
        const QByteArray second = hex("00000012 0039 00000000 80000000000000000000000000000000 00000999 00 FF")
            + textLine(1, QByteArray(22, 'x'), 0x0C);
        QCOMPARE(first.size(), 40);
        QCOMPARE(second.size(), 57);
        QVERIFY(text::writeFileAtomically(in + "/tempplukvb.txt", first + second));
        addRow("KVB_25", {{"PLU_No", 11}, {"ST_No", 1}});
        addRow("KVB_25", {{"PLU_No", 12}, {"ST_No", 1}});
        QStringList messages;
        QVERIFY(LoadBinDataFromFiles(in, &messages, nullptr));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const QList<qint64> ids = rowIds("KVB_25");
        const QVariantMap p11 = rowValues("KVB_25", ids[0]), p12 = rowValues("KVB_25", ids[1]);
        QCOMPARE(p11.value("KVBBinData").toByteArray(), first);
        QCOMPARE(p11.value("PLU_UPrice").toInt(), 150);
        // Bar format 1 at offset 30 takes five digits of 000123000000, as in itemCodeData's
        // format-1 cases, giving 00123.
        QCOMPARE(p11.value("PLU_EANItemCode").toString(), QString("00123"));
        QCOMPARE(p11.value("PLU_Tare").toInt(), 250);
        QCOMPARE(p12.value("PLU_CommodityFirst").toString(), QString(22, 'x'));
        QCOMPARE(p12.value("PLU_EANFlags").toInt(), 255);
    }

    // A text record gives its row the bytes after the 10-byte header as Name; a header-only record
    // sets a stale Name to null.
    void textRecordsGiveTheirTextBlocks()
    {
        const QString in = folder("in");
        QVERIFY(text::writeFileAtomically(in + "/tempingfilekvb.txt",
                                          hex("00000001 000A 00000000") + hex("00000002 000F 00000000 0103414243")));
        addRow("KVB_3A", {{"No", 1}, {"Name", QByteArray("stale")}});
        addRow("KVB_3A", {{"No", 2}});
        QVERIFY(LoadBinDataFromFiles(in, nullptr, nullptr));
        const QList<qint64> ids = rowIds("KVB_3A");
        QVERIFY(rowValues("KVB_3A", ids[0]).value("Name").isNull());
        QCOMPARE(rowValues("KVB_3A", ids[1]).value("Name").toByteArray(), hex("0103414243"));
    }

    // On save, a row with no record, or with one that carries another number, gets a new record
    // from its encoder. Department 6's record carries its own number and is written as it was,
    // although the row's name differs.
    void rowsWithoutRecordGetOneFromTheirEncoder()
    {
        addRow("KVB_20", {{"DP_No", 97}, {"DP_Name", "Fruit"}});
        addRow("KVB_20",
               {{"DP_No", 5}, {"DP_Name", "Fish"}, {"KVBBinData", department(4, "Old")}}); // stale: another number
        addRow("KVB_20", {{"DP_No", 6}, {"DP_Name", "Meat"}, {"KVBBinData", department(6, "Kept as it was")}});
        addRow("KVB_23", {{"MG_No", 997}, {"DP_No", 97}, {"MG_Name", "General"}, {"Tax_No", 1}});
        addRow("KVB_14", {{"FBar_No", 3}, {"FBar_CD", 2}, {"FBar_EANorITF", 1}, {"FBar_Type", 1}});
        addRow("KVB_25", {{"PLU_No", 4}});
        const QString out = folder("out");
        save(out, QString());
        QCOMPARE(fileBytes(out + "/tempdeptkvb.txt"),
                 department(97, "Fruit") + department(5, "Fish") + department(6, "Kept as it was"));
        QCOMPARE(fileBytes(out + "/tempmgkvb.txt"),
                 hex("00000997 001E 00000097") + "General" + QByteArray(9, '\0') + hex("00000001"));
        QCOMPARE(fileBytes(out + "/tempflexibarcodekvb.txt"), hex("00000003 0010 0100000000 82 00000000"));
        QCOMPARE(fileBytes(out + "/tempplukvb.txt"), minimalPlu(4).replace(31, 1, hex("00")));
        // The built record is also saved in the row.
        QCOMPARE(rowValues("KVB_20", rowIds("KVB_20").first()).value("KVBBinData").toByteArray(),
                 department(97, "Fruit"));
    }

    // Each row gets its own record by its key, so records out of order still reach their rows; one that is not
    // its row's, or cannot be read whole, costs that row alone.
    void reloadGivesEachRowItsOwnRecord_data()
    {
        // Each record carries the key of the row it is for: d2 is department 2's, and p9 is the
        // record of a PLU that no row has.
        const QByteArray p1 = minimalPlu(1), p2 = minimalPlu(2), p3 = minimalPlu(3), p9 = minimalPlu(9);
        const QByteArray d1 = department(1, "A"), d2 = department(2, "B"), d3 = department(3, "C");
        const QByteArray t1 = hex("00000001 000A 00000000"), t2 = hex("00000002 0010 00000000 0103414243 0C"),
                         t3 = hex("00000003 000A 00000000");
        // A 34-byte PLU 2 record carrying a tare; said(tared, 32) makes it claim 32 bytes, cutting
        // the tare off.
        const QByteArray tared = hex("00000002 0022 00000000 02000000000000000000000000000000 00000777 00 00 0012");
        // Writes length into the record's two length bytes at offset 4, high byte first, leaving
        // the rest as it was.
        auto said = [](QByteArray record, int length) { // the record saying it is `length` bytes long
            record[4] = char(length >> 8);
            record[5] = char(length);
            return record;
        };
        // clang-format off
        addDataRows<ReloadRow>({
            {.name = "departments: fewer records than rows", .bytes = d1, .applied = "100"},
            {.name = "departments: two swapped", .bytes = d1 + d3 + d2, .applied = "111", .messages = 1, .said = "holds 2 records of KVB_20 that were applied by their keys alone, as the records around them do not bear out their places: record 3 is of DP_No 2, record 2 is of DP_No 3."},
            {.name = "departments: none for the middle row", .bytes = d1 + d3, .applied = "101", .messages = 1, .said = "1 rows of KVB_20 keep no scale record, since tempdeptkvb.txt holds none of theirs: DP_No 2."},
            {.name = "departments: the file ends inside a record", .bytes = d1 + d2.left(21), .applied = "100", .messages = 1, .said = "ends inside record 2"},
            {.name = "departments: length bytes wrong", .bytes = d1 + QByteArray(d2).replace(5, 1, "\x17") + d3, .applied = "101", .messages = 1, .said = "DP_No 2 (record 2 (at byte 22) says it is 23 bytes long)"},
            {.name = "departments: records after the last row", .bytes = d1 + d2 + d3 + department(4, "D"), .applied = "111", .messages = 1, .said = "holds 1 records of KVB_20 that go to no row and were not applied: record 4 is of DP_No 4."},
            {.name = "clerks: two swapped", .table = "KVB_44", .bytes = clerk(2, "B") + clerk(1, "A"), .applied = "110", .messages = 1, .said = "record 2 is of Clerk_No 1, record 1 is of Clerk_No 2."},
            {.name = "texts: another key", .table = "KVB_3A", .bytes = t1 + hex("00000007 000B 00000000 41"), .applied = "100", .messages = 1, .said = "No 2 (record 2 is of No 7)"},
            {.name = "PLUs: fewer records than rows", .table = "KVB_25", .bytes = p1, .applied = "100", .messages = 1, .said = "PLU 2, 3."},
            {.name = "PLUs: another key in place", .table = "KVB_25", .bytes = p1 + p9 + p3, .applied = "101", .messages = 1, .said = "PLU 2 (record 2 is of PLU 9)."},
            {.name = "PLUs: none for the middle row", .table = "KVB_25", .bytes = p1 + p3, .applied = "101", .messages = 1, .said = "PLU 2."},
            {.name = "PLUs: two swapped", .table = "KVB_25", .bytes = p1 + p3 + p2, .applied = "111", .messages = 1, .said = "record 3 is of PLU 2, record 2 is of PLU 3."},
            {.name = "PLUs: one record too many", .table = "KVB_25", .bytes = p1 + p9 + p2 + p3, .applied = "111", .messages = 1, .said = "record 2 is of PLU 9."},
            // One number in two stores: the record after the first row's place is the second row's, not the first's.
            {.name = "PLUs: one number twice, the first record another's", .table = "KVB_25", .bytes = p9 + minimalPlu(5), .applied = "01", .messages = 1, .said = "PLU 5 (record 1 is of PLU 9).", .keys = {5, 5}},
            {.name = "PLUs: one number twice, the first record damaged", .table = "KVB_25", .bytes = QByteArray(minimalPlu(5)).replace(0, 4, hex("FFFFFFFF")) + minimalPlu(5), .applied = "01", .messages = 1, .said = "PLU 5 (record 1 has no number).", .keys = {5, 5}},
            {.name = "PLUs: none for row 2, the file cut in row 5's", .table = "KVB_25", .bytes = p1 + p3 + minimalPlu(4) + minimalPlu(5).left(31), .applied = "10110", .messages = 2, .said = "applied by their keys alone, as the records around them do not bear out their places: record 2 is of PLU 3, record 3 is of PLU 4.", .keys = {1, 2, 3, 4, 5}},
            {.name = "PLUs: PLU 0's in place of PLU -5's", .table = "KVB_25", .bytes = minimalPlu(0) + minimalPlu(0), .applied = "10", .messages = 1, .said = "PLU -5 (record 2 is of PLU 0).", .keys = {0, -5}},
            {.name = "PLUs: PLU -5's record is PLU 0's", .table = "KVB_25", .bytes = minimalPlu(0) + minimalPlu(0), .applied = "01", .messages = 1, .said = "PLU -5 (record 1 is of PLU 0).", .keys = {-5, 0}},
            {.name = "PLUs: another key, then a cut record", .table = "KVB_25", .bytes = p9 + p2 + p3.left(31), .applied = "010", .messages = 2, .said = "record 2 is of PLU 2."},
            {.name = "PLUs: length 0", .table = "KVB_25", .bytes = p1 + QByteArray(p2).replace(4, 2, hex("0000")), .applied = "100", .messages = 1, .said = "PLU 2 (record 2 (at byte 32) says it is 0 bytes long), 3."},
            // Where record 2 says it ends, bytes inside record 3 read as the header of a record of 32 bytes; record 3
            // says it reaches the end of the file.
            {.name = "PLUs: length 60 in record 2", .table = "KVB_25", .bytes = p1 + QByteArray(p2).replace(4, 2, hex("003C")) + QByteArray(p3).replace(4, 2, hex("0040")) + hex("0020") + QByteArray(30, '\0'), .applied = "101", .messages = 1, .said = "PLU 2 (record 2 (at byte 32) says it is 60 bytes long)."},
            {.name = "PLUs: shorter than its header", .table = "KVB_25", .bytes = p1 + hex("000000"), .applied = "100", .messages = 1, .said = "PLU 2 (the file ends inside the header of record 2 (at byte 32)), 3."},
            {.name = "PLUs: length past the end", .table = "KVB_25", .bytes = p1 + QByteArray(p2).replace(4, 2, hex("0021")), .applied = "100", .messages = 1, .said = "PLU 2 (the file ends inside record 2 (at byte 32) of 33 bytes), 3."},
            // A length one, two or eight off, or stray bytes, cost the record alone; a record too short for its
            // fields is taken and fails to decode.
            {.name = "PLUs: length 1 more", .table = "KVB_25", .bytes = p1 + said(p2, 33) + p3, .applied = "101", .messages = 1, .said = "PLU 2 (record 2 (at byte 32) says it is 33 bytes long)."},
            {.name = "PLUs: length 2 more", .table = "KVB_25", .bytes = p1 + said(p2, 34) + p3, .applied = "101", .messages = 1, .said = "PLU 2 (record 2 (at byte 32) says it is 34 bytes long)."},
            {.name = "PLUs: length 8 more", .table = "KVB_25", .bytes = p1 + said(p2, 40) + p3, .applied = "101", .messages = 1, .said = "PLU 2 (record 2 (at byte 32) says it is 40 bytes long)."},
            {.name = "PLUs: length 1 less", .table = "KVB_25", .bytes = p1 + said(p2, 31) + p3, .applied = "101", .messages = 1, .said = "PLU 2 (record 2 (at byte 32) says it is 31 bytes long)."},
            {.name = "PLUs: length 2 less, a tare cut", .table = "KVB_25", .bytes = p1 + said(tared, 32) + p3, .applied = "111", .messages = 2, .said = "1 records of KVB_25 that go to no row and were not applied: 2 bytes at byte 64 begin no record."},
            {.name = "PLUs: stray bytes between records", .table = "KVB_25", .bytes = p1 + "\r\n\x1A" + p2 + p3, .applied = "111", .messages = 1, .said = "3 bytes at byte 32 begin no record."},
            {.name = "departments: stray bytes between records", .bytes = d1 + "\r\n\x1A" + d2 + d3, .applied = "111", .messages = 1, .said = "3 bytes at byte 22 begin no record."},
            {.name = "texts: length 1 less", .table = "KVB_3A", .bytes = t1 + said(t2, 15) + t3, .applied = "101", .messages = 1, .said = "No 2 (record 2 (at byte 10) says it is 15 bytes long)."},
            {.name = "texts: the last record missing", .table = "KVB_3A", .bytes = t1 + t2, .applied = "110", .messages = 1, .said = "1 rows of KVB_3A keep no scale record, since tempingfilekvb.txt holds none of theirs: No 3."},
            {.name = "preset keys: a damaged record", .table = "KVB_41", .bytes = presetKey(1) + said(presetKey(2), 12) + presetKey(3), .applied = "101", .messages = 1, .said = "Number 2 of PSK_Layout 0 at Scale_IP  (record 2 (at byte 11) says it is 12 bytes long)."},
        });
        // clang-format on
    }
    // Adds one row per key holding nothing but the key, writes the case's bytes as the table's
    // dump file, and loads. A KVB_3C file with one header-only record shows that the load goes on
    // past the table under test.
    void reloadGivesEachRowItsOwnRecord()
    {
        QFETCH(ReloadRow, row);
        // The key column by table; for the remaining tables it comes from otherRecordKeyField.
        const QString keyField = row.table == "KVB_25" ? "PLU_No"
            : row.table == "KVB_20"                    ? "DP_No"
            : row.table == "KVB_41"                    ? "Number"
                                                       : otherRecordKeyField(row.table);
        for (int key : row.keys)
            addRow(row.table, {{keyField, key}});
        const QString in = folder("in");
        QVERIFY(text::writeFileAtomically(in + '/' + recordDumpFile(row.table), row.bytes));
        // Start-up goes on with the other tables.
        QVERIFY(text::writeFileAtomically(in + "/tempadvfilekvb.txt", hex("00000001 000A 00000000")));
        addRow("KVB_3C", {{"No", 1}});
        QStringList messages, notApplied;
        QString error;
        QVERIFY(LoadBinDataFromFiles(in, &messages, &error, &notApplied));
        QCOMPARE(messages.size(), row.messages);
        // Any message puts the table, once, into notApplied.
        QCOMPARE(notApplied, row.messages ? QStringList{row.table} : QStringList());
        QString applied;
        for (qint64 id : rowIds(row.table))
            applied += rowValues(row.table, id).value("KVBBinData").isNull() ? '0' : '1';
        QCOMPARE(applied, row.applied);
        QCOMPARE(rowValues("KVB_3C", rowIds("KVB_3C").first()).value("KVBBinData").toByteArray().size(), 10);
        // messages.value(0) is empty when there are no messages, and every string contains the
        // empty said of those cases.
        QVERIFY2(messages.value(0).contains(row.said), qPrintable(messages.value(0)));
    }

    // A row whose record is another PLU's loses its values alone; the rows around it are restored.
    void oneWrongRecordCostsOneRow()
    {
        for (int n = 1; n <= 5; ++n)
            addRow("KVB_25", {{"PLU_No", n}, {"ST_No", 1}, {"PLU_UPrice", 100 + n}});
        const QString out = folder("out");
        save(out, QString());
        const Tables before = snapshot();
        QByteArray records = fileBytes(out + "/tempplukvb.txt");
        // Five 32-byte records make a 160-byte file, and 2 * 160 / 5 = 64 is where record 3
        // begins, so its number becomes 99.
        QVERIFY(text::writeFileAtomically(out + "/tempplukvb.txt",
                                          records.replace(2 * records.size() / 5, 4, PackedBcd(99, 4))));
        QStringList messages;
        restart(before, out, &messages);
        QCOMPARE(
            messages,
            QStringList{
                "The values of 1 PLUs were not restored from their scale records: PLU 3 (record 3 is of PLU 99)."});
        QList<QVariant> prices;
        for (qint64 id : rowIds("KVB_25"))
            prices << rowValues("KVB_25", id).value("PLU_UPrice");
        // Row 3 holds only the fields the text dump keeps, so its price reads 0.
        QCOMPARE(prices, (QList<QVariant>{101, 102, 0, 104, 105}));
        QVERIFY(rowValues("KVB_25", rowIds("KVB_25")[2]).value("KVBBinData").isNull());
    }

    // Every single-byte change of a dump of 1,000 PLUs, its length bytes included, costs one PLU at most and names
    // it: every other PLU gets its own record back, byte for byte.
    void oneChangedByteCostsOnePluAtMost()
    {
        // keys are the PLU numbers 1 to 1000; starts holds 1001 offsets.
        const PluDump plus = pluDump();
        QByteArray dump = plus.dump;
        const QList<qint64>& keys = plus.keys;
        const QList<qint64>& starts = plus.starts;
        // A row the change costs that it must not: another than its own that loses its record, or its own unnamed.
        auto costs = [&](const dumps::RecordMatch& match, qsizetype own) -> std::optional<qsizetype> {
            for (qsizetype row = 0; row < keys.size(); ++row) {
                if (std::abs(row - own) > 10) { // beyond the reach of the change, a matter of its place alone
                    if (!match.hasRecord(row))
                        return row;
                    continue;
                }
                const QByteArray record = match.recordOf(row);
                if (record == dump.mid(starts[row], starts[row + 1] - starts[row]))
                    continue; // its own record, the changed byte in its place
                // Its own row may lose its record only with a reason from why(), and may get
                // changed bytes only if they fail to decode; otherwise the change went unnoticed.
                if (row != own || (record.isEmpty() ? match.why(row).isEmpty() : decodes(record)))
                    return row;
            }
            return std::nullopt;
        };
        // own is the index of the record that byte at lies in; it moves on when at reaches the
        // next record's start.
        for (qsizetype at = 0, own = 0; at < dump.size(); ++at) {
            own += at == starts[own + 1] ? 1 : 0;
            const char was = dump[at];
            // Each byte one up; the key and length bytes also one down and by 2, 8 and 128.
            for (const int by : at - starts[own] < 6 ? QList<int>{1, -1, 2, -2, 8, 0x80} : QList<int>{1}) {
                dump[at] = char(was + by);
                // Matched afresh for each change, with the same arguments each time.
                const dumps::RecordMatch match(plus.file, dump, keys, true, "PLU");
                if (const auto row = costs(match, own))
                    QFAIL(qPrintable(QString("byte %1 of PLU %2 changed by %3 costs PLU %4: %5")
                                         .arg(at)
                                         .arg(own + 1)
                                         .arg(by)
                                         .arg(*row + 1)
                                         .arg(match.why(*row))));
            }
            // Restores the byte before moving to the next, so only one change is ever present.
            dump[at] = was;
        }
    }

    // Two or three records damaged within 8 rows of each other (a key bit, a length one or two off, a byte lost or
    // added) give no PLU another's record without a word: each gets its own record (a damaged one, its own damaged),
    // or none, or one named as given by its key alone.
    void damagedRecordsCloseTogetherCostTheirOwn()
    {
        // 3000 rounds, each damaging 2 or 3 distinct rows among the nine consecutive rows starting
        // at first.
        const PluDump plus = pluDump();
        QRandomGenerator gen(53);
        for (int round = 0; round < 3000; ++round) {
            QByteArray dump = plus.dump;
            QList<qsizetype> damaged;
            // first is at most size - 9, so first + 8 is still a row.
            const qsizetype first = gen.bounded(qsizetype(plus.keys.size() - 8));
            for (int n = 2 + gen.bounded(2); damaged.size() < n;)
                if (const qsizetype row = first + gen.bounded(9); !damaged.contains(row))
                    damaged << row;
            std::sort(damaged.begin(), damaged.end(), std::greater<>());
            QStringList what;
            for (const qsizetype row : std::as_const(damaged)) { // from the last, so the places before stay
                const qsizetype at = plus.starts[row], size = plus.starts[row + 1] - at;
                switch (gen.bounded(4)) {
                case 0: // a bit of the key
                    // Flips one bit of the four key bytes.
                    dump[at + gen.bounded(4)] ^= char(1 << gen.bounded(8));
                    what << QString("PLU %1 key").arg(row + 1);
                    break;
                case 1: { // the length one or two off
                    const int by = QList<int>{-2, -1, 1, 2}[gen.bounded(4)];
                    // Changes only the low length byte at offset 5.
                    dump[at + 5] = char(dump[at + 5] + by);
                    what << QString("PLU %1 length %2").arg(row + 1).arg(by);
                    break;
                }
                case 2: // a byte lost
                    // Removes a byte after the 6-byte header, so the key and length stay intact.
                    dump.remove(at + 6 + gen.bounded(size - 6), 1);
                    what << QString("PLU %1 a byte lost").arg(row + 1);
                    break;
                default: // a byte added
                    // The position runs from just after the header to the record's end.
                    dump.insert(at + 6 + gen.bounded(size - 5), char(gen.bounded(256)));
                    what << QString("PLU %1 a byte added").arg(row + 1);
                }
            }
            const dumps::RecordMatch match(plus.file, dump, plus.keys, true, "PLU");
            // Checks from 12 rows before first up to 20 rows after it, covering the damage and the
            // rows around it.
            for (qsizetype row = std::max<qsizetype>(0, first - 12); row < first + 20 && row < plus.keys.size();
                 ++row) {
                const QByteArray record = match.recordOf(row);
                // A damaged row counts as getting its own record when the record still carries its
                // number; an undamaged row counts only with its exact bytes.
                const bool own = damaged.contains(row)
                    ? ReadPackedBcd(record, 0, 4) == quint32(plus.keys[row]) // its own record, damaged
                    : record == plus.dump.mid(plus.starts[row], plus.starts[row + 1] - plus.starts[row]);
                QVERIFY2(
                    own || record.isEmpty() || match.byKeyAlone(row),
                    qPrintable(QString("%1: PLU %2 gets another's record unnamed").arg(what.join(", ")).arg(row + 1)));
            }
        }
    }

    void unrestoredPlusAreNamedAndMarked()
    {
        addRow("KVB_25", {{"PLU_No", 1}});
        addRow("KVB_25", {{"PLU_No", 2}});
        addRow("KVB_25", {{"PLU_No", 3}});
        const QString start = folder("start");
        // PLU 2's record says it holds a tare that is not there: it is decoded up to there and marked.
        const QByteArray broken = hex("00000002 0021 00000000 02000000000000000000000000000000 00000777 00 00 01");
        // Record 1 is whole. PLU 2's record says 0x21 (33) bytes and ends one byte into the tare
        // its flag asks for. PLU 3's is cut to 31 bytes that say 31, too short for the fixed part.
        const QByteArray file = minimalPlu(1) + broken + minimalPlu(3).replace(4, 2, hex("001F")).left(31);
        QVERIFY(text::writeFileAtomically(start + "/tempplukvb.txt", file));
        QStringList messages;
        QVERIFY(LoadBinDataFromFiles(start, &messages, nullptr));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("PLU 2 (") && messages.first().contains("3 ("),
                 qPrintable(messages.first()));
        const QList<qint64> ids = rowIds("KVB_25");
        QCOMPARE(rowValues("KVB_25", ids[0]).value("Is_Selected").toInt(), 0);
        // Only PLU 2 is decoded as far as it goes and marked, keeping price 777; PLU 3 gets no
        // record, and both are named in the one message.
        QCOMPARE(rowValues("KVB_25", ids[1]).value("Is_Selected").toInt(), 1);
        QCOMPARE(rowValues("KVB_25", ids[1]).value("PLU_UPrice").toInt(), 777);
        QCOMPARE(rowValues("KVB_25", ids[2]).value("Is_Selected").toInt(), 0);
    }

    void deletedMainGroupKeepsThePlu()
    {
        // Store 1 has no main group 5 any more, so the PLU's inherited bar format is 0.
        addRow("STORE", {{"ST_No", 1}, {"barformat", 1}});
        addRow("KVB_25",
               {{"PLU_No", 1},
                {"ST_No", 1},
                {"PLU_MG", 5},
                {"Stat2_MGCode", 1},
                {"PLU_BarFormat", 255},
                {"Stat2_ItemCode", 1},
                {"PLU_EANItemCode", "12"},
                {"PLU_UPrice", 3}});
        const QString out = folder("out");
        QStringList warnings;
        save(out, QString(), &warnings);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // The 40-byte record keeps format FF and flags 00, then the six item-code bytes and main
        // group 0005.
        QCOMPARE(fileBytes(out + "/tempplukvb.txt"),
                 hex("00000001 0028 00000000 05000000000000000000000000000000 00000003 FF 00 000000001200 0005"));

        // At start-up the PLU comes back whole, its item code derived as for format 0.
        QStringList messages;
        QVERIFY(LoadBinDataFromFiles(out, &messages, nullptr));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const QVariantMap row = rowValues("KVB_25", rowIds("KVB_25").first());
        QCOMPARE(row.value("Is_Selected").toInt(), 0);
        QCOMPARE(row.value("PLU_EANItemCode").toString(), QString("0000000012"));
    }

    // The rows the text reload held back are added once each, whole: as a new row, with the dumped fields and
    // what the record holds. A row without its record is added all the same; the rows already there stay.
    void heldRowsAreAddedWhole()
    {
        const QString in = folder("in");
        QVERIFY(text::writeFileAtomically(in + "/tempplukvb.txt", minimalPlu(1).replace(26, 4, hex("00000150"))));
        addRow("KVB_25", {{"PLU_No", 9}, {"PLU_UPrice", 9}});
        // held names three fields, then gives their values row by row: (1, 2, 3) and (5, 2, 3).
        const HeldPluRows held{{plufields::PLU_No, plufields::ST_No, plufields::SECT_No}, {1, 2, 3, 5, 2, 3}};
        QStringList messages;
        QVERIFY(LoadBinDataFromFiles(in, &messages, nullptr, nullptr, &held));
        QCOMPARE(messages.size(), 1);
        // PLU 5 has no record in the file and is named.
        QVERIFY2(messages.first().contains("PLU 5."), qPrintable(messages.first()));
        const QList<qint64> ids = rowIds("KVB_25");
        // PLU 9, already there, plus the two held rows, each added once.
        QCOMPARE(ids.size(), 3);
        QCOMPARE(rowValues("KVB_25", ids[0]).value("PLU_UPrice").toInt(), 9);
        const QVariantMap one = rowValues("KVB_25", ids[1]);
        QCOMPARE(one.value("PLU_UPrice").toInt(), 150);
        QCOMPARE(one.value("SECT_No").toInt(), 3);
        // Row 5 equals a newly added row with the same keys, so it got nothing beyond them.
        QCOMPARE(rowValues("KVB_25", ids[2]),
                 rowValues("KVB_25", addRow("KVB_25", {{"PLU_No", 5}, {"ST_No", 2}, {"SECT_No", 3}})));
    }

    void missingPluFileNamesThePlus()
    {
        addRow("KVB_25", {{"PLU_No", 8}});
        QStringList messages;
        // With no files at all, each existing PLU row is named in one message saying its file is
        // missing.
        QVERIFY(LoadBinDataFromFiles(folder("empty"), &messages, nullptr));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains("PLU 8") && messages.first().contains("missing"));
    }

    // PLU 1's tare of 12345 cannot be encoded, but its own record is written as it was, with a
    // warning. PLU 2's tare is left out while its tax 7 is kept, PLU 3's negative price is written
    // as 0, and PLU 4 encodes as given.
    void plusThatCannotBeEncodedAtExit()
    {
        QVariantMap old{{"PLU_No", 1}, {"PLU_UPrice", 5}, {"Stat2_PLUTare", 1}, {"PLU_Tare", 12345}};
        old.insert("KVBBinData", minimalPlu(1));
        addRow("KVB_25", old);
        addRow("KVB_25",
               {{"PLU_No", 2},
                {"PLU_UPrice", 6},
                {"Stat2_PLUTare", 1},
                {"PLU_Tare", 12345},
                {"Stat2_TaxNo", 1},
                {"PLU_TaxNo", 7}});
        addRow("KVB_25", {{"PLU_No", 3}, {"PLU_UPrice", -6}});
        addRow("KVB_25", {{"PLU_No", 4}, {"PLU_UPrice", 8}});
        const QString out = folder("out");
        QStringList warnings;
        save(out, QString(), &warnings);
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings[0].contains("PLU 1:"), qPrintable(warnings[0]));
        QVERIFY2(warnings[1].contains("PLU 2 (Stat2_PLUTare left out")
                     && warnings[1].contains("PLU 3 (PLU_UPrice written as 0"),
                 qPrintable(warnings[1]));
        // Length 0x21 (33): the fixed part plus the tax byte 07, with only the tax flag 0x08 at
        // offset 10.
        const QByteArray two = hex("00000002 0021 00000000 08000000000000000000000000000000 00000006 00 00 07");
        const QByteArray three = minimalPlu(3).replace(31, 1, hex("00"));
        // Price 8 goes into the four bytes at offset 26.
        const QByteArray four = minimalPlu(4).replace(26, 4, hex("00000008")).replace(31, 1, hex("00"));
        QCOMPARE(fileBytes(out + "/tempplukvb.txt"), minimalPlu(1) + two + three + four);
        // The exit writes no PLU row: what it leaves out, it leaves out of the record alone.
        const QVariantMap row2 = rowValues("KVB_25", rowIds("KVB_25")[1]);
        QCOMPARE(row2.value("Stat2_PLUTare").toInt(), 1);
        // The row keeps its tare flag, and its KVBBinData stays null.
        QVERIFY(row2.value("KVBBinData").isNull());
    }

    // A row whose record is missing, of another size or length, or another row's gets one from its table's
    // encoder, saved in the row; a value that does not fit is written as 0 and named. Without an encoder, or
    // when it declines a row, the file ends at that row.
    void exitGivesRowsTheirRecords_data()
    {
        // For the clerks: clerk 1's record of 'a' bytes is written as it is. Clerks 2 and 6, with
        // none or an empty one, get built records. Clerk 3's record carries clerk 4's number and
        // clerk 5's is cut to 26 bytes, so both are rebuilt. For the taxes: the non-Latin name and
        // the rate 17500 are written as zeros and named.
        const QByteArray ann = hex("00000001 001B") + QByteArray(21, 'a');
        // fits its row, whatever it holds
        const Rows keys{{{"PSK_Layout", 0}, {"Number", 1}, {"KVBBinData", presetKey(1)}},
                        {{"PSK_Layout", 9}, {"Number", 2}},
                        {{"PSK_Layout", 0}, {"Number", 3}},
                        {{"PSK_Layout", 0}, {"Number", 4}, {"KVBBinData", presetKey(4)}}};
        // clang-format off
        test::addDataRows<ExitGivesRowsTheirRecordsRow>({
            {.name = "clerks", .table = "KVB_44", .rows = Rows{{{"Clerk_No", 1}, {"Name", "Ann"}, {"KVBBinData", ann}}, {{"Clerk_No", 2}, {"Name", "Bob"}}, {{"Clerk_No", 3}, {"Name", "Cy"}, {"KVBBinData", clerk(4, "Cy")}}, {{"Clerk_No", 5}, {"Name", "Di"}, {"KVBBinData", clerk(5, "Di").left(26)}}, {{"Clerk_No", 6}, {"Name", "Ed"}, {"KVBBinData", QByteArray()}}}, .dumped = ann + clerk(2, "Bob") + clerk(3, "Cy") + clerk(5, "Di") + clerk(6, "Ed")},
            {.name = "taxes with values that do not fit", .table = "KVB_A8", .rows = Rows{{{"Code", 3}, {"Name", QString::fromUtf8("现金")}, {"Rate", 1750}, {"Status", 1}}, {{"Code", 4}, {"Name", "VAT4"}, {"Rate", 17500}, {"Status", 0}}}, .dumped = hex("00000003 000E 00000000 1750 01 00") + hex("00000004 000E") + "VAT4" + hex("0000 00 00"), .warned = QStringList{"Some records of KVB_A8 were saved with values left out: Code 3: Name: ", "Code 4: Rate: "}},
            {.name = "discount schedule", .table = "KVB_AA", .rows = Rows{{{"Number", 12}, {"Disc_SDate", 50127}, {"Disc_STime", 830}, {"Disc_EDate", 311227}, {"Disc_ETime", 2359}, {"Disc_LimitType", 0}, {"Disc_1stLim", 500}, {"Disc_Within1stL", 50}, {"Disc_2ndLim", 1000}, {"Disc_Within2ndL", 120}, {"Disc_Type", 2}, {"DisDayOfWeek", 62}, {"NextNumber", 13}}}, .dumped = hex("00000012 002C 00050127 0830 00311227 2359 00 000000 00000500 00000050 00001000 00000120 02 3E " "00000013")},
            {.name = "texts", .table = "KVB_3B", .rows = Rows{{{"No", 1}, {"NextNo", 5}, {"Name", hex("0103414243")}}, {{"No", 2}, {"KVBBinData", hex("00000002 000A 00000009")}}, {{"No", 3}, {"KVBBinData", hex("00000003 000B 00000000")}}}, .dumped = hex("00000001 000F 00000005 0103414243") + hex("00000002 000A 00000009") + hex("00000003 000A 00000000")},
            {.name = "preset keys without an encoder", .rows = keys, .dumped = presetKey(1), .warned = QStringList{"1 scale records of KVB_41 could not be kept: row 2 has no whole record."}},
            {.name = "preset keys with an encoder that declines a row", .rows = Rows{keys[0], keys[2], keys[1], keys[3]}, .dumped = presetKey(1) + presetKey(3), .warned = QStringList{"1 scale records of KVB_41 could not be kept: row 3 has no whole record, and none can be " "built: Layout 9 is unknown."}},
        });
        // clang-format on
    }
    // Adds the case's rows. For the cases whose data tag names an encoder, it registers a KVB_41
    // encoder that throws CodecError for any layout but 0.
    void exitGivesRowsTheirRecords()
    {
        QFETCH(ExitGivesRowsTheirRecordsRow, row);
        auto& [rowName, table, rows, dumped, warned] = row;
        for (const QVariantMap& row : rows)
            addRow(table, row);
        RecordEncoders encoders;
        if (QByteArray(QTest::currentDataTag()).contains("with an encoder"))
            encoders.insert("KVB_41", [](const db::Recordset& row, QStringList*) {
                if (row.intValue("PSK_Layout") != 0)
                    throw CodecError(QStringLiteral("Layout %1 is unknown.").arg(row.intValue("PSK_Layout")));
                return presetKey(int(row.intValue("Number")));
            });
        const QString out = folder("out");
        QStringList warnings;
        QString error;
        QVERIFY2(SaveBinDataToFiles(out, QString(), &warnings, &error, encoders), qPrintable(error));
        QCOMPARE(fileBytes(out + '/' + recordDumpFile(table)), dumped);
        // All of a case's warnings come as one string.
        QCOMPARE(warnings.size(), warned.isEmpty() ? 0 : 1);
        for (const QString& said : warned)
            QVERIFY2(warnings.value(0).contains(said), qPrintable(warnings.value(0)));
        // What was built is kept in the rows; a row that got none keeps what it had.
        QByteArray stored;
        for (qint64 id : rowIds(table))
            stored += rowValues(table, id).value("KVBBinData").toByteArray();
        // Rows hold what was written, in order. Rows past the point where the file ends keep their
        // own records, which may follow, hence left().
        QCOMPARE(stored.left(dumped.size()), dumped);
    }

    void unwritableTargetFails()
    {
        QString error;
        // A target folder that does not exist fails at the first file, tempdeptkvb.txt.
        QVERIFY(!SaveBinDataToFiles(m_db->path("no/such/folder"), QString(), nullptr, &error));
        QVERIFY(error.contains("tempdeptkvb.txt"));
    }

    void tableTheDatabaseLacksKeepsItsFile()
    {
        const QString current = folder("current");
        QVERIFY(text::writeFileAtomically(current + "/temppaymentkeyfilekvb.txt", QByteArray(32, 'p')));
        gDBConnection.exec("DROP TABLE KVB_AD");
        const QString out = folder("out");
        // Without KVB_AD, its file is copied unchanged from the current folder, while other tables
        // still get their own.
        save(out, current);
        QCOMPARE(fileBytes(out + "/temppaymentkeyfilekvb.txt"), QByteArray(32, 'p'));
        QCOMPARE(fileBytes(out + "/temptaxratefilekvb.txt"), QByteArray());
    }

    void withoutTheDatabaseNothingIsWritten()
    {
        const QString out = folder("out");
        gDBConnection.close();
        QString error;
        // With the connection closed, the save writes no file and the load fails as well.
        QVERIFY(!SaveBinDataToFiles(out, QString(), nullptr, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
        QVERIFY(!LoadBinDataFromFiles(out, nullptr, &error));
    }

    void reloadEmptiesBothMemories()
    {
        for (const auto& [table, values] : generatorLevels())
            addRow(table, values);
        const qint64 id = addRow("KVB_25", {{"PLU_No", 1}, {"ST_No", 1}, {"PLU_MG", 997}, {"PLU_BarFormat", 255}});
        db::Recordset rs(&gDBConnection);
        rs.open("SELECT * FROM KVB_25 WHERE rowid=?", {id});
        EncodePLURecord(rs, true);
        // The PLU's 255 resolves to format 3 from the generator's levels.
        QCOMPARE(rs.bytesValue("KVBBinData").mid(30, 1), hex("03"));
        updateRow("STORE", rowIds("STORE").first(), {{"barformat", 6}});
        // After the store's format changes to 6, a load from a folder with no files must come
        // before an encode can see the new value.
        QVERIFY(LoadBinDataFromFiles(folder("none"), nullptr, nullptr));
        EncodePLURecord(rs, true);
        QCOMPARE(rs.bytesValue("KVBBinData").mid(30, 1), hex("06"));
    }
};

QTEST_GUILESS_MAIN(TestScaleRecordDumps)
#include "tst_scalerecorddumps.moc"
