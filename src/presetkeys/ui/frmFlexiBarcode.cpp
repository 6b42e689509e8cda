/*
 * Edits the flexible barcode formats held in the KVB_14 table. The eleven lists are bound into
 * m_lists in kFBarLists order. Because of that shared order, choices() reads each list and
 * ShowFlexiBarcode sets it through the FBarChoices member that kFBarLists names for it. Loading
 * and saving both go through the global gFBarRec: ShowFlexiBarcode resets it, reads a format into
 * it and copies it into the lists, and Save writes the lists back into it before writing the
 * table. m_shownNo keeps the number list's handler from reloading the format already shown.
 */
#include "presetkeys/ui/frmFlexiBarcode.h"

#include "datafiles/DataFileWriters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueSetters.h"
#include "presetkeys/ui/KeySheet.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/FBarState.h"
#include "state/ProgramState.h"
#include "transfer/SendOptions.h"
#include "transfer/TransferRequest.h"
#include "transfer/ui/RequestTransfer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace quorvane::presetkeys {

using namespace ui;

using W = frmFlexiBarcode;

// The number and the send button at the top, the pattern below them, then five rows of lists, data field 1 on
// the left and data field 2 on the right, and the Save, Delete and Close buttons at the bottom.
const ControlTable frmFlexiBarcode::kControls{
    .section = "frm_FlexiBarcode",
    .title = nullptr, // the menu entry that opens the window gives its title
    .size = {9135, 5040},
    .controls =
        {
            label("labFBar_No", {240, 300, 1815, 255}).caption(),
            comboBox("ComboNo", {2160, 240, 1215, 315}).tab(1).on(&W::ComboNo_Click).to(&W::ComboNo),
            commandButton("cmdDownload", {6600, 180, 2295, 420}).tab(13).caption().on(&W::cmdDownload_Click),
            label("labFBar_Item", {240, 780, 8655, 495}).to(&W::labFBar_Item),
            label("labFBar_Type", {240, 1590, 1815, 255}).caption(),
            comboBox("ComboType", {2160, 1560, 2295, 315}).tab(2).on(&W::ShowBarcodePattern),
            label("labFBar_ItemNo", {4680, 1590, 1815, 255}).caption(),
            comboBox("ComboItemDigitNo", {6600, 1560, 2295, 315}).tab(3).on(&W::ShowBarcodePattern),
            label("labFBar_Data1Type", {240, 2070, 1815, 255}).caption(),
            comboBox("ComboData1Type", {2160, 2040, 2295, 315}).tab(4),
            label("labFBar_Data2Type", {4680, 2070, 1815, 255}).caption(),
            comboBox("ComboData2Type", {6600, 2040, 2295, 315}).tab(5),
            label("labFBar_Data1", {240, 2550, 1815, 255}).caption(),
            comboBox("ComboData1", {2160, 2520, 2295, 315}).tab(6).on(&W::ShowBarcodePattern),
            label("labFBar_Data2", {4680, 2550, 1815, 255}).caption(),
            comboBox("ComboData2", {6600, 2520, 2295, 315}).tab(7).on(&W::ShowBarcodePattern),
            label("labFBar_Data1SH", {240, 3030, 1815, 255}).caption(),
            comboBox("ComboData1SH", {2160, 3000, 2295, 315}).tab(8),
            label("labFBar_Data2SH", {4680, 3030, 1815, 255}).caption(),
            comboBox("ComboData2SH", {6600, 3000, 2295, 315}).tab(9),
            label("labFBar_CD", {240, 3510, 1815, 255}).caption(),
            comboBox("ComboCD", {2160, 3480, 2295, 315}).tab(10).on(&W::ShowBarcodePattern),
            label("labFBar_EANorITF", {4680, 3510, 1815, 255}).caption(),
            comboBox("ComboEANorITF", {6600, 3480, 2295, 315}).tab(11),
            commandButton("cmdSave", {240, 4320, 2775, 420}).tab(12).caption().on(&W::cmdSave_Click),
            commandButton("cmdDelete", {3180, 4320, 2775, 420})
                .tab(14)
                .caption()
                .on(&W::cmdDelete_Click)
                .to(&W::cmdDelete),
            commandButton("cmdClose", {7320, 4320, 1575, 420}).tab(15).caption().on(&W::cmdClose_Click),
        },
};

