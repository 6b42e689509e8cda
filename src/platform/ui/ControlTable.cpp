/*
 * Builds a window from a ControlTable. createControls turns each Control row into a widget in
 * table order, parents it on the client area or an earlier row, and records its design rectangle;
 * it then binds members and panels, connects handlers and sets the tab order. setCaptions fills
 * the texts afterward from a language lookup. takeRows, placedOn, shownOnly and uncaptioned
 * reshape row lists before they go into a table. Panels live in a named child object of the
 * window, one per C++ type, made when their first row is bound.
 */
#include "platform/ui/ControlTable.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FocusReturn.h"
#include "platform/ui/LimitedEdit.h"
#include "platform/ui/Pickers.h"

#include "platform/ui/Twips.h"
#include "platform/ui/ValueSetters.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <typeindex>

namespace quorvane::ui {

namespace {

// Dynamic properties that hold the twips a table gave each control and the window; designRect and
// designSize read them back.
const char* const DesignRectProperty = "quorvaneDesignRect";
const char* const DesignSizeProperty = "quorvaneDesignSize";

// "name(3)" is element 3 of the array "name".
const QRegularExpression& arrayElementName()
{
    // Built once. "meditMemDisc(12)" splits into "meditMemDisc" and 12, while "meditMemDisc" or
    // "a(1)b" does not match.
    static const QRegularExpression re(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    return re;
}

QWidget* makeWidget(const Control& row, QWidget* parent)
{
    switch (row.kind()) {
    case ControlKind::TextBox:
    case ControlKind::MaskedEdit: {
        auto* box = new QLineEdit(parent);
        dropControlCharacters(box);
        return box;
    }
    case ControlKind::MultiLineText:
        return new QPlainTextEdit(parent);
    case ControlKind::ComboBox: {
        auto* combo = new ComboBox(parent);
        combo->setEditable(row.isEditable());
        return combo;
    }
    case ControlKind::ListBox:
        return new ListBox(parent);
    case ControlKind::CheckBox: // taller than a line: its caption wraps
        return row.twips().height() > 450 ? new WrappingCheckBox(parent) : new CheckBox(parent);
    case ControlKind::OptionButton:
        return new OptionButton(parent);
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(parent);
        button->setAutoDefault(false); // Enter in a box does not press a button
        return button;
    }
    case ControlKind::Label:
        return new QLabel(parent);
    case ControlKind::Frame:
        return new QGroupBox(parent);
    case ControlKind::PlainFrame:
        return new QFrame(parent);
    case ControlKind::FlexGrid: {
        auto* grid = new FlexGridWidget(parent);
        grid->verticalHeader()->hide();
        grid->setTabKeyNavigation(false); // Tab goes on to the window's next control; the arrows move in the grid
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        rowHeightsFollowFont(grid);
        return grid;
    }
    case ControlKind::TabStrip:
        return new QTabWidget(parent);
    case ControlKind::TabPage: {
        // The row's .in() must name the tab strip itself. The page is made without a parent and
        // addTab reparents it; createControls gives it no geometry.
        auto* tabs = qobject_cast<QTabWidget*>(parent);
        if (!tabs)
            qFatal("Tab page %s is not in a tab strip", qPrintable(row.objectName()));
        auto* page = new QWidget;
        tabs->addTab(page, QString());
        return page;
    }
    case ControlKind::TreeView: {
        auto* tree = new TreeView(parent);
        tree->setHeaderHidden(true);
        return tree;
    }
    case ControlKind::DatePicker: {
        auto* picker = new DatePicker(parent);
        picker->setCalendarPopup(true);
        typeBySection(picker);
        return picker;
    }
    case ControlKind::TimePicker: {
        auto* picker = new TimePicker(parent);
        typeBySection(picker);
        return picker;
    }
    case ControlKind::PictureBox:
        return new PictureBox(parent);
    case ControlKind::ProgressBar:
        return new QProgressBar(parent);
    }
    return nullptr;
}

// Where a window's controls go: a main window keeps them on its central widget, below its menu bar.
QWidget* clientArea(QWidget* window)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!main)
        return window;
    // The central widget is made only once, so every later call returns the same one.
    if (!main->centralWidget()) {
        auto* central = new QWidget;
        central->setObjectName(QStringLiteral("clientArea"));
        main->setCentralWidget(central);
    }
    return main->centralWidget();
}

// The panels a window holds, one of each type; a child of the window, so they go with it.
class PanelStore : public QObject {
public:
    // The fixed objectName is how of() finds the store among the window's direct children. As the
    // window's child, the store, and the panels its unique_ptrs own, are destroyed with the
    // window.
    explicit PanelStore(QObject* window) : QObject(window) { setObjectName(QStringLiteral("quorvanePanels")); }

    static PanelStore* of(const QObject* window)
    {
        // dynamic_cast gives nullptr for any other direct child that has that name.
        return dynamic_cast<PanelStore*>(
            window->findChild<QObject*>(QStringLiteral("quorvanePanels"), Qt::FindDirectChildrenOnly));
    }

