/*
 * Drives ftp::FtpClient against a local test FtpServer and checks both the client's Result (truth
 * value, replyCode, errorText, refused) and what the server holds or logged afterwards. Most cases
 * build a client from the shared server's settings and call connect, then put, get or remove, and
 * finally close. Rows are filled by each *_data slot through addDataRows and read back with
 * QFETCH. Faults set through setFaults make the server hang up, stall, trickle or answer oddly at
 * a chosen command. A few cases call ftp::normaliseHost and ftp::runOffUiThread directly.
 */
#include "support/DataRows.h"
#include "support/FileSizeLimit.h"
#include "support/FtpServer.h"
#include "support/TestSupport.h"

#include "platform/ftp/FtpClient.h"
#include "platform/ftp/RunOffUiThread.h"
#include "platform/text/Ansi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace quorvane;
using quorvane::test::readFile;
using quorvane::test::writeFile;
using test::FtpServer;

namespace {

// The four client operations runStep can dispatch, so a data row can name the operation its case
// drives.
enum class Step { Connect, Put, Get, Remove };

// Serves as both the remote name and the local file name inside a case's temporary folder.
const QString kName = QStringLiteral("PLU0UALL.csv");

// Runs one step against kName: the local side is kName in dir, the remote side holds a file to fetch.
ftp::Result runStep(ftp::FtpClient& client, Step step, const QTemporaryDir& dir)
{
    // Put needs dir/kName to exist already, while Get writes to that same local path.
    switch (step) {
    case Step::Connect:
        return client.connect();
    case Step::Put:
        return client.put(dir.filePath(kName), kName);
    case Step::Get:
        return client.get(kName, dir.filePath(kName));
    case Step::Remove:
        return client.remove(kName);
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// Client ports of the control connections that sent commands, read from the server's log.
QSet<QString> controlConnections(const QString& log)
{
    QSet<QString> ports;
    static const QRegularExpression line(QStringLiteral("^127\\.0\\.0\\.1:(\\d+)-\\S* <- "),
                                         QRegularExpression::MultilineOption);
    // The set keeps each port once, so its size is the number of distinct control connections that
    // sent commands.
    for (auto it = line.globalMatch(log); it.hasNext();)
        ports.insert(it.next().captured(1));
    return ports;
}

} // namespace

// host stays empty for rows that normaliseHost must refuse, which the test compares through
// value_or.
struct NormaliseHostRow {
    const char* name;
    QString address{};
    QString host{}; // empty: refused
};

// remote defaults to kName, and bytes defaults to empty, so the "empty" row moves a zero-byte
// file.
struct PayloadRow {
    const char* name;
    QString remote = kName;
    QByteArray bytes{};
};

// The operation that a read-only login must be refused.
struct RefusedForReadOnlyUserRow {
    const char* name;
    Step step;
};

// The code page set for the run, and credentials that the server receives already converted into
// it.
struct LoginInTheCodePageRow {
    const char* name;
    QString codePage;
    QString user, password;
};

// An empty user is sent as "anonymous", as the log check shows.
struct RefusedLoginRow {
    const char* name;
    QString user{}, password{};
};

// silent picks a listener that never greets; otherwise the port is a closed one.
struct DeadScaleRow {
    const char* name;
    bool silent = false;
};

// The defaults are a working host in padded stored form and good credentials, so each row spoils
// exactly one field.
struct RefusedBeforeNetworkRow {
    const char* name;
    QString host = "127.  0.  0.  1";
    QString user = "scale";
    QString password = "s3cret";
};

struct BadRemoteNameRow {
    const char* name;
    QString remote{};
};

// command names the server command at which the fault fires, step is the operation run, and bytes
// sizes the file moved.
struct ServerFailsMidSessionRow {
    const char* name;
    QString command{};   // the server command that goes wrong; empty: the data flow
    bool hangUp = false; // hangs up, or else goes silent
    Step step;
    int bytes = 1; // size of the file to move
};

// stopAfterBurst maps to stallData, and trickleBytes per trickleMs paces the server. fileBytes has
// no default, so every row must set it.
struct DataFlowFloorRow {
    const char* name;
    bool stopAfterBurst = false;
    int trickleBytes = 0; // 0: full speed
    int trickleMs = 0;
    int fileBytes;
    bool ok = false;
};

// answer has the form "COMMAND=reply" that Faults::answerOn takes.
struct OnlyPositiveCompletionSucceedsRow {
    const char* name;
    QString answer; // what the server says instead of carrying out the command
    Step step;
};

// Chooses whether QUIT makes the server hang up or stall.
struct CloseWhenServerHangsUpOrStallsRow {
    const char* name;
    bool hangUp = false;
};

// Qt Test runs these private slots in order, calling initTestCase once and init before each
// function and each data row.
class TestFtpClient : public QObject {
    Q_OBJECT

private slots:
    // A server that fails to start aborts the whole run with its own error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.errorText())); }

    void init()
    {
        // Resets the code page with an empty name before each case, so a code page set by an
        // earlier case does not leak into later ones.
        text::setAnsiCodePage(QString());
        // Empties the server's folder and drops its faults before every case.
        QVERIFY2(m_server.clear(), qPrintable(m_server.errorText()));
    }

    void normaliseHost_data()
    {
        test::addDataRows<NormaliseHostRow>({
            {.name = "plain", .address = "192.168.1.10", .host = "192.168.1.10"},
            {.name = "stored form", .address = "192.168.  1. 10", .host = "192.168.1.10"},
            {.name = "padded groups", .address = " 10.  0.  0.  7", .host = "10.0.0.7"},
            {.name = "leading zeros are decimal", .address = "010.001.000.009", .host = "10.1.0.9"},
            {.name = "blank inside a group", .address = "1 0.0.0.1", .host = "10.0.0.1"},
            {.name = "top values", .address = "255.255.255.255", .host = "255.255.255.255"},
            {.name = "256", .address = "192.168.1.256"},
            {.name = "1000", .address = "1000.1.1.1"},
            {.name = "many digits", .address = "99999999999999999999.1.1.1"},
            {.name = "0.0.0.0", .address = "0.0.0.0"},
            {.name = "stored zero address", .address = "  0.  0.  0.  0"},
            {.name = "three groups", .address = "192.168.1"},
            {.name = "five groups", .address = "192.168.1.1.1"},
            {.name = "empty group", .address = "192..1.1"},
            {.name = "trailing dot", .address = "192.168.1.1."},
            {.name = "blank group", .address = "192.   .1.1"},
            {.name = "letters", .address = "192.168.a.1"},
            {.name = "host name", .address = "localhost"},
            {.name = "sign", .address = "192.168.+1.1"},
            {.name = "hex", .address = "0x7f.0.0.1"},
            {.name = "tab", .address = "192.168.\t1.1"},
            {.name = "arabic-indic digit", .address = QString::fromUtf8("192.168.\u0661.1")},
            {.name = "empty"},
            {.name = "blanks only", .address = "               "},
        });
    }
    void normaliseHost()
    {
        QFETCH(NormaliseHostRow, row);
        const std::optional<QString> result = ftp::normaliseHost(row.address);
        // value_or turns a refusal into an empty string, so refused rows match their empty host.
        QCOMPARE(result.value_or(QString()), row.host);
    }
    // put and get share the same payload rows.
    void put_data() { payloads(); }

    void put()
    {
        QFETCH(PayloadRow, row);
        const auto& [rowName, name, bytes] = row;
        QTemporaryDir dir;
        // The local file has a fixed name so that the remote name can differ from it, as with "x
        // %41;type=a".
        QVERIFY(writeFile(dir.filePath(QStringLiteral("local")), bytes));

        ftp::FtpClient client(m_server.settings());
        QVERIFY2(client.connect(), "connect");
        const ftp::Result result = client.put(dir.filePath(QStringLiteral("local")), name);
        QVERIFY2(result, qPrintable(result.errorText));
        client.close();
        QVERIFY(QFile::exists(m_server.filePath(name)));
        // The comparison is byte for byte, so any line-end conversion of the CR LF row would fail
        // it.
        QCOMPARE(readFile(m_server.filePath(name)), bytes);
    }
    void get_data() { payloads(); }

    void get()
    {
        QFETCH(PayloadRow, row);
        const auto& [rowName, name, bytes] = row;
        QVERIFY(writeFile(m_server.filePath(name), bytes));
        QTemporaryDir dir;
        // The local file is longer than some payloads, so a get that overwrote only its start
        // would leave a tail and fail the comparison.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("local")), "an older, longer local copy that must go"));

        ftp::FtpClient client(m_server.settings());
        QVERIFY2(client.connect(), "connect");
        const ftp::Result result = client.get(name, dir.filePath(QStringLiteral("local")));
        QVERIFY2(result, qPrintable(result.errorText));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("local"))), bytes);
        // Only "local" may remain, so the get must leave no temporary or extra file beside its
        // target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("local")});
    }

    // A put, a get and a remove on one client must share one control connection. The log must show
    // a listing, passive mode without EPSV, binary type, and QUIT on close.
    void wholeSessionOnOneConnection()
    {
        QVERIFY(writeFile(m_server.filePath(QStringLiteral("RPT0UALL.csv")), "report\r\n"));
        QVERIFY(writeFile(m_server.filePath(QStringLiteral("OLD0UALL.csv")), "old\r\n"));
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(kName), "plu\r\n"));

        {
            ftp::FtpClient client(m_server.settings());
            QVERIFY(client.connect());
            QVERIFY(client.put(dir.filePath(kName), kName));
            QVERIFY(client.get(QStringLiteral("RPT0UALL.csv"), dir.filePath(QStringLiteral("RPT0UALL.csv"))));
            const ftp::Result removed = client.remove(QStringLiteral("OLD0UALL.csv"));
            QVERIFY2(removed, qPrintable(removed.errorText));
            client.close();
        }

        QVERIFY(!QFile::exists(m_server.filePath(QStringLiteral("OLD0UALL.csv"))));
        QCOMPARE(readFile(m_server.filePath(kName)), QByteArray("plu\r\n"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("RPT0UALL.csv"))), QByteArray("report\r\n"));
        const QString log = m_server.log();
        // Only command lines count here, so data connections do not add to this number.
        QCOMPARE(controlConnections(log).size(), 1);
        QVERIFY(log.contains(QStringLiteral("<- LIST")));
        QVERIFY(log.contains(QStringLiteral("<- PASV")));
        QVERIFY(!log.contains(QStringLiteral("<- EPSV")));
        QVERIFY(log.contains(QStringLiteral("<- TYPE I")));
        QVERIFY(log.contains(QStringLiteral("<- QUIT")));
    }

    void refusedForReadOnlyUser_data()
    {
        test::addDataRows<RefusedForReadOnlyUserRow>({
            {.name = "put", .step = Step::Put},
            {.name = "delete", .step = Step::Remove},
        });
    }
    // Under read-only settings, put and delete both fail with 550 and leave the server's file
    // untouched.
    void refusedForReadOnlyUser()
    {
        QFETCH(RefusedForReadOnlyUserRow, row);
        QVERIFY(writeFile(m_server.filePath(kName), "on the scale\r\n"));
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(kName), "new\r\n"));

        ftp::FtpClient client(m_server.readOnlySettings());
        QVERIFY(client.connect());
        const ftp::Result result = runStep(client, row.step, dir);
        QVERIFY(!result);
        QCOMPARE(result.replyCode, 550L);
        QVERIFY2(result.errorText.contains(QStringLiteral("550")), qPrintable(result.errorText));
        QCOMPARE(readFile(m_server.filePath(kName)), QByteArray("on the scale\r\n"));
        // Only a refused delete lets its session go on, on the same connection.
        QCOMPARE(result.refused, row.step == Step::Remove);
        if (result.refused) {
            // After a refused delete, a get on the same client still works, and the log still
            // shows a single connection.
            QVERIFY(client.get(kName, dir.filePath(QStringLiteral("fetched"))));
            QCOMPARE(controlConnections(m_server.log()).size(), 1);
        }
    }

    void loginInTheCodePage_data()
    {
        // clang-format off
        test::addDataRows<LoginInTheCodePageRow>({
            {.name = "windows-1252", .codePage = "windows-1252", .user = QString::fromUtf8("käse"), .password = QString::fromUtf8("pässwörd€")},
            {.name = "GBK", .codePage = "GBK", .user = QString::fromUtf8("秤"), .password = QString::fromUtf8("密码")},
            {.name = "outside the code page", .codePage = "windows-1252", .user = "scale", .password = QString::fromUtf8("密码")},
        });
        // clang-format on
    }
    // The scale keeps its login in the code page: a server taking the bytes as sent (latin-1) tells them from UTF-8.
    void loginInTheCodePage()
    {
        QFETCH(LoginInTheCodePageRow, row);
        // The code page decides what toAnsi produces below.
        text::setAnsiCodePage(row.codePage);
        bool encodable = true;
        // A separate server with its own credentials and latin-1 decoding, instead of the shared
        // one.
        FtpServer server;
        FtpServer::Options options;
        options.encoding = QStringLiteral("latin-1");
        // Reading the toAnsi bytes as latin-1 maps each byte to one character, so the server
        // expects exactly the bytes in the code page.
        options.user = QString::fromLatin1(text::toAnsi(row.user));
        // encodable turns false when the password has characters outside the code page, as with
        // Chinese under windows-1252.
        options.password = QString::fromLatin1(text::toAnsi(row.password, &encodable));
        QVERIFY2(server.start(options), qPrintable(server.errorText()));
        ftp::FtpClient client(test::loopbackSettings(server.port(), row.user, row.password));
        const ftp::Result result = client.connect();
        // connect must succeed exactly when the credentials fit the code page.
        QVERIFY2(bool(result) == encodable, qPrintable(result.errorText));
        QCOMPARE(server.log().contains(QStringLiteral("FTP session opened")), encodable); // refused before the network
    }

    void refusedLogin_data()
    {
        test::addDataRows<RefusedLoginRow>({
            {.name = "wrong password", .user = "scale", .password = "wrong-pass"},
            {.name = "unknown user", .user = "intruder", .password = "s3cret"},
            {.name = "empty password", .user = "scale"},
            {.name = "no user: anonymous"},
        });
    }
    void refusedLogin()
    {
        QFETCH(RefusedLoginRow, row);
        ftp::FtpClient client(test::loopbackSettings(m_server.port(), row.user, row.password));
        const ftp::Result result = client.connect();
        QVERIFY(!result);
        // 530 is the FTP reply for a login that was not accepted.
        QCOMPARE(result.replyCode, 530L);
        QVERIFY(!result.errorText.isEmpty());
        // The error text must not echo a non-empty user or password.
        QVERIFY(row.user.isEmpty() || !result.errorText.contains(row.user));
        QVERIFY(row.password.isEmpty() || !result.errorText.contains(row.password));
        // The login was attempted on the wire, with an empty user sent as "anonymous".
        QVERIFY(m_server.log().contains(QStringLiteral("<- USER ")
                                        + (row.user.isEmpty() ? QStringLiteral("anonymous") : row.user)));
    }

    void deadScale_data()
    {
        test::addDataRows<DeadScaleRow>({
            {.name = "closed port"},
            {.name = "silent listener", .silent = true},
        });
    }
    void deadScale()
    {
        QFETCH(DeadScaleRow, row);
        // Both are created, but only the one chosen by the row is used.
        test::SilentListener listener;
        test::ClosedPort closed;
        ftp::Settings settings = test::loopbackSettings(row.silent ? listener.port() : closed.port(), "scale",
                                                        "s3cret");
        // Guards that a usable port was obtained before relying on it.
        QVERIFY(settings.port != 0);
        // Only the connect bound is short: it alone must cover a greeting that never comes.
        settings.timeouts.connect = test::shortTimeouts().connect;

        ftp::FtpClient client(settings);
        QElapsedTimer clock;
        clock.start();
        const ftp::Result result = client.connect();
        QVERIFY(!result);
        QVERIFY(!result.errorText.isEmpty());
        // replyCode 0 means no FTP reply arrived at all.
        QCOMPARE(result.replyCode, 0L);
        // A hang guard, not a speed check: the bound is the 2 s time-out with room for a loaded machine.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    }

    // Rows use the all-zero address and CR, LF or NUL in credentials that could smuggle a command
    // such as DELE.
    void refusedBeforeNetwork_data()
    {
        test::addDataRows<RefusedBeforeNetworkRow>({
            {.name = "0.0.0.0", .host = "  0.  0.  0.  0"},
            {.name = "CR LF in user", .user = "scale\r\nDELE PLU0UALL.csv"},
            {.name = "LF in password", .password = "s3cret\nDELE x"},
            {.name = "CR in password", .password = "s3c\rret"},
            {.name = "NUL in password", .password = QStringLiteral("s3cret") + QChar(0) + "x"},
        });
    }
    void refusedBeforeNetwork()
    {
        QFETCH(RefusedBeforeNetworkRow, row);
        QVERIFY(writeFile(m_server.filePath(kName), "keep\r\n"));
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(kName), "local\r\n"));

        ftp::Settings settings = m_server.settings();
        settings.host = row.host;
        settings.user = row.user;
        settings.password = row.password;
        ftp::FtpClient client(settings);
        // Every operation fails with replyCode 0, and the error text echoes neither the password
        // fragment nor the smuggled command.
        for (Step step : {Step::Connect, Step::Put, Step::Get, Step::Remove}) {
            const ftp::Result result = runStep(client, step, dir);
            QVERIFY(!result);
            QCOMPARE(result.replyCode, 0L);
            QVERIFY(!result.errorText.contains(QStringLiteral("s3c")));
            QVERIFY(!result.errorText.contains(QStringLiteral("DELE")));
        }

        QCOMPARE(readFile(dir.filePath(kName)), QByteArray("local\r\n"));

        // A good session afterwards is the first and only one the server saw.
        ftp::FtpClient good(m_server.settings());
        QVERIFY(good.connect());
        // Exactly one session opened, so none of the refused steps reached the server.
        QCOMPARE(m_server.log().count(QStringLiteral("FTP session opened")), 1);
        QCOMPARE(readFile(m_server.filePath(kName)), QByteArray("keep\r\n"));
    }

    // Rows are names that are not one plain file in the server's folder: paths, separators, dot
    // names and control characters.
    void badRemoteName_data()
    {
        test::addDataRows<BadRemoteNameRow>({
            {.name = "empty"},
            {.name = "absolute path", .remote = "/etc/passwd"},
            {.name = "sub-folder", .remote = "sub/PLU0UALL.csv"},
            {.name = "parent", .remote = "../PLU0UALL.csv"},
            // libcurl drops these from the URL: a get would store the folder's listing, a delete say "DELE ..".
            {.name = "parent alone", .remote = ".."},
            {.name = "current folder", .remote = "."},
            {.name = "backslash", .remote = "..\\PLU0UALL.csv"},
            {.name = "CR LF", .remote = "x\r\nDELE PLU0UALL.csv"},
            {.name = "NUL", .remote = QStringLiteral("x") + QChar(0) + "y"},
        });
    }
    void badRemoteName()
    {
        QFETCH(BadRemoteNameRow, row);
        const QString& name = row.remote;
        QVERIFY(writeFile(m_server.filePath(kName), "keep\r\n"));
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("local")), "local\r\n"));

        ftp::FtpClient client(m_server.settings());
        QVERIFY(client.connect());
        // Commands counted after login, so that any later command would raise the count.
        const qsizetype commandsSent = m_server.log().count(QStringLiteral(" <- "));
        QVERIFY(!client.put(dir.filePath(QStringLiteral("local")), name));
        QVERIFY(!client.get(name, dir.filePath(QStringLiteral("fetched"))));
        QVERIFY(!client.remove(name));
        // An unchanged count means all three operations were refused before any command was sent.
        QCOMPARE(m_server.log().count(QStringLiteral(" <- ")), commandsSent);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("fetched"))));
        QCOMPARE(readFile(m_server.filePath(kName)), QByteArray("keep\r\n"));
        // The server folder still holds only kName, so no stray file was created.
        QCOMPARE(QDir(m_server.rootPath()).entryList(QDir::Files), QStringList{kName});
    }

    void serverFailsMidSession_data()
    {
        test::addDataRows<ServerFailsMidSessionRow>({
            {.name = "PASS hangs up", .command = "PASS", .hangUp = true, .step = Step::Connect},
            {.name = "PASS stalls", .command = "PASS", .step = Step::Connect},
            {.name = "LIST hangs up", .command = "LIST", .hangUp = true, .step = Step::Connect},
            {.name = "LIST stalls", .command = "LIST", .step = Step::Connect},
            {.name = "STOR hangs up", .command = "STOR", .hangUp = true, .step = Step::Put},
            {.name = "STOR stalls", .command = "STOR", .step = Step::Put},
            {.name = "RETR hangs up", .command = "RETR", .hangUp = true, .step = Step::Get},
            {.name = "RETR stalls", .command = "RETR", .step = Step::Get},
            {.name = "DELE hangs up", .command = "DELE", .hangUp = true, .step = Step::Remove},
            {.name = "DELE stalls", .command = "DELE", .step = Step::Remove},
            // Larger than the socket buffers, so a stalled put cannot finish into them.
            {.name = "data of a put stalls", .step = Step::Put, .bytes = 32 * 1024 * 1024},
            // Larger than the server's first chunk.
            {.name = "data of a get stalls", .step = Step::Get, .bytes = 1024 * 1024},
        });
    }
    void serverFailsMidSession()
    {
        QFETCH(ServerFailsMidSessionRow, row);
        const auto& [rowName, command, hangUp, step, bytes] = row;
        FtpServer::Faults faults;
        // An empty command means the data connection stalls. Otherwise the command is added to the
        // hang-up list or the stall list.
        if (command.isEmpty())
            faults.stallData = true;
        else
            (hangUp ? faults.dropOn : faults.stallOn) << command;
        QVERIFY(m_server.setFaults(faults));
        QTemporaryDir dir;
        // A get needs the file on the server, while the other steps need it locally.
        QVERIFY(writeFile(step == Step::Get ? m_server.filePath(kName) : dir.filePath(kName), QByteArray(bytes, 'x')));

        ftp::Settings settings = m_server.settings();
        // Short time-outs let each stall fail within the test's bound.
        settings.timeouts = test::shortTimeouts();
        ftp::FtpClient client(settings);
        QElapsedTimer clock;
        clock.start();
        // Connect rows run connect through runStep itself, while the other rows connect first.
        if (step != Step::Connect)
            QVERIFY(client.connect());
        const ftp::Result result = runStep(client, step, dir);
        QVERIFY(!result);
        QVERIFY(!result.errorText.isEmpty());
        // close after a failure must also return within the bound below.
        client.close();
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        // A failed get must leave nothing in the folder, hidden temporary files included.
        if (step == Step::Get)
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // 100 bytes per 250 ms is 400 bytes/s, below the floor. 2048 bytes per 100 ms is about 20
    // KiB/s, above it, so 16 KiB arrives in under a second.
    void dataFlowFloor_data()
    {
        // The floor is 1,024 bytes in any second. Averaged over several seconds, the first stop would fail
        // late and the trickle never.
        // clang-format off
        test::addDataRows<DataFlowFloorRow>({
            {.name = "stops after a burst", .stopAfterBurst = true, .fileBytes = 1024 * 1024},
            {.name = "trickles below the floor", .trickleBytes = 100, .trickleMs = 250, .fileBytes = 64 * 1024},
            {.name = "slow but above the floor", .trickleBytes = 2048, .trickleMs = 100, .fileBytes = 16 * 1024, .ok = true},
        });
        // clang-format on
    }
    void dataFlowFloor()
    {
        QFETCH(DataFlowFloorRow, row);
        FtpServer::Faults faults;
        faults.stallData = row.stopAfterBurst;
        faults.trickleBytes = row.trickleBytes;
        faults.trickleMs = row.trickleMs;
        QVERIFY(m_server.setFaults(faults));
        QByteArray bytes(row.fileBytes, Qt::Uninitialized);
        // i * 7 wraps through all byte values, so a dropped or misplaced byte changes the content.
        for (int i = 0; i < row.fileBytes; ++i)
            bytes[i] = char(i * 7);
        QVERIFY(writeFile(m_server.filePath(kName), bytes));
        QTemporaryDir dir;

        ftp::Settings settings = m_server.settings();
        // Only the stall bound is shortened, so only the data-flow check can end these transfers
        // early.
        settings.timeouts.stalled = test::shortTimeouts().stalled;
        ftp::FtpClient client(settings);
        QVERIFY(client.connect());
        QElapsedTimer clock;
        clock.start();
        const ftp::Result result = client.get(kName, dir.filePath(kName));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(bool(result), row.ok);
        if (row.ok) {
            QCOMPARE(readFile(dir.filePath(kName)), bytes);
            return;
        }
        // The error text names the floor the transfer fell below.
        QVERIFY2(result.errorText.contains(QStringLiteral("1024 bytes in 1 s")), qPrintable(result.errorText));
        // The span and the client's 100 ms beat, with room for a loaded machine.
        QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed)));
        // A get cut off by the floor leaves no partial file, hidden ones included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void onlyPositiveCompletionSucceeds_data()
    {
        // FTP replies 350 (pending) and 150 (preliminary) are not 2xx completions, so remove must
        // not report success on them.
        test::addDataRows<OnlyPositiveCompletionSucceedsRow>({
            {.name = "DELE pending", .answer = "DELE=350 Waiting for more", .step = Step::Remove},
            {.name = "DELE preliminary", .answer = "DELE=150 About to delete", .step = Step::Remove},
        });
    }
    void onlyPositiveCompletionSucceeds()
    {
        QFETCH(OnlyPositiveCompletionSucceedsRow, row);
        FtpServer::Faults faults;
        faults.answerOn << row.answer;
        QVERIFY(m_server.setFaults(faults));
        QVERIFY(writeFile(m_server.filePath(kName), "keep\r\n"));
        QTemporaryDir dir;
        ftp::Settings settings = m_server.settings();
        settings.timeouts = test::shortTimeouts();
        ftp::FtpClient client(settings);
        QVERIFY(client.connect());
        const ftp::Result result = runStep(client, row.step, dir);
        QVERIFY(!result);
        QVERIFY(!result.errorText.isEmpty());
        client.close();
        // The server answered instead of deleting, so the file is still whole.
        QCOMPARE(readFile(m_server.filePath(kName)), QByteArray("keep\r\n"));
    }

    void closeWhenServerHangsUpOrStalls_data()
    {
        test::addDataRows<CloseWhenServerHangsUpOrStallsRow>({
            {.name = "QUIT hangs up", .hangUp = true},
            {.name = "QUIT stalls"},
        });
    }
    void closeWhenServerHangsUpOrStalls()
    {
        QFETCH(CloseWhenServerHangsUpOrStallsRow, row);
        // The fault fires at QUIT, so connect succeeds and only close meets it.
        FtpServer::Faults faults;
        (row.hangUp ? faults.dropOn : faults.stallOn) << QStringLiteral("QUIT");
        QVERIFY(m_server.setFaults(faults));
        ftp::Settings settings = m_server.settings();
        settings.timeouts = test::shortTimeouts();

        ftp::FtpClient client(settings);
        QVERIFY(client.connect());
        QElapsedTimer clock;
        clock.start();
        client.close();
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        // The same client starts afresh.
        QVERIFY(m_server.setFaults({}));
        QVERIFY(client.connect());
    }

    // A client whose login failed is destroyed first, then a fresh client must connect and keep
    // working after a refused remove of a missing file.
    void secondSessionAfterFailure()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(kName), "plu\r\n"));

        ftp::Settings wrong = m_server.settings();
        wrong.password = QStringLiteral("nope");
        {
            ftp::FtpClient failed(wrong);
            QVERIFY(!failed.connect());
        }
        ftp::FtpClient client(m_server.settings());
        QVERIFY(client.connect());
        // A refused command leaves the session usable.
        QVERIFY(!client.remove(QStringLiteral("NOT0UALL.csv")));
        const ftp::Result result = client.put(dir.filePath(kName), kName);
        QVERIFY2(result, qPrintable(result.errorText));
        QCOMPARE(readFile(m_server.filePath(kName)), QByteArray("plu\r\n"));
    }

    void putMissingLocalFile()
    {
        QTemporaryDir dir;

        ftp::FtpClient client(m_server.settings());
        QVERIFY(client.connect());
        const ftp::Result result = client.put(dir.filePath(kName), kName);
        QVERIFY(!result);
        // The error text names the missing local path, and no remote file appears.
        QVERIFY2(result.errorText.contains(dir.filePath(kName)), qPrintable(result.errorText));
        QVERIFY(!QFile::exists(m_server.filePath(kName)));
    }

    void getMissingRemoteFileLeavesNoLocalFile()
    {
        QTemporaryDir dir;

        ftp::FtpClient client(m_server.settings());
        QVERIFY(client.connect());
        const ftp::Result result = client.get(kName, dir.filePath(kName));
        QVERIFY(!result);
        // 550 comes from the server, and no local file, hidden or not, is created.
        QCOMPARE(result.replyCode, 550L);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A disk that refuses to grow the file fails the fetch and keeps the previous copy whole.
    void getOntoFullDiskKeepsPreviousFile()
    {
        // 12000 bytes cannot fit under the 4096-byte size limit below, so writing the fetched file
        // must fail.
        QVERIFY(writeFile(m_server.filePath(kName), QByteArray(12000, 'x')));
        QTemporaryDir dir;
        const QByteArray previous = "the previous fetch";
        QVERIFY(writeFile(dir.filePath(kName), previous));

        // The lambda reduces the run to a string, so the outcome can be checked after the limit is
        // lifted.
        const std::optional<QString> outcome = test::runUnderFileSizeLimit(4096, [&] {
            ftp::FtpClient client(m_server.settings());
            const ftp::Result connected = client.connect();
            if (!connected)
                return QStringLiteral("connect: ") + connected.errorText;
            const ftp::Result got = client.get(kName, dir.filePath(kName));
            return got ? QStringLiteral("succeeded") : QStringLiteral("failed: ") + got.errorText;
        });
        QVERIFY(outcome);
        QVERIFY2(outcome->startsWith(QLatin1String("failed: ")), qPrintable(*outcome));
        // The previous copy keeps its content, and no temporary file is left beside it.
        QCOMPARE(readFile(dir.filePath(kName)), previous);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
    }

    // The silent listener keeps connect waiting for a greeting until it times out. A 20 ms timer
    // counts ticks meanwhile, so at least 10 ticks means about 200 ms of events were handled
    // during the call.
    void runOffUiThreadKeepsEventsFlowing()
    {
        test::SilentListener listener;
        ftp::Settings settings = test::loopbackSettings(listener.port(), "scale", "s3cret");
        settings.timeouts = test::shortTimeouts();
        ftp::FtpClient client(settings);

        int ticks = 0;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        const ftp::Result result = ftp::runOffUiThread([&] { return client.connect(); });
        timer.stop();
        QVERIFY(!result);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }

    // runOffUiThread returns the callable's value, also runs void callables, and rethrows a
    // std::runtime_error in the caller.
    void runOffUiThreadRethrows()
    {
        QCOMPARE(ftp::runOffUiThread([] { return 42; }), 42);
        bool ran = false;
        ftp::runOffUiThread([&] { ran = true; });
        QVERIFY(ran);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ftp::runOffUiThread([]() -> int { throw std::runtime_error("x"); }));
    }

