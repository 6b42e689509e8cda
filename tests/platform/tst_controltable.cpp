// The control tables: each row's control, place and caption, what a table gives its window, the kinds of handlers
// it binds, and panels taken by a window whole or in part.

#include "support/ChildProcess.h"
#include "support/DataRows.h"
#include "support/KitWindow.h"

#include "platform/ui/ControlTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::ui;
using test::KitBoxesWindow;
using test::KitWindow;

namespace {

// The nearest ancestor that is a control of the table or the window.
QString owner(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    return QString();
}

// A panel of a frame, two boxes, a list and an array, and a label bound to no member.
struct TestPanel : Panel {
    QLineEdit* txtA = nullptr;
    QComboBox* combB = nullptr;
    ControlArray<QLineEdit> txtArr;
};

QList<Control> testPanelRows()
{
    return panelRows<TestPanel>({
        frame("fraP", {0, 0, 3900, 1900}),
        textBox("txtA", {120, 120, 1500, 345}).in("fraP").to(&TestPanel::txtA),
        comboBox("combB", {1800, 120, 1500, 345}).in("fraP").to(&TestPanel::combB),
        textBox("txtArr(1)", {120, 600, 1500, 345}).in("fraP").to(&TestPanel::txtArr),
        textBox("txtArr(2)", {1800, 600, 1500, 345}).in("fraP").to(&TestPanel::txtArr),
        label("lblC", {120, 1080, 1500, 345}).in("fraP"),
    });
}

} // namespace

// A window taking the panel's rows: "*" all of them, else those named; then the window's own box.
struct PanelsRow {
    const char* name;
    QStringList take{"*"};
    QString bound{};     // the panel's pointers that are set
    QString stops{};     // the start of what creating the window stops with
    bool placed = false; // the taken rows placed on the window's own frame fraOwn, moved by (60, 240)
};

struct ControlTableRow {
    const char* name;
    QString control;
    QString className;
    QString parent = "frmKit";
    QRect pixels;
    QString caption = "";
};

