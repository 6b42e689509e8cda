/*
 * Drives the settings windows as an operator would: the data format dialog on a running program,
 * the language file translation editor, and the about dialog. `init` builds a fresh program folder
 * for each slot and installs a message handler that records message keys and answers every Yes/No
 * question with `m_answer`, so slots can assert the exact sequence of messages. Operator actions
 * run inside `test::WindowAnswer` callbacks, which fire when a window of that name is shown
 * modally; the slot opens the window and checks files and state afterwards. `FileSizeLimit` makes
 * writes fail like a full disk, only for the scope of the click or close that writes. `cleanup`
 * closes the main window, database and instance lock and resets program state before the folder is
 * dropped.
 */
#include "LanguageLines.h"

#include "support/DataRows.h"
#include "support/LanguageFileLayout.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestSupport.h"
#include "support/WindowAnswer.h"

#include "app/ProgramExit.h"
#include "app/SingleInstance.h"
#include "app/WorkingDatabase.h"
#include "app/ui/Main.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/text/Ansi.h"
#include "platform/ui/MenuTable.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowOpener.h"
#include "settings/Settings.h"
#include "settings/ui/frmAbout.h"
#include "settings/ui/frmScale.h"
#include "settings/ui/frmTranslate.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace quorvane;
using test::crlf, test::fourteenLines;

namespace {

// The nine-line settings file the program ships with; a row whose expected bytes are also this
// file expects no write at all.
const QByteArray Shipped(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n");

QString languagePath() { return programPath(QLatin1String(paths::LanguageFile)); }

// Clicks the centre of the item's rectangle in the viewport, so selection goes through the list's
// own mouse handling; the item must be scrolled into view first.
void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Every item of a combo box, then its shown text.
QString shown(const QComboBox* box)
{
    // For example "RMB|$ > RMB": both items, and RMB shown.
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items.join(QLatin1Char('|')) + QStringLiteral(" > ") + box->currentText();
}

// Files may not grow while it lives (as on a full disk): RLIMIT_FSIZE, with SIGXFSZ ignored.
class FileSizeLimit {
public:
    // Only the soft limit changes, leaving the hard limit so the destructor can raise it back;
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
    // process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and signal handler, so files can grow again once the scope ends.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// `held` is the file before start, `shownUnit` the expected price unit combo, `answer` the reply
// to DataFormatSet, and `written` the file bytes expected afterwards. A "limit" action makes the
// button click run under an 8-byte file size limit.
struct FrmScaleRow {
    const char* name;
    QByteArray held;
    QString codePage = "windows-1252";
    QString shownUnit = "RMB|$ > RMB";
    QString actions; // ";"-separated: "type:<text>", "key:<name>", "pick:<combo>=<i>"
    QString button = "cmdOK";
    int answer;
    QByteArray written;
    QString outcome = "running"; // "running", "ended", "stays open"
};

// `byFrame` closes by the window frame instead of cmdClose; `diskFull` makes the closing write
// fail.
struct FrmTranslateRow {
    const char* name;
    bool byFrame = false;
    bool diskFull = false;
};

class TestSettingsWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFolderFixture> m_folder;
    QStringList m_messages;   // the keys of the messages shown, "?" for another
    int m_answer = ui::MsgNo; // to every Yes/No question

private slots:
    // Every slot starts with a new folder and no recorded messages; non-question messages are
    // answered Ok, and the exit code is cleared so an earlier end cannot leak into this slot.
    void init()
    {
        m_folder = std::make_unique<test::ProgramFolderFixture>();
        QVERIFY(m_folder->isValid());
        m_messages.clear();
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            m_messages << (r.key.isEmpty() ? QStringLiteral("?") : r.key);
            return r.buttons == ui::MsgButtons::YesNo ? m_answer : int(ui::MsgOk);
        });
        app::clearExitCode();
    }

    // The folder is released last, after the window, database and lock opened on it are closed.
    void cleanup()
    {
        if (mainwindow::frmMain::isLoaded())
            test::closeMainWindow();
        app::CloseDatabase();
        app::releaseInstanceLock();
        resetProgramState();
        m_folder.reset();
    }

