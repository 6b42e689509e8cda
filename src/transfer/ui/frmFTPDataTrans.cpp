/*
 * Lists every scale in use, marks one of them and runs one transfer session with it. Loading fills
 * the grid from the SCALE rows, one row per scale, and keeps each scale's host, user and password
 * in lists indexed by grid row. In send mode it also rewrites the request's data files and records
 * those that could not be written. The command button hands the marked row's credentials to a
 * TransferSession, which reports its file and status through showFile and showStatus into the row
 * held in m_sessionRow. Closing or destruction deletes the request's data files, but neither a
 * close nor done() goes through while a session runs.
 */
#include "transfer/ui/frmFTPDataTrans.h"

#include "datafiles/DataFileWriters.h"
#include "platform/text/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HandlerRun.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/SharedData.h"

#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

namespace quorvane::transfer {

using namespace ui;

using W = frmFTPDataTrans;

const ui::ControlTable frmFTPDataTrans::kControls{
    .section = "frm_FTPDataTrans",
    .title = "frmTitle",
    .size = {5175, 6735},
    .controls =
        {
            flexGrid("MSFGFTP", {240, 120, 4695, 5895}).tab(1).on(&W::MSFGFTP_Click).to(&W::MSFGFTP),
            commandButton("cmdCommand", {480, 6120, 1455, 495}).tab(2).on(&W::cmdCommand_Click).to(&W::cmdCommand),
            commandButton("cmdClose", {3240, 6120, 1455, 495}).tab(3).caption().on(&W::cmdClose_Click).to(&W::cmdClose),
        },
};

frmFTPDataTrans::frmFTPDataTrans(TransferRequest request, QWidget* parent)
    : QDialog(parent)
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmFTPDataTrans"));
    setModal(true);
    // A close during the session is refused, not kept for its end: the operator closes the window once they have
    // seen how it ended.
    ui::refuseCloseWhileRunning(this);
    createControls(this, kControls);
    // Form_Load replaces this text for the three known modes; any other mode keeps it.
    cmdCommand->setText(QStringLiteral("Command"));
    Form_Load();
}

// A window destroyed without passing through done() still deletes the request's files; m_unloaded
// keeps them from being deleted twice.
frmFTPDataTrans::~frmFTPDataTrans()
{
    if (!m_unloaded)
        Form_QueryUnload();
}

namespace {

void reportPreparationFailure(QWidget* parent, const QString& reason)
{
    msgBox(langMsg(QStringLiteral("ftpPrepareError"), reason), MsgIcon::Critical, MsgButtons::Ok, parent);
}

} // namespace

void frmFTPDataTrans::Form_Load()
{
    centreOnScreen(this);
    setCaptions(this, kControls, gLangFTP);
    switch (m_request.mode) {
    case TransferSend:
        cmdCommand->setText(gLangFTP.text(QStringLiteral("cmdDownload")));
        break;
    case TransferFetch:
        cmdCommand->setText(gLangFTP.text(QStringLiteral("cmdUpload")));
        break;
    case TransferDelete:
        cmdCommand->setText(gLangFTP.text(QStringLiteral("cmdDelete")));
        break;
    default:
        break;
    }

    const QList<FlexColumn> columns{
        {gLangFTP.text(QStringLiteral("msfgSectNo")), 900}, {gLangFTP.text(QStringLiteral("msfgMachine")), 1500},
        {gLangFTP.text(QStringLiteral("msfgFile")), 600},   {gLangFTP.text(QStringLiteral("msfgStatus")), 1200},
        {gLangFTP.text(QStringLiteral("msfgSelect")), 300},
    };

    const MsgText prepareError = langMsg(QStringLiteral("ftpPrepareError"));
    db::Recordset rs(&gDBConnection);
    int n = 0;
    // "No Machine." shows only when the query ran and found no scale; a failed query leaves n at 0
    // and takes the same path below without that message.
    if (tryStep(
            [&] {
                rs.open(QStringLiteral("Select * from SCALE where SC_Used <> 0"));
                n = rs.recordCount();
            },
            prepareError, this)
        && n <= 0)
        msgBox(QStringLiteral("No Machine."), MsgIcon::Exclamation, MsgButtons::Ok, this);
    // With no scale, the grid holds only its header row, is disabled, and no data file is written
    // or removed.
    if (n <= 0) {
        rs.close();
        setupFlexGrid(MSFGFTP, columns, 1);
        MSFGFTP->setEnabled(false);
        return;
    }

    // The command stays disabled until MSFGFTP_Click marks a row.
    cmdCommand->setEnabled(false);
    mScaleHost = mScaleUser = mScalePassword = QStringList(n + 1);
    setupFlexGrid(MSFGFTP, columns, n + 1);
    tryStep(
        [&] {
            // Stops at the end of the rows or after n of them, whichever comes first; grid row r
            // takes the r-th record.
            for (int r = 1; !rs.eof() && r <= n; ++r, rs.moveNext()) {
                setFlexText(MSFGFTP, r, 0, rs.value(QStringLiteral("SECT_No")).toString());
                setFlexText(MSFGFTP, r, 1, rs.textValue(QStringLiteral("SC_IP")));
                setFlexText(MSFGFTP, r, 2, QString());
                setFlexText(MSFGFTP, r, 3, QString());
                mScaleHost[r] = rs.textValue(QStringLiteral("SC_IP")).remove(QLatin1Char(' '));
                mScaleUser[r] = rs.textValue(QStringLiteral("SC_FTPName"));
                mScalePassword[r] = rs.textValue(QStringLiteral("SC_FTPPW"));
            }
        },
        prepareError, this);
    rs.close();

    tryStep([] { datafiles::makeTempFolder(); }, prepareError, this);
    if (m_request.mode == TransferSend) {
        // An old file must never go out in place of one that is not written this time.
        m_unprepared = datafiles::removeDataFiles(m_request.files);
        for (const QString& name : std::as_const(m_unprepared))
            reportPreparationFailure(this, text::nativePath(datafiles::dataFilePath(name)));
        // Files that failed to be written join those that failed to be removed; the whole list
        // goes to the session through setUnpreparedFiles.
        for (const datafiles::WriterFailure& failure : datafiles::writeListedDataFiles(m_request.files)) {
            m_unprepared << failure.fileName;
            reportPreparationFailure(this, failure.fileName + QStringLiteral(": ") + failure.message);
        }
    } else if (m_request.mode == TransferFetch) {
        // A fetch writes nothing here and only removes the listed files.
        datafiles::removeDataFiles(m_request.files);
    }
}