frmFlexiBarcode::frmFlexiBarcode()
{
    setObjectName(QStringLiteral("frmFlexiBarcode"));
    createControls(this, kControls);
    // findChild looks each list up by the object name kFBarLists gives it, so this has to follow
    // createControls.
    for (size_t i = 0; i < kFBarLists.size(); ++i)
        m_lists[i] = findChild<QComboBox*>(QLatin1String(kFBarLists[i].objectName));
    // The pattern label gets its own larger face and is centred, apart from the table's fonts.
    labFBar_Item->setFont(SheetCanvas::fontOf(QStringLiteral("Times New Roman"), 15, true));
    labFBar_Item->setAlignment(Qt::AlignCenter);
    Form_Load();
}

void frmFlexiBarcode::Form_Load()
{
    centreOnScreen(this);
    setCaptions(this, kControls, gLangFlexiBarcode);
    for (size_t i = 0; i < kFBarLists.size(); ++i) {
        m_lists[i]->clear();
        // The entries are set anew, so a list's index is the position of its entry in
        // kFBarLists[i].entries().
        m_lists[i]->addItems(kFBarLists[i].entries());
    }
    // Opens on format 1, with action 1 loading it.
    ShowFlexiBarcode(1, 1);
}

FBarChoices frmFlexiBarcode::choices() const
{
    FBarChoices c;
    for (size_t i = 0; i < kFBarLists.size(); ++i)
        c.*kFBarLists[i].field = m_lists[i]->currentIndex();
    return c;
}

void frmFlexiBarcode::ShowFlexiBarcode(int action, int number)
{
    // The record is reset first, so a number with no saved format shows the reset values rather
    // than the previous format's.
    resetFBarRec(number);
    int found = 0;
    // A format that cannot be read is shown as a missing one.
    tryStep([&] { found = FlexiBarcodeRecords(QStringLiteral("KVB_14"), action, number); },
            langMsg(QStringLiteral("dbReadErr")), this);
    // Set before the lists change, so the number list's handler finds this number shown when its
    // index is set below, and loads nothing.
    m_shownNo = number;
    const FBarChoices shown = choicesOfRecord(gFBarRec());
    for (size_t i = 0; i < kFBarLists.size(); ++i)
        setListIndex(m_lists[i], shown.*kFBarLists[i].field);
    // Shows the pattern of the record as loaded, also when no list's index changed.
    ShowBarcodePattern();
    // found stays 0 when the read fails, so Delete is enabled only when the read reported 1.
    cmdDelete->setEnabled(found == 1);
}

void frmFlexiBarcode::ComboNo_Click()
{
    // The number shown selected again, by the operator or by the load itself, loads nothing.
    const int number = ComboNo->currentIndex() + 1;
    // Index 0 of the number list is format 1, so index 4, say, loads format 5.
    if (number != m_shownNo)
        ShowFlexiBarcode(1, number);
}

void frmFlexiBarcode::ShowBarcodePattern() { labFBar_Item->setText(barcodePattern(choices())); }

void frmFlexiBarcode::cmdSave_Click()
{
    const FBarChoices chosen = choices();
    // A zero from the length check stops the save before gFBarRec is touched.
    if (CheckBarcodeLength(chosen) == 0) {
        msgBox(langMsg(QStringLiteral("fbarcodeillegal")), MsgIcon::Exclamation, MsgButtons::Ok, this);
        return;
    }
    storeChoices(chosen, gFBarRec());
    // chosen.No is the number list's index, so + 1 gives the same format number ComboNo_Click
    // loads. Delete is enabled only when this write succeeded; a failure leaves it as it was.
    if (tryStep([&] { FlexiBarcodeRecords(QStringLiteral("KVB_14"), 2, chosen.No + 1); },
                langMsg(QStringLiteral("dbWriteErr")), this))
        cmdDelete->setEnabled(true);
}

void frmFlexiBarcode::cmdDelete_Click()
{
    const int number = ComboNo->currentIndex() + 1;
    // Deletes the format whose number is selected in ComboNo. After a successful delete the editor
    // shows format 1; after a failure the shown format stays.
    if (tryStep([&] { FlexiBarcodeRecords(QStringLiteral("KVB_14"), 3, number); },
                langMsg(QStringLiteral("dbWriteErr")), this))
        ShowFlexiBarcode(1, 1);
}

void frmFlexiBarcode::cmdDownload_Click()
{
    // What is sent is the table as saved; the marks stay set.
    tryStep(
        [this] {
            // Both steps run in one tryStep, so a failure to mark the table skips the transfer.
            transfer::MarkStoreForDownload(QStringLiteral("KVB_14"));
            transfer::requestTransfer(this,
                                      {.mode = transfer::TransferSend, .files = {datafiles::dataFileOf("KVB_14")}});
        },
        langMsg(QStringLiteral("dbWriteErr")), this);
}

void frmFlexiBarcode::cmdClose_Click() { close(); }

} // namespace quorvane::presetkeys