private:
    void payloads()
    {
        // Four rounds of 0 to 255 give 1024 bytes, with each byte value appearing four times.
        QByteArray allBytes;
        for (int round = 0; round < 4; ++round)
            for (int b = 0; b < 256; ++b)
                allBytes.append(char(b));
        QByteArray large(3 * 1024 * 1024, Qt::Uninitialized);
        quint32 x = 12345;
        for (char& c : large)
            c = char((x = x * 1103515245u + 12345u) >> 24);
        // CR LF, lone LF, lone CR and CR CR LF together, so any text-mode conversion alters the
        // bytes.
        const QByteArray crlf("1,,1,Apple\r\n2,,2,Pear\r\nlone LF\nlone CR\r\r\n");

        test::addDataRows<PayloadRow>({
            {.name = "CR LF text", .bytes = crlf},
            {.name = "all byte values", .bytes = allBytes},
            {.name = "empty"},
            {.name = "3 MB", .bytes = large},
            // Must reach the server as this very name, not as an ASCII-mode transfer of "x A".
            {.name = "name with blank, percent and type suffix", .remote = "x %41;type=a", .bytes = crlf},
        });
    }

    // One server for every case: each starts on an empty folder, without faults.
    FtpServer m_server;
};

// No GUI application is needed, and the moc include is required because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
