/*
 * Tests the window kit that the program's forms are built on. It covers how often change handlers
 * run under setters and operator input, input dropped while a command pumps events, combo-list
 * choice and width, the wheel, tree selection, focus return and field leaving, tool and modal
 * windows, the menu table, and tryStep's failure messages. Most tests build a KitWindow, show and
 * activate it with showActive, then drive it with QTest keys and clicks. The handler counts they
 * check are kept in w.runs and w.leaves, keyed by control name. Shared state such as the windows()
 * registry and gLangMsg is reset or cleared by the tests that use it.
 */
#include "support/DataRows.h"
#include "support/KitWindow.h"
#include "support/ProgramFolderFixture.h"
#include "support/WindowAnswer.h"

#include "datafiles/DataFileWriters.h"
#include "platform/events/DoEvents.h"
#include "platform/ui/MenuTable.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"
#include "platform/ui/WindowOpener.h"
#include "records/PackedBcd.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::ui;
using test::KitWindow;
using test::showActive;
using test::wheel;

// One row for tryStep: which error the step throws, if any, and the single message expected to be
// shown.
struct StepRow {
    const char* name;
    const char* thrown = "";               // "db", "codec", "file"; "" runs through
    const char* failure = "Write failed:"; // with a key: gLangMsg's text of it
    const char* key = "";                  // "": the failure is a plain text
    const char* detail = "";               // the line langMsg adds after the key's text
    const char* message = "";              // the message shown; "" for none
};

// The row is named for the control it sets.
struct SetterRow {
    // afterQtSetter is the count of handler runs expected for the control once the row's whole
    // sequence of changes has run.
    const char* name;
    int afterQtSetter = 3; // Qt's own setter or clear(): the operator's change where Qt has no signal
};

// The input posted during the pump depends on the control's type: a key for a line edit, a press
// and release otherwise.
struct PumpedInputRow {
    const char* name;
    const char* control; // a key pressed in txtName, a click on chkWeighed
};

namespace {

// Counts the wheel events that reach the object it is installed on. Returning false lets every
// event go on as usual.
struct WheelsSeen : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Wheel;
        return false;
    }
};

// leaves is the number of leave handler runs expected for the field.
struct LeaveAndCommitRow {
    const char* name;
    int reason; // how the focus moves on; -1: commitFocusedField() instead
    int leaves = 1;
};

// answer is what the WindowAnswer callback does: "accept", "reject", or nothing at all. result is
// the value that showModal must return.
struct ModalWindowsRow {
    const char* name;
    QString answer;
    int result;
};

// One entry of MenuWindow::kMenus, with the caption, shortcut and checkability it is expected to
// get after setCaptions.
struct MenuTableRow {
    const char* name;
    QString entry;
    QString menu; // the menu it is in; "" for the menu bar
    QString caption;
    QString shortcut = "";
    bool checkable = false;
};

// A bare widget used as a tool window in toolWindows.
class ToolStub : public QWidget {
    Q_OBJECT
public:
    ToolStub() { setObjectName(QStringLiteral("frmToolStub")); }
};

// Asks for a minimize button, so modalNotIconified can check that a modal window shows none all
// the same.
class ModalStub : public QDialog {
    Q_OBJECT
public:
    ModalStub()
    {
        setObjectName(QStringLiteral("frmModalStub"));
        setWindowFlag(Qt::WindowMinimizeButtonHint);
    }
};

// Each handler appends its entry's name to ran, so a test sees which handler ran and how many
// times.
class MenuWindow : public QMainWindow {
    Q_OBJECT
public:
    static const MenuTable kMenus;
    QStringList ran;
    void menuNew_Click() { ran << QStringLiteral("menuNew"); }
    void menuStore_Click() { ran << QStringLiteral("menuStore"); }
    void menuExit_Click() { ran << QStringLiteral("menuExit"); }
    void menuOther_Click() { ran << QStringLiteral("menuOther"); } // sets no mark
    void popmenuProperties_Click() { ran << QStringLiteral("popmenuProperties"); }
};

