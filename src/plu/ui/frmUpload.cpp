/*
 * Runs a modal dialog that lists received PLU records in a grid, shows the chosen one read-only in
 * a copy of the PLU editor's controls, and copies the marked ones into a chosen store and main
 * group. The constructor builds the controls and runs Form_Load, which fills the store, department
 * and main-group lists. The grid is filled only on the first showEvent, by ShowPluData, which also
 * builds m_marks over the rowids of gRsReceived. Clicks, header clicks and keys keep a pointer
 * column, a shift anchor and the mark column in step with m_marks, and each pointer move reads the
 * matching gRsReceived row into the record view.
 */
#include "plu/ui/frmUpload.h"

#include "platform/ui/FieldCopy.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HandlerRun.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "plu/PluFieldTable.h"
#include "plu/ReceivedPlus.h"
#include "plu/ReceivedRecordView.h"
#include "plu/ui/PluEditorControls.h"
#include "plu/ui/PluListView.h"
#include "plu/ui/PluPanel.h"
#include "records/PluRecord.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/SharedData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <span>
#include <string_view>

namespace quorvane::plu {

using namespace ui;
using W = frmUpload;

namespace {

// The two error texts handed to tryStep: reads of the received list and of the lists use
// dbReadErr, and writes of marks and the copy use dbWriteErr.
MsgText dbWriteErr() { return langMsg(QStringLiteral("dbWriteErr")); }
MsgText dbReadErr() { return langMsg(QStringLiteral("dbReadErr")); }

// The record view: the PLU editor's controls, laid out as the editor lays them out, on pages and frames of the
// window's own; meditMG stands in place of the main-group list and the department, and the text buttons are left out.
// The editor's rows it takes, by where it places them:
constexpr const char* kBasicRows[] = {"lblPLU",         "meditPLU",         "lblName",       "txtName",
                                      "lblDescription", "meditDescription", "lblUPrice",     "meditUPrice",
                                      "lblPriceUnit",   "combSymbol",       "lblTare",       "meditTare",
                                      "lblTareG",       "chkWeighed",       "lblCoupledPLU", "meditCoupledPLU",
                                      "chkUPoverride",  "chknegativePLU",   "lblMG"};
// Not one of the editor's rows: it is a text box of the view's own, which recordViewRows adds to
// Frame6 in place of the main-group row.
constexpr const char* kMainGroupView = "meditMG";
constexpr const char* kMemberRows[] = {"lblMemDiscType", "combMemDiscType", "lblMemDisc", "meditMemDisc",
                                       "lblMemDiscPerSym"};
constexpr const char* kCostLabel[] = {"lblCost"};
constexpr const char* kCostBox[] = {"meditCost"};
constexpr const char* kCodesRows[] = {
    "Frame5",        "lblItemCode",     "meditItemCode",  "combRSData",     "lblBarCodeFormat", "combBarcodeFormat",
    "lblReference",  "lblFlagCode",     "meditFlagCode1", "meditFlagCode2", "Frame3",           "lblTaxNum",
    "meditTaxNum",   "lblTax2Num",      "meditTax2Num",   "Frame4",         "lblDiscScheNum",   "meditDiscScheNum",
    "lblPriScheNum", "meditPriScheNum", "Frame8",         "lblIngrNum",     "meditIngrNum",     "lblSMsgNum",
    "meditSMsgNum"};
constexpr const char* kDiscountRows[] = {
    "Frame2",           "lblDiscType",      "combDiscType",       "chkPricePriority",
    "Frame1",           "lblStartDate",     "DTPickerStartDate",  "lblEndDate",
    "DTPickerEndDate",  "lblStartTime",     "DTPickerStartTime",  "lblEndTime",
    "DTPickerEndTime",  "lblDiscDayOfWeek", "meditDiscDayOfWeek", "lblDiscDay",
    "FrameDisc1",       "lblDiscLmt1",      "meditDiscLimit1",    "lblDiscLimit1G",
    "lblDiscLmtPer1",   "meditDiscLmtPer1", "lblDiscLmtPerSym1",  "FrameDisc2",
    "lblDiscLmt2",      "meditDiscLimit2",  "lblDiscLimit2G",     "lblDiscLmtPer2",
    "meditDiscLmtPer2", "lblDiscLmtPerSym2"};

// Every group above, gathered into one list for takes to search at compile time; a group left out
// here makes checkViewControls fail for its fields.
constexpr std::span<const char* const> kTakenRows[] = {kBasicRows, kMemberRows, kCostLabel,
                                                       kCostBox,   kCodesRows,  kDiscountRows};

// Whether the view takes the control: by its name, or a control array's element by the array's name.
consteval bool takes(std::string_view control)
{
    // For "name(3)" this is "name"; without a '(' find gives npos and substr keeps the whole name,
    // so a plain control is compared with itself twice.
    const std::string_view array = control.substr(0, control.find('('));
    for (std::span<const char* const> rows : kTakenRows)
        for (std::string_view taken : rows)
            if (taken == control || taken == array)
                return true;
    return control == kMainGroupView;
}

enum class ViewFault : quint8 { None, ControlNotTaken };

// Each control of the PLU field table is on the view, the one its row names for the view or else its own: the row
// of the field table that the view lacks, and its field.
consteval TableCheck<records::plufields::Field, ViewFault> checkViewControls()
{
    // Stops at the first field-table row whose control the view does not take and reports it
    // counted from 1, with that row's field; with no such row the default TableCheck is returned.
    for (std::size_t i = 0; i < kPluFields.size(); ++i) {
        const PluField& row = kPluFields[i];
        if (!takes(row.extra.viewControl ? row.extra.viewControl : row.control))
            return {int(i + 1), row.field, ViewFault::ControlNotTaken};
    }
    return {};
}
// Evaluated at compile time, so the static_assert below fails the build, with the row, field and
// fault as template arguments, when a field of kPluFields has no control on the view.
constexpr auto kViewCheck = checkViewControls();
static_assert(TableFaultAt<kViewCheck.row, kViewCheck.name, kViewCheck.fault>::none);

// Builds the view from the editor's own rows: after the view's three tab pages and two frames,
// each group of names is taken out of pluPanelRows and placed on one of those pages or frames with
// an offset.
QList<Control> recordViewRows()
{
    const QList<Control> editor = pluPanelRows();
    // Copies the constexpr names into a QStringList for takeRows; editor is captured by reference
    // and stays alive for every call of take in the return expression.
    const auto take = [&](std::span<const char* const> names, const char* on, QPoint shift) {
        QStringList taken;
        for (const char* name : names)
            taken << QString::fromLatin1(name);
        return placedOn(takeRows(editor, taken), on, shift);
    };
    return QList<Control>{
               tabPage("pageUpload(1)").in("SSTabPLUupload").caption("MainTab0"),
               frame("Frame6", {60, 60, 6780, 4320}).in("pageUpload(1)"),
               frame("Frame12", {6900, 60, 4020, 4320}).in("pageUpload(1)"),
               tabPage("pageUpload(2)").in("SSTabPLUupload").caption("MainTab1"),
               tabPage("pageUpload(3)").in("SSTabPLUupload").caption("MainTab2"),
           }
    + take(kBasicRows, "Frame6", {-60, 135})
        + panelRows<PluPanel>({textBox(kMainGroupView, {1680, 3090, 1500, 345}).in("Frame6")})
        + take(kMemberRows, "Frame12", {-6870, 135}) + take(kCostLabel, "Frame12", {0, -675})
        + take(kCostBox, "Frame12", {240, -675}) + take(kCodesRows, "pageUpload(2)", {})
        + take(kDiscountRows, "pageUpload(3)", {});
}

} // namespace

// The progress bar and the loading label share one rectangle at the bottom; Form_Load hides the
// bar and shows the label, ShowPluData hides the label, and cmdTransfer_Click shows the bar only
// while it copies.
QList<Control> frmUpload::controls()
{
    // H is the height of every label and combo box in the target frame; Target names the frame
    // they are placed in.
    constexpr int H = 345;
    constexpr const char* Target = "Frame11";
    return QList<Control>{
               flexGrid("GridPLUUpload", {120, 120, 9720, 3480}).tab(1).on(&W::GridPLUUpload_Click).to(&W::GridPLUUpload),
               frame("Frame11", {9960, 60, 2520, 3540}).caption("upTransfer").to(&W::Frame11),
               label("lblSTno", {120, 300, 1080, H}).in(Target).caption("upSTNum"),
               comboBox("combST", {1260, 300, 1140, H}).in(Target).tab(2).on(&W::combST_Click).to(&W::combST),
               label("lblDPno", {120, 765, 1080, H}).in(Target).caption("upDPNum"),
               comboBox("combDP", {1260, 765, 1140, H}).in(Target).tab(3).on(&W::combDP_Click).to(&W::combDP),
               label("lblMGno", {120, 1230, 1080, H}).in(Target).caption("upMGNum"),
               comboBox("combMG", {1260, 1230, 1140, H}).in(Target).tab(4).to(&W::combMG),
               checkBox("chkSamePLU", {120, 1740, 2280, 600}).in(Target).tab(5).caption("upOverride").to(&W::chkSamePLU),
               commandButton("cmdTransfer", {120, 2880, 2280, 420})
                   .in(Target)
                   .tab(6)
                   .caption("upTransfer")
                   .on(&W::cmdTransfer_Click)
                   .to(&W::cmdTransfer),
               tabStrip("SSTabPLUupload", {120, 3720, 11040, 4920}).tab(7).to(&W::SSTabPLUupload),
           }
    + shownOnly(uncaptioned(recordViewRows()))
        + QList<Control>{
            commandButton("cmdClose", {11280, 8220, 1200, 420})
                .tab(8)
                .caption("upClose")
                .on(&W::cmdClose_Click)
                .to(&W::cmdClose),
            progressBar("Bar", {120, 8760, 11040, 300}).to(&W::Bar),
            label("lblLoading", {120, 8760, 11040, 300}).caption("loading").to(&W::lblLoading),
        };
}

// The record view rows alone, under their own caption section; iniSSTabPLUupload captions them
// from gLangMainTab, while Form_Load captions kControls from gLangOther.
const ControlTable frmUpload::kRecordView{
    .section = "frmMain_sstab",
    .size = QSize(), // part of the window
    .controls = recordViewRows(),
};

// The grid and the target on top, the record view below, the close button and the progress at the bottom.
const ControlTable frmUpload::kControls{
    .section = "frm_OTHER",
    .title = "upTitle",
    .size = {12600, 9180},
    .controls = controls(),
};

// The grid is not filled here but in showEvent, so the constructor returns with the lists filled
// and the grid still empty.
frmUpload::frmUpload(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpload"));
    setModal(true);
    createControls(this, kControls);
    Form_Load();
}

// The received recordset that ShowPluData opens ends with the dialog; in review this happens at
// the end of the inner block, before the caller is enabled again.
frmUpload::~frmUpload() { gRsReceived.close(); }

void frmUpload::review(QWidget* caller)
{
    // Only a caller that was enabled is disabled and later enabled again, so a caller that was
    // already disabled stays disabled afterwards.
    const bool disable = caller && caller->isEnabled();
    if (disable)
        caller->setEnabled(false);
    {
        // Without a parent: a window under the disabled caller would be disabled with it.
        frmUpload dialog;
        // exec blocks until the dialog closes, and the dialog is destroyed at the end of this
        // block.
        dialog.exec();
    }
    if (disable)
        caller->setEnabled(true);
}

void frmUpload::Form_Load()
{
    gRsPLU.close(); // the caller lists its PLUs again afterwards
    // While mListReady is false, combST_Click and combDP_Click do nothing, so FillStoreCombo fills
    // the lists undisturbed; it becomes true once they are filled.
    mListReady = false;
    GridPLUUpload->hide();
    setCaptions(this, kControls, gLangOther);
    // Both buttons stay off until showEvent has filled the grid; after that the transfer button
    // changes only through enableTransfer.
    cmdClose->setEnabled(false);
    cmdTransfer->setEnabled(false);
    iniSSTabPLUupload();

    // Even rows light cyan; column 1 takes the button face from the row fill.
    GridPLUUpload->setAlternatingRowColors(true);
    QPalette colours = GridPLUUpload->palette();
    colours.setColor(QPalette::AlternateBase, QColor(192, 255, 255));
    GridPLUUpload->setPalette(colours);
    GridPLUUpload->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPLUUpload->verticalHeader()->setDefaultSectionSize(GridPLUUpload->fontMetrics().height() + 6);
    // Key presses and releases reach eventFilter through the grid, and mouse presses through its
    // viewport, where they carry the Shift state.
    GridPLUUpload->installEventFilter(this);
    GridPLUUpload->viewport()->installEventFilter(this);
    QHeaderView* header = GridPLUUpload->horizontalHeader();
    header->setHighlightSections(false);
    // QTableView ties these header signals to column selection; cutting them stops a press on a
    // header from selecting the whole column, so a header click only reaches
    // GridPLUUpload_HeaderClick.
    QObject::disconnect(header, SIGNAL(sectionPressed(int)), GridPLUUpload, nullptr);
    QObject::disconnect(header, SIGNAL(sectionEntered(int)), GridPLUUpload, nullptr);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        const HandlerRun run(this);
        GridPLUUpload_HeaderClick(column);
    });
    // Every other way to another row (a press released on it, the paging keys, a typed letter) shows it as a click
    // does, as the PLU grid does.
    if (auto* rows = qobject_cast<FlexGridWidget*>(GridPLUUpload))
        connect(rows, &FlexGridWidget::rowChosen, this, [this] {
            const HandlerRun run(this);
            GridPLUUpload_RowChosen();
        });

    // A failing read is reported, and the dialog carries on with whatever lists were filled.
    tryStep([this] { FillStoreCombo(); }, dbReadErr(), this);
    // Rows are counted from 1 as the flex grid counts them, with row 0 the header: widget row r is
    // flex row r + 1.
    mCurrentRow = 1;
    SSTabPLUupload->setCurrentIndex(0);
    GridPLUUpload->show();
    mListReady = true;
    Bar->hide();
    // The loading label stands where the bar will appear until ShowPluData hides it.
    lblLoading->show();
    mShiftDown = false;
    mAllMarked = false;
}

