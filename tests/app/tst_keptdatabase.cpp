// The kept database: the work of a run that no dumps hold, offered back once at the next start, with when it was
// last written and what it holds, if it is a whole working database.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/WorkingDatabase.h"
#include "app/ui/Main.h"
#include "platform/text/Ansi.h"
#include "settings/TextCollections.h"
#include "state/SharedData.h"
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

using namespace quorvane;
using namespace quorvane::app;
using namespace quorvane::test;

namespace {

struct KeptRow {
    const char* name;
    bool exitKept = false;             // kept by a failed exit; else left behind by a killed run
    const char* run = "Unsaved";       // the store the run adds; "": none; "load": a start killed in its load
    const char* damage = "";           // SQL the run ends with; "empty": the database emptied afterwards; "page": a
                                       // page of STORE overwritten
    int alsoKept = 0;                  // a failed exit's database kept too, written that many seconds later
    int unheld = 0;                    // stores from 3 on named in Chinese under GBK, offered under windows-1252
    ui::MsgResult answer = ui::MsgYes; // to the offer
    bool failsAfterYes = false;        // a start fails first, after its Yes
    QStringList keys{};                // of the start's messages
    QStringList stores{"Saved"};       // loaded
    QString said{};                    // in its last message
    QString offer{};                   // in the offer
    QStringList nextKeys{};            // of the next start's messages, its offer answered Yes
    QStringList nextStores{};          // loaded then; empty: as at the start before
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
            {.name = "a start cut short by an earlier version", .damage = "PRAGMA user_version=0", .keys = {"crashKeptDb"}},
            {.name = "a killed run that stored nothing", .run = ""},
            {.name = "a start killed in its load", .run = "load"},
            {.name = "a killed run's database without a field", .damage = "ALTER TABLE KVB_23 DROP COLUMN Tax_No", .keys = {"crashKeptDb"}, .said = "no whole working database: its table KVB_23 has no field Tax_No"},
            {.name = "a failed exit's database that does not read whole", .exitKept = true, .damage = "page", .keys = {"keptDbUnusable"}, .said = "it does not read whole: "},
            {.name = "a killed run and an older kept database", .alsoKept = -60, .keys = {"crashDbOffer"}, .stores = {"Saved", "Unsaved"}, .said = "the next start offers", .nextKeys = {"keptDbOfferAgain"}, .nextStores = {"Saved", "Kept"}},
            {.name = "a name the code page cannot hold, not taken", .unheld = 1, .answer = ui::MsgNo, .keys = {"crashDbOffer", "crashKeptDb"}, .offer = "\nwindows-1252\nSTORE, ST_No 3: ST_Name \"门店3\""},
            {.name = "seven names the code page cannot hold, taken back", .unheld = 7, .keys = {"crashDbOffer"}, .stores = {"Saved", "Unsaved", "门店3", "门店4", "门店5", "门店6", "门店7", "门店8", "门店9"}, .offer = "ST_No 7: ST_Name \"门店7\"\nand 2 more"},
            {.name = "a killed run and a newer kept database, not taken", .alsoKept = 60, .answer = ui::MsgNo, .keys = {"keptDbOffer", "crashKeptDb"}, .nextKeys = {"keptDbOfferAgain"}, .nextStores = {"Saved", "Unsaved"}},
        });
        // clang-format on
    }
    void keptDatabase()
    {
        QFETCH(KeptRow, row);
        const auto systemCodePage = qScopeGuard([] { text::setAnsiCodePage(QString()); });
        startRunning();
        test::insertRow(test::dumpOf(QStringLiteral("STORE")), {1, QStringLiteral("Saved"), 0, 0, 255});
        closeOrderly();
        const QString run = QLatin1String(row.run);
        text::setAnsiCodePage(row.unheld ? "GBK" : "");
        if (run == QLatin1String("load")) { // as a kill leaves it once the dumps' rows are written
            QString movedAside, error;
            QVERIFY(BuildWorkingDatabase(false, &movedAside, &error) && OpenDatabase());
            test::insertRow(test::dumpOf(QStringLiteral("STORE")), {1, QStringLiteral("Saved"), 0, 0, 255});
        } else {
            startRunning();
        }
        if (!run.isEmpty() && run != QLatin1String("load"))
            test::insertRow(test::dumpOf(QStringLiteral("STORE")), {2, run, 0, 0, 255});
        for (int n = 3; n < 3 + row.unheld; ++n)
            test::insertRow(test::dumpOf(QStringLiteral("STORE")), {n, QString("门店%1").arg(n), 0, 0, 255});
        text::setAnsiCodePage(row.unheld ? "windows-1252" : "");
        if (*row.damage && row.damage != QLatin1String("empty") && row.damage != QLatin1String("page"))
            gDBConnection.exec(QLatin1String(row.damage));
        const qint64 page = gDBConnection.scalar("PRAGMA page_size").toLongLong()
            * (gDBConnection.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'STORE'").toLongLong() - 1);
        crash();
        QString other; // a failed exit's database beside the killed run's, its store 2 renamed
        if (row.alsoKept) {
            other = file("Database/Orvo2005_New.mdb.2001-02-03_040506");
            QVERIFY(QFile::copy(file(WorkingDb), other) && writeFile(other + ".kept", ""));
            db::Connection c;
            QVERIFY(c.open(other));
            c.exec("UPDATE STORE SET ST_Name = 'Kept' WHERE ST_No = 2");
            c.close();
            QFile f(other);
            QVERIFY(f.open(QIODevice::ReadWrite)
                    && f.setFileTime(QFileInfo(file(WorkingDb)).lastModified().addSecs(row.alsoKept),
                                     QFileDevice::FileModificationTime));
        }
        const QString kept = row.exitKept ? keepWorkingDatabase() : file(WorkingDb);
        QVERIFY(row.damage != QLatin1String("empty") || writeFile(kept, ""));
        if (row.damage == QLatin1String("page")) {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(page) && f.write("\xff\xff\xff\xff") == 4);
        }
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
        if (keys.value(0).endsWith(QLatin1String("Offer"))) {
            const QString offer = m_messages->messages[0].text;
            for (const QString& s : {written, kept, row.offer})
                QVERIFY2(offer.contains(s), qPrintable(offer));
            QCOMPARE(offer.contains(gLangMsg.text("keptDbNotInCodePage")), !row.offer.isEmpty());
        }
        if (keys.contains(QStringLiteral("crashKeptDb"))) { // moved aside whole, under the name it says
            QCOMPARE(test::readFile(text.section(QLatin1Char('\n'), 1, 1)), keptBytes);
            QCOMPARE(m_messages->messages.last().icon, ui::MsgIcon::Information);
        }
        if (keys.contains(QStringLiteral("keptDbUnusable"))) // left where it is
            QCOMPARE(test::readFile(kept), keptBytes);
        QVERIFY(other.isEmpty() || m_messages->messages[0].text.contains(other.section(u'/', -1)));
        QCOMPARE(storeNames(), row.stores);
        // No database is kept but those the start named.
        for (const QString& dated : QDir(file("Database")).entryList({"Orvo2005_New.mdb.*[0-9]"}, QDir::Files))
            QVERIFY2(std::any_of(m_messages->messages.cbegin(), m_messages->messages.cend(),
                                 [&](const ui::MsgRequest& m) { return m.text.contains(dated); }),
                     qPrintable(dated));
        text::setAnsiCodePage(row.unheld ? "GBK" : ""); // as a start with the code page that wrote them would save them
        closeOrderly();
        m_messages->messages.clear();
        m_messages->yesNo = ui::MsgYes;
        startRunning();
        keys.clear();
        for (const ui::MsgRequest& m : std::as_const(m_messages->messages))
            keys << m.key;
        QCOMPARE(keys, row.nextKeys);
        QCOMPARE(storeNames(), row.nextStores.isEmpty() ? row.stores : row.nextStores);
    }
};

QTEST_MAIN(TestKeptDatabase)
#include "tst_keptdatabase.moc"
