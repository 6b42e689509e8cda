#include "platform/events/PostedQuit.h"

#include <QCoreApplication>
#include <QEvent>

namespace quorvane::events {

namespace {

// Takes the quits delivered while it is installed: installed last, it sees them before any other filter.
class QuitTaker : public QObject {
public:
    bool taken = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        taken = true;
        return true;
    }
};

} // namespace

void keepPostedQuit()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QuitTaker taker;
    app->installEventFilter(&taker);
    QCoreApplication::sendPostedEvents(app, QEvent::Quit);
    app->removeEventFilter(&taker);
    if (taker.taken)
        QMetaObject::invokeMethod(
            app,
            [] {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
            },
            Qt::QueuedConnection);
}

} // namespace quorvane::events
