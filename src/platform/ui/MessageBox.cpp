/*
 * Shows a message either through a handler that a test installs or through a modal QMessageBox,
 * and turns the answer into the Msg codes. The handler lives in a function-local static and is
 * emptied when the program state is reset. tryStep runs one step and shows a failed step's Error
 * as a critical message. It shows nothing for a stop request and returns whether the step
 * succeeded.
 */
#include "platform/ui/MessageBox.h"

#include "platform/Error.h"
#include "platform/StateReset.h"
#include "platform/events/StopRequest.h"
#include "platform/ui/HandlerRun.h"

#include <QMessageBox>

namespace quorvane::ui {

namespace {
// Function-local, so it is built on first use, whatever order the file's statics are initialised
// in.
MsgHandler& handler()
{
    static MsgHandler h;
    return h;
}
// A test's answers last until the program state is reset; then the operator answers again.
const ResetWithState kResetHandler([] { handler() = nullptr; });

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void setMsgBoxHandler(MsgHandler h) { handler() = std::move(h); }

int msgBox(const QString& text, MsgIcon icon, MsgButtons buttons, QWidget* parent)
{
    return msgBox(MsgText{QString(), text}, icon, buttons, parent);
}

int msgBox(const MsgText& message, MsgIcon icon, MsgButtons buttons, QWidget* parent)
{
    const QString& text = message.text;
    // The request carries the message key, so a test's handler can answer by key, not by wording.
    const MsgRequest request{QStringLiteral("Quorvane"), text, icon, buttons, message.key};
    // With a handler installed no window opens, and the handler's answer is returned unchanged.
    if (handler())
        return handler()(request);

    QMessageBox box(toQt(icon), request.title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("msgBox"));
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    const QuestionWait answered(&box); // a quit waits for the operator's answer
    // Any other result gives MsgCancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgOk;
    case QMessageBox::Yes:
        return MsgYes;
    case QMessageBox::No:
        return MsgNo;
    default:
        return MsgCancel;
    }
}

bool tryStep(const std::function<void()>& step, const std::function<MsgText(const Error&)>& failureFor, QWidget* parent)
{
    try {
        step();
        return true;
    } catch (const events::StopError&) {
        return false; // the program is ending: nothing to tell
    } catch (const Error& e) {
        // A non-empty failure text comes first, then the error's full text on its own line; with
        // an empty one the error's text stands alone.
        const MsgText failure = failureFor(e);
        msgBox(MsgText{failure.key,
                       failure.text.isEmpty() ? e.fullText() : failure.text + QLatin1Char('\n') + e.fullText()},
               MsgIcon::Critical, MsgButtons::Ok, parent);
        return false;
    }
}

bool tryStep(const std::function<void()>& step, const MsgText& failure, QWidget* parent)
{
    return tryStep(
        step, [&failure](const Error&) { return failure; }, parent);
}

bool tryStep(const std::function<void()>& step, const QString& failure, QWidget* parent)
{
    // The message then has an empty key.
    return tryStep(step, MsgText{QString(), failure}, parent);
}

} // namespace quorvane::ui