class TestControlTable : public QObject {
    Q_OBJECT

private slots:
    void controlTable_data()
    {
        // clang-format off
        test::addDataRows<ControlTableRow>({
            {.name = "frame", .control = "Frame1", .className = "QGroupBox", .pixels = QRect(8, 8, 300, 160), .caption = "Prices"},
            {.name = "text box on the frame", .control = "txtName", .className = "QLineEdit", .parent = "Frame1", .pixels = QRect(10, 20, 120, 21)},
            {.name = "array element", .control = "meditMemDisc(2)", .className = "QLineEdit", .parent = "Frame1", .pixels = QRect(80, 50, 60, 21)},
            {.name = "multi-line", .control = "txtNote", .className = "QPlainTextEdit", .parent = "Frame1", .pixels = QRect(10, 80, 280, 60)},
            {.name = "combo", .control = "combMG", .className = "quorvane::ui::ComboBox", .pixels = QRect(320, 8, 120, 21)},
            {.name = "list", .control = "lstKeys", .className = "quorvane::ui::ListBox", .pixels = QRect(320, 40, 120, 60)},
            {.name = "check, caption by key", .control = "chkWeighed", .className = "quorvane::ui::CheckBox", .pixels = QRect(320, 108, 120, 20), .caption = "Weighed"},
            {.name = "check, two lines", .control = "chkLong", .className = "quorvane::ui::WrappingCheckBox", .pixels = QRect(450, 116, 140, 40), .caption = "Overwrite PLUs of the same number"},
            {.name = "option on a plain frame", .control = "optB", .className = "quorvane::ui::OptionButton", .parent = "Frame2", .pixels = QRect(0, 30, 100, 20), .caption = "Option B"},
            {.name = "button", .control = "cmdOK", .className = "QPushButton", .pixels = QRect(450, 80, 80, 30), .caption = "OK"},
            {.name = "label", .control = "lblPLU", .className = "QLabel", .pixels = QRect(8, 180, 80, 20), .caption = "PLU No."},
            {.name = "grid", .control = "gridList", .className = "quorvane::ui::FlexGridWidget", .pixels = QRect(8, 210, 200, 100)},
            {.name = "label on a tab page", .control = "lblOnPage", .className = "QLabel", .parent = "page2", .pixels = QRect(10, 10, 80, 20), .caption = "PLU No."},
            {.name = "tree", .control = "treeStore", .className = "quorvane::ui::TreeView", .pixels = QRect(430, 180, 160, 130)},
            {.name = "date", .control = "DTPickerStart", .className = "quorvane::ui::DatePicker", .pixels = QRect(8, 320, 100, 21)},
            {.name = "time", .control = "DTPickerTime", .className = "quorvane::ui::TimePicker", .pixels = QRect(120, 320, 80, 21)},
            {.name = "picture", .control = "picLogo", .className = "quorvane::ui::PictureBox", .pixels = QRect(220, 320, 100, 60)},
            {.name = "progress", .control = "pbLoad", .className = "QProgressBar", .pixels = QRect(340, 320, 250, 20)},
        });
        // clang-format on
    }
    void controlTable()
    {
        QFETCH(ControlTableRow, row);
        auto& [rowName, name, className, parent, pixels, caption] = row;
        KitWindow w;
        setCaptions(&w, KitWindow::kControls, test::kitTexts());
        QWidget* c = w.findChild<QWidget*>(name);
        QVERIFY(c);
        QCOMPARE(QString::fromLatin1(c->metaObject()->className()), className);
        QCOMPARE(owner(c), parent);
        QCOMPARE(c->geometry(), pixels);
        QCOMPARE(designRect(c).topLeft() / 15, pixels.topLeft()); // the twips as written
        if (auto* button = qobject_cast<QAbstractButton*>(c))
            QCOMPARE(button->text(), caption);
        else if (auto* l = qobject_cast<QLabel*>(c))
            QCOMPARE(l->text(), caption);
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            QCOMPARE(g->title(), caption);
    }

