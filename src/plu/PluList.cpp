/*
 * Builds the PLU list of a store-tree node, opens it in gRsPLU, keeps its row marks in Is_Selected
 * and deletes its current row. BuildPLUListQuery produces a WHERE text of positional placeholders
 * and a params list in the same order; OpenPLUList clears the previous list's marks and closes
 * gRsPLU before opening the new text. Marks are addressed by the rowids of the list open at the
 * time of the call, so clearing must happen before the old list is closed. gCurPLURow is the
 * shared 1-based grid row that ChoosePLUListRow clamps and DeletePLU adjusts.
 */
#include "plu/PluList.h"

#include "platform/events/EventPump.h"
#include "plu/Marks.h"
#include "plu/PluEditorHost.h"
#include "settings/TextCollections.h"
#include "state/PluEditorState.h"
#include "state/SharedData.h"

#include <QSet>
#include <QVector>

namespace quorvane::plu {

namespace {

// Built from gRsPLU's rowids at call time, so it covers exactly the rows of the list now open.
MarkList listMarks() { return MarkList(QStringLiteral("KVB_25"), gRsPLU.rowids()); }

} // namespace

QString PluListQuery::sql() const
{
    return QStringLiteral("SELECT * FROM KVB_25 ") + where + QStringLiteral(" ORDER BY PLU_No, rowid");
}

PluListQuery BuildPLUListQuery(PluListKind kind, qint16 storeNo, qint16 deptOrSearchNo, qint16 mgNo)
{
    PluListQuery q;
    // The store number is always the first value, so each placeholder added below pairs with the
    // param appended with it.
    q.where = QStringLiteral("WHERE ST_No=?");
    q.params << storeNo;
    if (kind == PluListKind::Department) {
        db::Statement st = gDBConnection.prepare(
            QStringLiteral("SELECT MG_No FROM KVB_23 WHERE DP_No=? AND ST_No=? ORDER BY rowid"));
        st.bind({deptOrSearchNo, storeNo});
        QStringList marks;
        // One placeholder and one value per main group, in rowid order: groups 3 and 7 give
        // "PLU_MG IN (?,?)" with params [store, 3, 7].
        while (st.step()) {
            marks << QStringLiteral("?");
            q.params << st.columnInt(0);
        }
        // This fallback means the IN list never has zero entries.
        if (marks.isEmpty()) {
            q.where += QStringLiteral(" AND PLU_MG=?");
            q.params << 0;
        } else {
            q.where += QStringLiteral(" AND PLU_MG IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    } else if (kind == PluListKind::MainGroup) {
        q.where += QStringLiteral(" AND PLU_MG=?");
        q.params << mgNo;
    } else if (kind == PluListKind::Search) {
        db::Statement st = gDBConnection.prepare(
            QStringLiteral("SELECT MG_No1, MG_No2, PLU_No1, PLU_No2, PLU_UPrice1, PLU_UPrice2 FROM SEARCH "
                           "WHERE ST_No=? AND SH_No=? ORDER BY rowid LIMIT 1"));
        st.bind({storeNo, deptOrSearchNo});
        if (st.step()) {
            q.where += QStringLiteral(" AND (PLU_MG>=? AND PLU_MG<=?) AND (PLU_No>=? AND PLU_No<=?)"
                                      " AND (PLU_UPrice>=? AND PLU_UPrice<=?)");
            // The six columns are appended in select order, so MG_No1 and MG_No2 bound PLU_MG,
            // PLU_No1 and PLU_No2 bound PLU_No, and the prices bound PLU_UPrice; only the first
            // SEARCH row by rowid counts.
            for (int i = 0; i < 6; ++i)
                q.params << st.columnInt(i);
        } else {
            // A condition that is always false, so the list opens empty rather than showing the
            // whole store.
            q.where += QStringLiteral(" AND 0");
        }
    }
    return q;
}

PluListQuery OpenPLUList(PluListKind kind, qint16 storeNo, qint16 deptOrSearchNo, qint16 mgNo)
{
    // Must come first: it reads the old list's rowids while gRsPLU is still open on it.
    ClearPLUSelection();
    const PluListQuery q = BuildPLUListQuery(kind, storeNo, deptOrSearchNo, mgNo);
    gRsPLU.open(q.sql(), q.params);
    return q;
}

int ChoosePLUListRow()
{
    const int rows = gRsPLU.isOpen() ? gRsPLU.recordCount() : 0;
    if (rows == 0)
        return 0;
    qint32& row = gPluEditor().gCurPLURow;
    // With 10 rows, a gCurPLURow of 0 becomes 1 and one of 12 becomes 10.
    row = qBound(1, row, rows);
    return row;
}

void ClearPLUSelection()
{
    if (!gRsPLU.isOpen())
        return;
    // The rows the list was loaded with, whatever an edit made of them since.
    if (gRsPLU.recordCount() > 0)
        listMarks().clearMarked();
    gRsPLU.close();
}

std::optional<int> SetPLUSelection(int startRow, int count, MarkMode mode, bool currentMarked, int gridRow)
{
    if (!gRsPLU.isOpen() || gRsPLU.recordCount() == 0)
        return std::nullopt;
    const std::optional<int> value = listMarks().set(startRow, count, mode, currentMarked);
    // A gridRow outside 1..recordCount leaves gRsPLU where it stands.
    if (gridRow >= 1 && gridRow <= gRsPLU.recordCount())
        gRsPLU.move(gridRow - 1); // also reads the row again, with its new mark
    return value;
}

bool CountSelectedPLU()
{
    // No ST_No filter, so a mark in any store counts.
    return gDBConnection.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM KVB_25 WHERE Is_Selected=1)")).toBool();
}

bool DeletePLU(PluEditorHost& host)
{
    // A negative position means gRsPLU has no current row to delete.
    if (!gRsPLU.isOpen() || gRsPLU.absolutePosition() < 0)
        return false;
    if (host.ask(QStringLiteral("delPLU"), gLangMsg.text(QStringLiteral("delPLU"))) != PluAnswer::Yes)
        return false;
    gRsPLU.deleteCurrent();
    qint32& row = gPluEditor().gCurPLURow;
    // With 5 rows and row 5 deleted, 4 rows remain and gCurPLURow becomes 4; a row above the last
    // keeps its number and now shows the next PLU.
    if (row > gRsPLU.recordCount())
        --row;
    host.refreshPLUList();
    return true;
}

} // namespace quorvane::plu
