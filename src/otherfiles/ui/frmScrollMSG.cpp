/*
 * Edits the scale's scroll messages and their display sequences, and sends either one to the
 * scale. The grid holds one message per row, from row 1 to ScrollCount, with row 0 as its header.
 * Below the grid, the sequence list picks a sequence whose three steps each choose a message (or
 * none), a pattern and a speed. Form_Load fills the grid and the lists, then shows the first
 * stored sequence; choosing another sequence reloads the steps. Messages and sequences each have
 * their own Save and Download, and a Download saves first and sends only when that save succeeded.
 */
#include "otherfiles/ui/frmScrollMSG.h"

#include "datafiles/DataFileWriters.h"
#include "otherfiles/ScrollMessages.h"
#include "platform/ui/CellEdit.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueSetters.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/RequestTransfer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTableWidget>

namespace quorvane::otherfiles {

using namespace ui;

using W = frmScrollMSG;

namespace {

// One step's frame with its three labelled lists, `left` twips from the window's edge.
#define SCROLL_STEP(k, left)                                                                                           \
    frame("frameSeq(" #k ")", {left, 5520, 2460, 1740}).to(&W::frameSeq),                                              \
        label("lblMSGNo(" #k ")", {120, 330, 840, 255}).in("frameSeq(" #k ")").caption("lblMSGNo"),                    \
        comboBox("combMSGNo(" #k ")", {1020, 300, 1320, 315}).in("frameSeq(" #k ")").tab(3 + 3 * k).to(&W::combMSGNo), \
        label("lblPattern(" #k ")", {120, 810, 840, 255}).in("frameSeq(" #k ")").caption("lblPattern"),                \
        comboBox("combPattern(" #k ")", {1020, 780, 1320, 315})                                                        \
            .in("frameSeq(" #k ")")                                                                                    \
            .tab(4 + 3 * k)                                                                                            \
            .to(&W::combPattern),                                                                                      \
        label("lblSpeed(" #k ")", {120, 1290, 840, 255}).in("frameSeq(" #k ")").caption("lblSpeed"),                   \
        comboBox("combSpeed(" #k ")", {1020, 1260, 1320, 315}).in("frameSeq(" #k ")").tab(5 + 3 * k).to(&W::combSpeed)

} // namespace

// The message grid with its two buttons at the top; the sequence number, its three steps side by side and the
// sequence's buttons below.
const ControlTable frmScrollMSG::kControls{
    .section = "frm_ScrollMSG",
    .title = nullptr, // the menu entry that opens the window gives its title
    .size = {7860, 7980},
    .controls =
        {
            flexGrid("gridScrollMsg", {120, 120, 7620, 4620}).tab(1).on(&W::gridScrollMsg_Click).to(&W::gridScrollMsg),
            commandButton("cmdSaveM", {3840, 4860, 1860, 420}).tab(2).caption("cmdSave").on(&W::cmdSaveM_Click),
            commandButton("cmdDownloadM", {5880, 4860, 1860, 420})
                .tab(3)
                .caption("cmdDownload")
                .on(&W::cmdDownloadM_Click),
            label("lblSeqNum", {120, 4940, 1320, 255}).caption(),
            comboBox("combSeqNum", {1500, 4910, 1020, 315}).tab(4).on(&W::combSeqNum_Click).to(&W::combSeqNum),
            SCROLL_STEP(1, 120),
            SCROLL_STEP(2, 2700),
            SCROLL_STEP(3, 5280),
            commandButton("cmdSaveS", {1920, 7440, 1860, 420}).tab(15).caption("cmdSave").on(&W::cmdSaveS_Click),
            commandButton("cmdDownloadS", {3900, 7440, 1860, 420})
                .tab(16)
                .caption("cmdDownload")
                .on(&W::cmdDownloadS_Click),
            commandButton("cmdClose", {5880, 7440, 1860, 420}).tab(17).caption().on(&W::cmdClose_Click),
        },
};

#undef SCROLL_STEP

frmScrollMSG::frmScrollMSG()
{
    setObjectName(QStringLiteral("frmScrollMSG"));
    // createControls must run before Form_Load, because it sets the bound pointers (gridScrollMsg,
    // combSeqNum, frameSeq(k) and the step lists) through the table's bindings that Form_Load then
    // uses.
    createControls(this, kControls);
    Form_Load();
}

void frmScrollMSG::Form_Load()
{
    centreOnScreen(this);
    setCaptions(this, kControls, gLangScrollMSG);
    // The grid gets ScrollCount + 1 rows, so row 0 carries the headings of the narrow number
    // column and the message column.
    setupFlexGrid(gridScrollMsg,
                  {{QString(), 300, Qt::AlignCenter}, {gLangScrollMSG.text(QStringLiteral("gridScrollMsg")), 7260}},
                  ScrollCount + 1);
    tryStep(
        [&] {
            // If the read fails, tryStep reports dbReadErr and the rows stay empty. If fewer texts
            // are stored than there are rows, value() gives an empty string past the end, so the
            // remaining rows are numbered but blank.
            const QStringList shown = loadScrollMessages();
            for (int row = 1; row <= ScrollCount; ++row) {
                setFlexText(gridScrollMsg, row, 0, QString::number(row));
                setFlexText(gridScrollMsg, row, 1, shown.value(row - 1));
            }
        },
        langMsg(QStringLiteral("dbReadErr")), this);

    // The same numbers from 1 to ScrollCount serve as sequence numbers and as the message numbers
    // in each step's list.
    QStringList numbers;
    for (int n = 1; n <= ScrollCount; ++n)
        numbers << QString::number(n);
    combSeqNum->addItems(numbers);
    // Index 0 selects sequence 1, while m_loaded is still false, so the click handler loads
    // nothing yet.
    setListIndex(combSeqNum, 0);
    // Only the positions reach the scale: the pattern and speed texts are neutral.
    const QStringList patterns{
        gLangScrollMSG.text(QStringLiteral("combPLS")), gLangScrollMSG.text(QStringLiteral("combPB")),
        gLangScrollMSG.text(QStringLiteral("combPS")), gLangScrollMSG.text(QStringLiteral("combPRS")),
        gLangScrollMSG.text(QStringLiteral("combPWI"))};
    const QStringList speeds{gLangScrollMSG.text(QStringLiteral("combSS")),
                             gLangScrollMSG.text(QStringLiteral("combSN")),
                             gLangScrollMSG.text(QStringLiteral("combSF"))};
    // Each step's three lists take tab stops 3 + 3k to 5 + 3k, which gives 6–8, 9–11 and 12–14, so
    // the sequence's Save at 15 follows the last step.
    for (int k = 1; k <= 3; ++k) {
        frameSeq(k)->setTitle(gLangScrollMSG.text(QStringLiteral("frameSeq")) + QLatin1Char(' ') + QString::number(k));
        // "none" comes first, so a list index equals the message number it shows and index 0 means
        // no message; LoadSequence and saveSequence use the index directly as the stored value.
        combMSGNo(k)->addItems(QStringList{gLangScrollMSG.text(QStringLiteral("combnone"))} + numbers);
        combPattern(k)->addItems(patterns);
        combSpeed(k)->addItems(speeds);
    }
    // If no sequence is stored, or the read fails, sequence 1 is shown.
    std::optional<ScrollSequence> first;
    tryStep([&] { first = firstScrollSequence(); }, langMsg(QStringLiteral("dbReadErr")), this);
    LoadSequence(first ? first->number : 1);
    // Only from here on does combSeqNum_Click load a sequence.
    m_loaded = true;
}

void frmScrollMSG::LoadSequence(int number)
{
    // If the read fails, the steps keep their defaults under the requested number instead of
    // showing the previous sequence's steps.
    ScrollSequence shown{.number = number};
    tryStep([&] { shown = loadScrollSequence(number); }, langMsg(QStringLiteral("dbReadErr")), this);
    // m_shownNo is set before the list moves, so combSeqNum_Click sees the same number and does
    // not load the sequence a second time.
    m_shownNo = number;
    setListIndex(combSeqNum, number - 1);
    for (int k = 1; k <= 3; ++k) {
        // The three entries of steps, indexed 0 to 2, are steps 1 to 3; their stored values are
        // list indices, so for example a file of 2 selects message 2 and a pattern of 0 selects
        // the first pattern.
        const ScrollStep& step = shown.steps[size_t(k - 1)];
        setListIndex(combMSGNo(k), step.file);
        setListIndex(combPattern(k), step.pattern);
        setListIndex(combSpeed(k), step.speed);
    }
}

void frmScrollMSG::combSeqNum_Click()
{
    // Changes of the sequence shown before are dropped: only Save keeps them.
    const int number = combSeqNum->currentIndex() + 1;
    // List index 3 means sequence 4; the test skips reloading the sequence already shown and any
    // change made while Form_Load runs.
    if (number != m_shownNo && m_loaded)
        LoadSequence(number);
}

void frmScrollMSG::gridScrollMsg_Click()
{
    // With no current row (-1), the edit opens on message row 1; a message is always edited in
    // column 1.
    const int row = std::max(1, gridScrollMsg->currentRow() + 1);
    CellEdit edit{.name = QStringLiteral("txtGrid")};
    // The data file carries the message without quotes.
    edit.limit = EditLimit()
                     .bytes(ScrollMessageBytes)
                     .refusal(langMsg(QStringLiteral("charRefused")))
                     .noComma(langMsg(QStringLiteral("commaRefused")));
    // Control characters never reach a cell, so no line of the data file carries one.
    const auto kept = [this](int r, int column) {
        // This runs both when an entry is confirmed and when the cell is left, so either path
        // stores the cleaned text.
        setFlexText(gridScrollMsg, r, column, scrollMessageText(flexText(gridScrollMsg, r, column)));
    };
    edit.entered = kept;
    edit.left = kept;
    editCell(gridScrollMsg, {row, 1}, edit);
}

QStringList frmScrollMSG::messages() const
{
    QStringList texts;
    // Column 1 of rows 1 to ScrollCount, in row order, forms the list that is saved; the number
    // column is not read.
    for (int row = 1; row <= ScrollCount; ++row)
        texts << flexText(gridScrollMsg, row, 1);
    return texts;
}

bool frmScrollMSG::saveMessages()
{
    // A cell still being edited is committed first so that messages() reads its text.
    commitFocusedField(this);
    return tryStep([&] { saveScrollMessages(messages()); }, langMsg(QStringLiteral("dbWriteErr")), this);
}

bool frmScrollMSG::saveSequence()
{
    // The sequence saved is the one selected in the list, and each step stores its three list
    // indices.
    ScrollSequence sequence{.number = combSeqNum->currentIndex() + 1};
    for (int k = 1; k <= 3; ++k)
        sequence.steps[size_t(k - 1)] = {combMSGNo(k)->currentIndex(), combPattern(k)->currentIndex(),
                                         combSpeed(k)->currentIndex()};
    // tryStep's result tells the download whether to go on.
    return tryStep([&] { saveScrollSequence(sequence); }, langMsg(QStringLiteral("dbWriteErr")), this);
}

void frmScrollMSG::cmdSaveM_Click() { saveMessages(); }

void frmScrollMSG::cmdSaveS_Click() { saveSequence(); }

void frmScrollMSG::cmdDownloadM_Click()
{
    // Nothing is sent when saving fails, since tryStep has already shown the error.
    if (!saveMessages())
        return;
    tryStep(
        [this] {
            // sendScrollRows is called with 0 here, where the sequence download passes the
            // sequence number; its callback requests sending the data file KVB_3F, and a failure
            // in either is reported as dbWriteErr.
            sendScrollRows(0, [this] {
                transfer::requestTransfer(this,
                                          {.mode = transfer::TransferSend, .files = {datafiles::dataFileOf("KVB_3F")}});
            });
        },
        langMsg(QStringLiteral("dbWriteErr")), this);
}

void frmScrollMSG::cmdDownloadS_Click()
{
    if (!saveSequence())
        return;
    // The number is read after saving, so it is the same one saveSequence just stored; for
    // example, list index 0 sends sequence 1.
    const int number = combSeqNum->currentIndex() + 1;
    tryStep(
        [this, number] {
            sendScrollRows(number, [this] {
                transfer::requestTransfer(this,
                                          {.mode = transfer::TransferSend, .files = {datafiles::dataFileOf("KVB_40")}});
            });
        },
        langMsg(QStringLiteral("dbWriteErr")), this);
}

void frmScrollMSG::cmdClose_Click() { close(); }

} // namespace quorvane::otherfiles
