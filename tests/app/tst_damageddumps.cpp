// Damaged dumps: sets that do not fit together or changed since they were sealed, and a store dump that lost rows.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/ui/Main.h"
#include "records/OtherRecords.h"
#include "records/PackedBcd.h"
#include "state/SharedData.h"
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/PluGenerator.h"
#include "support/TestSupport.h"
#include "support/WindowAnswer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::app;
using namespace quorvane::test;

namespace {

// One row of damagedDumps. The files are written into the dump folder and sealed by default. Then
// `after` is written over them, so anything in `after` no longer matches the seal. The remaining
// fields say what start-up must report and what the exit must keep.
struct DumpRow {
    const char* name;
    DumpFiles files;    // besides a store dump of store 1, unless they hold one
    bool sealed = true; // a marker with their sizes and checksums, as an exit writes it
    DumpFiles after{};  // written over them once they are sealed
    // When false, the test only expects start-up to fail with a critical message holding each
    // string of said, and returns there.
    bool starts = true;
    QStringList said{};   // in the one message
    // Also decides whether a message is expected at all. An empty list means start-up must show no
    // message, so said must then be empty too.
    QStringList kept{};   // as .bak at the next exit
    QStringList unsaid{}; // not in it
    int plus = -1;        // PLUs loaded with a record; -1: not counted
    QString stays{};      // said again at the start after the next exit
};
// One row of storeDumpNotApplied. The test exits once with three stores, then cuts the
// tempstore.txt that exit wrote down to `left` bytes and starts again.
struct StoreDumpRow {
    const char* name;
    int left;             // bytes of tempstore.txt left
    QByteArray marker{};  // written over the exit's own; empty keeps it
    // Compared in order with storeNames() after the damaged start, so only the whole rows left in
    // the file appear.
    QStringList stores{}; // the names loaded
    QString said;
};
// The smallest records a PLU and a department can have.
QByteArray pluRecord(int no) { return records::PackedBcd(no, 4) + QByteArray::fromHex("0020") + QByteArray(26, '\0'); }
// In both records the two bytes after the four-byte number equal the whole record length. For a
// PLU, 4 + 2 + 26 = 32 = 0x20; for a department, 4 + 2 + 16 = 22 = 0x16. So five PLUs make the 160
// bytes and two departments the 44 bytes named in the rows below.
QByteArray department(int no) { return records::PackedBcd(no, 4) + QByteArray::fromHex("0016") + QByteArray(16, 'D'); }

// The marker an exit writes for these files, with the size and checksum of each.
QByteArray sealedMarker(const DumpFiles& files)
{
    // Each file name and content is fed through the writer sealInto returns, so the seals hold
    // exactly the files passed in, in the map's key order.
    DumpSeals seals;
    const auto written = sealInto(&seals);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        written(it.key(), it.value());
    // The marker is written into a throwaway folder, which QTemporaryDir removes on scope exit, so
    // only its bytes are returned and nothing lands in the dump folder.
    QTemporaryDir dir;
    QString error;
    // On failure the error text is dropped and an empty array comes back.
    return markDumpSetComplete(dir.path(), {}, seals, &error) ? test::readFile(dir.filePath(".complete"))
                                                              : QByteArray();
}

// Marks the dump folder complete, as an exit does.
bool seal(const QString& folder)
{
    // The seal covers the folder as it stands at this call. Every file already written, including
    // the store dump the test adds, is vouched for; anything written afterwards shows up as
    // changed.
    return writeFile(folder + QLatin1Char('/') + QLatin1String(DumpSetCompleteMarker),
                     sealedMarker(test::snapshot(folder)));
}

} // namespace

