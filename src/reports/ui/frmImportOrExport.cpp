/*
 * Drives the PLU import and export window. The catalogue of PLU fields in listItem is copied, in
 * the operator's order, into SelectItem, and SelectItem's texts become the file's columns.
 * comboIorE switches between import and export, which decides which controls show and what adding
 * a field does. The font sizes of the commodity and description fields live in the shared
 * gImportExport() state, not in the window. A saved choice records the chosen fields as rows of
 * listItem. Export and import hand a request built from the controls to exportPlus or importPlus,
 * each run through tryStep with the message chosen for a failure.
 */
#include "reports/ui/frmImportOrExport.h"

#include "platform/events/DoEvents.h"
#include "platform/ui/HandlerRun.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValueSetters.h"
#include "reports/PluChoice.h"
#include "reports/PluExport.h"
#include "reports/PluImport.h"
#include "reports/ReportColumns.h"
#include "reports/ui/ReportDialogs.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/ImportExportState.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace quorvane::reports {

using namespace ui;

using W = frmImportOrExport;

// Each entry names a control, places it and, with tab, fixes the tab order. caption marks the
// controls whose text setCaptions fills from gLangImportExport in Form_Load, on connects the
// handler, and to stores the created control in the member the code uses. cmdAdd and cmdDelete
// carry no caption mark, so the constructor gives them arrow texts.
const ControlTable frmImportOrExport::kControls{
    .section = "frm_ImportOrExport",
    .size = {10500, 6120},
    .controls =
        {
            label("labData", {120, 165, 1200, 300}).caption(),
            comboBox("comboIorE", {1320, 120, 2280, 360}).tab(1).on(&W::comboIorE_Click).to(&W::comboIorE),
            label("labSeperator", {3840, 165, 1320, 300}).caption(),
            comboBox("comboSeperator", {5160, 120, 1800, 360}).tab(2).to(&W::comboSeperator),
            label("labListItem", {120, 660, 3000, 300}).caption(),
            listBox("listItem", {120, 960, 3000, 4260}).tab(3).on(&W::listItem_Click).to(&W::listItem),
            commandButton("cmdAdd", {3300, 2100, 1200, 420}).tab(4).on(&W::cmdAdd_Click).to(&W::cmdAdd),
            commandButton("cmdDelete", {3300, 2700, 1200, 420}).tab(5).on(&W::cmdDelete_Click).to(&W::cmdDelete),
            label("labSelectItem", {4680, 660, 3000, 300}).caption(),
            listBox("SelectItem", {4680, 960, 3000, 4260}).tab(6).on(&W::SelectItem_Click).to(&W::SelectItem),
            label("labST_No", {7920, 960, 2400, 300}).caption().to(&W::labST_No),
            comboBox("comboST_No", {7920, 1260, 1440, 360}).tab(7).to(&W::comboST_No),
            label("labMG_No", {7920, 1740, 2400, 300}).caption().to(&W::labMG_No),
            comboBox("comboMG_No", {7920, 2040, 1440, 360}).tab(8).to(&W::comboMG_No),
            checkBox("chkPLU", {7920, 2580, 2460, 360}).tab(9).caption().to(&W::chkPLU),
            label("labFontSize", {7920, 3120, 2400, 300}).caption().to(&W::labFontSize),
            comboBox("comboFontSize", {7920, 3420, 1440, 360}).tab(10).on(&W::comboFontSize_Click).to(&W::comboFontSize),
            label("labWaiting", {7920, 4140, 2400, 660}).caption().to(&W::labWaiting),
            commandButton("commandOpen", {120, 5520, 1440, 420}).tab(11).caption().on(&W::commandOpen_Click),
            commandButton("commandSave", {1680, 5520, 1440, 420}).tab(12).caption().on(&W::commandSave_Click),
            commandButton("cmdImport", {5280, 5520, 1560, 420})
                .tab(13)
                .caption()
                .on(&W::cmdImport_Click)
                .to(&W::cmdImport),
            commandButton("cmdExport", {6960, 5520, 1560, 420})
                .tab(14)
                .caption()
                .on(&W::cmdExport_Click)
                .to(&W::cmdExport),
            commandButton("cmdClose", {8760, 5520, 1560, 420}).tab(15).caption().on(&W::cmdClose_Click),
        },
};

