/*
 * Runs the program's real Main() start and its exit around each test function of a StartUpTest.
 * init() gives every function a fresh program folder, a settings file and a recorder for message
 * boxes. cleanup() first drops the test's seams, then closes any main window still loaded, then
 * the database and the instance lock, so the next function starts from nothing.
 */
#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/ProgramExit.h"
#include "app/SingleInstance.h"
#include "app/WorkingDatabase.h"
#include "app/ui/Main.h"
#include "app/ui/frmEnd.h"
#include "mainwindow/ui/frmMain.h"
#include "plu/ui/PluListView.h"
#include "reports/ui/ReportDialogs.h"
#include "state/SharedData.h"
#include "support/DumpRows.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

namespace quorvane::test {

using namespace app;

// Each value is a CRLF-ended line with the name second of five: storeDump("Main") gives " 1
// \r\nMain\r\n 0 \r\n 0 \r\n 255 \r\n".
QByteArray storeDump(const char* name) { return QByteArray(" 1 \r\n") + name + "\r\n 0 \r\n 0 \r\n 255 \r\n"; }

QStringList storeNames()
{
    QStringList names;
    // The name is the second field of each STORE row, taken in the order rowsOf() yields the rows.
    for (const QVariantList& row : rowsOf(dumpOf(QStringLiteral("STORE"))))
        names << row[1].toString();
    return names;
}

QStringList visibleWindows()
{
    QStringList names;
    // Hidden top-level widgets are skipped, so a failed start that leaves only hidden windows
    // compares equal to an empty list.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    return names;
}

void StartUpTest::startRunning()
{
    QCOMPARE(Main(), StartOutcome::Running);
    QVERIFY(findWindow(QStringLiteral("frmMain")));
    QVERIFY(!findWindow(QStringLiteral("frmLoading")));
}

void StartUpTest::closeOrderly()
{
    // Cleared first, so the 0 compared below is the code this close records and not one left over
    // from the start.
    clearExitCode();
    closeMainWindow();
    QCOMPARE(exitCode(), std::optional<int>(0));
    QVERIFY(!QFile::exists(file(WorkingDb)));
    QVERIFY(!mainwindow::frmMain::isLoaded());
}

void StartUpTest::crash()
{
    // The same teardown as cleanup() but without closeMainWindow(), so no exit code is recorded;
    // the posted deferred deletions then run so the unloaded window's widgets are gone before the
    // next Main().
    CloseDatabase();
    releaseInstanceLock();
    mainwindow::frmMain::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void StartUpTest::checkFailedStart(ui::MsgIcon icon, const QStringList& fragments)
{
    // Taken before Main(), so the final comparison shows that a failed start changed no file of
    // the folder.
    const auto before = snapshot(m_folder->path());
    QCOMPARE(Main(), StartOutcome::Failed);
    QCOMPARE(visibleWindows(), QStringList());
    QVERIFY(!mainwindow::frmMain::isLoaded());
    // Exactly one message; every fragment is then looked for in that one text, and the whole text
    // is printed when a fragment is missing.
    QCOMPARE(m_messages->messages.size(), 1);
    QCOMPARE(m_messages->messages[0].icon, icon);
    QCOMPARE(m_messages->messages[0].title, QStringLiteral("Quorvane"));
    for (const QString& f : fragments)
        QVERIFY2(m_messages->messages[0].text.contains(f), qPrintable(m_messages->messages[0].text));
    QCOMPARE(snapshot(m_folder->path()), before);
}

void StartUpTest::init()
{
    m_folder = std::make_unique<ProgramFolderFixture>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeFile(file("ini/setting.cfg"),
                      " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\nVelcor Weighing\r\n"));
    m_messages = std::make_unique<MessageRecorder>();
    clearExitCode();
}

void StartUpTest::cleanup()
{
    // A test's seams go before the exit below runs: they may hold what the test function held.
    setFolderOperationCheck(nullptr);
    setExitHandler(nullptr);
    plu::observePLUListLoads({});
    reports::setFileDialogHandler(nullptr);
    // A failed start, a crash or closeOrderly() leaves no main window, so a close is tried only
    // when one is still loaded.
    if (mainwindow::frmMain::isLoaded())
        closeMainWindow();
    CloseDatabase();
    releaseInstanceLock();
    m_messages.reset();
    m_folder.reset();
}

} // namespace quorvane::test
