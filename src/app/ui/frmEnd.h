#pragma once

#include "platform/ui/ControlTable.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

class QLabel;

namespace quorvane::app {

// The closing window: its load handler is the shutdown, and the program ends inside it. The shutdown is a handler run
// of this window, which is not deleted on its close: a close while the dumps are written (its close box, a close-all,
// a quit) is held, and the exit ends as it began. Its first step, whichever way the exit begins, is
// windows().setExiting(true): no window shows again and no tool window opens (platform/ui/WindowOpener.h), and neither
// the main window's activation nor a tool window's closing reads or writes the database it dumps and closes; a logout
// closes the tool windows and the main window at once.
class frmEnd : public QWidget {
    Q_OBJECT
public:
    static const ui::ControlTable kControls;

    // Shows the closing window and runs the shutdown; afterwards the program has ended (app::exitProgram). A
    // termination request while it shows what the shutdown has to say closes the message unanswered, and the rest
    // goes to the standard error, as no one may be at the screen.
    static void Show();
    // The same for a termination request: no one waits at the screen, so what the shutdown has to say goes to the
    // standard error instead of a message box that would hold the end up.
    static void ShowUnattended();
    // True while the shutdown runs.
    static bool isRunning();

private:
    explicit frmEnd(bool unattended);
    void Form_Load();
    void report(const QString& text, ui::MsgIcon icon);

    QLabel* labDisplay = nullptr;
    bool m_unattended = false;
};

} // namespace quorvane::app
