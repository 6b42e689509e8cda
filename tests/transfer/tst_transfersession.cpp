/*
 * Tests TransferSession without the window. Each case builds a session from a mode, file names, a
 * ScaleLogin and a Row view that records each file kind, status and reason reported. It calls
 * run(), then checks the result, the recorded lists, session.commands(), the files on the shared
 * FtpServer and in the temp folder, and the database rows loaded. One server started in
 * initTestCase() serves every case; init() empties it and points the FTP port at it, and cleanup()
 * restores default session settings. verbs() parses the server log to check the order of the FTP
 * verbs.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FtpServer.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "datafiles/PluDataFile.h"
#include "platform/text/Ansi.h"
#include "state/SharedData.h"
#include "transfer/TransferRequest.h"
#include "transfer/TransferSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::transfer;
using test::FtpServer;
using test::readFile;
using test::writeFile;

namespace {

// kProcess is the first status each run reports; kFinish marks a session that ended well.
const QString kPlu = QStringLiteral("PLU0UALL.csv");
const QString kProcess = QStringLiteral("Processing...");
const QString kFinish = QStringLiteral("Finished");

// What the window would show on the marked row.
struct Row : transfer::SessionView {
    // File kinds in the order the session showed them, such as "PLU" or "DPT".
    QStringList files;
    QStringList statuses;
    QStringList reasons;
    void showFile(const QString& kind) override { files << kind; }
    // Statuses and reasons are appended together, so index i of each list belongs to the same
    // report.
    void showStatus(const QString& text, const QString& reason) override
    {
        statuses << text;
        reasons << reason;
    }
};

// The verbs the server received, in order.
QStringList verbs(const QString& log)
{
    QStringList out;
    // Takes the verb after each " <- " in the log, so " <- STOR x" yields "STOR". It is static so
    // it is compiled only once.
    static const QRegularExpression re(QStringLiteral(" <- ([A-Z]+)"));
    for (auto it = re.globalMatch(log); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// A delete of STR0, SAT0 and INV0: the files on the scale before it and after, the login, a fault, the commands
// given (how many of the full list), the file and the status the row ends on, and the status's reason.
struct DeleteRow {
    const char* name;
    // Codes of files placed on the server before the run; "UALL.csv" is appended to each.
    QStringList onScale{"STR0", "SAT0", "INV0"};
    QString user = QStringLiteral("scale");
    // Verb at which the server hangs up; empty means no fault.
    QString drop{};
    // Codes expected to remain on the server after the run.
    QStringList left{};
    // How many of the five commands DIR, three DELETEs and CLOSE the session records; the default
    // means all of them.
    int commands = 5;
    QString file = QStringLiteral("STR");
    QString status = QStringLiteral("DELETE Error");
    QString reason{};
};

} // namespace

// Row for serverFails(); drop names the verb at which the connection is cut.
struct ServerFailsRow {
    const char* name;
    TransferMode mode = TransferSend;
    QString drop;
    QString status{}; // empty: the session ends well
};

// bytes is padding that decides whether the stall hits the reply or the data stream.
struct StopEndsAStalledTransferRow {
    const char* name;
    TransferMode mode;
    int bytes;
};

// Defaults describe a login refused before any connection; ok marks the case expected to send.
struct AddressesAndLoginsRow {
    const char* name;
    QString host{};
    QString password = "s3cret";
    bool ok = false;
};

class TestTransferSession : public QObject {
    Q_OBJECT

private slots:
    // Started once for all cases; each case clears it in init().
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.errorText())); }

    void init()
    {
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
        test::fillTransferTexts();
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(), qPrintable(m_folder->errorText()));
        QVERIFY2(m_server.clear(), qPrintable(m_server.errorText()));
        // A server that answers needs no short bound; a loaded machine would only trip it.
        test::useFtpPort(m_server.port(), ftp::Timeouts());
    }

    // Restores the default session settings, so a port or timeout chosen by one case does not
    // carry into the next.
    void cleanup()
    {
        m_folder.reset();
        transfer::setSessionSettings(ftp::Settings());
    }

    // Two selected PLU rows, one with a commodity text holding control and non-ASCII bytes, give a
    // file of exactly two CRLF lines. The recorded commands are DIR, then PUT with the quoted
    // native local path and the remote name, then CLOSE.
    void sendsOneFile()
    {
        test::addRow("KVB_25", {{"PLU_No", 1}, {"Is_Selected", 1}});
        test::addRow("KVB_25",
                     {{"PLU_No", 2},
                      {"Stat2_Commodity", 1},
                      {"PLU_Commodity", test::textLine(char(1), "Caf\xE9", 0x0C)},
                      {"Is_Selected", 1}});
        datafiles::TransPLUFTPfile();
        const QByteArray local = m_folder->readTempFile(kPlu);
        QCOMPARE(local.count("\r\n"), 2);

        Row row;
        TransferSession session(TransferSend, {kPlu}, login(), row);
        QVERIFY(session.run());
        QCOMPARE(readFile(m_server.filePath(kPlu)), local);
        QCOMPARE(m_folder->readTempFile(kPlu), local); // it stays until the window closes
        QCOMPARE(row.statuses, (QStringList{kProcess, kFinish}));
        QCOMPARE(row.files, QStringList{"PLU"});
        QCOMPARE(session.commands(),
                 (QStringList{"DIR", "PUT \"" + QDir::toNativeSeparators(m_folder->tempFile(kPlu)) + "\" " + kPlu,
                              "CLOSE"}));
        QVERIFY(session.stepText().isEmpty());

        const QStringList sent = verbs(m_server.log());
        // indexOf returns -1 for a missing verb, so list >= 0 together with list < stor < quit
        // proves all three were sent, in that order.
        const int list = int(sent.indexOf("LIST")), stor = int(sent.indexOf("STOR")), quit = int(sent.indexOf("QUIT"));
        QVERIFY2(list >= 0 && list < stor && stor < quit, qPrintable(sent.join(' ')));
        // Transfers run binary and passive, and the extended passive command is never used.
        QVERIFY(sent.contains("TYPE") && sent.contains("PASV") && !sent.contains("EPSV"));
        QVERIFY(m_server.log().contains("TYPE I"));
    }

    // Nothing listens on the port, so the session stops after DIR with a connecting error and a
    // nonempty reason, before any file kind is shown.
    void unreachableScale()
    {
        test::ClosedPort closed;
        test::useFtpPort(closed.port());
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        Row row;
        TransferSession session(TransferSend, {kPlu}, login(), row);
        QVERIFY(!session.run());
        QCOMPARE(row.statuses, (QStringList{kProcess, "Connecting Error"}));
        QVERIFY(row.files.isEmpty());
        QCOMPARE(session.commands(), QStringList{"DIR"});
        QVERIFY(!row.reasons.last().isEmpty());
    }

    void wrongPassword()
    {
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        Row row;
        TransferSession session(TransferSend, {kPlu}, login("scale", "Wr0ngPass"), row);
        QVERIFY(!session.run());
        QCOMPARE(row.statuses.last(), QStringLiteral("Connecting Error"));
        QVERIFY(!QFile::exists(m_server.filePath(kPlu)));
        // Neither the password nor the user name may appear in any status, reason or recorded
        // command.
        for (const QString& text : row.statuses + row.reasons + session.commands())
            QVERIFY2(!text.contains("Wr0ngPass") && !text.contains("scale"), qPrintable(text));
    }

    // DEP0 was never written locally. The session sends PLU, shows DEP, fails on it and stops:
    // commands are DIR and two PUTs, there is no CLOSE and only one STOR reaches the server. MGP0
    // is never sent but stays locally.
    void secondOfThreeFilesMissing()
    {
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        QVERIFY(m_folder->writeTempFile("MGP0UALL.csv", "3\r\n"));
        Row row;
        TransferSession session(TransferSend, {kPlu, "DEP0UALL.csv", "MGP0UALL.csv"}, login(), row);
        QVERIFY(!session.run());
        QCOMPARE(readFile(m_server.filePath(kPlu)), QByteArray("1\r\n"));
        QVERIFY(!QFile::exists(m_server.filePath("DEP0UALL.csv")));
        QVERIFY(!QFile::exists(m_server.filePath("MGP0UALL.csv")));
        QCOMPARE(row.files, (QStringList{"PLU", "DEP"}));
        QCOMPARE(row.statuses.last(), QStringLiteral("Sending Error"));
        QCOMPARE(session.commands().size(), 3);
        QVERIFY(session.commands().last().startsWith("PUT "));
        QVERIFY(!session.commands().contains("CLOSE"));
        QCOMPARE(verbs(m_server.log()).count("STOR"), 1);
        // The files of a send survive the failure for the next session.
        QVERIFY(QFile::exists(m_folder->tempFile("MGP0UALL.csv")));
    }

    void unpreparedFileIsNeverSent()
    {
        QVERIFY(m_folder->writeTempFile(kPlu, "old\r\n")); // left from an earlier send, could not be removed
        Row row;
        TransferSession session(TransferSend, {kPlu}, login(), row);
        // Marks the PLU file as not prepared, so the stale copy in the folder is refused and the
        // reason names the file.
        session.setUnpreparedFiles({kPlu});
        QVERIFY(!session.run());
        QCOMPARE(row.statuses.last(), QStringLiteral("Sending Error"));
        QVERIFY(row.reasons.last().contains(kPlu));
        QVERIFY(!QFile::exists(m_server.filePath(kPlu)));
        QVERIFY(!session.commands().contains("CLOSE"));
    }

    // Two PLU lines on the scale become two RC_25 rows. The local copy is removed after loading,
    // and the scale keeps its file. Command 1 is GET with the remote name and then the quoted
    // local path.
    void fetchesPluFile()
    {
        QVERIFY(writeFile(m_server.filePath(kPlu), test::scalePluLines("42 42")));
        Row row;
        TransferSession session(TransferFetch, {kPlu}, login(), row);
        QVERIFY(session.run());
        QCOMPARE(row.statuses, (QStringList{kProcess, kFinish}));
        QCOMPARE(test::rowCount("RC_25"), 2);
        QCOMPARE(gDBConnection.scalar("SELECT PLU_CommodityFirst FROM RC_25").toString(), QStringLiteral("PEAR"));
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
        QVERIFY(QFile::exists(m_server.filePath(kPlu)));
        QCOMPARE(session.commands().value(1),
                 "GET " + kPlu + " \"" + QDir::toNativeSeparators(m_folder->tempFile(kPlu)) + "\"");
    }

    void fetchesReportFile()
    {
        QVERIFY(writeFile(m_server.filePath("DPT0UALL.csv"), "1,Meat,12.50\r\n2,Fish,3.10\r\n"));
        Row row;
        TransferSession session(TransferFetch, {"DPT0UALL.csv"}, login(), row);
        QVERIFY(session.run());
        QCOMPARE(test::rowCount("DPT0"), 2);
        // Ordering by rowid descending picks the last row inserted, the second report line.
        QCOMPARE(gDBConnection.scalar("SELECT Value_01 FROM DPT0 ORDER BY rowid DESC").toString(),
                 QStringLiteral("Fish"));
        QCOMPARE(row.files, QStringList{"DPT"});
        QVERIFY(!QFile::exists(m_folder->tempFile("DPT0UALL.csv")));
        QVERIFY(session.linesNotRead().isEmpty());
    }

    // Both files are fetched with RETR, but only the last listed file is loaded: RC_25 gets one
    // row, DPT0 none, and both temp copies are removed.
    void fetchOfTwoLoadsTheLast()
    {
        QVERIFY(writeFile(m_server.filePath("DPT0UALL.csv"), "1,Meat\r\n"));
        QVERIFY(writeFile(m_server.filePath(kPlu), test::scalePluLines("42")));
        Row row;
        TransferSession session(TransferFetch, {"DPT0UALL.csv", kPlu}, login(), row);
        QVERIFY(session.run());
        QCOMPARE(verbs(m_server.log()).count("RETR"), 2);
        QCOMPARE(test::rowCount("RC_25"), 1);
        QCOMPARE(test::rowCount("DPT0"), 0);
        QVERIFY(!QFile::exists(m_folder->tempFile("DPT0UALL.csv")));
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    // PLU is missing on the server, so its RETR fails. The leftover local PLU copy must not be
    // loaded, and the DPT file fetched before it is not loaded either.
    void failedFetchLoadsNothing()
    {
        QVERIFY(writeFile(m_server.filePath("DPT0UALL.csv"), "1,Meat\r\n"));
        QVERIFY(m_folder->writeTempFile(kPlu, test::scalePluLines("42"))); // a leftover of an earlier fetch
        Row row;
        TransferSession session(TransferFetch, {"DPT0UALL.csv", kPlu}, login(), row);
        QVERIFY(!session.run());
        QCOMPARE(row.statuses.last(), QStringLiteral("Receiving Error"));
        QCOMPARE(row.files, (QStringList{"DPT", "PLU"}));
        QCOMPARE(test::rowCount("RC_25"), 0);
        QCOMPARE(test::rowCount("DPT0"), 0);
        QVERIFY(!QFile::exists(m_folder->tempFile("DPT0UALL.csv")));
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    void failedLoadIsAFailure()
    {
        // A damaged line is only left out; a database that refuses a row fails the load.
        QVERIFY(writeFile(m_server.filePath(kPlu),
                          test::scalePluLines("42") + "43,,truncated\r\n" + test::scalePluLines("44")));
        // Refuses the insert of PLU 44 at the database.
        test::FailingWrites refuse(QStringLiteral("BEFORE INSERT ON RC_25 WHEN NEW.PLU_No=44"));
        Row row;
        TransferSession session(TransferFetch, {kPlu}, login(), row);
        const bool ran = session.run();
        // The trigger is dropped before any check, so a failing check, which returns from the
        // case, cannot leave it in place for later cases.
        refuse.drop();
        QVERIFY(!ran);
        // Closed well, then the load failed: the status names the get step.
        QCOMPARE(row.statuses, (QStringList{kProcess, kFinish, "Receiving Error"}));
        QVERIFY2(row.reasons.last().contains("refused"), qPrintable(row.reasons.last()));
        QCOMPARE(session.commands().last(), QStringLiteral("CLOSE"));
        QCOMPARE(test::rowCount("RC_25"), 1); // the line before the failing one stays
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    void deletes_data()
    {
        // Server replies that the rows build their expected reasons from, prefixed with the file
        // name.
        const QString absent = QStringLiteral(": The scale answered \"550 No such file or directory.\"");
        const QString denied = QStringLiteral(": The scale answered \"550 Not enough privileges.\"");
        // clang-format off
        test::addDataRows<DeleteRow>({
            {.name = "allowed", .file = "INV", .status = "Finished"},
            {.name = "the first absent", .onScale = {"SAT0", "INV0"}, .reason = "STR0UALL.csv" + absent},
            {.name = "the second absent", .onScale = {"STR0", "INV0"}, .file = "SAT", .reason = "SAT0UALL.csv" + absent},
            {.name = "read-only login", .user = "viewer", .left = {"STR0", "SAT0", "INV0"}, .reason = "STR0UALL.csv" + denied + "\nSAT0UALL.csv" + denied + "\nINV0UALL.csv" + denied},
            {.name = "hangs up at the first", .drop = "DELE", .left = {"STR0", "SAT0", "INV0"}, .commands = 2},
        });
        // clang-format on
    }
    // A file the scale refuses to delete does not keep the others; a dropped connection ends the session at once.
    void deletes()
    {
        // Every row deletes the same three names. Only "allowed" finishes, with INV as the last
        // file. With the read-only login all three refusals are collected, one per line, proving a
        // refused file does not stop the rest. A hang-up at the first DELE leaves commands DIR and
        // one DELETE.
        QFETCH(DeleteRow, row);
        for (const QString& code : row.onScale)
            QVERIFY(writeFile(m_server.filePath(code + "UALL.csv"), "x"));
        FtpServer::Faults faults;
        if (!row.drop.isEmpty())
            faults.dropOn << row.drop;
        QVERIFY(m_server.setFaults(faults));
        Row view;
        TransferSession session(TransferDelete, {"STR0UALL.csv", "SAT0UALL.csv", "INV0UALL.csv"},
                                row.user == "viewer" ? login("viewer", "look") : login(), view);
        QCOMPARE(session.run(), row.status == kFinish);
        // QDir sorts by name by default, and the expected list is sorted to match; stripping the
        // suffix leaves bare codes.
        QStringList left = QDir(m_server.rootPath()).entryList(QDir::Files);
        left.replaceInStrings("UALL.csv", "");
        QStringList expected = row.left;
        expected.sort();
        QCOMPARE(left, expected);
        const QStringList all{"DIR", "DELETE STR0UALL.csv", "DELETE SAT0UALL.csv", "DELETE INV0UALL.csv", "CLOSE"};
        QCOMPARE(session.commands(), all.mid(0, row.commands));
        QCOMPARE(view.files.last(), row.file);
        QCOMPARE(view.statuses.last(), row.status);
        if (!row.reason.isEmpty())
            QCOMPARE(view.reasons.last(), row.reason);
    }

    // A hang-up at QUIT is the only row expected to end well, since everything was already done.
    void serverFails_data()
    {
        test::addDataRows<ServerFailsRow>({
            {.name = "hangs up at the login", .drop = "PASS", .status = "Connecting Error"},
            {.name = "hangs up at the put", .drop = "STOR", .status = "Sending Error"},
            {.name = "hangs up at the get", .mode = TransferFetch, .drop = "RETR", .status = "Receiving Error"},
            {.name = "hangs up at the delete", .mode = TransferDelete, .drop = "DELE", .status = "DELETE Error"},
            {.name = "hangs up at the closing", .drop = "QUIT"},
        });
    }
    void serverFails()
    {
        QFETCH(ServerFailsRow, row);
        FtpServer::Faults faults;
        faults.dropOn << row.drop;
        QVERIFY(m_server.setFaults(faults));
        test::useFtpPort(m_server.port());
        // Files exist locally and on the server, so every mode has something to move.
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        QVERIFY(writeFile(m_server.filePath(kPlu), test::scalePluLines("42")));

        Row view;
        TransferSession session(row.mode, {kPlu}, login(), view);
        QElapsedTimer clock;
        clock.start();
        const bool ok = session.run();
        // Every hang-up must end the session within 15 seconds rather than waiting out longer
        // timeouts.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(ok, row.status.isEmpty());
        QCOMPARE(view.statuses.last(), row.status.isEmpty() ? kFinish : row.status);
        if (row.mode == TransferFetch)
            QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    // The 50 ms timer ticks only while run() turns the event loop. Ten ticks prove about half a
    // second of that, and at least 900 ms elapsed proves the session waited for a timeout rather
    // than failing at once.
    void silentScaleEndsInTime()
    {
        test::SilentListener silent;
        test::useFtpPort(silent.port());
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        // The UI thread keeps turning while the scale says nothing.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        Row row;
        TransferSession session(TransferSend, {kPlu}, login(), row);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!session.run());
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 900 && elapsed < 10000, qPrintable(QString::number(elapsed)));
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(row.statuses.last(), QStringLiteral("Connecting Error"));
    }

    void stopEndsAStalledTransfer_data()
    {
        // A put the sockets take whole waits for the scale's reply inside libcurl; a larger one stalls in the data.
        test::addDataRows<StopEndsAStalledTransferRow>({
            {.name = "send, waiting for the reply", .mode = TransferSend, .bytes = 1024},
            {.name = "fetch", .mode = TransferFetch, .bytes = (4 << 20)},
        });
    }
    // The program's end stops a transfer whose data connection stalled at once, not when the stall check fires.
    void stopEndsAStalledTransfer()
    {
        // The watch polls every 20 ms until two commands exist, meaning the PUT or GET has
        // started. It then aborts 300 ms later through the static abortRunning(). The run must end
        // within 1000 ms of the abort, with "stopped" in the reason.
        QFETCH(StopEndsAStalledTransferRow, row);
        FtpServer::Faults faults;
        faults.stallData = true;
        QVERIFY(m_server.setFaults(faults));
        const QByteArray padding(row.bytes, ' ');
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n" + padding));
        QVERIFY(writeFile(m_server.filePath(kPlu), test::scalePluLines("42") + padding));
        Row view;
        TransferSession session(row.mode, {kPlu}, login(), view);
        QElapsedTimer stopped;
        QTimer watch; // the stop comes once the data has had time to stall
        connect(&watch, &QTimer::timeout, [&] {
            if (session.commands().size() < 2)
                return;
            watch.stop();
            QTimer::singleShot(300, [&] {
                stopped.start();
                TransferSession::abortRunning();
            });
        });
        watch.start(20);
        QVERIFY(!session.run());
        QVERIFY2(stopped.isValid() && stopped.elapsed() < 1000, qPrintable(QString::number(stopped.elapsed())));
        QVERIFY2(view.reasons.last().contains(QLatin1String("stopped")), qPrintable(view.reasons.last()));
    }

    // Blanks inside an address are accepted; a zero address and a password containing a line break
    // are both refused.
    void addressesAndLogins_data()
    {
        test::addDataRows<AddressesAndLoginsRow>({
            {.name = "blanks left in", .host = "127.  0.  0.  1", .ok = true},
            {.name = "zero address", .host = "0.0.0.0"},
            {.name = "line break in the password", .host = "127.0.0.1", .password = "s3cret\nDELE x"},
        });
    }
    void addressesAndLogins()
    {
        QFETCH(AddressesAndLoginsRow, row);
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        Row view;
        TransferSession session(TransferSend, {kPlu}, {row.host, QStringLiteral("scale"), row.password}, view);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(session.run(), row.ok);
        QCOMPARE(QFile::exists(m_server.filePath(kPlu)), row.ok);
        if (!row.ok) {
            // Refused before any connection is made.
            QVERIFY(clock.elapsed() < 1000);
            // No " <- " in the log means no command reached the server.
            QVERIFY2(!m_server.log().contains(" <- "), qPrintable(m_server.log()));
            QCOMPARE(view.statuses.last(), QStringLiteral("Connecting Error"));
            QVERIFY(!view.reasons.last().contains("s3cret"));
        }
    }

    // A send failed on the missing DEP0 must not spoil a new session for the same scale, and one
    // session object can run twice, each run starting its commands again with DIR.
    void secondSessionAfterFailure()
    {
        QVERIFY(m_folder->writeTempFile(kPlu, "1\r\n"));
        Row first;
        TransferSession failed(TransferSend, {kPlu, "DEP0UALL.csv"}, login(), first);
        QVERIFY(!failed.run());
        QVERIFY(QFile::remove(m_server.filePath(kPlu)));
        Row second;
        TransferSession session(TransferSend, {kPlu}, login(), second);
        QVERIFY(session.run());
        QCOMPARE(second.statuses, (QStringList{kProcess, kFinish}));
        QCOMPARE(readFile(m_server.filePath(kPlu)), QByteArray("1\r\n"));
        // The same session object runs again from the start.
        QVERIFY(session.run());
        QCOMPARE(session.commands().first(), QStringLiteral("DIR"));
    }

    // Mode 3 is none of the transfer modes, so run() fails without reporting a status or recording
    // a command.
    void otherModeDoesNothing()
    {
        Row row;
        TransferSession session(3, {kPlu}, login(), row);
        QVERIFY(!session.run());
        QVERIFY(row.statuses.isEmpty() && session.commands().isEmpty());
    }

private:
    // Always the loopback address, where the shared server listens; only user and password vary.
    ScaleLogin login(const QString& user = QStringLiteral("scale"),
                     const QString& password = QStringLiteral("s3cret")) const
    {
        return {QStringLiteral("127.0.0.1"), user, password};
    }
    std::unique_ptr<test::TransferFolder> m_folder;
    // One server for every case: each starts on an empty folder, without faults.
    FtpServer m_server;
};

// QTEST_MAIN runs every private slot, and the moc include is needed for the Q_OBJECT class
// declared in this .cpp.
QTEST_MAIN(TestTransferSession)
#include "tst_transfersession.moc"