// Captions, lists and the first values of the record view, every control of it disabled.
void frmUpload::iniSSTabPLUupload()
{
    // The defaults below come after showEditorSetUp and so replace what it put in those controls:
    // the last barcode format, weighed checked, both flag codes 0, and today's date in both date
    // pickers.
    setCaptions(this, kRecordView, gLangMainTab);
    const PluPanel& p = pluPanel(this);
    PluEditorValues tab;
    showEditorSetUp(this, receivedViewSetUp(), tab);
    p.combBarcodeFormat->setCurrentIndex(p.combBarcodeFormat->count() - 1);
    p.chkWeighed->setChecked(true);
    p.meditFlagCode1->setText(QStringLiteral("0"));
    p.meditFlagCode2->setText(QStringLiteral("0"));
    for (QDateEdit* picker : {p.DTPickerStartDate, p.DTPickerEndDate})
        picker->setDate(QDate::currentDate());
}

// index counts from 0 into gRsReceived and is one less than the flex row; a failed move or read is
// reported under dbReadErr.
void frmUpload::ShowPluDataUpload(int index)
{
    tryStep(
        [&] {
            gRsReceived.move(index);
            const ReceivedRecordView view = receivedRecordView(records::readPluRow(gRsReceived));
            const PluPanel& p = pluPanel(this);
            showUnitLabels(this, view.units);
            fields::Format format = fields::currentFormat();
            // A record without a date format of its own shows its dates with an empty date format
            // rather than the current one.
            format.dateFormat = view.dateFormat.value_or(QString());
            format.timeFormat.clear(); // set once
            for (const auto& [name, shown] : view.values)
                showField(p.control(name), shown, format);
            p.lblReference->setText(view.lblReference);
        },
        dbReadErr(), this);
}