// The menu table gives each entry's name and the menu it belongs to. menuOther takes its caption
// from the key menuOthers. popmenu is a pop-up with no caption, and it stays off the menu bar. The
// separator falls at index 1 of menuFile, between New and Exit.
const MenuTable MenuWindow::kMenus{
    "frmMain_Menu",
    {
        menu("menuFile"),
        menu("menuNew", "menuFile").on(&MenuWindow::menuNew_Click),
        menu("menuStore", "menuNew").shortcut("Ctrl+N").on(&MenuWindow::menuStore_Click),
        separator("menuFile"),
        menu("menuExit", "menuFile").on(&MenuWindow::menuExit_Click),
        menu("menuLanguage"),
        menu("menuOther", "menuLanguage").caption("menuOthers").checkable().on(&MenuWindow::menuOther_Click),
        menu("popmenu").popup().caption(nullptr),
        menu("popmenuProperties", "popmenu").on(&MenuWindow::popmenuProperties_Click),
    }};

} // namespace

// Qt Test runs each private slot as a test, and feeds a slot named X from the rows that X_data
// adds.
class TestWindowKit : public QObject {
    Q_OBJECT

private slots:

    void valueSetters_data()
    {
        // clang-format off
        test::addDataRows<SetterRow>({
            {.name = "combMG"},
            {.name = "lstKeys"},
            {.name = "chkWeighed"},
            {.name = "optA"},
            {.name = "txtName"},
            {.name = "txtNote", .afterQtSetter = 4},
            {.name = "DTPickerStart", .afterQtSetter = 4},
            {.name = "DTPickerTime", .afterQtSetter = 4},
            {.name = "SSTab", .afterQtSetter = 4},
        });
        // clang-format on
    }

    // For the row's control, makes one operator change, then a kit setter to a new value, then the
    // same setter and value again, then Qt's own setter. It then compares the total handler runs
    // with the row.
    void valueSetters()
    {
        QFETCH(SetterRow, row);
        const QString name = QLatin1String(row.name);
        KitWindow w;
        auto* combo = w.combMG;
        combo->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        auto* list = w.findChild<QListWidget*>(QStringLiteral("lstKeys"));
        list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto* check = w.findChild<QCheckBox*>(QStringLiteral("chkWeighed"));
        auto* option = w.findChild<QRadioButton*>(QStringLiteral("optA"));
        auto* note = w.findChild<QPlainTextEdit*>(QStringLiteral("txtNote"));
        auto* date = w.findChild<QDateEdit*>(QStringLiteral("DTPickerStart"));
        auto* time = w.findChild<QTimeEdit*>(QStringLiteral("DTPickerTime"));
        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("SSTab"));
        showActive(&w);
        QWidget* control = w.findChild<QWidget*>(name);
        control->setFocus();
        // A reference to the control's count, so each QCOMPARE reads the value as it is at that
        // moment.
        const int& runs = w.runs[name];

