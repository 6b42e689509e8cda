/*
 * Drives the export window and the reset window as an operator would, against a local test FTP
 * server that plays the scale. initTestCase installs message-box and file-dialog handlers once.
 * They record each message key and each dialog's kind, folder and filter, and they answer from
 * m_answer and m_chosenFile, which every case sets before clicking. TransferAnswer catches the
 * transfer window the click opens, marks the one scale, runs the command and records the request
 * and the final status. init clears the server, the records and every report table, so no state
 * carries between data rows.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FtpServer.h"
#include "support/TransferFixture.h"
#include "support/WindowAnswer.h"

#include "datafiles/ReportLoader.h"
#include "platform/text/Ansi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"
#include "platform/ui/WindowOpener.h"
#include "reports/ReportColumns.h"
#include "reports/ui/ReportDialogs.h"
#include "reports/ui/frmExportReportData.h"
#include "reports/ui/frmResetReportData.h"
#include "settings/TextCollections.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/frmFTPDataTrans.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::transfer;

namespace {

// Holds the CSV placed on the scale, the saved column choice and the golden export files.
const QString DataDir = QStringLiteral(QUORVANE_TEST_DATA_DIR "/reports/");

// The controls that stay disabled until a fetch is answered Yes. The list order is the order
// enabledColumnControls reports, which the comparisons depend on.
const QStringList ColumnControls{"listItem",     "SelectItem", "cmdAdd",      "cmdDelete",  "cmdAddAll",
                                 "cmdDeleteAll", "cmdExport",  "commandOpen", "commandSave"};

// Every name must exist as a child widget, or the findChild result is dereferenced as null.
QStringList enabledColumnControls(const QWidget* w)
{
    QStringList enabled;
    for (const QString& name : ColumnControls)
        if (w->findChild<QWidget*>(name)->isEnabled())
            enabled << name;
    return enabled;
}

// Delivers pending deferred deletions right away, so a window that deletes itself on close is gone
// before the next case opens another.
void closeTool(QWidget* w)
{
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// separator is the index set in comboSeperator: 0 gives Tab and 1 gives comma. golden is either a
// file under DataDir or, for a failing row, the expected last message key.
struct FetchAndExportRow {
    const char* name;
    bool allColumns = false;
    int separator = 0;
    bool title = true;
    QString decimals; // price, weight, sign
    QString golden;   // or the message of a failure
};

// rows is the DPT0 row count expected after the fetch. answer is given to the exportreport
// question.
struct FailedFetchRow {
    const char* name;
    QByteArray file{}; // on the scale; none when empty
    int rows = 0;
    int answer;
};

// disabled lists boxes left disabled. deleted lists the files expected in the DELE commands, in
// order.
struct ResetRow {
    const char* name;
    QStringList clicks;
    int answer;
    QStringList ticked{};
    QStringList disabled{};
    QStringList deleted{}; // empty: no transfer
};

// m_schemaDir owns the edited schema file for the whole run. m_folder is reset in cleanupTestCase
// while the directory still exists.
class TestReportWindows : public QObject {
    Q_OBJECT

    test::FtpServer m_server;
    QTemporaryDir m_schemaDir;
    std::unique_ptr<test::TransferFolder> m_folder;

    QStringList m_messages;      // the keys of the messages shown
    QMap<QString, int> m_answer; // to the questions, by key
    bool m_busyWhenDone = false; // labWaiting shown and the window disabled when exportRptOK came
    QStringList m_dialogs;       // each file dialog: kind, folder and filter
    QString m_chosenFile;        // what the file dialog answers

    // The transfer window as the operator works it: the one scale marked, the command pressed, closed.
    struct TransferAnswer {
        QString status;
        QStringList request; // mode and files, as the window found them
        // The callback runs when the transfer window opens, and answer.count() reports how often
        // it did. Mode 1 is seen for fetches and mode 2 for the reset's deletions.
        test::WindowAnswer answer{QStringLiteral("frmFTPDataTrans"), [this](QWidget* form) {
                                      const TransferRequest& r = static_cast<frmFTPDataTrans*>(form)->request();
                                      request << QString::number(r.mode) << r.files;
                                      auto* grid = form->findChild<QTableWidget*>(QStringLiteral("MSFGFTP"));
                                      // Clicking column 4 of row 0 marks the only scale. After
                                      // cmdCommand, column 3 of that row holds the status text,
                                      // which is read before the window closes.
                                      const QRect cell = grid->visualRect(grid->model()->index(0, 4));
                                      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                                      form->findChild<QPushButton*>(QStringLiteral("cmdCommand"))->click();
                                      status = grid->item(0, 3)->text();
                                      form->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
                                  }};
    };

private slots:
    void initTestCase()
    {
        // The server keeps running for every case. init only clears its files and log.
        QVERIFY(test::startScale(m_server));
        // A report whose second field holds a number, so that a line of the fetched file can fail.
        const QString schema = m_schemaDir.filePath(QStringLiteral("abc.txt"));
        QByteArray bytes = test::readFile(test::schemaSource());
        const qsizetype dpt = bytes.indexOf("[DPT0]");
        QVERIFY(dpt > 0);
        // 14 is the length of "Value_01,10,50". The search starts at the DPT0 section, so only
        // that report's field entry is replaced.
        bytes.replace(bytes.indexOf("Value_01,10,50", dpt), 14, "Value_01,4,4");
        QVERIFY(test::writeFile(schema, bytes));
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(schema), qPrintable(m_folder->errorText()));
        test::loadTexts();
        // ST_No 3 and SECT_No 1 match the store and section made current below, and SC_FTPName and
        // SC_FTPPW are the credentials used for the transfer.
        test::addRow("SCALE",
                     {{"SC_IP", "127.  0.  0.  1"},
                      {"SC_No", "1"},
                      {"SC_Used", 1},
                      {"SC_FTPName", "scale"},
                      {"SC_FTPPW", "s3cret"},
                      {"ST_No", 3},
                      {"SECT_No", 1}});
        gStoreTree().gCurStoreNo = 3;
        gStoreTree().gCurSectNo = 1;
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            // A message without a key is recorded as "?", so it still shows up in the compared
            // lists.
            const QString key = r.key.isEmpty() ? QStringLiteral("?") : r.key;
            m_messages << key;
            // The success message arrives while the window is still busy. The handler records at
            // that moment whether it paints, is disabled and shows labWaiting.
            if (key == QLatin1String("exportRptOK")) {
                auto* w = ui::windows().tool<reports::frmExportReportData>();
                // The window paints, its input held, while the export runs.
                m_busyWhenDone = w && test::paintsWhole(w) && !w->isEnabled()
                    && w->findChild<QLabel*>(QStringLiteral("labWaiting"))->isVisible();
            }
            // Questions without a set answer get MsgOk.
            return m_answer.value(key, ui::MsgOk);
        });
        reports::setFileDialogHandler(
            [this](reports::FileDialogKind kind, const QString& folder, const QString& filter) {
                // The program folder is written as a phrase so expected strings do not depend on
                // the machine's path.
                m_dialogs << QStringLiteral("%1 %2 %3")
                                 .arg(kind == reports::FileDialogKind::Open ? "open" : "save",
                                      folder == programFolder() ? "program folder" : folder, filter);
                // Open and save dialogs both answer the same m_chosenFile.
                return m_chosenFile;
            });
    }

    void cleanupTestCase()
    {
        resetProgramState();
        m_folder.reset();
    }

    void init()
    {
        // Removes files left on the scale by earlier cases. A failure stops the case before any
        // window opens.
        QVERIFY(m_server.clear());
        m_messages.clear();
        m_dialogs.clear();
        m_answer.clear();
        for (const QString& code : datafiles::reportTables())
            reports::emptyReportTable(code);
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }

    // The sales report fetched from the scale replaces what the table held; its columns, chosen from a saved
    // choice or all of them, are exported with the separator, title line, decimals and sign of the row.
    void fetchAndExport_data()
    {
        // clang-format off
        test::addDataRows<FetchAndExportRow>({
            {.name = "Tab, title, 2 and 3 decimals, point", .decimals = "2 3 .", .golden = "SAT0_tab_title_2_3_point.txt"},
            {.name = "comma, no title, no decimals", .separator = 1, .title = false, .decimals = "0 0 .", .golden = "SAT0_comma_0_0_point.txt"},
            {.name = "Tab, no title, 3 and 2 decimals, comma", .title = false, .decimals = "3 2 ,", .golden = "SAT0_tab_3_2_comma.txt"},
            {.name = "every column, comma, title, comma sign", .allColumns = true, .separator = 1, .decimals = "2 3 ,", .golden = "SAT0_all_comma_title_2_3_comma.txt"},
            {.name = "a target that cannot be written", .decimals = "2 3 .", .golden = "fileWriteErr"},
            {.name = "a report table that cannot be read", .decimals = "2 3 .", .golden = "dbReadErr"},
        });
        // clang-format on
    }

    void fetchAndExport()
    {
        QFETCH(FetchAndExportRow, row);
        const auto& [rowName, allColumns, separator, title, decimals, golden] = row;

        // The fetch downloads SAT0UALL.csv, so the fixture copy is placed on the server first.
        QVERIFY(test::writeFile(m_server.filePath(QStringLiteral("SAT0UALL.csv")),
                                test::readFile(DataDir + QStringLiteral("SAT0UALL.csv"))));
        // The stale row must be gone after the fetch: the fetched file replaces the table, leaving
        // exactly its 3 rows.
        gDBConnection.exec(QStringLiteral("INSERT INTO SAT0 (Value_000) VALUES ('stale')"));
        auto* w = ui::windows().openTool<reports::frmExportReportData>(QStringLiteral("Export report"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Export report"));
        auto* listItem = w->findChild<QListWidget*>(QStringLiteral("listItem"));
        auto* selectItem = w->findChild<QListWidget*>(QStringLiteral("SelectItem"));
        QCOMPARE(listItem->count(), 16); // DPT0
        // Index 4 is the sales report with 123 fields. Its field names carry three digits, as
        // Amount_005 shows.
        ui::setListIndex(w->findChild<QComboBox*>(QStringLiteral("comboReport")), 4);
        QCOMPARE(listItem->count(), 123);
        QCOMPARE(listItem->item(5)->text(), QStringLiteral("Amount_005"));
        QCOMPARE(enabledColumnControls(w), QStringList());

        // Only a Yes to this question after the fetch enables the column controls.
        m_answer[QStringLiteral("exportreport")] = ui::MsgYes;
        TransferAnswer transfer;
        w->findChild<QPushButton*>(QStringLiteral("cmdUpload"))->click();
        QCOMPARE(transfer.answer.count(), 1);
        // Mode 1 with the one file named after the chosen report.
        QCOMPARE(transfer.request, (QStringList{"1", "SAT0UALL.csv"}));
        QCOMPARE(transfer.status, gLangFTP.text(QStringLiteral("ftpFinish")));
        QCOMPARE(test::rowCount(QStringLiteral("SAT0")), 3);
        QCOMPARE(enabledColumnControls(w), ColumnControls);

        if (allColumns) {
            w->findChild<QPushButton*>(QStringLiteral("cmdAddAll"))->click();
        } else {
            // The saved choice holds 7 positions. Loading it selects the first chosen item.
            m_chosenFile = DataDir + QStringLiteral("SAT0_columns.txt");
            w->findChild<QPushButton*>(QStringLiteral("commandOpen"))->click();
            QCOMPARE(selectItem->count(), 7);
            QCOMPARE(selectItem->currentRow(), 0);
        }
        QVERIFY(test::paintsWhole(w));

        const QStringList d = decimals.split(QLatin1Char(' '));
        // The export reads its decimals and sign from the global settings, so they are set just
        // before cmdExport.
        gSettings().gPricePoint = qint16(d[0].toInt());
        gSettings().gWeightPoint = qint16(d[1].toInt());
        gSettings().gDecimalSign = d[2];
        ui::setListIndex(w->findChild<QComboBox*>(QStringLiteral("comboSeperator")), separator);
        // The title question is asked during the export and decides whether the field names form a
        // first line.
        m_answer[QStringLiteral("ReportTitle")] = title ? ui::MsgYes : ui::MsgNo;
        const bool unwritable = golden == QLatin1String("fileWriteErr");
        const bool unreadable = golden == QLatin1String("dbReadErr");
        // "no folder" does not exist under the temporary folder, so the target cannot be created.
        const QString target = m_folder->tempFile(unwritable ? QStringLiteral("no folder/report.txt")
                                                             : QStringLiteral("report.txt"));
        // 5000 bytes that a correct export must replace completely, whichever golden file is
        // expected.
        const QByteArray old(5000, 'x');
        if (!unwritable)
            QVERIFY(test::writeFile(target, old)); // replaced, not extended
        m_chosenFile = target;
        m_busyWhenDone = false;
        // The table gone from under the window: its fields are listed, its rows cannot be read.
        if (unreadable)
            gDBConnection.exec(QStringLiteral("ALTER TABLE SAT0 RENAME TO SAT0_away"));
        // The guard renames the table back even when a QCOMPARE returns early, so later rows still
        // find SAT0.
        const auto restore = qScopeGuard([&] {
            if (unreadable)
                gDBConnection.exec(QStringLiteral("ALTER TABLE SAT0_away RENAME TO SAT0"));
        });
        w->findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();

        const QString last = unwritable || unreadable ? golden : QStringLiteral("exportRptOK");
        QCOMPARE(m_messages, (QStringList{"exportreport", "ReportTitle", last}));
        // The save dialog opens in the program folder with a *.txt filter, whatever the outcome.
        QCOMPARE(m_dialogs.last(), QStringLiteral("save program folder (*.txt)"));
        if (unwritable) {
            // A failed creation leaves no file behind.
            QVERIFY(!QFile::exists(target));
        } else if (unreadable) {
            QCOMPARE(test::readFile(target), old);
        } else {
            QCOMPARE(test::readFile(target), test::readFile(DataDir + golden));
            QVERIFY(m_busyWhenDone);
        }
        // On success and on both failures, the window ends enabled with labWaiting hidden.
        QVERIFY(w->isEnabled());
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("labWaiting"))->isVisible());
        closeTool(w);
    }

    // Moving columns between the lists, saving the choice, and a change of report.
    void columnChoice()
    {
        auto* w = ui::windows().openTool<reports::frmExportReportData>(QStringLiteral("Export report"));
        auto* listItem = w->findChild<QListWidget*>(QStringLiteral("listItem"));
        auto* selectItem = w->findChild<QListWidget*>(QStringLiteral("SelectItem"));
        // Renders the current row of SelectItem followed by its texts, e.g. "2 Value_03 Value_00
        // Amount_13".
        const auto chosen = [&] {
            QStringList texts{QString::number(selectItem->currentRow())};
            for (int i = 0; i < selectItem->count(); ++i)
                texts << selectItem->item(i)->text();
            return texts.join(QLatin1Char(' '));
        };
        // With nothing selected in listItem, the add changes nothing.
        w->cmdAdd_Click(); // nothing chosen in listItem
        // Row 3 is added twice but appears once, and the last item added becomes current.
        for (const int row : {3, 3, 0, 13}) {
            ui::setListIndex(listItem, row);
            w->cmdAdd_Click();
        }
        QCOMPARE(chosen(), QStringLiteral("2 Value_03 Value_00 Amount_13"));
        m_chosenFile = m_folder->tempFile(QStringLiteral("choice.txt"));
        w->commandSave_Click();
        // The file stores list positions in choice order, not field names.
        QCOMPARE(test::readFile(m_chosenFile), QByteArray(" 3 \r\n 0 \r\n 13 \r\n"));
        ui::setListIndex(selectItem, 0);
        // After a delete nothing is selected (row -1), so the next delete does nothing.
        w->cmdDelete_Click();
        QCOMPARE(chosen(), QStringLiteral("-1 Value_00 Amount_13"));
        w->cmdDelete_Click();
        ui::setListIndex(selectItem, 1);
        w->cmdDelete_Click();
        // Deleting the selected second item leaves row 0 current.
        QCOMPARE(chosen(), QStringLiteral("0 Value_00"));
        // Add-all gives all 16 fields without duplicating Value_00, which stays first.
        w->cmdAddAll_Click();
        QCOMPARE(selectItem->count(), 16);
        QCOMPARE(chosen().left(12), QStringLiteral("0 Value_00 V"));
        // The same report again keeps the choice; another lists its fields and empties the choice.
        auto* report = w->findChild<QComboBox*>(QStringLiteral("comboReport"));
        ui::setListIndex(report, 0);
        QCOMPARE(selectItem->count(), 16);
        ui::setListIndex(report, 1);
        QCOMPARE(listItem->count(), 17);
        QCOMPARE(selectItem->count(), 0);
        // Only the save dialog was shown in this case.
        QCOMPARE(m_dialogs, QStringList{QStringLiteral("save program folder (*.txt)")});
        closeTool(w);
    }

    // The table is emptied before every fetch; a failed one leaves it empty, a file whose third line the database
    // refuses leaves the two lines before; the question comes all the same.
    void failedFetch_data()
    {
        // clang-format off
        test::addDataRows<FailedFetchRow>({
            {.name = "the file is missing on the scale", .answer = int(ui::MsgNo)},
            {.name = "the third line fails", .file = "1,1\r\n2,2\r\n3,3\r\n4,4\r\n", .rows = 2, .answer = int(ui::MsgYes)},
        });
        // clang-format on
    }

    void failedFetch()
    {
        QFETCH(FailedFetchRow, row);
        const auto& [rowName, file, rows, answer] = row;
        // With no file given, DPT0UALL.csv is absent on the cleared server and the download fails.
        if (!file.isEmpty())
            QVERIFY(test::writeFile(m_server.filePath(QStringLiteral("DPT0UALL.csv")), file));
        // Proves the table is emptied before the fetch, even when the download fails.
        gDBConnection.exec(QStringLiteral("INSERT INTO DPT0 (Value_00) VALUES ('stale')"));
        // Inserts with Value_00 = '3' fail while this object lives, which rejects the third line
        // "3,3".
        const test::FailingWrites failing(QStringLiteral("BEFORE INSERT ON DPT0 WHEN NEW.Value_00 = '3'"));
        auto* w = ui::windows().openTool<reports::frmExportReportData>(QStringLiteral("Export report"));
        m_answer[QStringLiteral("exportreport")] = answer;
        TransferAnswer transfer;
        w->findChild<QPushButton*>(QStringLiteral("cmdUpload"))->click();
        QCOMPARE(transfer.request, (QStringList{"1", "DPT0UALL.csv"}));
        QVERIFY(transfer.status.endsWith(gLangFTP.text(QStringLiteral("ftpError"))));
        QCOMPARE(test::rowCount(QStringLiteral("DPT0")), rows);
        QCOMPARE(m_messages, QStringList{QStringLiteral("exportreport")});
        // The controls follow only the answer, not whether the fetch succeeded.
        QCOMPARE(enabledColumnControls(w), answer == ui::MsgYes ? ColumnControls : QStringList());
        closeTool(w);
    }

    // Boxes clicked in this order, the answer to the question; the boxes then, and the files deleted on the
    // scale in the order of the requests.
    void reset_data()
    {
        // clang-format off
        test::addDataRows<ResetRow>({
            {.name = "daily, period, inventory and journal", .clicks = QStringList{"chkResetSalesDaily", "chkResetSalesPeriod", "chkResetInventory", "chkResetJournalReport"}, .answer = int(ui::MsgYes), .ticked = QStringList{"chkResetSalesDaily", "chkResetSalesPeriod", "chkResetInventory", "chkResetJournalReport"}, .deleted = QStringList{"SAT0UDLY.csv", "SAT0UTRM.csv", "INV0UALL.csv", "RTB0UALL.csv", "RTT0UALL.csv"}},
            {.name = "all sales unticks and disables daily and period", .clicks = QStringList{"chkResetSalesDaily", "chkResetSalesAll", "chkResetStockRecord"}, .answer = int(ui::MsgYes), .ticked = QStringList{"chkResetSalesAll", "chkResetStockRecord"}, .disabled = QStringList{"chkResetSalesDaily", "chkResetSalesPeriod"}, .deleted = QStringList{"SAT0UALL.csv", "STR0UALL.csv"}},
            {.name = "all sales unticked again enables them", .clicks = QStringList{"chkResetSalesDaily", "chkResetSalesAll", "chkResetSalesAll"}, .answer = int(ui::MsgNo)},
            {.name = "No starts no transfer", .clicks = QStringList{"chkResetInventory"}, .answer = int(ui::MsgNo), .ticked = QStringList{"chkResetInventory"}},
        });
        // clang-format on
    }

    void reset()
    {
        QFETCH(ResetRow, row);
        const auto& [rowName, clicks, answer, ticked, disabled, deleted] = row;
        // All seven files are placed so that the ones not deleted can be checked as still present.
        const QStringList files{"SAT0UALL.csv", "SAT0UDLY.csv", "SAT0UTRM.csv", "INV0UALL.csv",
                                "STR0UALL.csv", "RTB0UALL.csv", "RTT0UALL.csv"};
        for (const QString& name : files)
            QVERIFY(test::writeFile(m_server.filePath(name), "report"));
        auto* w = ui::windows().openTool<reports::frmResetReportData>(QStringLiteral("Reset reports"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Reset reports"));
        // Clicking chkResetSalesAll unticks and disables the daily and period boxes. Clicking it
        // again enables them.
        for (const QString& name : clicks)
            w->findChild<QCheckBox*>(name)->click();
        m_answer[QStringLiteral("ResetSelectReport")] = answer;
        TransferAnswer transfer;
        w->findChild<QPushButton*>(QStringLiteral("cmdReset"))->click();
        QVERIFY(test::paintsWhole(w));

        // Only the question appears, with no message after the transfer.
        QCOMPARE(m_messages, QStringList{QStringLiteral("ResetSelectReport")});
        QStringList nowTicked, nowDisabled;
        // States are collected in findChildren order, which the expected lists follow.
        for (const QCheckBox* box : w->findChildren<QCheckBox*>()) {
            if (box->isChecked())
                nowTicked << box->objectName();
            if (!box->isEnabled())
                nowDisabled << box->objectName();
        }
        QCOMPARE(nowTicked, ticked);
        QCOMPARE(nowDisabled, disabled);
        // No transfer when the answer is No or when no box stays ticked.
        if (deleted.isEmpty()) {
            QCOMPARE(transfer.answer.count(), 0);
        } else {
            // Mode 2 followed by the files. The journal box accounts for two files, RTB0UALL.csv
            // and RTT0UALL.csv.
            QCOMPARE(transfer.request, (QStringList{"2"} + deleted));
            QCOMPARE(transfer.status, gLangFTP.text(QStringLiteral("ftpFinish")));
            QStringList sent;
            // The server log records each received command after "<- ". The DELE names must match
            // the expected order.
            static const QRegularExpression dele(QStringLiteral("<- DELE (\\S+)"));
            for (auto it = dele.globalMatch(m_server.log()); it.hasNext();)
                sent << it.next().captured(1);
            QCOMPARE(sent, deleted);
        }
        // Every file not listed as deleted must still be on the server.
        for (const QString& name : files)
            QCOMPARE(QFile::exists(m_server.filePath(name)), !deleted.contains(name));
        closeTool(w);
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