void frmUpload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_filled makes the fill run on the first show only; later shows only pass on to QDialog.
    if (m_filled)
        return;
    m_filled = true;
    // The fill pumps events before exec() has begun its loop: a close that comes meanwhile waits for the fill's end.
    const HandlerRun run(this);
    // The dialog is disabled for the whole fill, so no click or key reaches the grid or the lists
    // while the fill pumps events.
    setEnabled(false);
    ShowPluData();
    setEnabled(true);
    cmdClose->setEnabled(true);
    // No row is marked yet, so the transfer stays off until enableTransfer finds a mark.
    cmdTransfer->setEnabled(false);
}

void frmUpload::ShowPluData()
{
    GridPLUUpload->hide();
    records::ClearBarFormatMemories();
    QList<FlexColumn> columns = pluGridColumns();
    // The mark column's header reads "S" at first; GridPLUUpload_HeaderClick switches it between
    // "S" and "C".
    columns[MarkColumn].header = QStringLiteral("S");
    setupFlexGrid(GridPLUUpload, columns, 1);
    const bool listed = tryStep(
        [this] {
            OpenReceivedList();
            db::Statement query = gDBConnection.prepare(receivedListSql());
            fillFlexGrid(GridPLUUpload, query, pluGridRowFill(GridPLUUpload->palette().button()));
        },
        dbReadErr(), this);
    // When the list query fails, the mark list is built over no rowids, so every handler that
    // checks m_marks->rowids() does nothing on the empty grid.
    m_marks = std::make_unique<MarkList>(QStringLiteral("RC_25"), listed ? gRsReceived.rowids() : QVector<qint64>());
    lblLoading->hide();
    GridPLUUpload->show();
    GridPLUUpload->setEnabled(true);
    // With no rows there is no current cell, and the record view keeps the defaults from
    // iniSSTabPLUupload.
    if (m_marks->rowids().isEmpty())
        return;
    // Widget cell (0, 1) is flex row 1 in the first column after the pointer column; the anchor
    // for a later shift click starts there as well.
    GridPLUUpload->setCurrentCell(0, 1);
    mCurrentRow = 1;
    m_anchorRow = 1;
    movePointer();
}

