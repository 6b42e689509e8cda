/*
 * Implements the loading window's side of the start-up view: RunStartUp drives it through the
 * StartUpView calls, while an application-wide event filter watches for quit events and for
 * message boxes closed without a button. The filter is installed in the constructor and removed in
 * the destructor, and the flags it sets are read by askYesNo and quitRequested, so a quit or a
 * stray close during a question turns the answer into no answer.
 */
#include "app/ui/frmLoading.h"

#include "app/ui/Main.h"
#include "app/ui/SplashWindow.h"
#include "platform/events/DoEvents.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace quorvane::app {

namespace {
// Maps the start-up icon onto the message-box icon; Critical, and any value the switch does not
// name, ends as Critical.
ui::MsgIcon msgIcon(app::MessageIcon icon)
{
    switch (icon) {
    case app::MessageIcon::Information:
        return ui::MsgIcon::Information;
    case app::MessageIcon::Exclamation:
        return ui::MsgIcon::Exclamation;
    case app::MessageIcon::Critical:
        break;
    }
    return ui::MsgIcon::Critical;
}
} // namespace

const ui::ControlTable frmLoading::kControls = splashControls("lblLoading");

frmLoading::frmLoading()
{
    setObjectName(QStringLiteral("frmLoading"));
    buildSplashWindow(this, kControls);
    lblLoading = findChild<QLabel*>(QStringLiteral("lblLoading"));
    // A filter on the application object sees the events of every object, so both the quit event
    // and a message box's close reach eventFilter.
    QCoreApplication::instance()->installEventFilter(this);
}

frmLoading::~frmLoading() { QCoreApplication::instance()->removeEventFilter(this); }

app::StartUpResult frmLoading::Form_Load() { return app::RunStartUp(*this); }

void frmLoading::setProgressText(const QString& text) { lblLoading->setText(text); }

void frmLoading::showLoadingWindow()
{
    show();
    events::DoEvents();
}

void frmLoading::showMessage(const QString& text, app::MessageIcon icon, const QString& key)
{
    // Over the loading window once it shows, so the message is not hidden behind it.
    ui::msgBox(ui::MsgText{key, text}, msgIcon(icon), ui::MsgButtons::Ok, isVisible() ? this : nullptr);
}

std::optional<bool> frmLoading::askYesNo(const QString& key, const QString& text)
{
    // Both flags are reset before the box opens, so a close from an earlier question cannot count
    // against this one.
    m_asking = true;
    m_unanswered = false;
    const int answer = ui::msgBox(ui::MsgText{key, text}, ui::MsgIcon::Question, ui::MsgButtons::YesNo,
                                  isVisible() ? this : nullptr);
    m_asking = false;
    if (m_unanswered || m_quit)
        return std::nullopt;
    return answer == ui::MsgYes;
}

void frmLoading::showMainWindow() { app::showMainWindow(); }

bool frmLoading::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the quit, so the event loop keeps running; closing the active modal
    // box ends its msgBox call, and askYesNo then sees m_quit.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        m_quit = true;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return true;
    }
    // A question's box closes with its clicked button set, unless the window manager or a close-all closes it: its
    // No then answers nothing.
    if (m_asking && event->type() == QEvent::Close)
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && !box->clickedButton())
            m_unanswered = true;
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvane::app