    std::map<std::type_index, std::unique_ptr<Panel>> panels;
};

QByteArray typeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, or nullptr with a nonzero status, in which case
    // the mangled name is used. free(nullptr) does nothing.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QByteArray out = status == 0 && name ? QByteArray(name) : QByteArray(type.name());
    std::free(name);
    return out;
}

void sizeClientArea(QWidget* window, const ControlTable& table)
{
    // Stored even when invalid, so designSize reports the table's value as given.
    window->setProperty(DesignSizeProperty, table.size);
    if (!table.size.isValid())
        return;
    // At 15 twips to the pixel, a table size of 5175 by 6735 gives 345 by 449 pixels.
    QSize pixels(twipsToPixels(table.size.width()), twipsToPixels(table.size.height()));
    // A menu bar above the central widget adds its height, so the client area below it keeps its
    // designed size.
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        pixels.rheight() += main->menuWidget()->sizeHint().height();
    if (table.sizable)
        window->resize(pixels);
    else
        window->setFixedSize(pixels);
}

} // namespace

Control::Control(ControlKind kind, const char* objectName, QRect twips)
    : m_kind(kind)
    , m_objectName(QLatin1String(objectName))
    , m_name(m_objectName)
    , m_twips(twips)
{
    if (const auto m = arrayElementName().match(m_objectName); m.hasMatch()) {
        m_name = m.captured(1);
        m_index = m.captured(2).toInt();
    }
}

Control& Control::tab(int position)
{
    m_tab = position;
    return *this;
}

Control& Control::caption()
{
    // An array element takes its array's name as its key, so meditMemDisc(1) to meditMemDisc(4)
    // share one caption key.
    m_caption = m_name;
    return *this;
}

Control& Control::caption(const char* key)
{
    m_caption = QLatin1String(key);
    return *this;
}

Control& Control::in(const char* parentObjectName)
{
    m_parent = QLatin1String(parentObjectName);
    return *this;
}

Control& Control::on(Handler handler)
{
    m_handler = std::move(handler);
    return *this;
}

Control& Control::onLeave(Handler handler)
{
    m_leave = std::move(handler);
    return *this;
}

Control& Control::onEnter(Handler handler)
{
    m_enter = std::move(handler);
    return *this;
}

Control& Control::editable()
{
    m_editable = true;
    return *this;
}

QWidget* Panel::control(const QString& objectName) const
{
    // QHash::value gives nullptr for an absent name, which stops the program here.
    QWidget* widget = m_controls.value(objectName);
    if (!widget)
        qFatal("Panel control %s is not a row its window took", qPrintable(objectName));
    return widget;
}

namespace detail {

Panel* findPanel(const QObject* window, const std::type_info& type)
{
    const PanelStore* store = window ? PanelStore::of(window) : nullptr;
    if (!store)
        return nullptr;
    const auto it = store->panels.find(std::type_index(type));
    return it == store->panels.end() ? nullptr : it->second.get();
}

Panel& addPanel(QObject* window, const std::type_info& type, std::unique_ptr<Panel> (*make)())
{
    PanelStore* store = PanelStore::of(window);
    if (!store)
        store = new PanelStore(window);
    // operator[] inserts an empty slot on first use, and make runs only for that slot. Every later
    // row of the same panel type gets the same object.
    std::unique_ptr<Panel>& slot = store->panels[std::type_index(type)];
    if (!slot)
        slot = make();
    return *slot;
}

void noPanel(const QObject* window, const std::type_info& type)
{
    qFatal("Window %s of class %s holds no panel %s", window ? qPrintable(window->objectName()) : "none",
           window ? window->metaObject()->className() : "none", typeName(type).constData());
}

} // namespace detail

QList<Control> takeRows(const QList<Control>& rows, const QStringList& names)
{
    QList<Control> taken;
    QStringList left = names;
    for (const Control& row : rows) {
        // A control array is taken whole by its name, or element by element.
        if (names.contains(row.objectName()) || (row.index() >= 0 && names.contains(row.name())))
            taken << row;
        // Both forms leave `left` as soon as any row has them, so only names that match no row
        // stay. removeAll also drops any duplicates in `names`.
        left.removeAll(row.objectName());
        left.removeAll(row.name());
    }
    for (const QString& name : std::as_const(left)) {
        // Each unmatched name becomes a placeholder row flagged missing, which createControls
        // refuses before it creates anything.
        Control missing(ControlKind::Label, "", QRect());
        missing.m_objectName = missing.m_name = name;
        missing.m_missing = true;
        taken << missing;
    }
    return taken;
}

QList<Control> placedOn(QList<Control> rows, const char* parent, QPoint shift)
{
    QStringList names;
    for (const Control& row : std::as_const(rows))
        names << row.objectName();
    // A row whose parent is among the taken rows keeps that parent and its coordinates, which stay
    // relative to it. A row with no parent, or a parent outside the rows, moves onto `parent`.
    for (Control& row : rows)
        if (!names.contains(row.parentName())) {
            row.m_parent = QLatin1String(parent);
            row.m_twips.translate(shift);
        }
    return rows;
}

