/*
 * Helpers shared by the store tree's property dialogs. Focus handlers run through an event filter
 * owned by the watched control. The other helpers lock and grey a box, show a refused OK and move
 * the focus, drop a cancelled new node from the main window, and save records. A save restores the
 * whole tree state when it fails.
 */
#include "mainwindow/ui/PropertyDialogKit.h"

#include "mainwindow/ui/frmMain.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowOpener.h"
#include "settings/ui/LangMsg.h"
#include "state/ProgramState.h"
#include "state/StoreTreeState.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace quorvane::mainwindow {

namespace {

// The watcher is a child of the control, so it goes when the control does. It never eats the
// event: the base filter's result is returned.
class FocusWatch : public QObject {
public:
    FocusWatch(QWidget* control, std::function<void()> handler) : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && m_handler)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

// The message of a refusal.
ui::MsgText refusalMessage(Refusal::Fault fault)
{
    // None, and any value not listed, give an empty message.
    switch (fault) {
    case Refusal::CodeIllegal:
        return langMsg(QStringLiteral("codeillegal"));
    case Refusal::EmptyIsIllegal:
        return langMsg(QStringLiteral("emptyisillegal"));
    case Refusal::ChangeIP:
        return langMsg(QStringLiteral("changeIP"));
    case Refusal::CharRefused:
        return langMsg(QStringLiteral("charRefused"));
    case Refusal::None:
        break;
    }
    return {};
}

} // namespace

// Each call adds one more watcher, so handlers on the same control add up rather than replace one
// another.
void onGotFocus(QWidget* control, std::function<void()> handler) { new FocusWatch(control, std::move(handler)); }

void selectAllOnFocus(QLineEdit* box)
{
    onGotFocus(box, [box] {
        box->selectAll();
        // A click that gave the focus places the cursor after this event: select again once it is done.
        QTimer::singleShot(0, box, [box = QPointer<QLineEdit>(box)] {
            if (box && box->hasFocus())
                box->selectAll();
        });
    });
}

void setLocked(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    // Starting from the parent's palette means unlocking restores the parent's colours. A locked
    // box takes the window colour as its base, which greys it.
    QPalette palette = box->parentWidget() ? box->parentWidget()->palette() : QPalette();
    if (locked)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

void showRefusal(QWidget* dialog, const Refusal& refusal)
{
    ui::MsgText message = refusalMessage(refusal.fault);
    // The refused character, when there is one, follows the message after a space.
    if (!refusal.character.isEmpty())
        message.text += QLatin1Char(' ') + refusal.character;
    ui::msgBox(message, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, dialog);
    // Names without a matching child are skipped; each found box takes the focus in turn, so the
    // last one keeps it.
    for (const QString& name : refusal.focus)
        if (auto* box = dialog->findChild<QWidget*>(name))
            box->setFocus();
}

PropertyDialog::PropertyDialog(const PropertiesRequest& request, QWidget* parent) : QDialog(parent), m_request(request)
{
    setModal(true);
}

void PropertyDialog::cancelNewNode() const
{
    if (m_request.mode != PropertiesMode::NewNode)
        return;
    if (auto* main = ui::windows().mainWindow<frmMain>())
        main->dropNewNode(m_request.kind);
}

bool saveNodeRecords(QWidget* dialog, const std::function<void()>& write, const std::function<void()>& save)
{
    // A copy of the whole tree state, taken before write() changes anything, so a failed save can
    // put every field back.
    const StoreTreeState before = gStoreTree();
    write();
    if (ui::tryStep(save, langMsg(QStringLiteral("dbWriteErr")), dialog))
        return true;
    gStoreTree() = before;
    return false;
}

} // namespace quorvane::mainwindow