    // The program runs on the held settings file; the operator works in the dialog, then OK or Cancel,
    // then the answer to DataFormatSet. What OK writes of each held file and choice is tst_dataformat's ok table.
    void frmScale_data()
    {
        // clang-format off
        test::addDataRows<FrmScaleRow>({
            {.name = "an own text typed gives ten lines; No keeps the new values", .held = Shipped, .actions = "type:GBP;pick:combDateType=1;pick:combSYS_Country=37", .answer = int(ui::MsgNo), .written = QByteArray(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 1 \r\n 2 \r\nGBP\r\n 37 \r\n 0 \r\nVelcor Weighing\r\n")},
            {.name = "\"$\" typed writes code 1", .held = Shipped, .actions = "type:$", .answer = int(ui::MsgNo), .written = QByteArray(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n")},
            {.name = "Cancel writes nothing", .held = Shipped, .actions = "type:EUR;pick:combPPoint=0", .button = "cmdCancel", .answer = int(ui::MsgNo), .written = Shipped},
            {.name = "Backspace, Enter and a double-byte character are dropped; Delete and the arrows work", .held = Shipped, .codePage = "GBK", .actions = "key:End;key:Backspace;key:中;key:Return;key:Home;key:Delete", .answer = int(ui::MsgNo), .written = QByteArray(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 2 \r\nMB\r\n 0 \r\n 0 \r\nVelcor Weighing\r\n")},
            {.name = "OK, then Yes ends the program", .held = Shipped, .actions = "pick:combPPointType=1", .answer = int(ui::MsgYes), .written = QByteArray(" 0 \r\n 2 \r\n 1 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n"), .outcome = "ended"},
            {.name = "a failed write changes nothing and asks nothing", .held = Shipped, .actions = "type:EUR;limit", .answer = int(ui::MsgYes), .written = Shipped, .outcome = "stays open"},
        });
        // clang-format on
    }

    // Starts the whole program on the row's held file, opens the data format dialog, and lets the
    // callback check the dialog and replay the operator's actions before clicking the row's
    // button. Then it compares the file bytes, the dialog result, the messages, and whether the
    // program ended or still runs with the expected record.
    void frmScale()
    {
        QFETCH(FrmScaleRow, row);

        const QString settings = m_folder->file(QLatin1String(paths::SettingsFile));
        QVERIFY(test::writeFile(settings, row.held));
        // A first start on an empty database in one-store mode asks for the first store: the operator takes it.
        test::WindowAnswer firstStore(QStringLiteral("frmProperties"),
                                      [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
        // Start must succeed; the `firstStore` answer clicks OK on the first-store window shown
        // during it.
        QCOMPARE(app::Main(), app::StartOutcome::Running);
        // Rows default to windows-1252; the GBK row makes 中 a double-byte character, which the box
        // is expected to drop.
        text::setAnsiCodePage(row.codePage);
        m_answer = row.answer;
        // Snapshot of the record before the dialog, the expected state when the file stays
        // unchanged.
        const SettingsRecord before = gSettings();

        // Set by the "limit" action; 8 bytes is smaller than any file the rows write, so OK's
        // write fails.
        bool limited = false;
        // Read right after the click: true means the dialog stayed open, which only a failed write
        // should cause.
        bool openAfterOK = false;
        // Held in an optional so it can be removed before `frmScale` is opened again below, where
        // only `reopened` should answer.
        std::optional<test::WindowAnswer> operatorAnswer;
        operatorAnswer.emplace(QStringLiteral("frmScale"), [&](QWidget* dialog) {
            auto* unit = dialog->findChild<QComboBox*>(QStringLiteral("combPriceUnit"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Data Format"));
            QCOMPARE(shown(unit), row.shownUnit);
            QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
            QVERIFY(test::paintsWhole(dialog));
            // Keys go where the operator's go: to the widget with the focus once the box is clicked.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Focus is given as a mouse click would give it, and keys go to whatever widget then
            // has focus, which must be the combo itself.
            unit->setFocus(Qt::MouseFocusReason);
            QWidget* keys = QApplication::focusWidget();
            QCOMPARE(keys, unit);
            // Names of keys sent as real key codes; any other "key:" name is sent as its text with
            // key code 0.
            const QHash<QString, Qt::Key> named{{"End", Qt::Key_End},
                                                {"Home", Qt::Key_Home},
                                                {"Backspace", Qt::Key_Backspace},
                                                {"Delete", Qt::Key_Delete},
                                                {"Return", Qt::Key_Return}};
            for (const QString& action : row.actions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                // Everything after the first ":" is the argument.
                const QString arg = action.section(QLatin1Char(':'), 1);
                if (action.startsWith(QLatin1String("type:"))) {
                    // Selecting first makes typed text replace the whole unit text, as a user's
                    // typing over a selection would.
                    unit->lineEdit()->selectAll();
                    QTest::keyClicks(keys, arg);
                } else if (action.startsWith(QLatin1String("key:")) && named.contains(arg)) {
                    QTest::keyClick(keys, named[arg]);
                } else if (action.startsWith(QLatin1String("key:"))) {
                    // Key code 0 with only text, as for a character with no key of its own;
                    // `sendEvent` delivers it at once.
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, arg);
                    QApplication::sendEvent(keys, &press);
                } else if (action.startsWith(QLatin1String("pick:"))) {
                    // The combo name comes before "="; the index after it is set directly, e.g.
                    // combSYS_Country=37 is written as " 37 ".
                    auto* combo = dialog->findChild<QComboBox*>(arg.section(QLatin1Char('='), 0, 0));
                    combo->setCurrentIndex(arg.section(QLatin1Char('='), 1).toInt());
                } else if (action == QLatin1String("limit")) {
                    limited = true;
                }
            }
            if (limited) {
                // The limit lasts only for the click; its destructor lifts it before the file is
                // read below.
                FileSizeLimit full(8);
                dialog->findChild<QPushButton*>(row.button)->click();
            } else {
                dialog->findChild<QPushButton*>(row.button)->click();
            }
            openAfterOK = dialog->isVisible();
        });
        const int result = ui::showModal<::quorvane::settings::frmScale>();
        // The callback must have run exactly once.
        QCOMPARE(operatorAnswer->count(), 1);
        operatorAnswer.reset();
        QCOMPARE(test::readFile(settings), row.written);
        QCOMPARE(openAfterOK, row.outcome == QLatin1String("stays open"));
        // The dialog is accepted only when OK closed it; Cancel and a failed write both count as
        // rejected.
        QCOMPARE(result,
                 int(row.button == QLatin1String("cmdOK") && !openAfterOK ? QDialog::Accepted : QDialog::Rejected));

        // A failed write shows fileWriteErr and asks nothing; any other OK asks DataFormatSet;
        // Cancel shows no message.
        QStringList expectedMessages;
        if (row.outcome == QLatin1String("stays open"))
            expectedMessages << QStringLiteral("fileWriteErr");
        else if (row.button == QLatin1String("cmdOK"))
            expectedMessages << QStringLiteral("DataFormatSet");
        QCOMPARE(m_messages, expectedMessages);

        if (row.outcome == QLatin1String("ended")) {
            // Deferred deletions are run so the main window closed by Yes is destroyed before the
            // checks.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(app::exitCode(), std::optional<int>(0));
            QVERIFY(!mainwindow::frmMain::isLoaded());
            QVERIFY(QFile::exists(m_folder->file(QStringLiteral("AccessData/tempstore.txt"))));
            QVERIFY(!QFile::exists(m_folder->file(QLatin1String(paths::WorkingDatabase))));
            return;
        }
        QVERIFY(!app::exitCode());
        QVERIFY(mainwindow::frmMain::isLoaded());
        // The record holds the new values where OK wrote them; Cancel and a failed write change nothing.
        SettingsRecord next;
        QVERIFY(settings::readSettingsFile(settings, &next));
        const SettingsRecord& now = gSettings();
        // Cancel and the failed write leave the held bytes, so the record must match the snapshot;
        // otherwise it must match the values read back from the written file.
        const SettingsRecord& expected = row.written == row.held ? before : next;
        QCOMPARE(now.gPricePoint, expected.gPricePoint);
        QCOMPARE(now.gDateType, expected.gDateType);
        QCOMPARE(now.gSysCountry, expected.gSysCountry);
        // The root text is only compared in store mode 1, since the reader drops it in mode 0.
        if (expected.gSysStore == 1)
            QCOMPARE(now.gTreeRootName, expected.gTreeRootName);
        // The currency is only compared for price unit 2, the only unit whose file carries it.
        if (next.gPriceUnit == 2)
            QCOMPARE(now.gCurrencySymbol, next.gCurrencySymbol);

        // A language switch rewrites the file from the record: it keeps the price unit saved, and the dialog
        // opens on it again.
        static const char* const languages[] = {"menuEnglish", "menuChinese", "menuOther"};
        // Guards the index into `languages`, which has entries only for languages 0 to 2.
        QVERIFY(next.gLanguageIndex >= 0 && next.gLanguageIndex <= 2);
        // Choosing the current language from the main window's menu is what rewrites the file
        // here.
        ui::menuEntry(ui::windows().mainWindow(), QLatin1String(languages[next.gLanguageIndex]))->trigger();
        SettingsRecord rewritten;
        QVERIFY(settings::readSettingsFile(settings, &rewritten));
        QCOMPARE(rewritten.gPriceUnit, next.gPriceUnit);
        QCOMPARE(rewritten.gCurrencySymbol, next.gCurrencySymbol);
        QString shownAgain;
        // Records the unit the reopened dialog shows, without touching anything.
        test::WindowAnswer reopened(QStringLiteral("frmScale"), [&](QWidget* dialog) {
            shownAgain = dialog->findChild<QComboBox*>(QStringLiteral("combPriceUnit"))->currentText();
        });
        ui::showModal<::quorvane::settings::frmScale>();
        QCOMPARE(reopened.count(), 1);
        // The unit as the dialog should show it: unit 0 is RMB, 1 is $, 2 is the symbol typed; the
        // "$" row wrote unit 1 and so shows "$".
        const QString saved = next.gPriceUnit == 0 ? QStringLiteral("RMB")
            : next.gPriceUnit == 1                 ? QStringLiteral("$")
            : next.gPriceUnit == 2                 ? next.gCurrencySymbol
                                                   : QString();
        QCOMPARE(shownAgain, saved);
        // The switch and the reopened dialog must add no messages.
        QCOMPARE(m_messages, expectedMessages);
    }

    // The editor opened as the main window's tool: the main window hides until it closes. A row is clicked,
    // its translation typed (held to twice the standard text), and the window closed by its button after
    // moving on, or by its frame while the box still has the edit; a write that fails says so and keeps the file.
    void frmTranslate_data()
    {
        test::addDataRows<FrmTranslateRow>({
            {.name = "moved on, closed by cmdClose"},
            {.name = "closed by its frame while editing", .byFrame = true},
            {.name = "the write fails: the message, the old file kept", .diskFull = true},
        });
    }

    // Writes a fourteen-line language file, sets a bare widget named frmMain as the main window,
    // and opens the editor as its tool. A row is edited, the window closed, and the file compared
    // with the expected lines and messages.
    void frmTranslate()
    {
        QFETCH(FrmTranslateRow, row);
        test::loadTexts();
        QStringList lines = fourteenLines();
        QVERIFY(test::writeFile(languagePath(), crlf(lines)));
        QWidget main;
        main.setObjectName(QStringLiteral("frmMain"));
        ui::windows().setMainWindow(&main);
        main.show();

        auto* w = ui::windows().openTool<::quorvane::settings::frmTranslate>(QStringLiteral("Translate"));
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!main.isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Translate"));
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("Close"));
        auto* original = w->findChild<QListWidget*>(QStringLiteral("lstOriginal"));
        auto* translate = w->findChild<QListWidget*>(QStringLiteral("lstTranslate"));
        auto* originalName = w->findChild<QLineEdit*>(QStringLiteral("txtOriginalName"));
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtTranslateName"));
        // The file gives two text pairs; until a row is clicked the translation list and both
        // boxes stay disabled.
        QCOMPARE(original->count(), 2);
        QCOMPARE(original->item(1)->text(), QStringLiteral("Beta = B"));
        QCOMPARE(translate->item(0)->text(), QStringLiteral("Alpha"));
        QVERIFY(!translate->isEnabled() && !box->isEnabled() && !originalName->isEnabled());

        // A translation longer than the limit is shown whole; typing stops at twice the standard text.
        clickRow(original, 0);
        // Clicking a row loads its translation into the box.
        QCOMPARE(box->text(), QStringLiteral("Alpha"));
        clickRow(original, 1);
        QCOMPARE(translate->currentRow(), 1);
        QCOMPARE(originalName->text(), QStringLiteral("Beta = B"));
        QCOMPARE(box->text(), QStringLiteral("Beta = B"));
        // The box takes focus with all its text selected, so typing replaces it.
        QVERIFY(box->isEnabled() && box->hasFocus() && box->selectedText() == box->text());
        QTest::keyClicks(box, QStringLiteral("0123456789ABCDEFGHIJ"));
        // "Beta = B" has 8 characters, so the limit is 16: of the 20 typed only "0123456789ABCDEF"
        // remains.
        QCOMPARE(box->text(), QStringLiteral("0123456789ABCDEF"));
        box->selectAll();
        // The "=" typed here is kept in the body; only the first "=" on the line separates the
        // key.
        QTest::keyClicks(box, QStringLiteral("X=Y"));
        QVERIFY(test::paintsWhole(w));

        // Clicking another row commits the edit to the translation list; the frame row skips this,
        // so closing must commit the edit itself.
        if (!row.byFrame) {
            clickRow(original, 0);
            QCOMPARE(translate->item(1)->text(), QStringLiteral("X=Y"));
            QCOMPARE(box->text(), QStringLiteral("Alpha"));
        }
        {
            // The closing write happens inside this scope, so with `diskFull` it runs under the
            // 8-byte limit.
            std::optional<FileSizeLimit> full;
            if (row.diskFull)
                full.emplace(8);
            if (row.byFrame)
                w->close();
            else
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        }
        // The tool is deleted later; running deferred deletions makes the lookup return null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ui::windows().tool<::quorvane::settings::frmTranslate>());
        QVERIFY(main.isVisible());
        // Line 3 pairs with line 13: only that body changes, split at its first "=".
        if (!row.diskFull)
            lines[13] = QStringLiteral("b=X=Y");
        // A failed write leaves the original lines unchanged.
        QCOMPARE(test::readFile(languagePath()), crlf(lines));
        QCOMPARE(m_messages, row.diskFull ? QStringList{QStringLiteral("fileWriteErr")} : QStringList());
    }

    // The shipped file comes back byte for byte; after an edit it keeps the layout the program reads.
    void frmTranslateShippedFile()
    {
        // Opening and closing without an edit must leave the file byte for byte as it was.
        test::loadTexts();
        const QByteArray shipped = test::readFile(languagePath());
        ui::windows().openTool<::quorvane::settings::frmTranslate>(QStringLiteral("Translate"))->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(test::readFile(languagePath()), shipped);

        auto* w = ui::windows().openTool<::quorvane::settings::frmTranslate>(QStringLiteral("Translate"));
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* original = w->findChild<QListWidget*>(QStringLiteral("lstOriginal"));
        // A row in the middle whose original is long enough for the translation typed (twice its length fits).
        int row = original->count() / 2;
        while (row < original->count() && original->item(row)->text().size() < 5)
            ++row;
        // Scrolled so the clicked row is visible; the translation list's scroll bar must then
        // follow the original's.
        original->scrollToItem(original->item(row));
        clickRow(original, row);
        auto* translate = w->findChild<QListWidget*>(QStringLiteral("lstTranslate"));
        QCOMPARE(translate->verticalScrollBar()->value(), original->verticalScrollBar()->value());
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtTranslateName"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Übersetzt"));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QByteArray edited = test::readFile(languagePath());
        const QString fault = test::languageFileLayoutFault(
            edited, test::textSectionsOf(QLatin1String(paths::LanguageFile)), false);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Split on LF so each line keeps its CR; changed lines are decoded as GB18030 and trimmed
        // before compare.
        const QList<QByteArray> before = shipped.split('\n');
        const QList<QByteArray> after = edited.split('\n');
        QCOMPARE(after.size(), before.size());
        QStringList changed;
        for (int i = 0; i < before.size(); ++i)
            if (before[i] != after[i])
                changed << text::decode(after[i], text::Encoding::Gb18030).trimmed();
        // Exactly one line may differ, and it must end with the typed text.
        QCOMPARE(changed.size(), 1);
        QVERIFY2(changed[0].endsWith(QStringLiteral("=Übersetzt")), qPrintable(changed[0]));
        QVERIFY(test::languageFileLayoutFault(edited, test::textSectionsOf(QLatin1String(paths::LanguageFile)), true)
                    .contains(QLatin1String("Other")));
    }

    // A file the editor cannot pair safely, here blocks not parallel (every such file: tst_translation's refused
    // table): one message, nothing listed, the file not rewritten.
    void frmTranslateRefusesFile()
    {
        // Removing one line and inserting another keeps fourteen lines but puts the blocks out of
        // step.
        QStringList shifted = fourteenLines();
        shifted.removeAt(12);
        shifted.insert(13, QStringLiteral("c=Gamma"));
        const QByteArray bytes = crlf(shifted);
        test::loadTexts();
        QVERIFY(test::writeFile(languagePath(), bytes));
        auto* w = ui::windows().openTool<::quorvane::settings::frmTranslate>(QStringLiteral("Translate"));
        // The refusal shows one message on opening, and no row is listed.
        QCOMPARE(m_messages, QStringList{QStringLiteral("translateFileInvalid")});
        QCOMPARE(w->findChild<QListWidget*>(QStringLiteral("lstOriginal"))->count(), 0);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing must leave the file as written, with no further message.
        QCOMPARE(test::readFile(languagePath()), bytes);
        QCOMPARE(m_messages.size(), 1);
    }

    // With "Other" chosen every text but the version and the code comes from the Other block.
    void frmAbout()
    {
        // The whole language file is decoded as GB18030, and only texts after the "<Other>"
        // heading are edited.
        QString language = text::decode(test::readFile(languagePath()), text::Encoding::Gb18030);
        const qsizetype other = language.indexOf(QStringLiteral("<Other>"));
        QVERIFY(other > 0);
        const QList<QPair<QString, QString>> translated{
            {"lblTitle=Quorvane", "lblTitle=Quorvane!"},         {"lblFunction=", "lblFunction=Funktion "},
            {"lblDescription=", "lblDescription=Beschreibung "}, {"lblVersion=Version", "lblVersion=Ausgabe"},
            {"lblCode=Software code", "lblCode=Code"},           {"cmdOK=OK", "cmdOK=Gut"}};
        QString block = language.mid(other);
        // Searching from the [frm_About] heading keeps the replacements inside that section of the
        // Other block.
        const qsizetype about = block.indexOf(QStringLiteral("[frm_About]"));
        QVERIFY(about > 0);
        for (const auto& [from, to] : translated) {
            const qsizetype at = block.indexOf(from, about);
            QVERIFY2(at > 0, qPrintable(from));
            block.replace(at, from.size(), to);
        }
        // The file is written back in GB18030, the part before the Other block unchanged.
        QVERIFY(test::writeFile(languagePath(), text::encode(language.left(other) + block, text::Encoding::Gb18030)));
        test::loadTexts(QStringLiteral("Other"));

        QStringList texts;
        test::WindowAnswer answer(QStringLiteral("frmAbout"), [&](QWidget* dialog) {
            // Five labels, then the OK text and window title: seven texts in all.
            for (const char* name : {"lblTitle", "lblFunction", "lblDescription", "lblVersion", "lblCode"})
                texts << dialog->findChild<QLabel*>(QLatin1String(name))->text();
            auto* picture = dialog->findChild<QLabel*>(QStringLiteral("picIcon"));
            QVERIFY(!picture->pixmap().isNull());
            QVERIFY(test::paintsWhole(dialog));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            texts << ok->text() << dialog->windowTitle();
            ok->click();
        });
        QCOMPARE(ui::showModal<::quorvane::settings::frmAbout>(QStringLiteral("About Quorvane")),
                 int(QDialog::Accepted));
        QCOMPARE(answer.count(), 1);
        QCOMPARE(texts.size(), 7);
        QCOMPARE(texts[0], QStringLiteral("Quorvane!"));
        QVERIFY(texts[1].startsWith(QStringLiteral("Funktion ")));
        QVERIFY(texts[2].startsWith(QStringLiteral("Beschreibung ")));
        // The version and code keep their values after the translated labels; the title comes from
        // the `showModal` argument.
        QCOMPARE(texts.mid(3), (QStringList{"Ausgabe 1.02", "Code QLPRDX018", "Gut", "About Quorvane"}));
    }
};

// The windows need a full widget application.
QTEST_MAIN(TestSettingsWindows)
#include "tst_settingswindows.moc"