frmImportOrExport::frmImportOrExport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImportOrExport"));
    createControls(this, kControls);
    cmdAdd->setText(QStringLiteral(">>>"));
    cmdDelete->setText(QStringLiteral("<<<"));
    labWaiting->setWordWrap(true);
    labWaiting->setAlignment(Qt::AlignCenter);
    // A double click adds a catalogue entry or removes a chosen one through the button handlers.
    // Those handlers then find the clicked entry as the current, selected row.
    connectHandler(listItem, &QListWidget::itemDoubleClicked, this, &W::cmdAdd_Click);
    connectHandler(SelectItem, &QListWidget::itemDoubleClicked, this, &W::cmdDelete_Click);
    Form_Load();
}

void frmImportOrExport::Form_Load()
{
    // The main window lists its PLUs and fills its tree afresh once this window is done with the table.
    if (gRsPLU.isOpen())
        gRsPLU.close();
    gStoreTree().gTreeFilled = 0;
    centreOnScreen(this);
    setCaptions(this, kControls, gLangImportExport);
    // The catalogue is read from 1 to count, so its entries fill listItem from row 0 in that
    // order. These rows are the positions that a saved choice refers to.
    for (int i = 1; i <= gParImportExportItem.count(); ++i)
        listItem->addItem(gParImportExportItem.at(i));
    // Index 0 is import and 1 is export, the order importMode relies on.
    comboIorE->addItems(
        {gLangImportExport.text(QStringLiteral("labImport")), gLangImportExport.text(QStringLiteral("labExport"))});
    setListIndex(comboIorE, 0);
    // Index 0 is Tab and 1 is comma. separatorFor turns the index into the character, and a saved
    // choice stores the index.
    comboSeperator->addItems({gLangExportReport.text(QStringLiteral("comboSepTab")),
                              gLangExportReport.text(QStringLiteral("comboSepComma"))});
    setListIndex(comboSeperator, 0);
    labWaiting->hide();
    // Both lookups run as one step, so a database error ends it where it occurs, possibly with
    // comboMG_No still empty, and dbReadErr is the message given for it.
    tryStep(
        [&] {
            for (const auto& [list, sql] : {std::pair{comboST_No, "SELECT ST_No FROM STORE ORDER BY rowid"},
                                            std::pair{comboMG_No, "SELECT MG_No FROM KVB_23 ORDER BY rowid"}}) {
                db::Statement rows = gDBConnection.prepare(QLatin1String(sql));
                while (rows.step())
                    list->addItem(QString::number(rows.columnInt(0)));
                // An empty table leaves the list with no selection, so an import then sends an
                // empty store or main-group text.
                setListIndex(list, list->count() > 0 ? 0 : -1);
            }
        },
        langMsg(QStringLiteral("dbReadErr")), this);
    comboFontSize->addItems(fontSizeEntries(gSettings().gSysCountry));
    setListIndex(comboFontSize, 0);
    showFontSize(false);
}

bool frmImportOrExport::importMode() const { return comboIorE->currentIndex() == 0; }

QString frmImportOrExport::markedChoice() const
{
    const int row = SelectItem->currentRow();
    // Gives an empty string when no row is current or the current row is not selected, so a
    // cleared selection never counts as a marked field.
    return row >= 0 && SelectItem->item(row)->isSelected() ? SelectItem->item(row)->text() : QString();
}

void frmImportOrExport::showFontSize(bool visible)
{
    labFontSize->setVisible(visible);
    comboFontSize->setVisible(visible);
}

void frmImportOrExport::setBusy(bool busy)
{
    labWaiting->setVisible(busy);
    // Disabling the whole window blocks every control during a long export or import, and
    // labWaiting stays visible meanwhile.
    setEnabled(!busy);
}

QStringList frmImportOrExport::entries(const QListWidget* list) const
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void frmImportOrExport::comboIorE_Click()
{
    // Import shows the store, main-group and override controls, which only the import request
    // carries. Export hides them and the font size.
    const bool import = importMode();
    cmdImport->setEnabled(import);
    cmdExport->setEnabled(!import);
    for (QWidget* w : std::initializer_list<QWidget*>{chkPLU, labST_No, comboST_No, labMG_No, comboMG_No})
        w->setVisible(import);
    if (!import)
        showFontSize(false);
}

void frmImportOrExport::listItem_Click() { showFontSize(false); }

void frmImportOrExport::SelectItem_Click()
{
    if (!importMode())
        return;
    const QString t = markedChoice();
    const bool text = t == QLatin1String("PLU_Commodity") || t == QLatin1String("PLU_Description");
    showFontSize(text);
    if (text) {
        const ImportExportState& s = gImportExport();
        // The held size counts from 1 and the list from 0: a held 3 selects index 2, while a held
        // 0 or a size past the list's end selects nothing.
        const int size = t == QLatin1String("PLU_Commodity") ? s.CommodityFontSize : s.DescriptionFontSize;
        setListIndex(comboFontSize, size >= 1 && size <= comboFontSize->count() ? size - 1 : -1);
    }
}