void frmUpload::FillStoreCombo()
{
    combST->clear();
    // The first store is chosen and its departments and main groups are read here directly,
    // because combST_Click does nothing while mListReady is false.
    combST->addItems(receivedStoreList());
    combST->setCurrentIndex(0);
    const ReceivedDeptMG lists = receivedDeptMGLists(combST->currentText());
    showLists(lists.combDP, lists.combMG);
    chkSamePLU->setChecked(true);
}

// The lists are filled with Qt's own setters: the fallbacks to "97" and "997" are the core's, run once.
void frmUpload::showLists(const QStringList& departments, const QStringList& mainGroups)
{
    // An empty department list leaves combDP and its choice as they are, while the main-group list
    // is always replaced and set to its first entry.
    if (!departments.isEmpty()) {
        combDP->clear();
        combDP->addItems(departments);
        combDP->setCurrentIndex(0);
    }
    combMG->clear();
    combMG->addItems(mainGroups);
    combMG->setCurrentIndex(0);
}

void frmUpload::combST_Click()
{
    // Does nothing until Form_Load has filled the lists.
    if (!mListReady)
        return;
    tryStep(
        [this] {
            const ReceivedDeptMG lists = receivedDeptMGLists(combST->currentText());
            showLists(lists.combDP, lists.combMG);
        },
        dbReadErr(), this);
}

