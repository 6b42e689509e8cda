/*
 * Runs the PLU editor's commands against the shared editor state and the PLU list gRsPLU. Most
 * first ask the host to save pending changes and stop if the operator cancels. They then set the
 * state's flags (edit mode, new record, unsaved edits, current row) and return what the host
 * shows. Grid row r is list row r - 1.
 */
#include "plu/PluCommands.h"

#include "platform/events/EventPump.h"
#include "plu/PluEditorHost.h"
#include "plu/PluFreeNumbers.h"
#include "plu/PluList.h"
#include "plu/PluRowBinding.h"
#include "plu/PluSave.h"
#include "records/EanData.h"
#include "settings/TextCollections.h"
#include "state/PluEditorState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

namespace quorvane::plu {

namespace {

bool listHasRows() { return gRsPLU.isOpen() && gRsPLU.recordCount() > 0; }

bool stopped(PluEditorHost& host) { return AskSavePLUChanges(host) == SaveAnswer::Cancelled; }

// The editor's values with the listed row at that grid row shown in them, the row's pending edits dropped.
PluEditorValues showListRow(PluEditorHost& host, int gridRow)
{
    PluEditorValues values = host.editorValues();
    ClearPLUTab(values);
    ShowPLUInTab(gridRow - 1, values);
    return values;
}

} // namespace

bool EnterEditMode()
{
    PluEditorState& s = gPluEditor();
    // Entering edit mode asks no save question and drops any new-record flag; the result tells
    // whether there are rows to edit.
    s.gHideSelectedCol = 1;
    s.gNewPLU = 0;
    return listHasRows();
}

std::optional<bool> EnterDisplayMode(PluEditorHost& host)
{
    PluEditorState& s = gPluEditor();
    s.gHideSelectedCol = 0;
    if (stopped(host)) {
        // The edit-mode buttons stay, so the rules stay those of edit mode too.
        s.gHideSelectedCol = 1;
        return std::nullopt;
    }
    return listHasRows();
}

std::optional<NewPLUEditor> NewPLUCommand(PluEditorHost& host, const QDate& today)
{
    if (stopped(host))
        return std::nullopt;
    PluEditorState& s = gPluEditor();
    // The captions are applied to the editor's current values before the tab is cleared.
    NewPLUEditor out{host.editorValues(), {}};
    PluEditorValues& v = out.values;
    out.captions = ApplyPLUEditorCaptions(v, today);
    ClearPLUTab(v);
    s.gNewPLU = 1;
    s.gTextBuf3 = s.gTextBuf1 = s.gTextBuf0 = TextBuffer();
    // When no free number is found, the PLU field stays as ClearPLUTab left it and gNewPLUNo keeps
    // its old value.
    if (const std::optional<qint32> n = lowestFreePLUNumber(gStoreTree().gCurStoreNo)) {
        v.meditPLU = QString::number(*n);
        s.gNewPLUNo = *n;
    }
    MGComboFill groups = FillMGCombo(MGChoice::TreeGroup);
    v.combMG = groups.combMG;
    v.meditDepartment = groups.meditDepartment;
    // The barcode's item code takes the proposed number before the barcode controls are worked
    // out.
    v.barcode.itemCode.text = v.meditPLU;
    v.barcode = records::SetBarcodeFlagControls(v.combBarcodeFormat, s.gHideSelectedCol, gRsPLU, v.barcode);
    // Marks the new record as changed.
    s.gPLUChanged = 1;
    return out;
}

FreeNumberProposal CopyPLUCommand()
{
    const FreeNumberProposal p = ProposeFreePLUNumber();
    gPluEditor().gNewPLU = 1;
    return p;
}

PluEditorValues CancelPLUCommand(PluEditorHost& host)
{
    PluEditorState& s = gPluEditor();
    // Cleared first, because the values shown next drop the edits. An empty list gives a blank
    // editor and ends the new record. Otherwise the grid's row is clamped to the list, so row 0
    // shows row 1, and row 12 of 10 shows row 10.
    s.gPLUChanged = 0;
    if (!listHasRows()) {
        PluEditorValues values = host.editorValues();
        ClearPLUTab(values);
        values.meditPLU.clear();
        s.gNewPLU = 0;
        return values;
    }
    gRsPLU.cancelUpdate();
    return showListRow(host, qBound(1, host.gridCurrentRow(), gRsPLU.recordCount()));
}

UpdatedPLU UpdatePLUCommand(PluEditorHost& host)
{
    UpdatedPLU out;
    out.saved = SavePLU(host);
    out.values = host.editorValues();
    out.discount = DiscTypeClick(out.values);
    return out;
}

bool DeletePLUCommand(PluEditorHost& host) { return !stopped(host) && DeletePLU(host); }

void deletePLURows(const QVector<qint64>& rowids)
{
    // A few hundred rows a statement: far fewer statements than rows, well inside SQLite's limit of values.
    constexpr qsizetype Chunk = 500;
    // 1200 rowids make statements of 500, 500 and 200 in one transaction, with events pumped after
    // each.
    events::EventPump pump;
    db::Transaction tx(gDBConnection);
    for (qsizetype first = 0; first < rowids.size(); first += Chunk) {
        const qsizetype n = qMin(Chunk, rowids.size() - first);
        QStringList marks(n, QStringLiteral("?"));
        QVariantList values;
        values.reserve(n);
        for (qsizetype i = first; i < first + n; ++i)
            values << rowids[i];
        gDBConnection.exec(QStringLiteral("DELETE FROM KVB_25 WHERE rowid IN (%1)").arg(marks.join(QLatin1Char(','))),
                           values);
        pump();
    }
    tx.commit();
}

bool DeleteAllPLUCommand(PluEditorHost& host)
{
    if (stopped(host))
        return false;
    if (host.ask(QStringLiteral("delAllPLU"), gLangMsg.text(QStringLiteral("delAllPLU"))) != PluAnswer::Yes)
        return false;
    // The pending edit is dropped before the rows go. With the list closed nothing is deleted, but
    // the row is still reset and the list refreshed.
    if (gRsPLU.isOpen()) {
        gRsPLU.cancelUpdate();
        deletePLURows(gRsPLU.rowids());
    }
    gPluEditor().gCurPLURow = 1;
    host.refreshPLUList();
    return true;
}

std::optional<SteppedPLU> StepPLUCommand(PluEditorHost& host, int direction)
{
    if (stopped(host) || !listHasRows())
        return std::nullopt;
    PluEditorState& s = gPluEditor();
    SteppedPLU out;
    out.previousRow = s.gCurPLURow;
    // From row 1, direction -1 stays at 1; the previous row comes from the state, not the grid.
    out.row = qBound(1, host.gridCurrentRow() + direction, gRsPLU.recordCount());
    out.values = showListRow(host, out.row);
    s.gCurPLURow = out.row;
    return out;
}

bool RefreshPLUCommand(PluEditorHost& host)
{
    if (stopped(host))
        return false;
    host.refreshPLUList();
    return true;
}

} // namespace quorvane::plu
