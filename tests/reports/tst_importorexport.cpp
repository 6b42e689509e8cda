/*
 * Drives the PLU import/export tool window through its own widgets, with message boxes and file
 * dialogs answered by handlers that init installs. Each message key goes into m_messages; for
 * importseperator and importOK the rest of the message text is added too. m_chosen picks the file
 * the dialog returns and whether the PLUTitle question gets Yes. state() flattens the chosen
 * columns, the combo and check box states, the font sizes in gImportExport() and the messages into
 * one string, which each handlers row compares whole. init builds a fresh transfer folder with two
 * stores, two KVB_23 rows and one PLU, and cleanup closes the window and resets program state.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "mainwindow/ui/ToolWindows.h"
#include "platform/text/Ansi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"
#include "platform/ui/WindowOpener.h"
#include "reports/ui/ReportDialogs.h"
#include "reports/ui/frmImportOrExport.h"
#include "state/ProgramState.h"
#include "state/SharedData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::reports;

namespace {

// One handler of the window at work: the steps a row takes ("add:ST_No", "remove:1", "mode:1", "click:cmdImport",
// "country" is set before opening), and what stands afterwards.
struct Row {
    const char* steps;
    // Copied into gSettings().gSysCountry before the window opens; the rows with 37 and 1 expect
    // other font size texts than country 0.
    int country = 0;
    const char* file = "";     // what the file dialog answers with: a file in temp/ holding these bytes; "dir/" none
    const char* answer = "no"; // to PLUTitle
    const char* state;         // "choice=...;fonts=...;st=0|1;mg=0|1;sizes=c/d;font=shown|hidden;messages=..."
};

} // namespace

class TestImportOrExport : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TransferFolder> m_folder;
    // One entry per message box shown, in order, in the form the handler in init gives it.
    QStringList m_messages;
    // The first space-separated word names the file the dialog returns inside the temp folder, and
    // a last word "yes" answers PLUTitle with Yes. When empty, the dialog returns nothing, as if
    // cancelled.
    QString m_chosen;
    // Set at each message box while the window exists: true when the window was disabled with
    // labWaiting showing, so the message came while an operation ran.
    bool m_busy = false;

    frmImportOrExport* open()
    {
        // Opens the window the way its menu action does, passing the title, then fetches it from
        // the window registry; the result is null if no window opened.
        mainwindow::toolWindowOpener(QStringLiteral("menuImportOrExport"))(QStringLiteral("PLU import/export"));
        return ui::windows().tool<frmImportOrExport>();
    }
    // Child widget by object name, or null when the window has none.
    template<class T> T* find(QWidget* w, const char* name) { return w->findChild<T*>(QLatin1String(name)); }

    QString state(QWidget* w)
    {
        // Entries of SelectItem in order, with "*" after the selected one, e.g.
        // "Blank,Blank,PLU_No*".
        QStringList choice;
        auto* select = find<QListWidget>(w, "SelectItem");
        for (int i = 0; i < select->count(); ++i)
            choice << select->item(i)->text() + (select->item(i)->isSelected() ? QStringLiteral("*") : QString());
        // Enabled and checked states come out as 0 or 1. font is the size text shown, or "hidden"
        // when comboFontSize is not visible.
        return QStringLiteral("choice=%1;st=%2;mg=%3;sizes=%4/%5;font=%6;sep=%7;chk=%8;messages=%9")
            .arg(choice.join(QLatin1Char(',')))
            .arg(find<QComboBox>(w, "comboST_No")->isEnabled())
            .arg(find<QComboBox>(w, "comboMG_No")->isEnabled())
            .arg(gImportExport().CommodityFontSize)
            .arg(gImportExport().DescriptionFontSize)
            .arg(find<QComboBox>(w, "comboFontSize")->isVisible() ? find<QComboBox>(w, "comboFontSize")->currentText()
                                                                  : QStringLiteral("hidden"))
            .arg(find<QComboBox>(w, "comboSeperator")->currentIndex())
            .arg(find<QCheckBox>(w, "chkPLU")->isChecked())
            .arg(m_messages.join(QLatin1Char(',')));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(), qPrintable(m_folder->errorText()));
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
        test::loadTexts();
        for (const int store : {1, 2})
            test::addRow(QStringLiteral("STORE"), {{"ST_No", store}});
        test::addRow(QStringLiteral("KVB_23"), {{"ST_No", 1}, {"MG_No", 997}});
        test::addRow(QStringLiteral("KVB_23"), {{"ST_No", 2}, {"MG_No", 12}});
        test::addRow(QStringLiteral("KVB_25"), {{"ST_No", 1}, {"PLU_No", 5}, {"PLU_UPrice", 100}});
        m_messages.clear();
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            // Messages without a key show as "?".
            QString key = r.key.isEmpty() ? QStringLiteral("?") : r.key;
            // For the two import result keys, the text after the first line is appended with its
            // line breaks turned into '|', so the counts and named lines take part in the
            // comparison, e.g. "importseperator(PLUs imported: 0|...)".
            if (key == QLatin1String("importseperator") || key == QLatin1String("importOK"))
                key += QLatin1Char('(') + r.text.section(QLatin1Char('\n'), 1).replace(QLatin1Char('\n'), u'|')
                    + QLatin1Char(')');
            // Taken at the moment the message shows, which is while the operation is still
            // running.
            if (auto* w = ui::windows().tool<frmImportOrExport>())
                m_busy = !w->isEnabled() && find<QLabel>(w, "labWaiting")->isVisible();
            m_messages << key;
            // Only PLUTitle can get Yes, and only when m_chosen ends with "yes"; every other
            // question is answered No.
            return r.key == QLatin1String("PLUTitle") && m_chosen.endsWith(QLatin1String("yes")) ? ui::MsgYes
                                                                                                 : ui::MsgNo;
        });
        reports::setFileDialogHandler([this](reports::FileDialogKind, const QString&, const QString&) {
            // Returns an empty path when no file is chosen. Taking the first word drops a " yes"
            // suffix from the file name.
            return m_chosen.isEmpty() ? QString() : m_folder->tempFile(m_chosen.section(QLatin1Char(' '), 0, 0));
        });
    }
    void cleanup()
    {
        // Closes the window if a slot left it open.
        if (QWidget* w = ui::windows().tool<frmImportOrExport>())
            w->close();
        // Processes pending deferred deletions, so a window queued for deletion is gone before
        // program state is reset and the next slot opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetProgramState();
        m_folder.reset();
    }

    // Opening closes the PLU list, asks for a new tree; closing asks for a new PLU list.
    void openAndClose()
    {
        // Opens the PLU list first, so the slot can see that opening the window closes it.
        gRsPLU.open(QStringLiteral("SELECT * FROM KVB_25"));
        frmImportOrExport* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("PLU import/export"));
        QVERIFY(!gRsPLU.isOpen());
        // 0 here means the tree has to be filled again.
        QCOMPARE(gStoreTree().gTreeFilled, 0);
        // One entry per KVB_23 row added in init: 997 in store 1 and 12 in store 2.
        QCOMPARE(find<QComboBox>(w, "comboMG_No")->count(), 2);
        QCOMPARE(find<QListWidget>(w, "listItem")->count(), 41);
        // The window opens in import mode, where only cmdImport is enabled.
        QVERIFY(find<QPushButton>(w, "cmdImport")->isEnabled() && !find<QPushButton>(w, "cmdExport")->isEnabled());
        // Cleared first, so a 1 afterwards can only come from closing.
        gStoreTree().gReloadPLUList = 0;
        find<QPushButton>(w, "cmdClose")->click();
        QCOMPARE(gStoreTree().gReloadPLUList, 1);
    }

    void handlers_data()
    {
        // Each data tag is built from the steps and the country.
        const auto name = [](const Row& r) {
            return QStringLiteral("%1 %2").arg(QLatin1String(r.steps)).arg(r.country);
        };
        // clang-format off
        test::addDataRows<Row>({
            {.steps = "add:ST_No", .state = "choice=ST_No*;st=0;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages="},
            {.steps = "add:ST_No,remove", .state = "choice=;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages="},
            {.steps = "mode:1,add:PLU_MG,mode:0", .state = "choice=PLU_MG*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages="},
            {.steps = "add:Blank,add:Blank,add:PLU_No,add:PLU_No", .state = "choice=Blank,Blank,PLU_No*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages="},
            {.steps = "add:PLU_No,add:PLU_Tare,add:PLU_MG,mark:1,remove", .state = "choice=PLU_No*,PLU_MG;st=1;mg=0;sizes=0/0;font=hidden;sep=0;chk=0;messages="},
            {.steps = "add:PLU_Commodity,font:3", .state = "choice=PLU_Commodity*;st=1;mg=1;sizes=3/0;font=3G;sep=0;chk=0;messages="},
            {.steps = "add:PLU_Description,font:2,add:PLU_Commodity,mark:0", .state = "choice=PLU_Description*,PLU_Commodity;st=1;mg=1;sizes=1/2;font=2G;sep=0;chk=0;messages="},
            {.steps = "add:PLU_Commodity,font:4", .country = 37, .state = "choice=PLU_Commodity*;st=1;mg=1;sizes=4/0;font=4T;sep=0;chk=0;messages="},
            {.steps = "add:PLU_Commodity,font:15", .country = 1, .state = "choice=PLU_Commodity*;st=1;mg=1;sizes=15/0;font=5L;sep=0;chk=0;messages="},
            {.steps = "click:commandOpen", .file = " 1 \r\nx\r\n2\r\n0\r\n 2 \r\n1\r\n3", .state = "choice=ST_No*,PLU_No,PLU_MG;st=0;mg=0;sizes=2/0;font=hidden;sep=1;chk=1;messages="},
            {.steps = "add:PLU_No,click:cmdImport", .file = "x\t\r\n", .state = "choice=PLU_No*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages=PLUTitle,importseperator(PLUs imported: 0|Lines left out, their PLU kept: 0|Lines not imported: 1|1: PLU_No \"x\" not a whole number)"},
            {.steps = "add:PLU_Tare,click:cmdImport", .state = "choice=PLU_Tare*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages=importPLU"},
            {.steps = "add:PLU_No,click:cmdImport", .state = "choice=PLU_No*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages=PLUTitle"},
            {.steps = "add:PLU_No,click:cmdImport", .file = "dir/", .state = "choice=PLU_No*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages=PLUTitle,fileReadErr"},
            {.steps = "mode:1,add:PLU_No,click:cmdExport", .file = "dir/", .state = "choice=PLU_No*;st=1;mg=1;sizes=0/0;font=hidden;sep=0;chk=0;messages=PLUTitle,fileWriteErr"},
        }, name);
        // clang-format on
    }
    void handlers()
    {
        QFETCH(Row, row);
        const QByteArray file(row.file);
        gSettings().gSysCountry = qint16(row.country);
        // With "dir/", the dialog returns a file in a folder that does not exist, so reading or
        // writing it gives fileReadErr or fileWriteErr. Other bytes are first written to in.txt.
        // No bytes means the dialog returns nothing, so "add:PLU_No,click:cmdImport" stops after
        // PLUTitle.
        if (file == "dir/") {
            m_chosen = QStringLiteral("no/such/out.txt");
        } else if (!file.isEmpty()) {
            m_chosen = QStringLiteral("in.txt");
            QVERIFY(m_folder->writeTempFile(m_chosen, file));
        } else {
            m_chosen.clear();
        }
        frmImportOrExport* w = open();
        auto* list = find<QListWidget>(w, "listItem");
        // Steps are comma-separated, each "verb:argument"; a verb the loop does not know is
        // ignored.
        for (const QString& step : QString::fromLatin1(row.steps).split(QLatin1Char(','))) {
            const QString arg = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("add:"))) {
                // add: selects the exactly matching listItem entry, or no row (-1) when none
                // matches, then presses cmdAdd. The rows expect a field added twice to appear
                // once, while Blank can appear twice.
                ui::setListIndex(list,
                                 int(list->findItems(arg, Qt::MatchExactly).value(0)
                                         ? list->row(list->findItems(arg, Qt::MatchExactly)[0])
                                         : -1));
                find<QPushButton>(w, "cmdAdd")->click();
            } else if (step == QLatin1String("remove")) {
                find<QPushButton>(w, "cmdDelete")->click();
            } else if (step.startsWith(QLatin1String("mark:"))) {
                // mark: selects that row of SelectItem, so a following remove deletes it; e.g.
                // mark:1 drops PLU_Tare from "PLU_No,PLU_Tare,PLU_MG".
                ui::setListIndex(find<QListWidget>(w, "SelectItem"), arg.toInt());
            } else if (step.startsWith(QLatin1String("mode:"))) {
                // mode: sets comboIorE; index 1 goes with cmdExport and 0 with cmdImport.
                ui::setListIndex(find<QComboBox>(w, "comboIorE"), arg.toInt());
            } else if (step.startsWith(QLatin1String("font:"))) {
                // font: gives the size as the user reads it, so the combo index is one less.
                ui::setListIndex(find<QComboBox>(w, "comboFontSize"), arg.toInt() - 1);
            } else if (step.startsWith(QLatin1String("click:"))) {
                // click: presses the button with that object name.
                find<QPushButton>(w, qPrintable(arg))->click();
            }
        }
        QCOMPARE(state(w), QLatin1String(row.state));
        // Whatever the steps, the window must end enabled with the waiting label hidden.
        QVERIFY(w->isEnabled() && !find<QLabel>(w, "labWaiting")->isVisible());
    }

    // Export and import through the window: the file written, the message with its counts, the busy state.
    void exportThenImport()
    {
        // Two price places, so the stored price 100 is written as 1.00.
        gSettings().gPricePoint = 2;
        frmImportOrExport* w = open();
        auto* list = find<QListWidget>(w, "listItem");
        for (const int field : {1, 6}) { // PLU_No, PLU_UPrice
            ui::setListIndex(list, field);
            find<QPushButton>(w, "cmdAdd")->click();
        }
        // Writes plus.txt in the temp folder. The yes answers PLUTitle and gives the title line
        // seen in the file.
        m_chosen = QStringLiteral("plus.txt yes");
        ui::setListIndex(find<QComboBox>(w, "comboIorE"), 1);
        find<QPushButton>(w, "cmdExport")->click();
        QCOMPARE(m_messages, (QStringList{"PLUTitle", "exportOK"}));
        // exportOK came while the window was still busy.
        QVERIFY(m_busy);
        QCOMPARE(m_folder->readTempFile(QStringLiteral("plus.txt")), QByteArray("PLU_No\tPLU_UPrice\r\n5\t1.00\r\n"));

        m_messages.clear();
        // Two PLUs under a title line, then an empty fourth line that the import names as "4:
        // blank line".
        QVERIFY(m_folder->writeTempFile(QStringLiteral("plus.txt"), "PLU_No\tPLU_UPrice\r\n5\t2\r\n6\t3\r\n\r\n"));
        ui::setListIndex(find<QComboBox>(w, "comboIorE"), 0);
        // Selects index 1 of comboST_No. Three rows afterwards means both lines were added beside
        // the PLU 5 that init stored in store 1.
        ui::setListIndex(find<QComboBox>(w, "comboST_No"), 1);
        gStoreTree().gReloadPLUList = 0;
        find<QPushButton>(w, "cmdImport")->click();
        // Entry 0 is the PLUTitle question.
        QVERIFY(m_messages.value(1).startsWith(QLatin1String("importseperator(")));
        QVERIFY(m_messages.value(1).contains(QLatin1String("4: blank line")));
        QVERIFY(m_busy);
        QCOMPARE(gStoreTree().gReloadPLUList, 1);
        QCOMPARE(test::rowCount(QStringLiteral("KVB_25")), 3);
    }
};

// Builds a main with a QApplication, which the widgets need.
QTEST_MAIN(TestImportOrExport)
#include "tst_importorexport.moc"