void frmUpload::combDP_Click()
{
    if (!mListReady)
        return;
    tryStep(
        [this] {
            // Only the main groups follow a department choice; if the result holds no departments,
            // showLists keeps combDP as it is.
            const ReceivedDeptMG lists = receivedMGList(combST->currentText(), combDP->currentText());
            showLists(lists.combDP, lists.combMG);
        },
        dbReadErr(), this);
}

bool frmUpload::anyMarked() const
{
    // Reads the marks from the grid's mark column rather than from m_marks, scanning flex rows
    // from 1 to the last; a grid with no rows gives false.
    for (int r = 1; r < flexRows(GridPLUUpload); ++r)
        if (!flexText(GridPLUUpload, r, MarkColumn).isEmpty())
            return true;
    return false;
}

// The copy may run once a row is marked, and not without a store to copy into: that is said once.
void frmUpload::enableTransfer()
{
    const bool marked = anyMarked();
    if (marked && !anyStoreExists()) {
        // m_noStoreSaid limits the message to the first time marks meet no store; later calls only
        // keep the button off.
        if (!m_noStoreSaid)
            msgBox(langMsg(QStringLiteral("upNoStore")), MsgIcon::Exclamation, MsgButtons::Ok, this);
        m_noStoreSaid = true;
        cmdTransfer->setEnabled(false);
        return;
    }
    cmdTransfer->setEnabled(marked);
}