QList<Control> shownOnly(QList<Control> rows)
{
    for (Control& row : rows)
        row.m_handler = row.m_leave = row.m_enter = Handler();
    return rows;
}

QList<Control> uncaptioned(QList<Control> rows)
{
    for (Control& row : rows)
        row.caption("");
    return rows;
}

void createControls(QWidget* window, const ControlTable& table)
{
    // All rows are checked first, so a missing name stops the program before the window is sized
    // or any widget is made.
    for (const Control& row : table.controls)
        if (row.isMissing())
            qFatal("Control %s is taken from a panel that has no row of that name", qPrintable(row.objectName()));
    sizeClientArea(window, table);
    QWidget* client = clientArea(window);
    QHash<QString, QWidget*> made;
    QList<QWidget*> widgets;
    for (const Control& row : table.controls) {
        QWidget* parent = client;
        if (!row.parentName().isEmpty()) {
            // Only rows already made can be parents, which is why a frame or tab strip must come
            // before what sits on it.
            parent = made.value(row.parentName());
            if (!parent)
                qFatal("Control %s sits on %s, which no earlier row creates", qPrintable(row.objectName()),
                       qPrintable(row.parentName()));
        }
        QWidget* widget = makeWidget(row, parent);
        widget->setObjectName(row.objectName());
        // A tab page's geometry is managed by its tab widget, so it gets neither a set rectangle
        // nor a design rectangle.
        if (row.kind() != ControlKind::TabPage) {
            setGeometryTwips(widget, row.twips());
            widget->setProperty(DesignRectProperty, row.twips());
        }
        made.insert(row.objectName(), widget);
        widgets << widget;
    }

    // Handlers last, so that building the window ran none of them.
    for (qsizetype i = 0; i < table.controls.size(); ++i) {
        const Control& row = table.controls[i];
        // bindTo records the widget in its panel, when the row has one, and in the member named by
        // .to(). Each handler is then bound to the window, the row's array index and its widget.
        row.bindTo(window, widgets[i]);
        if (row.handler())
            onChange(widgets[i], row.handler().boundTo(window, row.index(), widgets[i]));
        if (row.leaveHandler())
            onLeave(widgets[i], row.leaveHandler().boundTo(window, row.index(), widgets[i]));
        if (row.enterHandler())
            onEnter(widgets[i], row.enterHandler().boundTo(window, row.index(), widgets[i]));
    }

    QList<qsizetype> tabbed;
    // Only positive positions enter the order. stable_sort keeps table order among equal
    // positions, so positions 3, 1, 3 give the second row, then the first, then the third.
    for (qsizetype i = 0; i < table.controls.size(); ++i)
        if (table.controls[i].tabPosition() > 0)
            tabbed << i;
    std::stable_sort(tabbed.begin(), tabbed.end(), [&](qsizetype a, qsizetype b) {
        return table.controls[a].tabPosition() < table.controls[b].tabPosition();
    });
    QList<QWidget*> order;
    for (qsizetype i : std::as_const(tabbed))
        order << widgets[i];
    setTabOrder(order);
    returnFocusWhenEnabled(window, order);
}

void setCaptions(QWidget* window, const ControlTable& table, const TextOf& textOf)
{
    // A table without a title leaves the window's title as it is.
    if (table.title)
        window->setWindowTitle(textOf(QLatin1String(table.title)));
    for (const Control& row : table.controls) {
        if (row.captionKey().isEmpty())
            continue;
        // findChild searches all descendants by objectName; a row with no such widget is skipped.
        QWidget* widget = window->findChild<QWidget*>(row.objectName());
        if (!widget)
            continue;
        const QString text = textOf(row.captionKey());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
        else if (row.kind() == ControlKind::TabPage)
            for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                    // After addTab, the page's direct parent is the tab widget's internal page
                    // stack, not the QTabWidget, so the loop climbs the ancestors to find it.
                    // indexOf then gives the page's tab.
                    tabs->setTabText(tabs->indexOf(widget), text);
                    break;
                }
    }
}

// A widget without the property yields an invalid QRect, and designSize likewise an invalid QSize.
QRect designRect(const QWidget* control) { return control->property(DesignRectProperty).toRect(); }

QSize designSize(const QWidget* window) { return window->property(DesignSizeProperty).toSize(); }

void setTabOrder(const QList<QWidget*>& order)
{
    // Each widget follows the one before it; with fewer than two widgets, nothing changes.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QMap<int, QWidget*> findControlArray(const QWidget* window, const QString& name)
{
    QMap<int, QWidget*> found;
    // All descendants are searched. Names not in array form are skipped, and a later widget with a
    // repeated index replaces the earlier one in the map.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto m = arrayElementName().match(w->objectName());
        if (m.hasMatch() && m.captured(1) == name)
            found.insert(m.captured(2).toInt(), w);
    }
    return found;
}

} // namespace quorvane::ui