int frmFTPDataTrans::selectColumn() const { return MSFGFTP->columnCount() - 1; }

void frmFTPDataTrans::MSFGFTP_Click()
{
    const int column = MSFGFTP->currentColumn();
    // The table's row index is one less than the flex row, whose row 0 is the header; with no
    // current row this gives 0 and the click is ignored.
    const int row = MSFGFTP->currentRow() + 1;
    if (row < 1 || column != selectColumn())
        return;
    const QString mark = flexText(MSFGFTP, row, column);
    // Marking one row clears the mark on every other row, so at most one row holds "*", and wipes
    // that row's file, status and tooltip from an earlier session.
    if (mark.isEmpty()) {
        for (int i = 1; i < flexRows(MSFGFTP); ++i) {
            if (i == row) {
                setFlexText(MSFGFTP, i, selectColumn(), QStringLiteral("*"));
                setFlexText(MSFGFTP, i, statusColumn(), QString());
                setFlexText(MSFGFTP, i, fileColumn(), QString());
                MSFGFTP->item(i - 1, statusColumn())->setToolTip(QString());
            } else {
                setFlexText(MSFGFTP, i, selectColumn(), QString());
            }
        }
        cmdCommand->setEnabled(true);
    } else if (mark == QLatin1String("*")) {
        setFlexText(MSFGFTP, row, column, QString());
        cmdCommand->setEnabled(false);
    }
}

void frmFTPDataTrans::cmdCommand_Click()
{
    // A second click while a session runs does nothing.
    if (m_sessionRunning)
        return;
    m_sessionRunning = true;
    setEnabled(false);
    const qint16 mode = m_request.mode;
    QString linesNotRead;
    if (mode == TransferSend || mode == TransferFetch || mode == TransferDelete) {
        int marked = 0;
        // Takes the first marked row; MSFGFTP_Click keeps it the only one.
        for (int r = 1; r < flexRows(MSFGFTP) && !marked; ++r)
            if (flexText(MSFGFTP, r, selectColumn()) == QLatin1String("*"))
                marked = r;
        if (marked) {
            // showFile and showStatus write into this row while the session runs; it returns to 0
            // afterwards.
            m_sessionRow = marked;
            TransferSession session(mode, m_request.files,
                                    {mScaleHost.value(marked), mScaleUser.value(marked), mScalePassword.value(marked)},
                                    *this);
            session.setUnpreparedFiles(m_unprepared);
            session.setReceivedLineCheck(m_request.lineCheck);
            session.run();
            // Lines left out are added up over every session this window runs, for outcome().
            m_outcome.linesLeftOut.add(session.linesLeftOut());
            linesNotRead = session.linesNotRead();
            setFlexText(MSFGFTP, marked, selectColumn(), QString());
            m_sessionRow = 0;
        } else if (mode == TransferFetch) {
            datafiles::removeDataFiles(m_request.files);
        }
    }
    setEnabled(true);
    m_sessionRunning = false;
    // Told while the scale's row is in view: the report's caller goes on to export what was loaded.
    if (!linesNotRead.isEmpty())
        msgBox(langMsg(QStringLiteral("reportLinesNotRead"), linesNotRead), MsgIcon::Exclamation, MsgButtons::Ok, this);
}

void frmFTPDataTrans::cmdClose_Click() { close(); }

void frmFTPDataTrans::showFile(const QString& kind) { setFlexText(MSFGFTP, m_sessionRow, fileColumn(), kind); }

void frmFTPDataTrans::showStatus(const QString& text, const QString& reason)
{
    setFlexText(MSFGFTP, m_sessionRow, statusColumn(), text);
    // The flex row maps to table row m_sessionRow - 1, as in MSFGFTP_Click.
    MSFGFTP->item(m_sessionRow - 1, statusColumn())->setToolTip(reason);
}

void frmFTPDataTrans::Form_QueryUnload() { datafiles::removeDataFiles(m_request.files); }

// Deletes the files before the dialog ends and sets m_unloaded so the destructor does not delete
// them again.
void frmFTPDataTrans::done(int result)
{
    // Closing would delete the files a running session is sending.
    if (m_sessionRunning)
        return;
    Form_QueryUnload();
    m_unloaded = true;
    QDialog::done(result);
}

void frmFTPDataTrans::closeEvent(QCloseEvent* event)
{
    // The frame's close is ignored while a session runs, matching the refusal in done().
    if (m_sessionRunning) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace quorvane::transfer
