#pragma once

// The start-up tests' program folder and steps: each test function runs the real start and exit on a fresh copy of
// the program folder.

#include "support/ProgramFolderFixture.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvane::test {

// The working database, in the program folder.
inline constexpr const char* WorkingDb = "Database/Orvo2005_New.mdb";

// A store dump holding store 1 of that name.
QByteArray storeDump(const char* name);

using DumpFiles = QMap<QString, QByteArray>; // file name to content

// The names of the stores in stored order.
QStringList storeNames();

// The objectNames of the visible top-level windows.
QStringList visibleWindows();

// The base of a start-up test: every function on a fresh program folder in store mode 1 (the tree has its root, so a
// start on an empty database opens no first-store dialog), its messages recorded.
class StartUpTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;

    QString file(const char* relative) const { return m_folder->file(QLatin1String(relative)); }

    // Starts and checks that the main window is up.
    void startRunning();
    // Closes the main window and checks the orderly end.
    void closeOrderly();
    // A run that ends without its shutdown, as a crash leaves it.
    void crash();
    // Starts and expects the end after one message holding every fragment, with no window left and no file changed.
    void checkFailedStart(ui::MsgIcon icon, const QStringList& fragments);

private slots:
    void init();
    void cleanup();
};

} // namespace quorvane::test
