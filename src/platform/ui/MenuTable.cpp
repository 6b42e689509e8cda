/*
 * Builds a window's menu bar and pop-up menus from table rows and gives each action and menu the
 * row's name, so that setCaptions, menuEntry and popupMenu find them later by findChild.
 * createMenus first collects every parent name, so a row that another row names as its parent
 * becomes a QMenu. It then walks the rows in order, finding each parent in a hash that only
 * earlier rows fill. Handlers are connected as the rows are built: queued on aboutToShow for a
 * menu, on triggered for a command.
 */
#include "platform/ui/MenuTable.h"

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace quorvane::ui {

// The caption key starts as the entry's own name; caption(nullptr) makes it empty, and setCaptions
// skips an empty key.
MenuEntry::MenuEntry(const char* objectName, const char* parent)
    : m_name(QLatin1String(objectName))
    , m_parent(QLatin1String(parent))
    , m_caption(m_name)
{
}

MenuEntry& MenuEntry::on(Handler handler)
{
    m_handler = std::move(handler);
    return *this;
}

MenuEntry& MenuEntry::shortcut(const char* keys)
{
    m_shortcut = QLatin1String(keys);
    return *this;
}

MenuEntry& MenuEntry::caption(const char* key)
{
    m_caption = QLatin1String(key);
    return *this;
}

MenuEntry& MenuEntry::checkable()
{
    m_checkable = true;
    return *this;
}

MenuEntry& MenuEntry::popup()
{
    m_popup = true;
    return *this;
}

MenuEntry& MenuEntry::separator()
{
    m_separator = true;
    return *this;
}

void createMenus(QMainWindow* window, const MenuTable& table)
{
    // Top-level rows put an empty name in this set. A separator's default name is empty too, which
    // is why the separator test below comes before the test of this set.
    QSet<QString> parents;
    for (const MenuEntry& e : table.entries)
        parents.insert(e.parentName());

    // Holds only menus made by earlier rows, so a parent row must come before the rows under it.
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : table.entries) {
        QMenu* parent = nullptr;
        if (!e.parentName().isEmpty()) {
            parent = menus.value(e.parentName());
            if (!parent)
                qFatal("Menu entry %s is under %s, which no earlier row creates", qPrintable(e.objectName()),
                       qPrintable(e.parentName()));
        }
        QAction* action = nullptr;
        if (e.isSeparator()) {
            action = parent->addSeparator();
        } else if (parents.contains(e.objectName()) || e.isPopup()) {
            // A pop-up is owned by the window but sits on no menu bar; it is opened through
            // popupMenu().
            QMenu* menu = e.isPopup() ? new QMenu(window)
                : parent              ? parent->addMenu(QString())
                                      : window->menuBar()->addMenu(QString());
            menu->setObjectName(e.objectName());
            menus.insert(e.objectName(), menu);
            action = menu->menuAction();
        } else {
            action = parent ? parent->addAction(QString()) : window->menuBar()->addAction(QString());
        }
        // A menu's own action carries the row's name as well, so menuEntry() finds it beside the
        // QMenu.
        action->setObjectName(e.objectName());
        action->setCheckable(e.isCheckable());
        if (!e.shortcutKeys().isEmpty())
            action->setShortcut(QKeySequence::fromString(e.shortcutKeys()));
        if (!e.handler())
            continue;
        // A command row never enters the hash, so only rows that became menus take this branch.
        if (QMenu* menu = menus.value(e.objectName())) {
            // From the event loop once the menu is open: a handler that asks or waits inside Qt's opening of it would
            // close the menu under that opening (a modal window closes every open menu as it shows).
            QObject::connect(menu, &QMenu::aboutToShow, window, e.handler().boundTo(window, -1), Qt::QueuedConnection);
        } else {
            // Qt flips a checkable entry's mark before the handler runs; the handler alone sets marks, so a
            // command it cancels leaves them as they were.
            QObject::connect(action, &QAction::triggered, window, [action, handler = e.handler().boundTo(window, -1)] {
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                handler();
            });
        }
    }
}

void setCaptions(QWidget* window, const MenuTable& table, const TextOf& textOf)
{
    for (const MenuEntry& e : table.entries)
        if (!e.captionKey().isEmpty())
            if (QAction* action = menuEntry(window, e.objectName()))
                action->setText(textOf(e.captionKey()));
}

QAction* menuEntry(const QWidget* window, const QString& objectName) { return window->findChild<QAction*>(objectName); }

QMenu* popupMenu(const QWidget* window, const QString& objectName) { return window->findChild<QMenu*>(objectName); }

} // namespace quorvane::ui
