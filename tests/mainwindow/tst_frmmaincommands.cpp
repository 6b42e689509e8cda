// The main window's commands: the save question before each, the language menu's question, the entries of the other
// windows, help, and the one transfer request.

#include "MainWindowFixture.h"
#include "support/DataRows.h"
#include "support/WindowAnswer.h"

#include "platform/ui/HandlerRun.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/RequestTransfer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::mainwindow;
using namespace quorvane::transfer;
using test::button;
using test::entry;
using test::pressNode;

namespace {

struct LanguageAnswer {
    const char* name;
    QMessageBox::StandardButton button;
    const char* price = "100"; // as stored afterwards
    bool switched = true;
    qint16 changed = 0; // gPLUChanged afterwards
};

struct WindowEntriesRow {
    const char* name;
    QString entry;
    QString window;
    bool tool = true;
    bool asks = true;
};

struct HelpRow {
    const char* name;
    QString entry = "menuSoftwareHelp";
    QString file = "Software Help EN.chm";
    bool present = true;
};

struct TransferRequestRow {
    const char* name;
    QString step; // "", "append", "cancel", "throw"
    bool shown = true;
    QStringList files{}; // as the transfer window saw them
};

class ToolStandIn : public QWidget {
    Q_OBJECT
public:
    ToolStandIn() { setObjectName(QStringLiteral("frmToolStandIn")); }
};

// A command run over an edited PLU, the save question answered; the row is named for the answer.
struct SaveRow {
    const char* name;
    const char* command;
    int answer = ui::MsgCancel;
    bool done = false; // the command's effect is seen
};

} // namespace