void frmImportOrExport::comboFontSize_Click()
{
    const int index = comboFontSize->currentIndex();
    const QString t = markedChoice();
    // With no entry selected the held sizes stay as they are. Otherwise index 0 is stored as size
    // 1, and only for a marked commodity or description field.
    if (index < 0)
        return;
    if (t == QLatin1String("PLU_Commodity"))
        gImportExport().CommodityFontSize = qint16(index + 1);
    else if (t == QLatin1String("PLU_Description"))
        gImportExport().DescriptionFontSize = qint16(index + 1);
}

void frmImportOrExport::cmdAdd_Click()
{
    const int row = listItem->currentRow();
    // Only a row that is both current and selected is taken.
    if (row < 0 || !listItem->item(row)->isSelected())
        return;
    const QString t = listItem->item(row)->text();
    // The catalogue's first entry may stand in the choice any number of times; every other entry once.
    if (entries(SelectItem).contains(t) && t != listItem->item(0)->text())
        return;
    // The new entry is appended and marked, so the column order is the order of adding.
    SelectItem->addItem(t);
    setListIndex(SelectItem, SelectItem->count() - 1);
    if (!importMode())
        return;
    // In import mode a chosen ST_No or PLU_MG column makes its list unneeded, so the list is
    // disabled. cmdDelete and commandOpen enable it again.
    if (t == QLatin1String("ST_No")) {
        comboST_No->setEnabled(false);
    } else if (t == QLatin1String("PLU_MG")) {
        comboMG_No->setEnabled(false);
    } else if (t == QLatin1String("PLU_Commodity") || t == QLatin1String("PLU_Description")) {
        // A newly added text field starts at font size 1, shown as index 0, replacing any held
        // size for that field.
        showFontSize(true);
        setListIndex(comboFontSize, 0);
        (t == QLatin1String("PLU_Commodity") ? gImportExport().CommodityFontSize
                                             : gImportExport().DescriptionFontSize) = 1;
    } else {
        showFontSize(false);
    }
}

void frmImportOrExport::cmdDelete_Click()
{
    showFontSize(false);
    const int k = SelectItem->currentRow();
    if (k < 0 || !SelectItem->item(k)->isSelected())
        return;
    if (importMode()) {
        const QString t = SelectItem->item(k)->text();
        if (t == QLatin1String("ST_No"))
            comboST_No->setEnabled(true);
        else if (t == QLatin1String("PLU_MG"))
            comboMG_No->setEnabled(true);
    }
    // takeItem hands the item over to the caller, so it is deleted here.
    delete SelectItem->takeItem(k);
    // The row above becomes the marked one, so deleting row 3 marks row 2. Deleting row 0 leaves
    // nothing marked even when rows remain.
    if (k > 0) {
        setListIndex(SelectItem, k - 1);
    } else {
        SelectItem->setCurrentRow(-1);
        SelectItem->clearSelection();
    }
}

void frmImportOrExport::commandSave_Click()
{
    PluChoice choice{comboSeperator->currentIndex(),
                     chkPLU->isChecked(),
                     gImportExport().CommodityFontSize,
                     gImportExport().DescriptionFontSize,
                     {}};
    // fieldPositions maps each chosen text to its catalogue row, and a negative result is written
    // as 0, the first entry.
    for (const int p : fieldPositions(entries(SelectItem), entries(listItem)))
        choice.positions << qMax(p, 0);
    const QString path = CommonDialog1(FileDialogKind::Save, this);
    if (path.isEmpty())
        return;
    tryStep([&] { writePluChoice(path, choice); }, langMsg(QStringLiteral("fileWriteErr")), this);
}

void frmImportOrExport::commandOpen_Click()
{
    const QString path = CommonDialog1(FileDialogKind::Open, this);
    if (path.isEmpty())
        return;
    ImportExportState& s = gImportExport();
    // The window's present values and the two list sizes go to readPluChoice. The controls change
    // only after it returns without error, so a failed read leaves them as they were.
    const PluChoice current{
        comboSeperator->currentIndex(), chkPLU->isChecked(), s.CommodityFontSize, s.DescriptionFontSize, {}};
    PluChoice choice;
    if (!tryStep([&] { choice = readPluChoice(path, current, listItem->count(), comboFontSize->count()); },
                 langMsg(QStringLiteral("fileReadErr")), this))
        return;
    SelectItem->clear();
    // Each position is taken as a row of listItem.
    for (const int p : std::as_const(choice.positions))
        SelectItem->addItem(listItem->item(p)->text());
    setListIndex(comboSeperator, choice.separator);
    setChecked(chkPLU, choice.override);
    // The font sizes read go straight into the shared state, whatever the mode.
    s.CommodityFontSize = qint16(choice.commodityFontSize);
    s.DescriptionFontSize = qint16(choice.descriptionFontSize);
    if (importMode()) {
        // The lists stand for what the file does not carry.
        const QStringList chosen = entries(SelectItem);
        comboST_No->setEnabled(!chosen.contains(QStringLiteral("ST_No")));
        comboMG_No->setEnabled(!chosen.contains(QStringLiteral("PLU_MG")));
    }
    // The first chosen field is marked so cmdDelete works at once. An empty choice leaves nothing
    // marked.
    if (SelectItem->count() > 0)
        setListIndex(SelectItem, 0);
}

