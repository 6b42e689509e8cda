/*
 * Tests the data transfer window through its widgets. Each case seeds SCALE and KVB_25 rows, then
 * opens the window on a TransferRequest through open(). It then clicks grid cells and buttons and
 * checks the grid, the message boxes the recorder caught, the temp folder and, where an FtpServer
 * runs, what it received. init() builds a new TransferFolder and MessageRecorder before every
 * case, and cleanup() removes them together with the program state, so no case sees another's
 * rows, files or messages. The click() and cell() helpers take rows counted from 1 and columns
 * counted from 0.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FtpServer.h"
#include "support/TransferFixture.h"
#include "support/WindowAnswer.h"

#include "platform/text/Ansi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowOpener.h"
#include "state/ProgramState.h"
#include "state/SharedData.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/frmFTPDataTrans.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::transfer;
using test::FtpServer;

namespace {

// The listed file most cases use; after a session its first three letters appear as the file kind
// "PLU" in the grid's third column.
const QString kPlu = QStringLiteral("PLU0UALL.csv");

// Adds one SCALE row with login defaults. The window lists only rows whose SC_Used is nonzero:
// listsEveryScaleInUse shows 1 and -1 listed and 0 left out. Addresses are stored with their blank
// padding, and the grid shows them exactly like that.
void addScale(const QString& ip, int store, int section, int used = 1, const QString& user = QStringLiteral("scale"),
              const QString& password = QStringLiteral("s3cret"))
{
    test::addRow("SCALE",
                 {{"SC_IP", ip},
                  {"SC_No", "1"},
                  {"SC_Used", used},
                  {"SC_FTPName", user},
                  {"SC_FTPPW", password},
                  {"ST_No", store},
                  {"SECT_No", section}});
}

} // namespace

// Mode is a plain qint16 so that 7, which is none of the named modes, can also be fed to the
// window; caption is the text the command button must show.
struct ListsEveryScaleInUseRow {
    const char* name;
    qint16 mode;
    QString caption;
};

class TestFrmFTPDataTrans : public QObject {
    Q_OBJECT

private slots:
    // Every case gets a new temp folder, and it fails at once with the folder's own error text if
    // that folder cannot be set up.
    void init()
    {
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
        test::fillTransferTexts();
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(), qPrintable(m_folder->errorText()));
        m_recorder = std::make_unique<test::MessageRecorder>();
    }

    // Undoes init() in reverse order, resetting the shared program state between the recorder and
    // the folder.
    void cleanup()
    {
        m_recorder.reset();
        resetProgramState();
        m_folder.reset();
    }

    // With the only scale unused, opening raises one exclamation box, and the grid keeps its five
    // columns but no rows and is disabled. No file is written, even though a PLU row is selected.
    // The command button stays enabled, yet pressing it adds no second message and leaves the form
    // usable.
    void noScaleInUse()
    {
        addScale("192.168.  1.  1", 1, 1, 0);
        test::addRow("KVB_25", {{"PLU_No", 1}, {"Is_Selected", 1}});
        Window w = open(TransferSend, {kPlu});
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(m_recorder->messages[0].text, QStringLiteral("No Machine."));
        QCOMPARE(m_recorder->messages[0].title, QStringLiteral("Quorvane"));
        QCOMPARE(m_recorder->messages[0].icon, ui::MsgIcon::Exclamation);
        QCOMPARE(w.grid->rowCount(), 0);
        QCOMPARE(w.grid->columnCount(), 5);
        QCOMPARE(w.grid->horizontalHeaderItem(3)->text(), QStringLiteral("Status"));
        QVERIFY(!w.grid->isEnabled());
        QVERIFY(w.command->isEnabled());
        QVERIFY(QDir(m_folder->tempFile(QString())).entryList(QDir::Files).isEmpty());

        w.command->click();
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(w.form->isEnabled());
        QCOMPARE(w.grid->rowCount(), 0);
    }

    // The fourth row checks that an unnamed mode still opens the window, with the generic caption.
    void listsEveryScaleInUse_data()
    {
        test::addDataRows<ListsEveryScaleInUseRow>({
            {.name = "send", .mode = qint16(TransferSend), .caption = "Download"},
            {.name = "fetch", .mode = qint16(TransferFetch), .caption = "Upload"},
            {.name = "delete", .mode = qint16(TransferDelete), .caption = "Delete"},
            {.name = "other", .mode = 7, .caption = "Command"},
        });
    }
    // Of three scales the unused one is left out, so two rows remain: store 1 section 3 first,
    // then store 2 section 1. The first column holds the section number. Nothing is marked yet, so
    // the command button starts disabled in every mode.
    void listsEveryScaleInUse()
    {
        QFETCH(ListsEveryScaleInUseRow, row);
        addScale(" 10.  0.  0.  7", 1, 3);
        addScale("192.168.  1. 20", 1, 4, 0);
        addScale("192.168.  2. 30", 2, 1, -1);
        Window w = open(row.mode, {kPlu});
        QVERIFY(m_recorder->messages.isEmpty());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Data Transfer"));
        QCOMPARE(w.command->text(), row.caption);
        QCOMPARE(w.close->text(), QStringLiteral("Close"));
        QVERIFY(!w.command->isEnabled());

        QCOMPARE(w.grid->rowCount(), 2);
        QCOMPARE(cell(w.grid, 1, 0), QStringLiteral("3"));
        QCOMPARE(cell(w.grid, 1, 1), QStringLiteral(" 10.  0.  0.  7"));
        QCOMPARE(cell(w.grid, 2, 0), QStringLiteral("1"));
        QCOMPARE(cell(w.grid, 2, 1), QStringLiteral("192.168.  2. 30"));
        // Expected header texts and column widths in pixels, compared column by column.
        const QStringList headers{"Section", "Scale", "File", "Status", "*"};
        const QList<int> widths{60, 100, 40, 80, 20};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(w.grid->horizontalHeaderItem(c)->text(), headers[c]);
            QCOMPARE(w.grid->columnWidth(c), widths[c]);
        }
        QVERIFY(cell(w.grid, 1, 3).isEmpty() && cell(w.grid, 1, 4).isEmpty());
        QVERIFY(w.grid->item(0, 1)->textAlignment() & Qt::AlignLeft);

        // Twips at 15 to the pixel.
        QCOMPARE(w.form->size(), QSize(345, 449));
        // At 15 twips per pixel the 345-pixel form width is 5175 twips; every geometry here
        // follows that scale.
        QCOMPARE(w.grid->geometry(), QRect(16, 8, 313, 393));
        QCOMPARE(w.command->geometry(), QRect(32, 408, 97, 33));
        QCOMPARE(w.close->geometry(), QRect(216, 408, 97, 33));

        // Marking a row must leave the whole form painted.
        click(w.grid, 1, 4);
        QVERIFY(test::paintsWhole(w.form.get()));
    }

    // The mark in the last column is exclusive. Marking row 2 takes the star from row 1, and row
    // 1's file and status texts, written as a session would leave them, do not spread to row 2.
    // Clicking the marked row again clears it and disables the command button.
    void markingOneScale()
    {
        addScale("192.168.  1.  1", 1, 1);
        addScale("192.168.  1.  2", 1, 2);
        Window w = open(TransferDelete, {"SAT0UALL.csv"});
        w.grid->setItem(1, 2, new QTableWidgetItem("SAT"));
        w.grid->setItem(1, 3, new QTableWidgetItem("Finished"));

        click(w.grid, 1, 4);
        QCOMPARE(cell(w.grid, 1, 4), QStringLiteral("*"));
        QVERIFY(w.command->isEnabled());

        click(w.grid, 2, 4);
        QCOMPARE(cell(w.grid, 1, 4), QString());
        QCOMPARE(cell(w.grid, 2, 4), QStringLiteral("*"));
        QCOMPARE(cell(w.grid, 2, 2), QString());
        QCOMPARE(cell(w.grid, 2, 3), QString());
        QVERIFY(w.command->isEnabled());

        // Any column but the last changes nothing.
        for (int c = 0; c < 4; ++c)
            click(w.grid, 1, c);
        QCOMPARE(cell(w.grid, 2, 4), QStringLiteral("*"));
        QCOMPARE(cell(w.grid, 1, 4), QString());

        click(w.grid, 2, 4);
        QCOMPARE(cell(w.grid, 2, 4), QString());
        QVERIFY(!w.command->isEnabled());
    }

    // Opening in send mode removes old copies of every listed name. It writes only the PLU file,
    // whose first line starts with PLU_No 8. Closing deletes the listed files but leaves the
    // unlisted KAS0 file as it was. The request's file list keeps all three names.
    void sendModeWritesFreshFilesAndCloseDeletesThem()
    {
        addScale("127.  0.  0.  1", 1, 1);
        test::addRow("KVB_25", {{"PLU_No", 8}, {"Is_Selected", 1}});
        // Old files of every listed name: none of them may survive the opening.
        for (const QString& name : {kPlu, QStringLiteral("DEP0UALL.csv"), QStringLiteral("MGP0UALL.csv")})
            QVERIFY(m_folder->writeTempFile(name, "stale"));
        QVERIFY(m_folder->writeTempFile("KAS0UALL.csv", "not listed"));
        Window w = open(TransferSend, {kPlu, "DEP0UALL.csv", "MGP0UALL.csv"});
        QVERIFY(m_recorder->messages.isEmpty());
        QVERIFY(m_folder->readTempFile(kPlu).startsWith("8,,"));
        QVERIFY(!QFile::exists(m_folder->tempFile("DEP0UALL.csv")));
        QVERIFY(!QFile::exists(m_folder->tempFile("MGP0UALL.csv")));

        w.close->click();
        QVERIFY(!w.form->isVisible());
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
        QCOMPARE(m_folder->readTempFile("KAS0UALL.csv"), QByteArray("not listed"));
        QCOMPARE(w.form->request().files.size(), 3); // the list is the caller's
    }

    // Fetch mode removes an old local copy on opening. Delete mode leaves an existing file alone.
    // The inner block destroys the first window before the second opens.
    void fetchAndDeleteModesWriteNothing()
    {
        addScale("127.  0.  0.  1", 1, 1);
        test::addRow("KVB_25", {{"PLU_No", 8}, {"Is_Selected", 1}});
        QVERIFY(m_folder->writeTempFile(kPlu, "old copy"));
        {
            Window w = open(TransferFetch, {kPlu});
            QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
        }
        QVERIFY(m_folder->writeTempFile(kPlu, "kept"));
        Window w = open(TransferDelete, {kPlu});
        QCOMPARE(m_folder->readTempFile(kPlu), QByteArray("kept"));
        // Closing by the window's own close box deletes the listed files in every mode.
        w.form->close();
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    // A tare value that is not a number on a row flagged for tare makes writing the PLU file fail.
    // The window reports that once, naming the file, and the stale copy is gone. A send attempted
    // anyway ends in "Sending Error" and the server never receives the file.
    void failingWriterIsReported()
    {
        FtpServer server;
        QVERIFY(test::startScale(server));
        addScale("127.  0.  0.  1", 1, 1);
        test::addRow("KVB_25", {{"PLU_No", 8}, {"Is_Selected", 1}});
        test::addRow("KVB_25", {{"PLU_No", 9}, {"Is_Selected", 1}, {"Stat2_PLUTare", 1}});
        gDBConnection.exec("UPDATE KVB_25 SET PLU_Tare='heavy' WHERE PLU_No=9");
        QVERIFY(m_folder->writeTempFile(kPlu, "stale"));

        Window w = open(TransferSend, {kPlu});
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY2(m_recorder->messages[0].text.startsWith("The transfer could not be prepared:"),
                 qPrintable(m_recorder->messages[0].text));
        QVERIFY(m_recorder->messages[0].text.contains(kPlu));
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));

        click(w.grid, 1, 4);
        w.command->click();
        QCOMPARE(cell(w.grid, 1, 3), QStringLiteral("Sending Error"));
        QCOMPARE(cell(w.grid, 1, 2), QStringLiteral("PLU"));
        QVERIFY(!QFile::exists(server.filePath(kPlu)));
    }

    // Only the second row points at the local server; the first carries another address and login
    // and is never marked. After the session the row shows the file kind and "Finished", loses its
    // mark, and the form comes back enabled. QTRY_COMPARE waits because focus returns only after
    // the form is re-enabled. Sent bytes must match the local file, which stays until close, and
    // the server's log must not contain the scale's password.
    void sendsThroughTheWindow()
    {
        FtpServer server;
        QVERIFY(test::startScale(server));
        addScale("192.168.  9.  9", 1, 1, 1, "other", "other");
        addScale("127.  0.  0.  1", 2, 5);
        test::addRow("KVB_25", {{"PLU_No", 8}, {"Is_Selected", 1}});
        Window w = open(TransferSend, {kPlu});
        const QByteArray local = m_folder->readTempFile(kPlu);

        click(w.grid, 2, 4);
        QTest::mouseClick(w.command, Qt::LeftButton);
        QCOMPARE(cell(w.grid, 2, 2), QStringLiteral("PLU"));
        QCOMPARE(cell(w.grid, 2, 3), QStringLiteral("Finished"));
        QCOMPARE(cell(w.grid, 2, 4), QString());
        QVERIFY(w.command->isEnabled());
        QVERIFY(w.form->isEnabled());
        QVERIFY(!w.form->sessionRunning());
        QTRY_COMPARE(w.form->focusWidget(), w.command); // the window disabled for the session gives it back
        QCOMPARE(test::readFile(server.filePath(kPlu)), local);
        QCOMPARE(m_folder->readTempFile(kPlu), local);
        QVERIFY(!server.log().contains("s3cret"));

        // Marking the row again clears the traces of the last session.
        click(w.grid, 2, 4);
        QCOMPARE(cell(w.grid, 2, 3), QString());
        QCOMPARE(cell(w.grid, 2, 2), QString());

        w.close->click();
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    // WindowAnswer acts inside the modal loop: it marks, presses the command, reads the status
    // while the grid still exists, then presses Close. Close ends the dialog as Rejected. The
    // fetched single PLU line becomes one RC_25 row, and the temp file is gone.
    void fetchOpenedModallyByACaller()
    {
        FtpServer server;
        QVERIFY(test::startScale(server));
        addScale("127.  0.  0.  1", 1, 1);
        QVERIFY(test::writeFile(server.filePath(kPlu), test::scalePluLines("42")));

        // As a caller does it: exec() the window on the request, go on when it has closed.
        QString status;
        test::WindowAnswer answer("frmFTPDataTrans", [&](QWidget* form) {
            auto* grid = form->findChild<QTableWidget*>("MSFGFTP");
            click(grid, 1, 4);
            form->findChild<QPushButton*>("cmdCommand")->click();
            status = cell(grid, 1, 3);
            form->findChild<QPushButton*>("cmdClose")->click();
        });
        QCOMPARE(ui::showModal<frmFTPDataTrans>(TransferRequest{.mode = TransferFetch, .files = {kPlu}}),
                 int(QDialog::Rejected));
        QCOMPARE(answer.count(), 1);
        QCOMPARE(status, QStringLiteral("Finished"));
        QCOMPARE(test::rowCount("RC_25"), 1);
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    // A report that ended at an empty line before more lines: told at once, the status finished.
    void reportEndedEarlyIsTold()
    {
        FtpServer server;
        QVERIFY(test::startScale(server));
        addScale("127.  0.  0.  1", 1, 1);
        QVERIFY(test::writeFile(server.filePath("DPT0UALL.csv"), "1,Meat\r\n\r\n2,Fish\r\n"));
        Window w = open(TransferFetch, {"DPT0UALL.csv"});
        click(w.grid, 1, 4);
        w.command->click();
        QCOMPARE(cell(w.grid, 1, 3), QStringLiteral("Finished"));
        // Only the line before the empty line is loaded, so DPT0 has one row. The message counts
        // "2" for the empty line in "1,Meat", "", "2,Fish".
        QCOMPARE(test::rowCount("DPT0"), 1);
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(m_recorder->messages[0].key, QStringLiteral("reportLinesNotRead"));
        QVERIFY2(
            m_recorder->messages[0].text.endsWith("\nDPT0UALL.csv\n2: an empty line; the line after it was not read"),
            qPrintable(m_recorder->messages[0].text));
        QVERIFY(w.form->isEnabled());
    }

    // The listener accepts but never answers, so the session waits until its own timeout.
    // command->click() returns only when the session ends, and the probe fires inside it. That
    // shows the window keeps turning its event loop. At every 100 ms tick while the session runs,
    // the form must be disabled and still paintable, must ignore close() and reject(), and must
    // keep its file. Five grabs mean at least about half a second of turning.
    void refusesToCloseWhileASessionRuns()
    {
        test::SilentListener silent;
        test::useFtpPort(silent.port());
        addScale("127.  0.  0.  1", 1, 1);
        test::addRow("KVB_25", {{"PLU_No", 8}, {"Is_Selected", 1}});
        Window w = open(TransferSend, {kPlu});
        click(w.grid, 1, 4);

        // While the scale stays silent: the window paints, refuses every way of closing, and keeps its files.
        int grabs = 0;
        bool refused = true;
        QTimer probe;
        connect(&probe, &QTimer::timeout, w.form.get(), [&] {
            if (!w.form->sessionRunning())
                return;
            refused = refused && !w.form->isEnabled();
            if (!w.form->grab().isNull())
                ++grabs;
            w.form->close();
            w.form->reject(); // what the Escape key does
            refused = refused && w.form->isVisible() && QFile::exists(m_folder->tempFile(kPlu));
        });
        probe.start(100);
        QElapsedTimer clock;
        clock.start();
        w.command->click();
        probe.stop();
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(grabs >= 5, qPrintable(QString::number(grabs)));
        QVERIFY(refused);
        // The failure reaches the row as "Connecting Error", its reason as a tooltip on the status
        // cell, and the mark is cleared.
        QCOMPARE(cell(w.grid, 1, 3), QStringLiteral("Connecting Error"));
        QVERIFY(!w.grid->item(0, 3)->toolTip().isEmpty());
        QCOMPARE(cell(w.grid, 1, 4), QString());
        QVERIFY(w.form->isEnabled());

        w.form->close();
        QVERIFY(!w.form->isVisible());
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
    }

    // The row is marked and then unmarked, so nothing is marked. Calling the handler directly
    // still clears the temp copies of every listed name, writes no status and leaves the form
    // enabled.
    void pressingWithoutAMark()
    {
        addScale("127.  0.  0.  1", 1, 1);
        Window w = open(TransferFetch, {kPlu, "DPT0UALL.csv"});
        click(w.grid, 1, 4);
        click(w.grid, 1, 4);
        QVERIFY(m_folder->writeTempFile(kPlu, "left over"));
        QVERIFY(m_folder->writeTempFile("DPT0UALL.csv", "left over"));
        // The button is disabled now; a caller's code may still press it.
        w.form->cmdCommand_Click();
        QVERIFY(!QFile::exists(m_folder->tempFile(kPlu)));
        QVERIFY(!QFile::exists(m_folder->tempFile("DPT0UALL.csv")));
        QVERIFY(cell(w.grid, 1, 3).isEmpty());
        QVERIFY(w.form->isEnabled());
    }

private:
    // The owned form plus its child widgets looked up by object name; the pointers stay valid only
    // while form lives.
    struct Window {
        std::unique_ptr<frmFTPDataTrans> form;
        QTableWidget* grid = nullptr;
        QPushButton* command = nullptr;
        QPushButton* close = nullptr;
    };

    // The mode is cast to TransferMode as given, which lets 7 through. findChild yields null for a
    // missing name, so a renamed widget shows up as a crash in the case. Waiting for exposure
    // makes the clicks hit laid-out geometry; a timeout only warns.
    Window open(qint16 mode, const QStringList& files)
    {
        Window w;
        w.form = std::make_unique<frmFTPDataTrans>(TransferRequest{.mode = TransferMode(mode), .files = files});
        w.grid = w.form->findChild<QTableWidget*>("MSFGFTP");
        w.command = w.form->findChild<QPushButton*>("cmdCommand");
        w.close = w.form->findChild<QPushButton*>("cmdClose");
        w.form->show();
        if (!QTest::qWaitForWindowExposed(w.form.get()))
            qWarning("window not exposed");
        return w;
    }

    // Clicks the centre of the cell's rect on the viewport, which is where item views take mouse
    // events. For example, click(grid, 2, 4) hits item (1, 4), the mark column of the second
    // scale.
    void click(QTableWidget* grid, int row, int column)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // A cell without an item reads as an empty string, so unset cells compare equal to QString().
    QString cell(QTableWidget* grid, int row, int column) const
    {
        const QTableWidgetItem* item = grid->item(row - 1, column);
        return item ? item->text() : QString();
    }

    std::unique_ptr<test::TransferFolder> m_folder;
    std::unique_ptr<test::MessageRecorder> m_recorder;
};

// QTEST_MAIN creates the application the widgets need and runs every private slot; the moc include
// is required because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestFrmFTPDataTrans)
#include "tst_frmftpdatatrans.moc"