    // What a table gives the window besides its controls: size, title, tab texts, members, arrays, tab order.
    void controlTableWindow()
    {
        KitWindow w;
        setCaptions(&w, KitWindow::kControls, test::kitTexts());
        QCOMPARE(w.size(), QSize(600, 400));
        QCOMPARE(designSize(&w), QSize(9000, 6000));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kit window"));
        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("SSTab"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Discount"));
        QCOMPARE(w.txtName, w.findChild<QLineEdit*>(QStringLiteral("txtName")));
        QCOMPARE(w.meditMemDisc.indexes(), (QList<int>{1, 2}));
        QCOMPARE(w.meditMemDisc(2), w.findChild<QLineEdit*>(QStringLiteral("meditMemDisc(2)")));
        QCOMPARE(controlArray<QLineEdit>(&w, QStringLiteral("meditMemDisc")).elements(), w.meditMemDisc.elements());
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("cmdOK"))->nextInFocusChain(), w.txtName);
        QCOMPARE(w.txtName->nextInFocusChain(), w.meditMemDisc(1));
        QCOMPARE(w.meditMemDisc(1)->nextInFocusChain(), w.meditMemDisc(2));
        QVERIFY(w.runs.isEmpty()); // building the window ran no handler
    }

    // One row per handler kind: a free function, a free function of an array element, one given its control, a
    // member; then focus in and out; then the window deleted while its box with a leave handler has the focus.
    void handlerKinds()
    {
        KitBoxesWindow::ran.clear();
        auto* w = new KitBoxesWindow;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->findChild<QWidget*>("txtA")->setFocus(Qt::TabFocusReason);
        KitBoxesWindow::ran.clear();
        test::typeInto(w->findChild<QWidget*>("txtA"), "a");
        test::typeInto(w->findChild<QWidget*>("txtArr(3)"), "b");
        auto* b = w->findChild<QLineEdit*>("txtB");
        b->setFocus(Qt::TabFocusReason);
        test::typeInto(b, "c");
        w->findChild<QWidget*>("txtA")->setFocus(Qt::TabFocusReason);
        b->setFocus(Qt::TabFocusReason);
        QCOMPARE(
            KitBoxesWindow::ran,
            (QStringList{"frmKit free", "free 3", "enter B", "member", "leave B", "frmKit enter txtA", "enter B"}));
        KitBoxesWindow::ran.clear();
        delete w; // txtB has the focus: no handler runs on the half-destroyed window, nothing stops
        QCOMPARE(KitBoxesWindow::ran, QStringList());
        QVERIFY(!Handler(&KitBoxesWindow::txtB_Change).accepts(new QObject(this)));
    }

    void panels_data()
    {
        // clang-format off
        test::addDataRows<PanelsRow>({
            {.name = "whole", .bound = "txtA combB txtArr(1) txtArr(2)"},
            {.name = "in part", .take = {"fraP", "txtA", "txtArr(2)", "lblC"}, .bound = "txtA txtArr(2)"},
            {.name = "array by name", .take = {"fraP", "txtArr"}, .bound = "txtArr(1) txtArr(2)"},
            {.name = "no such row", .take = {"fraP", "txtZ"}, .stops = "Control txtZ is taken from a panel that has no row"},
            {.name = "its frame not taken", .take = {"txtA"}, .stops = "Control txtA sits on fraP, which no earlier row creates"},
            {.name = "none taken", .take = {}, .stops = "Window frmHost of class QDialog holds no panel (anonymous namespace)::TestPanel"},
            {.name = "placed on the window's frame", .take = {"fraP", "txtA"}, .bound = "txtA fraP on fraOwn at 60,240 txtA on fraP at 120,120", .placed = true},
        });
        // clang-format on
    }

    // Each row the window took is the panel's by its name, and its .to() member holds the same widget.
    void panels()
    {
        QFETCH(PanelsRow, row);
        const ControlTable table{
            .section = "frm_Kit",
            .size = {6000, 3000},
            .controls = (row.placed ? QList<Control>{frame("fraOwn", {0, 0, 5000, 2500})} : QList<Control>{})
                + (row.take == QStringList{"*"} ? testPanelRows()
                       : row.placed             ? placedOn(takeRows(testPanelRows(), row.take), "fraOwn", {60, 240})
                                                : takeRows(testPanelRows(), row.take))
                + QList<Control>{textBox("txtOwn", {4000, 120, 1500, 345})},
        };
        const auto open = [&] {
            QDialog w;
            w.setObjectName(QStringLiteral("frmHost"));
            createControls(&w, table);
            const TestPanel& p = panel<TestPanel>(&w);
            QStringList bound;
            if (p.txtA)
                bound << QStringLiteral("txtA");
            if (p.combB)
                bound << QStringLiteral("combB");
            for (int i : p.txtArr.indexes())
                bound << QStringLiteral("txtArr(%1)").arg(i);
            for (const Control& control :
                 table.controls.mid(row.placed ? 1 : 0, table.controls.size() - (row.placed ? 2 : 1))) {
                QWidget* widget = w.findChild<QWidget*>(control.objectName());
                if (p.control(control.objectName()) != widget
                    || (control.bindsMember() && control.boundWidget(&w) != widget))
                    bound << QStringLiteral("unbound ") + control.objectName();
                if (row.placed)
                    bound << QStringLiteral("%1 on %2 at %3,%4")
                                 .arg(control.objectName(), widget->parentWidget()->objectName())
                                 .arg(designRect(widget).x())
                                 .arg(designRect(widget).y());
            }
            return bound.join(QLatin1Char(' '));
        };
        if (row.stops.isEmpty())
            QCOMPARE(open(), row.bound);
        else
            QCOMPARE(test::fatalMessage(open).value_or(QStringLiteral("no stop")).left(row.stops.size()), row.stops);
    }
};

QTEST_MAIN(TestControlTable)
#include "tst_controltable.moc"