void frmUpload::setMarks(int startRow, int count, MarkMode mode, bool currentMarked)
{
    std::optional<int> written;
    // Nothing is drawn when the write fails or set gives no value; otherwise the one value it
    // gives decides the mark shown on every row of the range.
    if (!tryStep([&] { written = m_marks->set(startRow, count, mode, currentMarked); }, dbWriteErr(), this) || !written)
        return;
    // Rows past the grid's end are skipped: startRow 5 with count 4, when flexRows gives 7, writes
    // rows 5 and 6 only.
    for (int r = startRow; r < startRow + count && r < flexRows(GridPLUUpload); ++r)
        setFlexText(GridPLUUpload, r, MarkColumn, *written ? QStringLiteral("*") : QString());
}

void frmUpload::movePointer()
{
    // With no current cell, currentRow is -1, which gives 0, and nothing moves.
    const int row = GridPLUUpload->currentRow() + 1;
    if (row < 1)
        return;
    // The old pointer is cleared only while mCurrentRow lies within the grid's rows.
    if (mCurrentRow >= 1 && mCurrentRow < flexRows(GridPLUUpload))
        setFlexText(GridPLUUpload, mCurrentRow, 0, QString());
    setFlexText(GridPLUUpload, row, 0, QStringLiteral("*"));
    mCurrentRow = row;
    // Flex row 5 shows record index 4 of gRsReceived, so the grid rows must stay in the order of
    // the received recordset.
    ShowPluDataUpload(row - 1);
}

void frmUpload::GridPLUUpload_Click()
{
    // With no mark list, or an empty one, there is nothing to mark or show.
    if (!m_marks || m_marks->rowids().isEmpty())
        return;
    const int row = GridPLUUpload->currentRow() + 1;
    if (mShiftDown) {
        // A shift click marks every row between the anchor and the clicked row, in either
        // direction: anchor 7 and a click on row 3 give rows 3 to 7, count 5. The anchor stays put
        // for the next shift click.
        const int from = qMin(row, m_anchorRow), to = qMax(row, m_anchorRow);
        setMarks(from, to - from + 1, MarkMode::Mark);
        enableTransfer();
    } else {
        m_anchorRow = row;
        // A plain click moves the anchor and changes a mark only in the mark column, passing
        // whether that row shows a mark now.
        if (GridPLUUpload->currentColumn() == MarkColumn) {
            setMarks(row, 1, MarkMode::Click, !flexText(GridPLUUpload, row, MarkColumn).isEmpty());
            enableTransfer();
        }
    }
    movePointer();
}

void frmUpload::GridPLUUpload_HeaderClick(int column)
{
    if (!m_marks || m_marks->rowids().isEmpty())
        return;
    // A click on the mark column's header marks every row when not all are marked, and clears them
    // when they are; a click on any other header clears every mark.
    const bool mark = column == MarkColumn && !mAllMarked;
    if (!tryStep([&] { m_marks->setAll(mark); }, dbWriteErr(), this))
        return;
    for (int r = 1; r < flexRows(GridPLUUpload); ++r)
        setFlexText(GridPLUUpload, r, MarkColumn, mark ? QStringLiteral("*") : QString());
    // The header reads "C" while all rows are marked and "S" otherwise.
    GridPLUUpload->horizontalHeaderItem(MarkColumn)->setText(mark ? QStringLiteral("C") : QStringLiteral("S"));
    mAllMarked = mark;
    enableTransfer();
    movePointer();
}

