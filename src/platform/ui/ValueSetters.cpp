/*
 * Attaches change, leave and enter handlers to plain Qt widgets, and sets their values so that
 * each set runs the change handler once. Each control gets one hidden ControlEvents child, which
 * makeEvents creates on first use and eventsOf finds again. That child connects the operator's
 * signal for the widget's type and filters the widget's focus events. The setters raise the
 * child's settingDepth around Qt's own setter, so that signals emitted meanwhile are dropped, and
 * then call the change handler themselves. The commit functions find the nearest leave handler
 * above a window's focus widget and run it.
 */
#include "platform/ui/ValueSetters.h"

#include "platform/ui/HandlerRun.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace quorvane::ui {

namespace {

// The handlers of one control, kept as a hidden child of it.
class ControlEvents : public QObject {
    Q_OBJECT
public:
    // The connections are made once, here; later onChange, onLeave and onEnter calls only replace
    // the stored handlers.
    explicit ControlEvents(QWidget* control) : QObject(control) { listen(control); }

    std::function<void()> change;
    std::function<void()> leave;
    std::function<void()> enter;
    int settingDepth = 0; // a setter is at work: the widget's own change signals are not the operator's

    void operatorChanged()
    {
        if (settingDepth == 0 && change)
            change();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool out = event->type() == QEvent::FocusOut;
        // Focus that moves to or back from a pop-up, another window or the menu bar is not a move
        // between controls, so those reasons run nothing.
        if (out || event->type() == QEvent::FocusIn) {
            const std::function<void()>& handler = out ? leave : enter;
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::PopupFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            default:
                if (handler)
                    handler();
            }
        }
        // The event is never consumed, so the widget still handles its own focus change.
        return QObject::eventFilter(watched, event);
    }

private:
    void listen(QWidget* control)
    {
        const auto changed = [this] { operatorChanged(); };
        // Order matters where classes derive from one another: ComboBox is tested before QComboBox
        // and ListBox before QListWidget, so kit widgets answer to their own chosen and rowChosen
        // signals. A widget of none of these types gets focus handlers only.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::clicked, this, changed);
        else if (auto* kitCombo = qobject_cast<ComboBox*>(control))
            connect(kitCombo, &ComboBox::chosen, this, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            connect(combo, &QComboBox::activated, this, changed);
        else if (auto* list = qobject_cast<ListBox*>(control))
            connect(list, &ListBox::rowChosen, this, changed);
        else if (auto* plainList = qobject_cast<QListWidget*>(control))
            connect(plainList, &QListWidget::currentRowChanged, this, changed);
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            connect(line, &QLineEdit::textEdited, this, changed);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            connect(text, &QPlainTextEdit::textChanged, this, changed);
        else if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, changed);
        else if (auto* tabs = qobject_cast<QTabWidget*>(control))
            connect(tabs, &QTabWidget::currentChanged, this, changed);
        else if (auto* grid = qobject_cast<QTableWidget*>(control))
            connect(grid, &QTableWidget::cellClicked, this, changed);
        else if (auto* tree = qobject_cast<QTreeWidget*>(control))
            connect(tree, &QTreeWidget::itemClicked, this, changed);
        control->installEventFilter(this);
    }
};

ControlEvents* eventsOf(QWidget* control)
{
    // Direct children only, so a ControlEvents belonging to a control nested inside a container is
    // not taken for the container's own.
    return control ? control->findChild<ControlEvents*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ControlEvents* makeEvents(QWidget* control)
{
    ControlEvents* events = eventsOf(control);
    // Reusing the existing child keeps one set of connections per control; a second child would
    // connect the signals again.
    return events ? events : new ControlEvents(control);
}

// Sets a value without the widget's signals counting as the operator's, then runs the handler once.
template<class Set> void setAndRun(QWidget* control, Set&& set)
{
    ControlEvents* events = eventsOf(control);
    // A control with no handlers attached is set plainly, with nothing to mute or run.
    if (!events) {
        set();
        return;
    }
    ++events->settingDepth;
    set();
    --events->settingDepth;
    // This runs whether or not Qt emitted a change, for example when a combo box is set to the
    // index it already holds.
    if (events->change)
        events->change();
}

// A handler given by hand runs as a table's does, inside a run of its control's window: it may ask or wait.
std::function<void()> inRun(QWidget* control, std::function<void()> handler)
{
    if (!handler)
        return handler;
    return [control, handler = std::move(handler)] {
        // The window is looked up each time the handler runs, not when it is attached.
        const HandlerRun run(control->window());
        handler();
    };
}

} // namespace

void onChange(QWidget* control, std::function<void()> handler)
{
    // An empty handler clears the stored one; the connections stay, and operatorChanged finds
    // nothing to run.
    makeEvents(control)->change = inRun(control, std::move(handler));
}

void onLeave(QWidget* control, std::function<void()> handler)
{
    makeEvents(control)->leave = inRun(control, std::move(handler));
}

void onEnter(QWidget* control, std::function<void()> handler)
{
    makeEvents(control)->enter = inRun(control, std::move(handler));
}

void setListIndex(QComboBox* list, int index)
{
    setAndRun(list, [&] { list->setCurrentIndex(index); });
}

void setListIndex(QListWidget* list, int index)
{
    setAndRun(list, [&] { list->setCurrentRow(index); });
}

void setChecked(QCheckBox* box, bool checked)
{
    setAndRun(box, [&] { box->setChecked(checked); });
}

void setOption(QRadioButton* option)
{
    setAndRun(option, [&] { option->setChecked(true); });
}

void setText(QLineEdit* box, const QString& text)
{
    setAndRun(box, [&] { box->setText(text); });
}

void setText(QPlainTextEdit* box, const QString& text)
{
    setAndRun(box, [&] { box->setPlainText(text); });
}

void setDate(QDateTimeEdit* picker, const QDate& date)
{
    setAndRun(picker, [&] {
        // This runs inside the muted set, so whatever endNoValue makes the picker emit runs no
        // handler; the single run follows afterwards.
        endNoValue(picker);
        picker->setDate(date);
    });
}

void setTime(QDateTimeEdit* picker, const QTime& time)
{
    setAndRun(picker, [&] {
        endNoValue(picker);
        picker->setTime(time);
    });
}

void setTab(QTabWidget* tabs, int index)
{
    setAndRun(tabs, [&] { tabs->setCurrentIndex(index); });
}

void commitFocusedField(QWidget* window)
{
    // The walk stops below the window itself, so focus inside a composite control still finds that
    // control's handler; only the nearest handler runs.
    for (QWidget* w = window ? window->focusWidget() : nullptr; w && w != window; w = w->parentWidget()) {
        if (const ControlEvents* events = eventsOf(w); events && events->leave) {
            events->leave();
            return;
        }
    }
}

void commitFocusedFields()
{
    QList<QPointer<QWidget>> shown; // a leave handler may close a window
    // The desktop widget is a top-level widget but holds no fields, so it is skipped.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::Desktop)
            shown << window;
    for (const QPointer<QWidget>& window : std::as_const(shown))
        if (window)
            commitFocusedField(window);
}

} // namespace quorvane::ui

#include "ValueSetters.moc"
