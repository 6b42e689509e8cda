// The swap of the dump sets: refused renames and deletes, and a swap cut short at each of its steps.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/ProgramExit.h"
#include "state/SharedData.h"
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::app;
using namespace quorvane::test;

namespace {

struct FolderRow {
    const char* name;
    QStringList refused{};       // "Delete <folder>", "Rename <folder>" or "Copy <entry>"
    bool refusedAtStart = false; // also at the next start
    int code = 0;                // of the exit
    QString exitSays{};          // in the exit's message, empty for none
    int startMessages = 0;       // at the next start
    QString startSays{};         // in its last message
    QString loaded = QStringLiteral("New");
    int movedAside = 0; // AccessData.old.<date> folders left in the end
};
// The store name of each folder's set, empty for no folder.
struct SwapRow {
    const char* name;
    QString current{};
    QString fresh{};
    bool freshComplete = false;
    QString old{};
    QString loaded{};
    bool leftBehind = false;             // the working database of the run whose exit was cut short
    QString said{};                      // in the one message
    const char* spelling = "AccessData"; // of the folders
    const char* shipped = nullptr;       // an AccessData beside them: "" empty, else its set's store
};
} // namespace

class TestDumpSetSwap : public StartUpTest {
    Q_OBJECT

private slots:
    // The swap of the dump sets when the file system refuses a rename or a delete: the operator is never
    // locked out, and what the program does not write in AccessData is carried into every new set.
    void refusedFolderOperations_data()
    {
        // clang-format off
        test::addDataRows<FolderRow>({
            {.name = "nothing refused"},
            {.name = "old set cannot be deleted", .refused = {"Delete AccessData.old"}, .exitSays = "it has been kept as", .movedAside = 1},
            {.name = "old set can neither be deleted nor moved", .refused = {"Delete AccessData.old", "Rename AccessData.old"}, .refusedAtStart = true, .code = 1, .exitSays = "have been saved in", .startMessages = 1, .startSays = "AccessData.old can neither be deleted nor moved aside"},
            {.name = "a note cannot be copied", .refused = {"Copy note.txt"}, .exitSays = "note.txt could not be copied"},
            {.name = "AccessData cannot be renamed", .refused = {"Rename AccessData"}, .code = 1, .exitSays = "The data saved at the last exit are unchanged", .startMessages = 1, .loaded = "Old"},
        });
        // clang-format on
    }
    void refusedFolderOperations()
    {
        QFETCH(FolderRow, row);
        const auto& [rowName, refused, refusedAtStart, code, exitSays, startMessages, startSays, loaded,
                     movedAside] = row;
        startRunning();
        test::insertRow(test::dumpOf(QStringLiteral("STORE")), {1, QStringLiteral("Old"), 0, 0, 255});
        closeOrderly();
        const QMap<QString, QByteArray> operatorFiles{
            {"note.txt", "Price list of May\r\n"}, {"copy/tempstore.txt", storeDump("Copy")}, {".kept", ""}};
        for (auto it = operatorFiles.constBegin(); it != operatorFiles.constEnd(); ++it)
            QVERIFY(writeFile(dumpFolder() + QLatin1Char('/') + it.key(), it.value()));
        auto checkOperatorFiles = [&] {
            const auto now = test::snapshot(dumpFolder());
            for (auto it = operatorFiles.constBegin(); it != operatorFiles.constEnd(); ++it)
                QVERIFY2(now.contains(it.key()) && now.value(it.key()) == it.value(), qPrintable(it.key()));
        };

        startRunning();
        gDBConnection.exec(QStringLiteral("UPDATE STORE SET ST_Name='New'"));
        setFolderOperationCheck([&](FolderOperation operation, const QString& folder) {
            const QString name = QFileInfo(folder).fileName();
            const char* verb = operation == FolderOperation::Delete ? "Delete "
                : operation == FolderOperation::Rename              ? "Rename "
                                                                    : "Copy ";
            return !refused.contains(verb + name);
        });
        clearExitCode();
        test::closeMainWindow();
        QCOMPARE(exitCode(), std::optional<int>(code));
        QCOMPARE(m_messages->messages.size(), exitSays.isEmpty() ? 0 : 1);
        QVERIFY2(m_messages->messages.value(0).text.contains(exitSays), qPrintable(m_messages->messages.value(0).text));
        // Kept where the exit left it, or under a dated name to be offered back (No, here), unless saved.
        QCOMPARE(QFile::exists(file(WorkingDb))
                     || !QDir(file("Database")).entryList({QStringLiteral("*.kept")}).isEmpty(),
                 code != 0 && !exitSays.contains("have been saved"));
        m_messages->yesNo = ui::MsgNo;
        checkOperatorFiles();

        if (!refusedAtStart)
            setFolderOperationCheck(nullptr);
        m_messages->messages.clear();
        startRunning();
        QCOMPARE(m_messages->messages.size(), startMessages);
        QVERIFY2(m_messages->messages.value(startMessages - 1).text.contains(startSays),
                 qPrintable(m_messages->messages.value(startMessages - 1).text));
        QCOMPARE(storeNames(), QStringList{loaded});
        setFolderOperationCheck(nullptr);
        closeOrderly();
        checkOperatorFiles();
        QVERIFY(!QFileInfo::exists(oldDumpFolder()));
        QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("AccessData.old.*")}).size(), movedAside);
    }

    void interruptedSwap_data()
    {
        // clang-format off
        test::addDataRows<SwapRow>({
            {.name = "while the new set was written", .current = "OLD", .fresh = "NEW", .loaded = "OLD"},
            {.name = "after the new set was complete", .current = "OLD", .fresh = "NEW", .freshComplete = true, .loaded = "NEW"},
            {.name = "after the old set was moved", .fresh = "NEW", .freshComplete = true, .old = "OLD", .loaded = "NEW"},
            {.name = "after the new set took its place", .current = "NEW", .old = "OLD", .loaded = "NEW"},
            {.name = "first exit, new set complete", .fresh = "NEW", .freshComplete = true, .loaded = "NEW"},
            {.name = "first exit, new set incomplete", .fresh = "NEW"},
            {.name = "only the old set", .old = "OLD", .loaded = "OLD"},
            {.name = "old set and incomplete new set", .fresh = "NEW", .old = "OLD", .loaded = "OLD"},
            {.name = "after the new set was complete, its run's database left", .current = "OLD", .fresh = "NEW", .freshComplete = true, .loaded = "NEW", .leftBehind = true, .said = "but it had saved the data: those data have been loaded"},
            {.name = "while the new set was written, its run's database left", .current = "OLD", .fresh = "NEW", .loaded = "OLD", .leftBehind = true, .said = "the data saved at the last orderly exit have been loaded"},
            {.name = "only the old set, an empty AccessData made beside it", .old = "OLD", .loaded = "OLD", .shipped = ""},
            {.name = "copied in as accessdata beside the empty AccessData", .current = "OLD", .loaded = "OLD", .spelling = "accessdata", .shipped = ""},
            {.name = "copied in as accessdata, after its old set was moved", .fresh = "NEW", .freshComplete = true, .old = "OLD", .loaded = "NEW", .spelling = "accessdata", .shipped = ""},
            {.name = "copied in as accessdata beside a set in AccessData", .current = "OLD", .loaded = "Shipped", .said = "/accessdata", .spelling = "accessdata", .shipped = "Shipped"},
        });
        // clang-format on
    }
    void interruptedSwap()
    {
        QFETCH(SwapRow, row);
        const auto& [rowName, current, fresh, freshComplete, old, loaded, leftBehind, said, spelling, shipped] = row;
        const QString folder = file(spelling), shippedFolder = file("AccessData");
        QVERIFY(QDir(dumpFolder()).removeRecursively());
        QVERIFY(!leftBehind || writeFile(file(WorkingDb), "the database of the run"));
        auto makeSet = [](const QString& folder, const QString& name, bool complete) {
            if (name.isEmpty())
                return true;
            QString error;
            return writeFile(folder + QStringLiteral("/tempstore.txt"), storeDump(qPrintable(name)))
                && (!complete || markDumpSetComplete(folder, {}, {}, &error));
        };
        QVERIFY(makeSet(folder, current, true));
        QVERIFY(makeSet(folder + ".new", fresh, freshComplete));
        QVERIFY(makeSet(folder + ".old", old, true));
        QVERIFY(!shipped || (QDir().mkpath(shippedFolder) && makeSet(shippedFolder, shipped, true)));

        startRunning();
        QCOMPARE(storeNames(), loaded.isEmpty() ? QStringList() : QStringList{loaded});
        QVERIFY(!QFileInfo::exists(newDumpFolder()));
        QVERIFY(!QFileInfo::exists(oldDumpFolder()));
        closeOrderly();
        QVERIFY(QFileInfo(dumpFolder()).isDir());
        QVERIFY(!QFileInfo::exists(newDumpFolder()));
        QVERIFY(!QFileInfo::exists(oldDumpFolder()));
        // The exit saved where the start loaded; a set passed over stays as it was.
        QCOMPARE(dumpFolder(), !shipped || !*shipped ? folder : shippedFolder);
        QVERIFY(!shipped || !*shipped || test::readFile(folder + "/tempstore.txt") == storeDump("OLD"));
        QCOMPARE(m_messages->messages.size(), said.isEmpty() ? 0 : 1);
        QVERIFY2(m_messages->messages.value(0).text.contains(said), qPrintable(m_messages->messages.value(0).text));
    }
};

QTEST_MAIN(TestDumpSetSwap)
#include "tst_dumpsetswap.moc"
