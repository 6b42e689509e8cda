// Failed writes: every file the program writes fails whole when the disk refuses bytes, and the previous file stays;
// the next start offers the kept working database back.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/ProgramExit.h"
#include "app/SingleInstance.h"
#include "app/ui/Main.h"
#include "app/ui/frmEnd.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/text/TextFile.h"
#include "settings/Settings.h"
#include "state/SharedData.h"
#include "support/ChildProcess.h"
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace quorvane;
using namespace quorvane::app;
using namespace quorvane::test;

namespace {

struct WriteFailRow {
    const char* name;
    QString saved{};          // store saved by the exit before, empty for none
    QString added{};          // store added in the run whose exit fails
    bool unencodable = false; // a payment key the code page cannot hold, closing window first
    qint64 limit = 0;         // largest file the child may write; 0: no child
    QString failingFile;      // named in the message
    bool resume = false;      // Yes when the next start offers the kept working database
    bool fullDisk = false;    // a real one (ENOSPC), not the limit
};
// Runs `body` in a child process whose program folder lies on a small file system of its own, filled up first, so that
// writes there fail as on a full disk (ENOSPC); what the body leaves there is copied back. "\x01" and why when the
// system refuses the mount.
std::optional<QString> onFullDisk(const QString& folder, const std::function<QString()>& body)
{
    return test::runInChild([&]() -> QString {
        const QString disk = folder + QStringLiteral("-disk");
        const QByteArray f = QFile::encodeName(folder), d = QFile::encodeName(disk);
        const auto map = [](const char* file, const QByteArray& line) { // a mount namespace of our own, without root
            const int fd = ::open(file, O_WRONLY);
            return fd >= 0 && ::write(fd, line.constData(), size_t(line.size())) == line.size() && ::close(fd) == 0;
        };
        const QByteArray uid = "0 " + QByteArray::number(::getuid()) + " 1",
                         gid = "0 " + QByteArray::number(::getgid()) + " 1";
        if (::unshare(CLONE_NEWNS) != 0
            && (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !map("/proc/self/setgroups", "deny")
                || !map("/proc/self/uid_map", uid) || !map("/proc/self/gid_map", gid)))
            return QStringLiteral("\x01no mount namespace: ") + qt_error_string(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !QDir().mkpath(disk)
            || ::mount("tmpfs", d.constData(), "tmpfs", 0, "size=8m") != 0 || !test::copyFolder(folder, disk)
            || ::mount(d.constData(), f.constData(), nullptr, MS_BIND, nullptr) != 0)
            return QStringLiteral("\x01no small file system: ") + qt_error_string(errno);
        const int filler = ::open(f + "/filler", O_WRONLY | O_CREAT, 0600);
        for (const QByteArray block(4096, 'x'); ::write(filler, block.constData(), 4096) > 0;) {
        }
        const QString result = body();
        ::close(filler);
        ::unlink(d + "/filler");
        ::umount2(f.constData(), MNT_DETACH);
        QDir(folder).removeRecursively();
        test::copyFolder(disk, folder);
        ::umount2(d.constData(), MNT_DETACH);
        ::rmdir(d.constData());
        return result;
    });
}

} // namespace