// Each test writes dump files into the StartUpTest dump folder, starts the application, and checks
// the messages and the database. It then closes orderly and checks what the exit left in the
// folder.
class TestDamagedDumps : public StartUpTest {
    Q_OBJECT

private slots:
    // Dumps that do not fit together or changed since they were sealed: a cut text dump stops the start; a file
    // that is not as it was sealed, a set without a marker, damaged or misplaced records and doubled rows are
    // named at the end of start-up, each costing no PLU but its own, and the next exit keeps the files of their
    // table beside the new set.
    void damagedDumps_data()
    {
        // The store dump written beside every row's files unless the row brings its own
        // tempstore.txt.
        const QByteArray store = storeDump("Main");
        // plus holds records of PLUs 1 to 5 only, manyPlus text rows of PLUs 1 to 12, manyRecords
        // twelve records where only record 3 claims length 0xFF, and records twelve records
        // carrying the same price bytes.
        QByteArray plus, manyPlus, manyRecords, records, twelve;
        QList<QByteArray> rows;
        for (int n = 1; n <= 12; ++n) {
            plus += n <= 5 ? pluRecord(n) : QByteArray();
            rows << " " + QByteArray::number(n) + " \r\n 1 \r\n 0 \r\n";
            manyPlus += rows.last();
            // Bytes 4 and 5 are the length field, so record 3, at byte 64, says it is 255 bytes
            // long while all others say 32.
            manyRecords += pluRecord(n).replace(4, 2, QByteArray::fromHex(n == 3 ? "00FF" : "0020"));
            // Bytes 26 to 29 are the last four of each 32-byte record. The rows that change byte 2
            // * 32 + 27 alter a price byte of record 3.
            records += pluRecord(n).replace(26, 4, QByteArray::fromHex("00023534")); // 235.34
        }
        // Takes the bytes by value, so the shared dumps stay as built and each row gets its own
        // altered copy.
        auto changed = [](QByteArray bytes, qsizetype at, const char* by) { return bytes.replace(at, 1, by); };
        auto rowsOf = [&](std::initializer_list<int> order) {
            QByteArray out;
            for (int n : order)
                out += rows[n - 1];
            return out;
        };
        // Records 3 and 4 (bytes 64 to 95 and 96 to 127) trade places and everything else stays
        // put.
        const QByteArray swapped = records.left(64) + records.mid(96, 32) + records.mid(64, 32) + records.mid(128);
        const DumpFiles pluDumps{{"tempplu.txt", manyPlus}, {"tempplukvb.txt", records}};
        const QStringList pluFiles{"tempplu.txt", "tempplukvb.txt"};
        // The marker of the set the rows seal, its line of a file, and the older set of 10 PLUs.
        const QByteArray marker = sealedMarker(
            {{"tempstore.txt", store}, {"tempplu.txt", manyPlus}, {"tempplukvb.txt", records}});
        // Returns the marker line that begins at the first occurrence of the given text, up to and
        // including its newline, so it can be removed or swapped whole.
        auto lineOf = [](const QByteArray& m, const char* file) {
            return m.mid(m.indexOf(file), m.indexOf('\n', m.indexOf(file)) - m.indexOf(file) + 1);
        };
        // A set of ten PLUs: ten text rows and the first ten records, 320 bytes. It is sealed
        // apart from the twelve-PLU set.
        const DumpFiles older{{"tempplu.txt", rowsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
                              {"tempplukvb.txt", records.left(10 * 32)}};
        auto with = [](DumpFiles files, const char* name, const QByteArray& content) {
            files.insert(name, content);
            return files;
        };
        // Sealing the older files with the same store dump gives marker lines that describe
        // exactly the older PLU files.
        const QByteArray olderMarker = sealedMarker(with(older, "tempstore.txt", store));
        // The newer marker with its two PLU lines taken from the older marker. Each line then
        // matches the older files written over the set, but the seal line still belongs to the
        // newer lines, so the whole marker is rejected.
        const QByteArray spliced = QByteArray(marker)
                                       .replace(lineOf(marker, "tempplu.txt "), lineOf(olderMarker, "tempplu.txt "))
                                       .replace(lineOf(marker, "tempplukvb.txt"),
                                                lineOf(olderMarker, "tempplukvb.txt"));
        // When the marker itself cannot be used, nothing it lists is vouched for, and those rows
        // expect all three files kept.
        const QStringList all{"tempstore.txt", "tempplu.txt", "tempplukvb.txt"};
        // 50 tax rates and three clerks with their records; PLU 3 with a name.
        QByteArray rates, rateRecords, clerks, clerkRecords;
        for (int n = 1; n <= 50; ++n) {
            const QByteArray name = "VAT" + QByteArray::number(n % 10);
            rates += " " + QByteArray::number(n) + " \r\n" + name + "\r\n " + QByteArray::number(100 + n)
                + " \r\n 0 \r\n";
            rateRecords += records::KvbOtherRecord("KVB_A8", {{"Code", n}, {"Name", name}, {"Rate", 100 + n}});
        }
        for (const char* name : {"Al", "Bo", "Cy"}) {
            const int n = int(clerkRecords.size() / 27) + 1;
            clerks += " " + QByteArray::number(n) + " \r\n" + name + "\r\n 0 \r\n";
            clerkRecords += records::KvbOtherRecord("KVB_44", {{"Clerk_No", n}, {"Name", name}});
        }
        // A 32-byte PLU 3 record with length 0x0029 and a text line after it. The row that uses it
        // lowers that length byte at 64 + 5 to 0x28, one short.
        const QByteArray apples = QByteArray::fromHex(
                                      "00000003 0029 00000000 80000000000000000000000000000000 00000123 00 FF")
            + test::textLine(1, "Apples", 0x0C);
        // The twelve records with record 3 swapped for the named one, so later records shift by
        // however much longer it is.
        const QByteArray named = records.left(64) + apples + records.mid(96);
        const DumpFiles taxes{{"temptaxratefile.txt", rates}, {"temptaxratefilekvb.txt", rateRecords}};
        const DumpFiles clerkDumps{{"tempclerk.txt", clerks}, {"tempclerkkvb.txt", clerkRecords}};
        // The list that follows a marker complaint: the three files the marker should have vouched
        // for.
        const QString unvouched = "\ntempstore.txt, tempplu.txt, tempplukvb.txt";
        // clang-format off
        test::addDataRows<DumpRow>({
            {.name = "text dump cut at its end", .files = {{"tempstore.txt", store.left(store.size() - 4)}}, .said = {"tempstore.txt, lines not loaded as the file holds them:\n1: the file ends inside the row that begins here\nThe next exit keeps tempstore.txt as it is now"}, .kept = {"tempstore.txt"}},
            {.name = "text dump cut in a row, no marker", .files = {{"tempplu.txt", " 1 \r\n 1 \r\n 0 \r\n 2 \r\n"}}, .sealed = false, .said = {"carry no mark", "tempplu.txt, lines not loaded as the file holds them:\n4: the file ends inside"}, .kept = {"tempstore.txt", "tempplu.txt"}},
            {.name = "a bad line in a text dump", .files = pluDumps, .after = {{"tempplu.txt", changed(manyPlus, 2 * 15 + 1, "x")}}, .said = {"tempplu.txt: its bytes", "tempplu.txt, lines not loaded as the file holds them:\n7: PLU_No \"x\" is not the number of its row: the row takes PLU_No 3 of the scale record at its place\n"}, .kept = pluFiles, .unsaid = {"no row", "not restored"}, .plus = 12},
            {.name = "a byte-order mark", .files = {{"tempstore.txt", "\xEF\xBB\xBF" + store}}},
            {.name = "an earlier exit's marker, a price changed", .files = pluDumps, .after = {{".complete", marker.left(marker.indexOf("seal sha256")).replace("complete sealed", "complete")}, {"tempplukvb.txt", changed(records, 2 * 32 + 27, "\x83")}}, .said = {"\ntempplukvb.txt: its bytes are not those it was saved with"}, .kept = pluFiles, .unsaid = {".complete"}},
            {.name = "marker empty", .files = pluDumps, .after = {{".complete", ""}}, .said = {"\n.complete: it is empty" + unvouched}, .kept = all, .plus = 12},
            {.name = "marker cut short", .files = pluDumps, .after = {{".complete", marker.left(marker.indexOf("seal sha256"))}}, .said = {"\n.complete: it has no seal line: it is cut short" + unvouched}, .kept = all},
            {.name = "marker missing a file's line, a price changed", .files = pluDumps, .after = {{".complete", QByteArray(marker).replace(lineOf(marker, "tempplukvb.txt"), "")}, {"tempplukvb.txt", changed(records, 2 * 32 + 27, "\x83")}}, .said = {"\n.complete: its seal does not match its lines" + unvouched}, .kept = all},
            {.name = "marker ended by CR alone", .files = pluDumps, .after = {{".complete", QByteArray(marker).replace("\r\n", "\r")}}, .said = {"\n.complete: its line 1 does not end with CR LF" + unvouched}, .kept = all},
            {.name = "marker size that does not read", .files = pluDumps, .after = {{".complete", QByteArray(marker).replace("size 384", "size 3B4")}}, .said = {"\n.complete: its line 3 does not read" + unvouched}, .kept = all},
            {.name = "marker seal failed", .files = pluDumps, .after = {{".complete", QByteArray(marker).replace(lineOf(marker, "seal sha256"), "seal sha256 " + QByteArray(64, '0') + "\r\n")}}, .said = {"\n.complete: its seal does not match its lines" + unvouched}, .kept = all},
            {.name = "older PLU dumps with their older marker lines", .files = pluDumps, .after = with(older, ".complete", spliced), .said = {"\n.complete: its seal does not match its lines" + unvouched}, .kept = all, .plus = 10},
            {.name = "empty text dump beside its records", .files = {{"tempplu.txt", ""}, {"tempplukvb.txt", plus}}, .said = {"5 records (160 bytes) of KVB_25, which has no rows", "tempplu.txt is empty", "keeps tempplu.txt and tempplukvb.txt"}, .kept = pluFiles},
            {.name = "missing text dump beside its records", .files = {{"tempdeptkvb.txt", department(4) + department(5)}}, .said = {"2 records (44 bytes) of KVB_20", "tempdept.txt is missing", "keeps tempdeptkvb.txt as"}, .kept = {"tempdeptkvb.txt"}},
            {.name = "records after the last PLU", .files = {{"tempplu.txt", manyPlus.left(2 * 15)}, {"tempplukvb.txt", plus}}, .said = {"3 records of KVB_25 that go to no row and were not applied: record 3 is of PLU 3, record 4 is of PLU 4, record 5 is of PLU 5."}, .kept = pluFiles},
            {.name = "a record whose length is wrong", .files = {{"tempplu.txt", manyPlus}, {"tempplukvb.txt", manyRecords}}, .said = {"not restored from their scale records: PLU 3 (record 3 (at byte 64) says it is 255 bytes long)."}, .kept = pluFiles, .plus = 11},
            {.name = "a store number changed", .files = pluDumps, .after = {{"tempplu.txt", changed(manyPlus, 2 * 15 + 6, "7")}}, .said = {"tempplu.txt: its bytes are not those it was saved with", "PLU 3 (store 7)"}, .kept = pluFiles, .stays = "PLU 3 (store 7)"},
            {.name = "a section number changed", .files = pluDumps, .after = {{"tempplu.txt", changed(manyPlus, 2 * 15 + 11, "4")}}, .said = {"tempplu.txt: its bytes", "PLU 3 (store 1, section 4)"}, .kept = pluFiles, .stays = "PLU 3 (store 1, section 4)"},
            {.name = "a price digit changed", .files = pluDumps, .after = {{"tempplukvb.txt", changed(records, 2 * 32 + 27, "\x83")}}, .said = {"\ntempplukvb.txt: its bytes are not those it was saved with"}, .kept = pluFiles, .unsaid = {"not restored"}},
            {.name = "a store name changed", .files = pluDumps, .after = {{"tempstore.txt", changed(store, 7, "a")}}, .said = {"\ntempstore.txt: its bytes"}, .kept = {"tempstore.txt"}},
            {.name = "a record dump cut short", .files = pluDumps, .after = {{"tempplukvb.txt", records.left(11 * 32)}}, .said = {"tempplukvb.txt: it holds 352 bytes, not the 384 it was saved with", "not restored from their scale records: PLU 12."}, .kept = pluFiles},
            {.name = "both PLU dumps cut short, no marker", .files = {{"tempplu.txt", rowsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}, {"tempplukvb.txt", records.left(10 * 32)}}, .sealed = false, .said = {"carry no mark", "tempstore.txt, tempplu.txt, tempplukvb.txt"}, .kept = {"tempstore.txt", "tempplu.txt", "tempplukvb.txt"}, .plus = 10},
            {.name = "a bad nibble in a PLU number", .files = {{"tempplu.txt", manyPlus}, {"tempplukvb.txt", changed(records, 3 * 32 + 3, "\x0B")}}, .said = {"not restored from their scale records: PLU 4 (record 4 has no number)."}, .kept = pluFiles, .unsaid = {"PLU 5"}, .plus = 11},
            {.name = "two neighbouring records swapped", .files = {{"tempplu.txt", manyPlus}, {"tempplukvb.txt", swapped}}, .said = {"applied by their keys alone, as the records around them do not bear out their places: record 4 is of PLU 3, record 3 is of PLU 4."}, .kept = pluFiles, .unsaid = {"not restored", "no row"}, .plus = 12},
            {.name = "a doubled text row", .files = {{"tempplu.txt", rowsOf({1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 11, 12})}, {"tempplukvb.txt", records}}, .said = {"16: the row repeats ST_No 1, PLU_No 5 of the row at line 13; it is left out"}, .kept = pluFiles, .unsaid = {"not restored", "no row"}, .plus = 12},
            {.name = "a blanked rate after a text, the file cut", .files = taxes, .after = {{"temptaxratefile.txt", QByteArray(rates).replace(11, 5, "     ").left(rates.size() - 3)}}, .said = {"temptaxratefile.txt, lines not loaded as the file holds them:\n3: Rate \"\" is not a value of this number field; the row, Code 1 \"VAT1\" by its scale record, is left out\n197: the file ends inside the row that begins here"}, .kept = taxes.keys()},
            {.name = "a clerk number that does not read", .files = clerkDumps, .after = {{"tempclerk.txt", QByteArray(clerks).replace(" 2 ", " x ")}}, .said = {"4: Clerk_No \"x\" is not the number of its row: the row takes Clerk_No 2 \"Bo\" of the scale record at its place"}, .kept = clerkDumps.keys()},
            {.name = "a PLU number read as the next", .files = {{"tempplu.txt", rowsOf({1, 2, 3, 4, 6, 6, 7, 8, 9, 10, 11, 12})}, {"tempplukvb.txt", records}}, .said = {"13: PLU_No \"6\" is not the number of its row: the row takes PLU_No 5 of the scale record at its place"}, .kept = pluFiles, .unsaid = {"no row", "not restored"}, .plus = 12},
            {.name = "a PLU number read as one far off", .files = pluDumps, .after = {{"tempplu.txt", QByteArray(manyPlus).replace(" 5 \r\n 1 \r\n 0 \r\n 6", " 9999 \r\n 1 \r\n 0 \r\n 6")}}, .said = {"13: PLU_No \"9999\" is not the number of the scale record at its place; the row, PLU_No 5 by its scale record, is left out", "record 5 is of PLU 5"}, .kept = pluFiles, .plus = 11},
            {.name = "two rows of one store and PLU number", .files = {{"tempplu.txt", manyPlus + rows[4]}, {"tempplukvb.txt", records + records.mid(4 * 32, 32)}}, .said = {"37: the row repeats ST_No 1, PLU_No 5 of the row at line 13; it is left out", "record 13 is of PLU 5"}, .kept = pluFiles, .plus = 12},
            {.name = "a named PLU's record saying it is a byte shorter", .files = {{"tempplu.txt", manyPlus}, {"tempplukvb.txt", named}}, .after = {{"tempplukvb.txt", QByteArray(named).replace(64 + 5, 1, "\x28")}}, .said = {"PLU 3 ("}, .kept = pluFiles},
            {.name = "a renumbered text row", .files = {{"tempplu.txt", rowsOf({1, 2, 3, 4, 5, 5, 7, 8, 9, 10, 11, 12})}, {"tempplukvb.txt", records}}, .said = {"16: PLU_No \"5\" is not the number of its row: the row takes PLU_No 6 of the scale record at its place"}, .kept = pluFiles, .unsaid = {"not restored", "no row"}, .plus = 12},
        });
        // clang-format on
    }
    // The steps run in this order: write the files, add a store dump if none, seal, write `after`,
    // start, and check. Then exit, check the .bak files and the file count, and start and exit
    // once more to see the new set load and stay unchanged.
    void damagedDumps()
    {
        QFETCH(DumpRow, row);
        const auto& [rowName, files, sealed, after, starts, said, kept, unsaid, plus, stays] = row;
        // Stops at the first file that cannot be written, so a failed write fails the QVERIFY.
        auto write = [](const DumpFiles& dumps) {
            for (auto it = dumps.constBegin(); it != dumps.constEnd(); ++it)
                if (!writeFile(dumpFolder() + QLatin1Char('/') + it.key(), it.value()))
                    return false;
            return true;
        };
        QVERIFY(write(files));
        // Every set gets a store dump of store 1, so rows about other tables still start with a
        // store to load.
        if (!files.contains(QStringLiteral("tempstore.txt")))
            QVERIFY(writeFile(dumpFolder() + QStringLiteral("/tempstore.txt"), storeDump("Main")));
        // Unsealed rows skip the marker. Sealing before `after` is written is what makes `after`
        // differ from what the seal vouches for.
        QVERIFY(!sealed || seal(dumpFolder()));
        QVERIFY(write(after));
        if (!starts)
            return checkFailedStart(ui::MsgIcon::Critical, said);
        startRunning();
        QCOMPARE(m_messages->messages.size(), kept.isEmpty() ? 0 : 1);
        // With no message, value(0) gives a default message, whose empty text makes any expected
        // said string fail.
        const QString text = m_messages->messages.value(0).text;
        for (const QString& s : said)
            QVERIFY2(text.contains(s), qPrintable(text));
        for (const QString& s : unsaid)
            QVERIFY2(!text.contains(s), qPrintable(text));
        // Counts PLUs whose scale record was applied. A row that names a PLU as not restored
        // expects one fewer than its text rows. The query below it finds any PLU_No not above the
        // one before it by rowid; the first row has no predecessor and counts as no step.
        if (plus >= 0)
            QCOMPARE(
                gDBConnection.scalar(QStringLiteral("SELECT count(*) FROM KVB_25 WHERE KVBBinData NOT NULL")).toInt(),
                plus);
        // Each PLU keeps its number, the rows in the order saved (ascending in every row here).
        QCOMPARE(gDBConnection
                     .scalar(QStringLiteral("SELECT count(*) FROM (SELECT PLU_No - lag(PLU_No) OVER (ORDER BY rowid) "
                                            "AS step FROM KVB_25) WHERE step <= 0"))
                     .toInt(),
                 0);
        // The orderly exit writes a new set and keeps each file start-up named as .bak.
        closeOrderly();
        const auto afterExit = test::snapshot(dumpFolder());
        // Each .bak holds the bytes the start found: `after`'s version if one was written, else
        // the row's file, else the store dump the test added.
        for (const QString& f : kept)
            QCOMPARE(afterExit.value(f + QStringLiteral(".bak")), after.value(f, files.value(f, storeDump("Main"))));
        // Besides the table dumps and a fixed sixteen further files, each kept file adds exactly
        // one .bak.
        QCOMPARE(afterExit.size(), tableDumps().size() + 15 + 1 + kept.size());

        // The set the exit wrote fits together, and what it kept is carried along.
        m_messages->messages.clear();
        // The set the exit wrote must now load with no complaint; only what stays names is
        // reported again.
        startRunning();
        QCOMPARE(m_messages->messages.size(), stays.isEmpty() ? 0 : 1);
        // With stays empty, no message exists, the default text is empty, and endsWith of an empty
        // string passes.
        QVERIFY(m_messages->messages.value(0).text.endsWith(stays));
        closeOrderly();
        // A second exit over an undamaged start must leave the folder byte for byte as the first
        // exit did, the .bak files included.
        QCOMPARE(test::snapshot(dumpFolder()), afterExit);
    }

    // A store dump that lost rows after the exit that wrote it: its whole rows are loaded and it is named, no first
    // store replaces the stores in one-store mode, and the next exit keeps it beside the new set as it was.
    void storeDumpNotApplied_data()
    {
        // The size of a one-store dump, taken as the size of each store row the exit writes. one +
        // 7 cuts inside row 2, 2 * one - 3 cuts inside row 2's last line, and 2 * one leaves rows
        // A and B whole.
        const int one = int(storeDump("A").size());
        // clang-format off
        test::addDataRows<StoreDumpRow>({
            {.name = "emptied", .left = 0, .said = "tempstore.txt holds 0 rows, not the 3 it was saved with"},
            {.name = "cut in row 2", .left = one + 7, .stores = {"A"}, .said = "tempstore.txt ends inside a row: 1 whole rows of 3"},
            {.name = "cut in a line", .left = 2 * one - 3, .stores = {"A"}, .said = "tempstore.txt ends inside a row: 1 whole rows of 3"},
            {.name = "row lost", .left = 2 * one, .stores = {"A", "B"}, .said = "tempstore.txt holds 2 rows, not the 3"},
            {.name = "marker no counts", .left = one + 7, .marker = "complete\r\n", .stores = {"A"}, .said = "tempstore.txt, lines not loaded as the file holds them:\n6: the file ends inside"},
        });
        // clang-format on
    }
    // A first run creates stores A, B and C, a department 97 and group 997, and exits to write a
    // sealed set. The test then damages tempstore.txt, optionally replaces the marker, and starts
    // again in one-store mode.
    void storeDumpNotApplied()
    {
        QFETCH(StoreDumpRow, row);
        const auto& [rowName, left, marker, stores, said] = row;
        startRunning();
        // Store numbers come from the letter: A is 1, B 2, C 3.
        for (const char* name : {"A", "B", "C"})
            test::insertRow(test::dumpOf(QStringLiteral("STORE")), {int(name[0] - 'A' + 1), name, 0, 0, 255});
        test::insertRow(test::dumpOf(QStringLiteral("KVB_20")), {97, QStringLiteral("Dept97"), 0, 0, 255, 2, 0});
        test::insertRow(test::dumpOf(QStringLiteral("KVB_23")),
                        {997, QStringLiteral("Group997"), 0, 0, 255, 0, 2, 0, 97});
        closeOrderly();
        const auto saved = test::snapshot(dumpFolder());
        // The first `left` bytes of the store dump the exit wrote. With left 0 the file is
        // emptied.
        const QByteArray damaged = saved.value(QStringLiteral("tempstore.txt")).left(left);
        QVERIFY(writeFile(dumpFolder() + QStringLiteral("/tempstore.txt"), damaged));
        if (!marker.isEmpty())
            QVERIFY(writeFile(dumpFolder() + QLatin1Char('/') + QLatin1String(DumpSetCompleteMarker), marker));
        // One-store mode: an empty tree would ask for a first store.
        QVERIFY(writeFile(file("ini/setting.cfg"), " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n\r\n"));
        // Does nothing with the window but counts how often it opens, so a first-store prompt
        // would show in count().
        test::WindowAnswer firstStore(QStringLiteral("frmProperties"), [](QWidget*) {});
        startRunning();
        QCOMPARE(firstStore.count(), 0);
        QCOMPARE(storeNames(), stores);
        QCOMPARE(m_messages->messages.size(), 1);
        // Each case must both state the loss and say the file is kept.
        for (const QString& s : {said, QStringLiteral("The next exit keeps tempstore.txt as it is now")})
            QVERIFY2(m_messages->messages[0].text.contains(s), qPrintable(m_messages->messages[0].text));
        closeOrderly();
        const auto afterExit = test::snapshot(dumpFolder());
        // The kept copy holds the damaged bytes exactly as written, not the stores that were
        // loaded from them.
        QCOMPARE(afterExit.value(QStringLiteral("tempstore.txt.bak")), damaged);
        // The department and other dumps filled by the first run come back unchanged, so losing
        // store rows drops nothing from them.
        for (const char* kept : {"tempdept.txt", "tempmg.txt", "tempdeptkvb.txt", "tempmgkvb.txt"})
            QCOMPARE(afterExit.value(QLatin1String(kept)), saved.value(QLatin1String(kept)));
    }
};

// Generates main, which runs every private slot of TestDamagedDumps with its data rows.
QTEST_MAIN(TestDamagedDumps)
#include "tst_damageddumps.moc"