bool frmUpload::GridPLUUpload_KeyDown(int key, bool shift)
{
    // The Shift state is only set here; GridPLUUpload_KeyUp clears it when any key is released.
    if (shift)
        mShiftDown = true;
    // Other keys pass on to the grid's own handling, which reports a new row through rowChosen.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int row = GridPLUUpload->currentRow() + (key == Qt::Key_Up ? -1 : 1);
    // At the first or last row the key is still consumed and nothing moves; the column is kept at
    // 1 or more, so the pointer column never becomes current.
    if (row >= 0 && row < GridPLUUpload->rowCount()) {
        GridPLUUpload->setCurrentCell(row, qMax(GridPLUUpload->currentColumn(), 1));
        // Without Shift the anchor follows the new flex row, row + 1; with Shift it stays, so a
        // shift click can mark the range.
        if (!mShiftDown)
            m_anchorRow = row + 1;
        movePointer();
    }
    return true;
}

void frmUpload::GridPLUUpload_RowChosen()
{
    const int row = GridPLUUpload->currentRow() + 1;
    // A row already shown, such as one the click handler just moved to, is not read again; before
    // ShowPluData has built m_marks, nothing is shown.
    if (!m_marks || row < 1 || row == mCurrentRow)
        return;
    if (!mShiftDown)
        m_anchorRow = row;
    movePointer();
}

void frmUpload::GridPLUUpload_KeyUp() { mShiftDown = false; }

bool frmUpload::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GridPLUUpload && event->type() == QEvent::KeyPress) {
        const HandlerRun run(this);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down are consumed here, so the grid does not move a second time.
        if (GridPLUUpload_KeyDown(key->key(), key->modifiers().testFlag(Qt::ShiftModifier)))
            return true;
    } else if (watched == GridPLUUpload && event->type() == QEvent::KeyRelease) {
        GridPLUUpload_KeyUp();
    } else if (watched == GridPLUUpload->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Shift held with the press counts as with a key, wherever the focus was.
        mShiftDown = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
    }
    return QDialog::eventFilter(watched, event);
}

void frmUpload::cmdTransfer_Click()
{
    // Everything that could start another copy, close the dialog or change the target is disabled
    // while the copy runs.
    for (QWidget* w : {static_cast<QWidget*>(cmdTransfer), static_cast<QWidget*>(cmdClose),
                       static_cast<QWidget*>(Frame11), static_cast<QWidget*>(GridPLUUpload)})
        w->setEnabled(false);
    // The bar runs from 0 to the number of rowids in m_marks, and the copy's callback moves it to
    // the count done so far.
    Bar->setMaximum(int(m_marks->rowids().size()));
    Bar->setValue(0);
    Bar->show();
    const ReceivedCopyTarget target{
        .store = combST->currentText(), .mainGroup = combMG->currentText(), .overwrite = chkSamePLU->isChecked()};
    ReceivedCopyResult copied;
    const bool ran = tryStep(
        [&] { copied = CopyReceivedPLUs(m_marks->rowids(), target, [this](int done) { Bar->setValue(done); }); },
        dbWriteErr(), this);
    // Each message follows only a copy that completed; a failed step has already been reported by
    // tryStep and skips all three.
    if (ran && copied.refused.count > 0)
        msgBox(langMsg(QStringLiteral("upPluRefused"), copied.refused.namedText()), MsgIcon::Exclamation,
               MsgButtons::Ok, this);
    if (ran && copied.itemCodeChanged.count > 0)
        msgBox(langMsg(QStringLiteral("upItemCodeChanged"), copied.itemCodeChanged.namedText()), MsgIcon::Exclamation,
               MsgButtons::Ok, this);
    // The success message appears only when no PLU was refused and no item code changed.
    if (ran && copied.refused.count == 0 && copied.itemCodeChanged.count == 0)
        msgBox(MsgText{QStringLiteral("upTranOK"), gLangOther.text(QStringLiteral("upTranOK"))}, MsgIcon::None,
               MsgButtons::Ok, this);
    // The bar is hidden and the controls enabled again whether the copy ran or failed.
    Bar->hide();
    for (QWidget* w : {static_cast<QWidget*>(cmdTransfer), static_cast<QWidget*>(cmdClose),
                       static_cast<QWidget*>(Frame11), static_cast<QWidget*>(GridPLUUpload)})
        w->setEnabled(true);
}

void frmUpload::cmdClose_Click() { close(); }

} // namespace quorvane::plu
