// The kept database: the work of a run that no dumps hold, offered back once at the next start, with when it was
// last written and what it holds, if it is a whole working database.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/WorkingDatabase.h"
#include "app/ui/Main.h"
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

struct KeptRow {
    const char* name;
    bool exitKept = false;             // kept by a failed exit; else left behind by a killed run
    const char* damage = "";           // SQL the run ends with, or "empty": the database emptied afterwards
    ui::MsgResult answer = ui::MsgYes; // to the offer
    bool failsAfterYes = false;        // a start fails first, after its Yes
    QStringList keys{};                // of the start's messages
    QStringList stores{"Saved"};       // loaded
    QString said{};                    // in its last message
};
} // namespace

class TestKeptDatabase : public StartUpTest {
    Q_OBJECT

private slots:
    // The work of a run that no dumps hold, after a store saved at the exit before: offered back once, with when it was
    // last written and what it holds, if it is a whole working database (else named and left); a start that fails
    // after Yes leaves it to be offered again.
    void keptDatabase_data()
    {
        const QString notWhole = "It is not offered back, as it is no whole working database: it has no table KVB_25";
        // clang-format off
        test::addDataRows<KeptRow>({
            {.name = "a killed run, taken back", .keys = {"crashDbOffer"}, .stores = {"Saved", "Unsaved"}, .said = "\nstores: 2, departments: 0, main groups: 0, PLUs: 0\n"},
            {.name = "a killed run, not taken", .answer = ui::MsgNo, .keys = {"crashDbOffer", "crashKeptDb"}},
            {.name = "a killed run, the start failing after Yes", .failsAfterYes = true, .keys = {"crashDbOffer"}, .stores = {"Saved", "Unsaved"}},
            {.name = "a failed exit, the start failing after Yes", .exitKept = true, .failsAfterYes = true, .keys = {"keptDbOffer"}, .stores = {"Saved", "Unsaved"}},
            {.name = "a killed run's database without a table", .damage = "DROP TABLE KVB_25", .keys = {"crashKeptDb"}, .said = notWhole},
            {.name = "a failed exit's database without a table", .exitKept = true, .damage = "DROP TABLE KVB_23", .keys = {"keptDbUnusable"}, .said = "it has no table KVB_23"},
            {.name = "a failed exit's database emptied", .exitKept = true, .damage = "empty", .keys = {"keptDbUnusable"}, .said = "it has no table STORE"},
            {.name = "a start cut short", .damage = "PRAGMA user_version=0", .keys = {"crashKeptDb"}},
        });
        // clang-format on
    }
    void keptDatabase()
    {
        QFETCH(KeptRow, row);
        startRunning();
        test::insertRow(test::dumpOf(QStringLiteral("STORE")), {1, QStringLiteral("Saved"), 0, 0, 255});
        closeOrderly();
        startRunning();
        test::insertRow(test::dumpOf(QStringLiteral("STORE")), {2, QStringLiteral("Unsaved"), 0, 0, 255});
        if (*row.damage && row.damage != QLatin1String("empty"))
            gDBConnection.exec(QLatin1String(row.damage));
        crash();
        const QString kept = row.exitKept ? keepWorkingDatabase() : file(WorkingDb);
        QVERIFY(row.damage != QLatin1String("empty") || writeFile(kept, ""));
        const QByteArray keptBytes = test::readFile(kept);
        const QString written = QFileInfo(kept).lastModified().toString("yyyy-MM-dd HH:mm:ss\n");
        m_messages->messages.clear();
        m_messages->yesNo = row.answer;
        if (row.failsAfterYes) { // a complete new set that cannot take AccessData's place
            QString error;
            QVERIFY(writeFile(newDumpFolder() + "/tempstore.txt", storeDump("New")));
            QVERIFY(markDumpSetComplete(newDumpFolder(), {}, {}, &error));
            setFolderOperationCheck(
                [](FolderOperation operation, auto) { return operation != FolderOperation::Rename; });
            const auto before = test::snapshot(m_folder->path());
            QCOMPARE(Main(), StartOutcome::Failed);
            QCOMPARE(test::snapshot(m_folder->path()), before);
            setFolderOperationCheck(nullptr);
            QVERIFY(QDir(newDumpFolder()).removeRecursively());
            m_messages->messages.clear();
        }
        startRunning();
        QStringList keys;
        for (const ui::MsgRequest& m : std::as_const(m_messages->messages))
            keys << m.key;
        QCOMPARE(keys, row.keys);
        const QString text = m_messages->messages.value(keys.size() - 1).text;
        QVERIFY2(text.contains(row.said), qPrintable(text));
        if (keys.value(0).endsWith(QLatin1String("Offer")))
            for (const QString& s : {written, kept})
                QVERIFY2(m_messages->messages[0].text.contains(s), qPrintable(m_messages->messages[0].text));
        if (keys.contains(QStringLiteral("crashKeptDb"))) { // moved aside whole, under the name it says
            QCOMPARE(test::readFile(text.section(QLatin1Char('\n'), 1, 1)), keptBytes);
            QCOMPARE(m_messages->messages.last().icon, ui::MsgIcon::Information);
        }
        QCOMPARE(storeNames(), row.stores);
        closeOrderly();
        m_messages->messages.clear();
        startRunning();
        QCOMPARE(m_messages->messages.size(), 0);
        QCOMPARE(storeNames(), row.stores);
    }
};

QTEST_MAIN(TestKeptDatabase)
#include "tst_keptdatabase.moc"
