/*
 * Starts the Qt application, sets the program folder, makes a program exit end the event loop with
 * its code, and turns the outcome of app::Main into the process's exit code.
 */
#include "app/ui/Main.h"
#include "app/ProgramExit.h"
#include "state/ProgramFolder.h"

#include <QApplication>

using namespace quorvane;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends through the shutdown, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = qEnvironmentVariable("QUORVANE_PROGRAM_FOLDER");
    // When the variable is unset or empty, the folder is the executable's own.
    setProgramFolder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
    app::setExitHandler([](int code) { QCoreApplication::exit(code); });

    switch (app::Main()) {
    case app::StartOutcome::Running:
        return QApplication::exec();
    case app::StartOutcome::AlreadyRunning:
    case app::StartOutcome::Ended:
        return 0;
    case app::StartOutcome::Failed:
        break;
    }
    return 1;
}