        // The operator's change, then a setter to a new value, then to the same value again.
        if (name == QLatin1String("combMG")) {
            // The Down key is an operator change, so its handler runs once.
            QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(runs, 1);
            setListIndex(combo, 2);
            setListIndex(combo, 2);
            combo->setCurrentIndex(0);
            combo->clear();
        } else if (name == QLatin1String("lstKeys")) {
            // Clicks the centre of row 1, which changes the current row through the mouse.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            QCOMPARE(runs, 1);
            QCOMPARE(list->currentRow(), 1);
            setListIndex(list, 2);
            setListIndex(list, 2);
            list->setCurrentRow(0);
            list->clear();
        } else if (name == QLatin1String("chkWeighed")) {
            // x = 6 at mid-height lands on the indicator at the left of the check box.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
            QCOMPARE(runs, 1);
            setChecked(check, false);
            setChecked(check, false);
            check->setChecked(true);
        } else if (name == QLatin1String("optA")) {
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
            QCOMPARE(runs, 1);
            // Checking optB first unchecks optA, so setOption(option) is a real change and not a
            // repeat.
            w.findChild<QRadioButton*>(QStringLiteral("optB"))->setChecked(true);
            setOption(option);
            setOption(option);
            QVERIFY(option->isChecked());
            option->setChecked(false);
        } else if (name == QLatin1String("txtName")) {
            QTest::keyClick(w.txtName, Qt::Key_A);
            QCOMPARE(runs, 1);
            setText(w.txtName, QStringLiteral("b"));
            setText(w.txtName, QStringLiteral("b"));
            w.txtName->setText(QStringLiteral("c"));
        } else if (name == QLatin1String("txtNote")) {
            QTest::keyClick(note, Qt::Key_A);
            QCOMPARE(runs, 1);
            setText(note, QStringLiteral("b"));
            setText(note, QStringLiteral("b"));
            note->setPlainText(QStringLiteral("c"));
        } else if (name == QLatin1String("DTPickerStart")) {
            date->setDate(QDate(2026, 3, 1)); // before any handler counts as the operator's: see afterQtSetter
            // The setDate above may already have counted a run, so the count starts again from
            // zero before the operator's key.
            w.runs[name] = 0;
            QTest::keyClick(date, Qt::Key_Up);
            QCOMPARE(runs, 1);
            setDate(date, QDate(2026, 5, 31));
            setDate(date, QDate(2026, 5, 31));
            QCOMPARE(date->date(), QDate(2026, 5, 31));
            date->setDate(QDate(2026, 6, 1));
        } else if (name == QLatin1String("DTPickerTime")) {
            QTest::keyClick(time, Qt::Key_Up);
            QCOMPARE(runs, 1);
            setTime(time, QTime(8, 30));
            setTime(time, QTime(8, 30));
            time->setTime(QTime(9, 0));
        } else if (name == QLatin1String("SSTab")) {
            QTabBar* bar = tabs->tabBar();
            // A click on tab 1 is the operator's change of page.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            QCOMPARE(runs, 1);
            QCOMPARE(tabs->currentIndex(), 1);
            setTab(tabs, 0);
            setTab(tabs, 0);
            tabs->setCurrentIndex(1);
        }
        // The final count covers every step of the sequence, including Qt's own setter.
        QCOMPARE(runs, row.afterQtSetter);
    }

    // A key or a click that arrives while a command pumps events is dropped: the command has not ended, and it
    // would act inside it.
    void inputDuringAPumpIsDropped_data()
    {
        // clang-format off
        test::addDataRows<PumpedInputRow>({
            {.name = "a key to a text box", .control = "txtName"},
            {.name = "a press on a check box", .control = "chkWeighed"},
        });
        // clang-format on
    }
    // Posts input while DoEvents pumps, then checks that none of it changed a control or ran a
    // handler.
    void inputDuringAPumpIsDropped()
    {
        QFETCH(PumpedInputRow, row);
        KitWindow w;
        showActive(&w);
        QWidget* control = w.findChild<QWidget*>(QLatin1String(row.control));
        control->setFocus();
        // postEvent queues the events rather than sending them at once, so they arrive inside the
        // pump that DoEvents starts.
        events::atNextPump([control] {
            if (qobject_cast<QLineEdit*>(control)) {
                QCoreApplication::postEvent(control,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, QStringLiteral("a")));
                return;
            }
            // x = 6 at mid-height targets the check box's indicator, as in valueSetters.
            const QPointF at(6, control->height() / 2);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    control,
                    new QMouseEvent(type, at, control->mapToGlobal(at), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {}));
        });
        events::DoEvents();
        QCOMPARE(w.txtName->text(), QString());
        QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkWeighed"))->isChecked());
        // runs holds no entry at all, because no handler ran and no earlier code indexed it.
        QVERIFY(w.runs.isEmpty());
    }

    // A choice made in the open list runs the handler from the event loop, once Qt is done with the list's own key
    // (or mouse) event, where a handler that asks would run inside the pop-up's event handling.
    void listChoice()
    {
        KitWindow w;
        w.combMG->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        showActive(&w);
        const int& runs = w.runs[QStringLiteral("combMG")];
        // Opens the drop-down list, so the key events below go to the list view rather than to the
        // closed box.
        w.combMG->showPopup();
        QAbstractItemView* list = w.combMG->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(w.combMG->currentIndex(), 1);
        // The choice is already made and the list has closed, but the handler has not run yet.
        QCOMPARE(runs, 0);
        // Running the queued events is what runs the handler, exactly once.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    // Whatever the box's own width, its list shows its longest entry whole.
    void listWidth()
    {
        // A style whose lists keep the box's width of their own.
        const std::unique_ptr<QStyle> narrow(QStyleFactory::create(QStringLiteral("windows")));
        KitWindow w;
        // The style must outlive the box that uses it, which is why it is held in the unique_ptr
        // declared above.
        w.combMG->setStyle(narrow.get());
        showActive(&w);
        w.combMG->addItems({QStringLiteral("1"), QStringLiteral("3:Middle and last check digits, and more besides")});
        w.combMG->showPopup();
        QAbstractItemView* view = w.combMG->view();
        QVERIFY(view->isVisible());
        // The list's viewport is at least as wide as the long entry's size hint, so that entry
        // shows whole.
        QCOMPARE_GE(view->viewport()->width(), view->sizeHintForIndex(w.combMG->model()->index(1, 0)).width());
        // The box itself is narrower than the entry's text, which proves the list's width does not
        // come from the box.
        QCOMPARE_LT(w.combMG->width(), view->fontMetrics().horizontalAdvance(w.combMG->itemText(1)));
    }

    // A closed list or a picker turns with the wheel only while it has the focus; else the wheel goes on to its
    // parent, and the control takes no focus.
    void wheelTurnsTheFocusOnly()
    {
        KitWindow w;
        w.combMG->addItems({QStringLiteral("0"), QStringLiteral("1")});
        w.findChild<QDateEdit*>(QStringLiteral("DTPickerStart"))->setDate(QDate(2026, 3, 15));
        w.findChild<QTimeEdit*>(QStringLiteral("DTPickerTime"))->setTime(QTime(10, 30));
        showActive(&w);
        WheelsSeen seen;
        w.installEventFilter(&seen);
        for (const char* name : {"combMG", "DTPickerStart", "DTPickerTime"}) {
            auto* control = w.findChild<QWidget*>(QLatin1String(name));
            // The date and time editors hold an inner QLineEdit. The closed combo box has none, so
            // its shown value is read from currentText.
            auto* box = control->findChild<QLineEdit*>();
            const auto shown = [&] { return box ? box->text() : w.combMG->currentText(); };
            const QString before = shown();
            QWidget* under = box ? static_cast<QWidget*>(box) : control; // what the window system gives the wheel
            seen.count = 0;
            // The focus goes to another control before the first wheel turn, so the control under
            // the wheel does not have it.
            w.txtName->setFocus();
            wheel(under, under->rect().center());
            QCOMPARE(shown(), before);
            // A count of 1 means the wheel went on and reached the window, where the filter sees
            // it.
            QCOMPARE(seen.count, 1);
            QVERIFY2(!control->hasFocus(), name);
            control->setFocus();
            // The count is not reset here, so a still-equal count after this second turn means the
            // focused control took the wheel itself.
            wheel(under, under->rect().center());
            QVERIFY2(shown() != before, name);
            QCOMPARE(seen.count, 1);
        }
        // Only the focused wheel turn changed combMG, so its handler ran once.
        QCOMPARE(w.runs.value(QStringLiteral("combMG")), 1);
    }

    // A tree keeps one node selected, the current one: a Ctrl+click or Ctrl+Space on it leaves it selected.
    void treeKeepsItsNode()
    {
        KitWindow w;
        auto* tree = w.findChild<QTreeWidget*>(QStringLiteral("treeStore"));
        tree->addTopLevelItems(
            {new QTreeWidgetItem({QStringLiteral("1")}), new QTreeWidgetItem({QStringLiteral("2")})});
        showActive(&w);
        QTreeWidgetItem* node = tree->topLevelItem(1);
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        // The Ctrl+click lands on the node that is already selected and current.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{node});
        QTest::keyClick(tree, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{node});
        QCOMPARE(tree->currentItem(), node);
    }

    // A click in the blank right of a short caption acts as a click on the caption.
    void clickBesideCaption()
    {
        KitWindow w;
        // Short captions from kitTexts leave blank space to the right of each button's text.
        setCaptions(&w, KitWindow::kControls, test::kitTexts());
        showActive(&w);
        for (const char* name : {"chkWeighed", "optB"}) {
            auto* button = w.findChild<QAbstractButton*>(QLatin1String(name));
            // The button is more than 30 px wider than its text, so the click at width - 2 lands
            // in that blank space.
            QCOMPARE_LT(button->fontMetrics().horizontalAdvance(button->text()) + 30, button->width());
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, button->height() / 2));
            QVERIFY2(button->isChecked(), name);
        }
        // The click beside the caption ran the check box's handler exactly once.
        QCOMPARE(w.runs.value(QStringLiteral("chkWeighed")), 1);
    }

    // A window that a command disabled gives the focus back when it is enabled again: to the control that had it,
    // else to the first of the tab order; a control the command focused keeps it.
    void focusReturn()
    {
        KitWindow w;
        showActive(&w);
        // The three cases are: nothing happens meanwhile, so txtName gets the focus back; txtName
        // is disabled, so the focus goes to cmdOK; or the command focuses combMG, which keeps it.
        for (const auto& [meanwhile, focused] : {std::pair{"", "txtName"}, {"disable", "cmdOK"}, {"focus", "combMG"}}) {
            // Enables txtName again, because the previous iteration may have left it disabled.
            w.txtName->setEnabled(true);
            w.txtName->setFocus();
            w.setEnabled(false);
            w.txtName->setEnabled(qstrcmp(meanwhile, "disable") != 0);
            w.setEnabled(true);
            if (qstrcmp(meanwhile, "focus") == 0)
                w.combMG->setFocus();
            // The focus is restored from the event loop, so the posted events must run before the
            // check.
            QCoreApplication::processEvents();
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(focused));
        }
    }

    void leaveAndCommit_data()
    {
        // clang-format off
        test::addDataRows<LeaveAndCommitRow>({
            {.name = "Tab", .reason = int(Qt::TabFocusReason)},
            {.name = "mouse", .reason = int(Qt::MouseFocusReason)},
            {.name = "pop-up", .reason = int(Qt::PopupFocusReason), .leaves = 0},
            {.name = "other window", .reason = int(Qt::ActiveWindowFocusReason), .leaves = 0},
            {.name = "menu bar", .reason = int(Qt::MenuBarFocusReason), .leaves = 0},
            {.name = "commit", .reason = -1},
        });
        // clang-format on
    }

    // Leaves the field meditMemDisc(2) in the way the row names, then checks how many leave runs
    // were logged.
    void leaveAndCommit()
    {
        QFETCH(LeaveAndCommitRow, row);
        KitWindow w;
        showActive(&w);
        w.meditMemDisc(2)->setFocus();
        // QTRY_VERIFY waits until the focus has really arrived, so the leave that follows starts
        // from a focused field.
        QTRY_VERIFY(w.meditMemDisc(2)->hasFocus());
        if (row.reason < 0)
            commitFocusedField(&w);
        else
            w.txtName->setFocus(Qt::FocusReason(row.reason));
        QCOMPARE(w.leaves.value(QStringLiteral("meditMemDisc(2)")), row.leaves);
        // The size check ensures no other field logged a leave.
        QCOMPARE(w.leaves.size(), row.leaves);
    }

    void toolWindows()
    {
        QWidget main;
        main.setObjectName(QStringLiteral("frmMainStub"));
        // Registers main, which the tool window hides while it is open and shows again once it
        // closes.
        windows().setMainWindow(&main);
        main.show();
        auto* tool = windows().openTool<ToolStub>(QStringLiteral("Edit Other Files"));
        QVERIFY(tool->isVisible());
        QCOMPARE(tool->windowTitle(), QStringLiteral("Edit Other Files"));
        QVERIFY(!main.isVisible());
        // A second openTool for the same type gives back the open instance and only changes its
        // title.
        QCOMPARE(windows().openTool<ToolStub>(QStringLiteral("Other")), tool); // one instance
        QCOMPARE(tool->windowTitle(), QStringLiteral("Other"));
        QCOMPARE(windows().tool<ToolStub>(), tool);

        tool->close();
        // Closing defers deletion. Running the DeferredDelete events deletes the tool, after which
        // the registry no longer returns it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windows().tool<ToolStub>());
        QVERIFY(main.isVisible());
        // Opened again after it closed: a new instance.
        QVERIFY(windows().openTool<ToolStub>(QStringLiteral("Again")));
        QVERIFY(!main.isVisible());
        windows().tool<ToolStub>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main.isVisible());
        // reset() leaves no main window registered, so later tests start from an empty registry.
        windows().reset();
        QVERIFY(!windows().mainWindow());
    }

    void modalWindows_data()
    {
        // clang-format off
        test::addDataRows<ModalWindowsRow>({
            {.name = "accepted", .answer = "accept", .result = int(QDialog::Accepted)},
            {.name = "rejected", .answer = "reject", .result = int(QDialog::Rejected)},
            {.name = "left open by the answer", .answer = "", .result = int(QDialog::Rejected)},
        });
        // clang-format on
    }

    void modalWindows()
    {
        QFETCH(ModalWindowsRow, row);
        bool wasModal = false;
        // The callback runs when the window named frmModalStub appears, and it answers as the row
        // says.
        test::WindowAnswer answering(QStringLiteral("frmModalStub"), [&](QWidget* w) {
            wasModal = w->isModal() && QApplication::activeModalWidget() == w;
            if (row.answer == QLatin1String("accept"))
                static_cast<QDialog*>(w)->accept();
            else if (row.answer == QLatin1String("reject"))
                static_cast<QDialog*>(w)->reject();
        });
        // showModal returns once the window closes. The row with no answer still expects Rejected.
        QCOMPARE(showModal<ModalStub>(), row.result);
        // The callback must run exactly once for the one modal window shown.
        QCOMPARE(answering.count(), 1);
        QVERIFY(wasModal);
    }

    // A modal window offers no iconify button; iconified all the same, it comes back.
    void modalNotIconified()
    {
        ModalStub dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // ModalStub asked for a minimize button, yet the window that is shown lacks the hint.
        QVERIFY(!(dialog.windowHandle()->flags() & Qt::WindowMinimizeButtonHint));
        dialog.setWindowState(Qt::WindowMinimized);
        // QTRY_VERIFY waits for the window to return from the minimized state it was forced into.
        QTRY_VERIFY(!dialog.isMinimized());
        QVERIFY(dialog.isVisible());
    }

    void menuTable_data()
    {
        // clang-format off
        test::addDataRows<MenuTableRow>({
            {.name = "menu on the bar", .entry = "menuFile", .menu = "", .caption = "File"},
            {.name = "submenu", .entry = "menuNew", .menu = "menuFile", .caption = "New"},
            {.name = "command with shortcut", .entry = "menuStore", .menu = "menuNew", .caption = "Store", .shortcut = "Ctrl+N"},
            {.name = "caption under another key", .entry = "menuOther", .menu = "menuLanguage", .caption = "Others", .checkable = true},
            {.name = "pop-up entry", .entry = "popmenuProperties", .menu = "popmenu", .caption = "Properties"},
        });
        // clang-format on
    }

    void menuTable()
    {
        QFETCH(MenuTableRow, row);

        // The binding follows MenuTableRow's field order, so name is the row's entry.
        auto& [rowName, name, menu, caption, shortcut, checkable] = row;
        MenuWindow w;
        // Builds the menus from the table first. setCaptions then fills in the texts by key, and
        // menuEntry and popupMenu look entries and menus up by name.
        createMenus(&w, MenuWindow::kMenus);
        LangCollection texts;
        for (const auto& [k, v] : {std::pair{"menuFile", "File"},
                                   {"menuNew", "New"},
                                   {"menuStore", "Store"},
                                   {"menuOthers", "Others"},
                                   {"popmenuProperties", "Properties"}})
            texts.add(QLatin1String(k), QLatin1String(v));
        setCaptions(&w, MenuWindow::kMenus, texts);
        QAction* action = menuEntry(&w, name);
        QVERIFY(action);
        // An entry with no menu belongs on the menu bar. Every other entry is looked up in its
        // named pop-up.
        const QList<QAction*> holder = menu.isEmpty() ? w.menuBar()->actions() : popupMenu(&w, menu)->actions();
        QVERIFY(holder.contains(action));
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut().toString(), shortcut);
        QCOMPARE(action->isCheckable(), checkable);
        // The pop-up menu is not on the bar; the separator sits between New and Exit.
        QVERIFY(!w.menuBar()->actions().contains(popupMenu(&w, QStringLiteral("popmenu"))->menuAction()));
        QVERIFY(popupMenu(&w, QStringLiteral("menuFile"))->actions().at(1)->isSeparator());
        // A menu's handler runs once it has opened, from the event loop, never inside Qt's opening; a command's when
        // chosen, and only the handler sets a mark.
        if (QMenu* opened = action->menu()) {
            opened->popup(QPoint());
            QCOMPARE(w.ran, QStringList());
            QCoreApplication::processEvents();
            opened->hide();
        } else {
            action->trigger();
        }
        // menuFile has no handler, so nothing is recorded. Every other entry records only its own
        // name.
        QCOMPARE(w.ran, name == QLatin1String("menuFile") ? QStringList() : QStringList{name});
        // No entry is checked afterwards, not even the checkable menuOther, because only a handler
        // sets a mark and menuOther_Click sets none.
        QVERIFY(!action->isChecked());
    }

    // A failure is shown with the failure text first and carries its language key, so tests match keys.
    void tryStep_data()
    {
        // clang-format off
        test::addDataRows<StepRow>({
            {.name = "runs through"},
            {.name = "database", .thrown = "db", .message = "Write failed:\ndisk I/O error"},
            {.name = "codec, without a failure text", .thrown = "codec", .failure = "", .message = "Value too large\nPLU_UPrice"},
            {.name = "data file", .thrown = "file", .message = "Write failed:\ntemp/PLU0UALL.csv\nNo space left"},
            {.name = "keyed failure", .thrown = "db", .key = "dbWriteErr", .message = "Write failed:\ndisk I/O error"},
            {.name = "keyed failure with a detail", .thrown = "db", .key = "fileWriteErr", .detail = "ini/setting.cfg", .message = "Write failed:\nini/setting.cfg\ndisk I/O error"},
            {.name = "keyed, runs through", .key = "dbWriteErr"},
        });
        // clang-format on
    }

    // Runs a step that may throw, through tryStep, and checks the single message it shows: the
    // failure text first, then each part of the error on its own line, with the key kept beside
    // the text.
    void tryStep()
    {
        QFETCH(StepRow, row);
        const QString key = QLatin1String(row.key);
        // The row's failure text is registered under the key, so langMsg can look it up.
        gLangMsg.add(key, QLatin1String(row.failure));
        // The guard clears gLangMsg on every exit, a failed compare included, so no key leaks into
        // the next row.
        const auto forget = qScopeGuard([] { gLangMsg.clear(); });
        // The recorder captures messages, so the test can read each message's text, key and icon.
        test::MessageRecorder recorder;
        bool after = false;
        const auto step = [&] {
            if (row.thrown == QLatin1String("db"))
                throw db::DbError(QStringLiteral("disk I/O error"));
            if (row.thrown == QLatin1String("codec"))
                throw records::CodecError(QStringLiteral("Value too large"), QStringLiteral("PLU_UPrice"));
            if (row.thrown == QLatin1String("file"))
                throw datafiles::DataFileError(QStringLiteral("temp/PLU0UALL.csv"), QStringLiteral("No space left"));
            after = true;
        };
        // A keyed row builds the failure text from gLangMsg, and langMsg adds the row's detail as
        // a line after it. Rows without a key pass the plain text instead.
        const bool ok = key.isEmpty() ? ui::tryStep(step, QLatin1String(row.failure))
                                      : ui::tryStep(step, langMsg(key, QLatin1String(row.detail)));
        const QString message = QLatin1String(row.message);
        // tryStep returns true only when the step ran through, which is also exactly when no
        // message is expected.
        QCOMPARE(ok, message.isEmpty());
        // after is set only at the step's end, so after == ok shows that a throw stopped the step
        // where it was thrown.
        QCOMPARE(after, ok);
        QCOMPARE(recorder.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            // The codec row has no failure text, so its message starts directly with the error's
            // own text.
            QCOMPARE(recorder.messages[0].text, message);
            QCOMPARE(recorder.messages[0].key, key);
            QCOMPARE(recorder.messages[0].icon, MsgIcon::Critical);
        }
    }
};

QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