class TestFrmMainCommands : public test::MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Cancel on the save question stops each command that asks it; closing by the frame asks too.
    void saveQuestion_data()
    {
        QList<SaveRow> rows;
        for (const char* command : {"cmdStore", "menuChinese", "menuEnglish", "menuScrollMSG", "menuExit", "frame"})
            rows << SaveRow{.name = "Cancel", .command = command}
                 << SaveRow{.name = "No", .command = command, .answer = ui::MsgNo, .done = true};
        test::addDataRows<SaveRow>(rows,
                                   [](const SaveRow& r) { return QStringLiteral("%1, %2").arg(r.command, r.name); });
    }
    void saveQuestion()
    {
        QFETCH(SaveRow, row);
        const QString command = row.command;
        setToolWindowOpener(QStringLiteral("menuScrollMSG"), &openToolWindow<ToolStandIn>);
        frmMain* w = openDataView("STORE 1");
        QPointer<frmMain> window(w);
        gPluEditor().gPLUChanged = 1;
        m_answer = row.answer;
        const bool chinese = command == QLatin1String("menuChinese");
        const bool language = chinese || command == QLatin1String("menuEnglish");
        if (language)
            gSettings().gLanguageName.clear(); // a switch names its language anew, English (ticked) too
        if (command == QLatin1String("cmdStore"))
            w->cmdStore_Click();
        else if (command == QLatin1String("frame"))
            w->close();
        else
            ui::menuEntry(w, command)->trigger();
        // Only the chosen language carries the check mark, also when the switch was cancelled.
        const char* const marks[] = {"menuEnglish", "menuChinese", "menuOther"};
        for (qint16 i = 0; window && i < 3; ++i)
            QCOMPARE(ui::menuEntry(w, QLatin1String(marks[i]))->isChecked(), i == gSettings().gLanguageIndex);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].key, QStringLiteral("updatePLU"));
        QCOMPARE(m_messages[0].icon, ui::MsgIcon::Question);
        QCOMPARE(gPluEditor().gPLUChanged, qint16(row.answer == ui::MsgNo ? 0 : 1));
        bool done = false;
        if (command == QLatin1String("cmdStore"))
            done = gStoreTree().gTreeViewMode == 1;
        else if (language)
            done = !gSettings().gLanguageName.isEmpty() && gSettings().gLanguageIndex == (chinese ? 1 : 0);
        else if (command == QLatin1String("menuScrollMSG"))
            done = ui::windows().tool<ToolStandIn>() != nullptr;
        else
            done = !window || !window->isVisible();
        QCOMPARE(done, row.done);
        if (auto* tool = ui::windows().tool<ToolStandIn>())
            tool->close();
        frmMain::unload(); // the end of the program asks nothing, whatever the editor holds
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QCOMPARE(m_messages.size(), 1);
    }

    // The Language submenu opened over an edited PLU asks nothing as it opens (asked inside Qt's opening, the box
    // closed the menu under it); the question comes with the language chosen, a real box answered by its button.
    void languageMenuQuestion_data()
    {
        // clang-format off
        test::addDataRows<LanguageAnswer>({
            {.name = "Yes: saved, switched", .button = QMessageBox::Yes, .price = "250"},
            {.name = "No: dropped, switched", .button = QMessageBox::No},
            {.name = "Cancel: kept, not switched", .button = QMessageBox::Cancel, .switched = false, .changed = 1},
        });
        // clang-format on
    }
    void languageMenuQuestion()
    {
        QFETCH(LanguageAnswer, row);
        test::emptyTables({"KVB_25"});
        test::addRows({"KVB_25|ST_No=1|PLU_No=1|PLU_UPrice=100"});
        frmMain* w = openDataView("STORE 1");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        button(w, "cmdEdit")->click();
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("meditUPrice"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("250")); // the focus stays in the box
        ui::setMsgBoxHandler(nullptr);                // real boxes
        const auto recorder = qScopeGuard([this] { recordMessages(); });
        QStringList asked; // with a menu open or not
        test::WindowAnswer question(QStringLiteral("msgBox"), [&](QWidget* shown) {
            asked << (QApplication::activePopupWidget() ? QStringLiteral("in a menu") : QStringLiteral("asked"));
            static_cast<QMessageBox*>(shown)->button(row.button)->click();
        });
        QMenu* settings = ui::popupMenu(w, QStringLiteral("menuSetting"));
        QMenu* language = ui::popupMenu(w, QStringLiteral("menuLanguage"));
        w->menuBar()->setActiveAction(settings->menuAction());
        QTRY_VERIFY(settings->isVisible());
        settings->setActiveAction(language->menuAction()); // opens it, as the mouse resting on it does
        QTRY_VERIFY(language->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(asked, QStringList());
        language->setActiveAction(entry(w, "menuChinese"));
        QTest::keyClick(language, Qt::Key_Return);
        QTRY_COMPARE(asked, QStringList{QStringLiteral("asked")});
        QVERIFY(!language->isVisible() && !settings->isVisible());
        QCOMPARE(gSettings().gLanguageIndex, qint16(row.switched ? 1 : 0));
        QCOMPARE(entry(w, "menuChinese")->isChecked(), row.switched);
        QCOMPARE(gPluEditor().gPLUChanged, row.changed);
        QCOMPARE(test::dump(QStringLiteral("KVB_25"), QStringLiteral("PLU_UPrice")), QLatin1String(row.price));
    }

    // The entries of the settings, report and preset-key windows: Cancel on the save question opens nothing (the
    // About window asks none); the window bears the entry's caption; a tool window hides the main window until it
    // unloads.
    void windowEntries_data()
    {
        test::addDataRows<WindowEntriesRow>({
            {.name = "data format", .entry = "menuDataFormat", .window = "frmScale", .tool = false},
            {.name = "about", .entry = "menuSoftwareVersion", .window = "frmAbout", .tool = false, .asks = false},
            {.name = "translation", .entry = "menuLanguageTranslate", .window = "frmTranslate"},
            {.name = "preset keys", .entry = "menuEditPresetKey", .window = "frmPresetKey"},
            {.name = "scroll messages", .entry = "menuScrollMSG", .window = "frmScrollMSG"},
            {.name = "other files", .entry = "menuEditOtherFiles", .window = "frmOtherFile"},
            {.name = "report export", .entry = "menuExportReport", .window = "frmExportReportData"},
            {.name = "report reset", .entry = "menuResetReport", .window = "frmResetReportData"},
        });
    }
    void windowEntries()
    {
        QFETCH(WindowEntriesRow, row);
        frmMain* w = openDataView("STORE 1");
        if (row.entry == QLatin1String("menuEditPresetKey")) { // offered for a scale only
            w->cmdStore_Click();
            pressNode(w, QStringLiteral("MACHINE 1 2 192.168.  1. 20"));
        }
        QAction* action = ui::menuEntry(w, row.entry);
        QVERIFY(action->isEnabled());

        gPluEditor().gPLUChanged = 1;
        m_answer = ui::MsgCancel;
        QString modalTitle;
        {
            test::WindowAnswer modal(row.window, [&](QWidget* dialog) { modalTitle = dialog->windowTitle(); });
            action->trigger();
            QCOMPARE(m_messages.size(), row.asks ? 1 : 0);
            QCOMPARE(modal.count(), row.asks ? 0 : 1);
        }
        if (!row.asks)
            QCOMPARE(modalTitle, action->text());
        QVERIFY(!test::findWindow(row.window));
        QVERIFY(w->isVisible());

        m_answer = ui::MsgNo;
        test::WindowAnswer modal(row.window, [&](QWidget* dialog) { modalTitle = dialog->windowTitle(); });
        action->trigger();
        if (!row.tool) {
            QCOMPARE(modal.count(), 1);
            if (!row.asks)
                QCOMPARE(modalTitle, action->text());
            QVERIFY(w->isVisible());
            return;
        }
        QWidget* opened = test::findWindow(row.window);
        QVERIFY(opened);
        QCOMPARE(opened->windowTitle(), action->text());
        QVERIFY(!w->isVisible());
        gStoreTree().gTreeFilled = 0; // as the import window leaves it
        {
            // An activation that came while the menu's handler ran is stale once the window has hidden.
            const ui::HandlerRun run(w);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(w, &activate);
        }
        QCoreApplication::processEvents();
        QCOMPARE(gStoreTree().gTreeFilled, qint16(0));
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w->isVisible());
        QCOMPARE(gStoreTree().gTreeFilled, qint16(1)); // rebuilt when shown again
    }

    // Help and F1 open the language's help file; a missing one is said.
    void help_data()
    {
        test::addDataRows<HelpRow>({
            {.name = "help, English"},
            {.name = "help after Chinese", .entry = "menuChinese", .file = "Software Help CN.chm"},
            {.name = "missing", .present = false},
        });
    }
    void help()
    {
        QFETCH(HelpRow, row);
        const QString path = programPath(row.file);
        if (row.present)
            QVERIFY(test::writeFile(path, "help"));
        frmMain* w = open(1);
        if (row.entry != QLatin1String("menuSoftwareHelp"))
            ui::menuEntry(w, row.entry)->trigger();
        m_opened.clear();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(m_opened, row.present ? path : QString());
        QCOMPARE(m_messages.size(), row.present ? 0 : 1);
        if (!row.present)
            QVERIFY(m_messages[0].text.contains(QDir::toNativeSeparators(path)));
        QFile::remove(path);
        gSettings().gLanguageIndex = 0;
    }

    // One transfer request: the caller takes no input while the transfer window is built and open, and takes it again
    // whatever became of the request.
    void transferRequest_data()
    {
        test::addDataRows<TransferRequestRow>({
            {.name = "send", .step = "", .files = QStringList{"DEP0UALL.csv"}},
            {.name = "send options append", .step = "append", .files = QStringList{"DEP0UALL.csv", "MGP0UALL.csv"}},
            {.name = "send options cancelled", .step = "cancel", .shown = false},
            {.name = "failing step", .step = "throw", .shown = false},
        });
    }
    void transferRequest()
    {
        QFETCH(TransferRequestRow, row);
        frmMain* w = openDataView("STORE 2");
        pressNode(w, QStringLiteral("DEPT 2 97"));
        QStringList seen;
        bool callerEnabled = true;
        test::WindowAnswer answer(QStringLiteral("frmFTPDataTrans"), [&](QWidget* form) {
            seen = test::requestOf(form).files;
            callerEnabled = w->isEnabled();
        });
        bool shown = false;
        bool thrown = false;
        bool enabledInStep = false;
        try {
            shown = requestTransfer(w, {.mode = TransferSend, .files = {QStringLiteral("DEP0UALL.csv")}}, [&] {
                        enabledInStep = w->isEnabled();
                        if (row.step == QLatin1String("throw"))
                            throw Error(QStringLiteral("no"));
                        if (row.step == QLatin1String("cancel"))
                            return std::optional<QStringList>();
                        return std::optional<QStringList>(
                            row.step == QLatin1String("append") ? QStringList{"MGP0UALL.csv"} : QStringList());
                    }).has_value();
        } catch (const Error&) {
            thrown = true;
        }
        QCOMPARE(thrown, row.step == QLatin1String("throw"));
        QVERIFY(enabledInStep);
        QCOMPARE(shown, row.shown);
        QCOMPARE(seen, row.files);
        QVERIFY(!callerEnabled || !shown);
        QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(TestFrmMainCommands)
#include "tst_frmmaincommands.moc"