class TestFailedWrites : public StartUpTest {
    Q_OBJECT

private slots:
    // Every file the program writes fails whole when the disk refuses bytes, in a child process under a
    // file-size limit, and the previous file stays; so does a dump with a text the code page cannot hold.
    void failedWriteKeepsThePreviousFiles_data()
    {
        // clang-format off
        test::addDataRows<WriteFailRow>({
            {.name = "a small dump on a full disk", .saved = "Saved", .added = "Unsaved", .limit = 40, .failingFile = "tempstore.txt"},
            {.name = "a small dump on a full disk, its work taken back", .saved = "Saved", .added = "Unsaved", .limit = 40, .failingFile = "tempstore.txt", .resume = true},
            {.name = "the lock file on a full disk", .limit = 1, .failingFile = "quorvane.lock"},
            {.name = "the lock file on a real full disk", .failingFile = "quorvane.lock", .fullDisk = true},
            {.name = "the dumps on a real full disk, the work taken back", .saved = "Saved", .added = "Unsaved", .failingFile = "tempstore.txt", .resume = true, .fullDisk = true},
            {.name = "the completion marker on a full disk", .limit = 4, .failingFile = ".complete"},
            {.name = "the settings file on a full disk", .limit = 16, .failingFile = "setting.cfg"},
            {.name = "a text the code page cannot hold", .saved = "Saved", .unencodable = true, .failingFile = "temppaymentkeyfile.txt"},
        });
        // clang-format on
    }
    void failedWriteKeepsThePreviousFiles()
    {
        QFETCH(WriteFailRow, row);
        const auto& [rowName, saved, added, unencodable, limit, failingFile, resume, fullDisk] = row;
        const auto failing = [&](const std::function<QString()>& body) {
            return fullDisk ? onFullDisk(m_folder->path(), body) : test::runUnderFileSizeLimit(limit, body);
        };
        if (failingFile == QLatin1String(InstanceLockFile)) {
            const auto said = failing(
                [&] { return Main() == StartOutcome::Failed ? m_messages->messages.value(0).text : QString(); });
            QVERIFY(said);
            if (said->startsWith(u'\x01'))
                QSKIP(qPrintable(said->mid(1)));
            for (const QString& s : {failingFile, QStringLiteral("no space left")})
                QVERIFY2(said->contains(s), qPrintable(*said));
            return;
        }
        if (failingFile == QLatin1String("setting.cfg")) {
            const QByteArray before = test::readFile(file("ini/setting.cfg"));
            SettingsRecord settings;
            settings.gSysStore = 1;
            settings.gTreeRootName = QStringLiteral("All stores");
            const auto said = test::runUnderFileSizeLimit(limit, [&] {
                try {
                    settings::writeSettingsFile(file("ini/setting.cfg"), settings);
                } catch (const text::FileError& e) {
                    return e.message();
                }
                return QString();
            });
            QVERIFY(said);
            QVERIFY2(said->contains(failingFile), qPrintable(*said));
            QCOMPARE(test::readFile(file("ini/setting.cfg")), before);
            return;
        }
        startRunning();
        if (!saved.isEmpty())
            test::insertRow(test::dumpOf(QStringLiteral("STORE")), {1, saved, 0, 0, 255});
        closeOrderly();
        const auto savedDumps = test::snapshot(dumpFolder());

        startRunning();
        if (!added.isEmpty())
            test::insertRow(test::dumpOf(QStringLiteral("STORE")), {2, added, 0, 0, 255});
        if (unencodable)
            test::insertRow(test::dumpOf(QStringLiteral("KVB_AD")), {1, 0, QStringLiteral("\u73b0\u91d1"), 0});
        int code = -1;
        QStringList messages;
        if (limit > 0 || fullDisk) {
            const auto said = failing([&] {
                test::closeMainWindow();
                QStringList out{QString::number(exitCode().value_or(-1))};
                for (const ui::MsgRequest& m : std::as_const(m_messages->messages))
                    out << m.text;
                return out.join(QChar(0x1f));
            });
            QVERIFY(said);
            if (said->startsWith(u'\x01'))
                QSKIP(qPrintable(said->mid(1)));
            messages = said->split(QChar(0x1f));
            code = messages.takeFirst().toInt();
            crash(); // what the child's exit left of this process
        } else {
            // As after the data-format dialog: a close of the main window while the closing window is at
            // work starts no second shutdown.
            bool refused = false;
            m_messages->onMessage = [&](const ui::MsgRequest&) {
                if (QWidget* w = test::findWindow(QStringLiteral("frmMain")))
                    refused = !w->close();
            };
            frmEnd::Show();
            QVERIFY(refused);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            m_messages->onMessage = nullptr;
            code = exitCode().value_or(-1);
            for (const ui::MsgRequest& m : std::as_const(m_messages->messages))
                messages << m.text;
            QCOMPARE(m_messages->messages.value(0).icon, ui::MsgIcon::Critical);
        }
        QCOMPARE(code, 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(failingFile), qPrintable(messages[0]));
        QCOMPARE(test::snapshot(dumpFolder()), savedDumps);
        QVERIFY(!QFileInfo::exists(newDumpFolder()));
        QVERIFY(!QFile::exists(file(InstanceLockFile)));
        const QStringList marks = QDir(file("Database")).entryList({QStringLiteral("Orvo2005_New.mdb.*.kept")});
        QCOMPARE(marks.size(), 1);
        const QString kept = file("Database/") + marks[0].chopped(5);
        QVERIFY2(messages[0].contains(kept), qPrintable(messages[0]));

        // The next start offers the work of the run back, once: Yes makes it the working database, No loads the
        // old set and leaves it where it is, both named in the question.
        m_messages->messages.clear();
        m_messages->yesNo = resume ? ui::MsgYes : ui::MsgNo;
        startRunning();
        QStringList stores = saved.isEmpty() ? QStringList() : QStringList{saved};
        if (resume && !added.isEmpty())
            stores << added;
        QCOMPARE(storeNames(), stores);
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages[0].key, QStringLiteral("keptDbOffer"));
        QVERIFY2(m_messages->messages[0].text.contains(kept), qPrintable(m_messages->messages[0].text));
        QCOMPARE(QFile::exists(kept), !resume);
        closeOrderly();
        startRunning();
        QCOMPARE(storeNames(), stores);
        QCOMPARE(m_messages->messages.size(), 1);
        closeOrderly();
    }
};

QTEST_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