void frmImportOrExport::cmdExport_Click()
{
    PluExportRequest request;
    request.columns = entries(SelectItem);
    // An empty choice ends the export with no message and no file dialog.
    if (request.columns.isEmpty())
        return;
    request.separator = separatorFor(comboSeperator->currentIndex());
    request.titleLine = msgBox(langMsg(QStringLiteral("PLUTitle")), MsgIcon::Question, MsgButtons::YesNo, this)
        == MsgYes;
    const QString path = CommonDialog1(FileDialogKind::Save, this);
    if (path.isEmpty())
        return;
    request.format = settingsValueFormat();
    // The window turns busy only once a path is known, so a cancelled dialog needs no undo.
    setBusy(true);
    // The old file is replaced only by a complete one; a failure says why and is never reported as done.
    const auto failure = [](const Error& e) {
        // A ReportReadError means the PLUs could not be read and gives dbReadErr. Any other error
        // counts as a file write failure.
        return dynamic_cast<const ReportReadError*>(&e) ? langMsg(QStringLiteral("dbReadErr"))
                                                        : langMsg(QStringLiteral("fileWriteErr"));
    };
    if (tryStep([&] { exportPlus(path, request); }, failure, this))
        msgBox(langMsg(QStringLiteral("exportOK")), MsgIcon::Exclamation, MsgButtons::Ok, this);
    setBusy(false);
}

void frmImportOrExport::cmdImport_Click()
{
    PluImportRequest request;
    request.columns = entries(SelectItem);
    if (request.columns.isEmpty())
        return;
    // Exactly one chosen column must be a PLU number column. With none or two, importPLU is shown
    // before anything else is asked.
    if (pluNoColumns(request.columns) != 1) {
        msgBox(langMsg(QStringLiteral("importPLU")), MsgIcon::Exclamation, MsgButtons::Ok, this);
        return;
    }
    request.titleLine = msgBox(langMsg(QStringLiteral("PLUTitle")), MsgIcon::Question, MsgButtons::YesNo, this)
        == MsgYes;
    // Unlike export, busy is set before the file dialog, so a cancel has to clear it again.
    setBusy(true);
    request.path = CommonDialog1(FileDialogKind::Open, this);
    events::DoEvents();
    if (request.path.isEmpty()) {
        setBusy(false);
        return;
    }
    request.separator = separatorFor(comboSeperator->currentIndex());
    request.override = chkPLU->isChecked();
    // The store and main-group texts are sent even when their lists are disabled because the file
    // carries that column.
    request.storeText = comboST_No->currentText();
    request.mainGroupText = comboMG_No->currentText();
    request.commodityFontSize = gImportExport().CommodityFontSize;
    request.descriptionFontSize = gImportExport().DescriptionFontSize;
    request.format = settingsValueFormat();
    // A failure rolls the whole import back: the file unreadable (a pipe or a device too), or the database refusing
    // a write; so does a stop when the program is asked to end, which shows nothing.
    const auto failure = [](const Error& e) {
        // An ImportReadError is a failure to read the file, and anything else is a database write
        // failure.
        return dynamic_cast<const ImportReadError*>(&e) ? langMsg(QStringLiteral("fileReadErr"))
                                                        : langMsg(QStringLiteral("dbWriteErr"));
    };
    PluImportResult result;
    if (tryStep([&] { result = importPlus(request); }, failure, this))
        msgBox(MsgText{importMessageKey(result), importMessage(result)}, MsgIcon::Exclamation, MsgButtons::Ok, this);
    setBusy(false);
    // The PLU list is marked for reload after every import attempt, whether it succeeded or not.
    gStoreTree().gReloadPLUList = 1;
}

void frmImportOrExport::cmdClose_Click() { close(); }

void frmImportOrExport::closeEvent(QCloseEvent* event)
{
    gStoreTree().gReloadPLUList = 1;
    QWidget::closeEvent(event);
}

} // namespace quorvane::reports
