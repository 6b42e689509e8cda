#include "app/ui/Main.h"

#include "app/SingleInstance.h"
#include "app/ui/TerminationExit.h"
#include "app/ui/frmEnd.h"
#include "app/ui/frmLoading.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/ui/HandlerRun.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowOpener.h"

#include <QCoreApplication>
#include <QTimer>

namespace quorvane::app {

StartOutcome Main()
{
    QString error;
    switch (acquireInstanceLock(&error)) {
    case InstanceLock::HeldByOther:
        return StartOutcome::AlreadyRunning;
    case InstanceLock::Failed:
        ui::msgBox(error, ui::MsgIcon::Critical);
        return StartOutcome::Failed;
    case InstanceLock::Acquired:
        break;
    }
    ui::windows().setExiting(false); // a run that starts has no exit under way (tests start several in one process)
    app::StartUpResult started = app::StartUpResult::Failed;
    bool quit = false;
    {
        frmLoading loading; // holds a quit from here on
        started = loading.Form_Load();
        quit = loading.quitRequested();
    }
    if (started != app::StartUpResult::Started) {
        releaseInstanceLock();
        return started == app::StartUpResult::Ended ? StartOutcome::Ended : StartOutcome::Failed;
    }
    showMainWindow(); // already visible: brings it to the front
    // Until here a request ends the process at once, which a start can bear: it has changed nothing yet that the
    // next start does not put right.
    endOnTerminationRequests();
    ui::closeEveryWindowOnQuit(); // a logout ends the program through its exit, whatever is open
    // A quit that came when the start had gone too far to be undone ends the program through its exit, from the
    // event loop (one posted before the loop runs is not delivered).
    if (quit)
        QTimer::singleShot(0, mainwindow::frmMain::form(), [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        });
    return StartOutcome::Running;
}

void showMainWindow()
{
    const bool loaded = mainwindow::frmMain::isLoaded();
    mainwindow::frmMain* window = mainwindow::frmMain::form();
    if (!loaded)
        QObject::connect(window, &mainwindow::frmMain::unloadRequested, window, [] {
            // A close while the shutdown is at work starts no second one.
            if (!frmEnd::isRunning())
                frmEnd::Show();
        });
    window->Show();
}

} // namespace quorvane::app
