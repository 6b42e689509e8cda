/*
 * Reads and writes the node tables behind the store tree through gDBConnection, taking the values
 * from the node property records in gStoreTree. kNodeTables maps each kind to its table, new-node
 * word, parent kind and number field. forFields gives each record's columns in one order, used
 * both for the SELECT list and for the values written. nodeRow narrows a key to its first stored
 * row, so loading, editing and deleting touch one row. SaveNodeProperties writes a record in one
 * transaction and, when an existing row changed, carries the new numbers into the child tables.
 */
#include "mainwindow/NodeRecords.h"

#include "records/KvbRecords.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <functional>
#include <type_traits>

namespace quorvane::mainwindow {

namespace {

// Facts for each kind's table; numberField is null for a scale, which has an address instead of a
// number.
struct NodeTable {
    NodeKind kind;
    const char* table;
    const char* newNodeWord; // PrepareNewNode's kind word
    NodeKind parentKind;     // the node a new one hangs under
    const char* numberField; // what PrepareNewNode proposes
};

constexpr NodeTable kNodeTables[] = {
    {NodeKind::Store, "STORE", "STORE", NodeKind::Root, "ST_No"},
    {NodeKind::Section, "SECT", "SECT", NodeKind::Store, "SECT_No"},
    {NodeKind::Scale, "SCALE", "MACHINE", NodeKind::Section, nullptr},
    {NodeKind::Department, "KVB_20", "KVB_20", NodeKind::Store, "DP_No"},
    {NodeKind::MainGroup, "KVB_23", "KVB_23", NodeKind::Department, "MG_No"},
    {NodeKind::Search, "SEARCH", "SEARCH", NodeKind::Store, "SH_No"},
};

const NodeTable* tableOf(NodeKind kind)
{
    for (const NodeTable& t : kNodeTables)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

// Table names match without regard to case; an unknown name gives nullptr, and the functions that
// take a table name then do nothing, return false or return nothing.
const NodeTable* tableNamed(const QString& table)
{
    for (const NodeTable& t : kNodeTables)
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Calls f(name, member) for each field of a record, in its table's order.
template<class F> void visitFields(F&) { }
// Recurses over the name and member pairs; the empty overload ends the recursion once the pack is
// used up.
template<class F, class T, class... Rest> void visitFields(F& f, const char* name, T& member, Rest&... rest)
{
    f(name, member);
    visitFields(f, rest...);
}

// This order is the column order of the SELECT in LoadNodeProperties, whose results are assigned
// back in the same order, so names and members must stay paired.
template<class F> void forFields(StoreRec& r, F&& f)
{
    visitFields(f, "ST_No", r.ST_No, "ST_Name", r.ST_Name, "Flag1", r.Flag1, "Flag2", r.Flag2, "barformat",
                r.barformat);
}
template<class F> void forFields(SectRec& r, F&& f)
{
    visitFields(f, "SECT_No", r.SECT_No, "ST_No", r.ST_No, "SECT_Name", r.SECT_Name, "Flag1", r.Flag1, "Flag2", r.Flag2,
                "barformat", r.barformat);
}
template<class F> void forFields(ScaleRec& r, F&& f)
{
    visitFields(f, "SC_IP", r.SC_IP, "SC_No", r.SC_No, "SC_Used", r.SC_Used, "SC_FTPName", r.SC_FTPName, "SC_FTPPW",
                r.SC_FTPPW, "SC_MODEL_ID", r.SC_MODEL_ID, "SC_PSK_Layout", r.SC_PSK_Layout, "ST_No", r.ST_No, "SECT_No",
                r.SECT_No);
}
template<class F> void forFields(DeptRec& r, F&& f)
{
    visitFields(f, "DP_No", r.DP_No, "DP_Name", r.DP_Name, "Flag1", r.Flag1, "Flag2", r.Flag2, "barformat", r.barformat,
                "ST_No", r.ST_No, "SECT_No", r.SECT_No);
}
template<class F> void forFields(MGRec& r, F&& f)
{
    visitFields(f, "MG_No", r.MG_No, "MG_Name", r.MG_Name, "Flag1", r.Flag1, "Flag2", r.Flag2, "barformat", r.barformat,
                "Tax_No", r.Tax_No, "ST_No", r.ST_No, "SECT_No", r.SECT_No, "DP_No", r.DP_No);
}
template<class F> void forFields(SearchRec& r, F&& f)
{
    visitFields(f, "SH_No", r.SH_No, "SH_Name", r.SH_Name, "DP_No1", r.DP_No1, "DP_No2", r.DP_No2, "MG_No1", r.MG_No1,
                "MG_No2", r.MG_No2, "PLU_No1", r.PLU_No1, "PLU_No2", r.PLU_No2, "PLU_UPrice1", r.PLU_UPrice1,
                "PLU_UPrice2", r.PLU_UPrice2, "ST_No", r.ST_No);
}

// Runs f with the node property record of the kind.
template<class F> void withRecord(NodeKind kind, F&& f)
{
    // f is a generic lambda, instantiated once for each record type; an unknown kind never calls
    // it.
    StoreTreeState& t = gStoreTree();
    switch (kind) {
    case NodeKind::Store:
        return f(t.gStoreRec);
    case NodeKind::Section:
        return f(t.gSectRec);
    case NodeKind::Scale:
        return f(t.gScaleRec);
    case NodeKind::Department:
        return f(t.gDeptRec);
    case NodeKind::MainGroup:
        return f(t.gMGRec);
    case NodeKind::Search:
        return f(t.gSearchRec);
    default:
        return;
    }
}

template<class T> void assign(T& member, const QVariant& v)
{
    // Numbers arrive as 64 bits and are cast to the member's type, which keeps only its low bits
    // when the value is too large.
    if constexpr (std::is_same_v<T, QString>)
        member = v.toString();
    else
        member = T(v.toLongLong());
}

template<class T> QVariant variantOf(const T& member)
{
    if constexpr (std::is_same_v<T, QString>)
        return member;
    else
        return qlonglong(member);
}

// A WHERE clause of field=? terms with its values.
struct Where {
    QStringList terms;
    QVariantList params;

    Where& operator()(const char* field, const QVariant& value)
    {
        // Each term takes one placeholder, and params keeps the values in the same order, so terms
        // and params must always be added together.
        terms << QLatin1String(field) + QStringLiteral("=?");
        params << value;
        return *this;
    }
    QString sql() const
    {
        return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
};

// Node matches a node's own key, WholeStore matches every department or main group of a store, and
// Number matches the fields that must be unique when a code is typed.
enum class Match { Node, WholeStore, Number };

Where whereOf(NodeKind kind, const NodeNumbers& n, Match how)
{
    Where w;
    if (kind == NodeKind::Scale && how == Match::Number)
        return w("SC_IP", n.scaleIP); // addresses are unique across all stores
    w("ST_No", n.storeNo);
    // For WholeStore, only departments and main groups stop at the store; any other kind goes on
    // to its key fields.
    if (how == Match::WholeStore && (kind == NodeKind::Department || kind == NodeKind::MainGroup))
        return w;
    switch (kind) {
    case NodeKind::Section:
        return w("SECT_No", n.sectNo);
    case NodeKind::Scale:
        return w("SECT_No", n.sectNo)("SC_IP", n.scaleIP);
    case NodeKind::Department:
        return w("DP_No", n.deptOrSearchNo);
    case NodeKind::MainGroup:
        // For main group 40 of department 10 in store 1, Node gives ST_No=1 AND DP_No=10 AND
        // MG_No=40, and Number drops DP_No, so a main group's number is unique within its store.
        return how == Match::Number ? w("MG_No", n.mgNo) : w("DP_No", n.deptOrSearchNo)("MG_No", n.mgNo);
    case NodeKind::Search:
        return w("SH_No", n.deptOrSearchNo);
    default:
        return w;
    }
}

// The node's own row: the first of its key in stored order, the one the tree shows (it leaves a later row of the
// same key out), so the node's dialog and delete never reach another row.
Where nodeRow(const NodeTable& t, const NodeNumbers& n)
{
    const Where key = whereOf(t.kind, n, Match::Node);
    Where w;
    // A department gives rowid=(SELECT rowid FROM KVB_20 WHERE ST_No=? AND DP_No=? ORDER BY rowid
    // LIMIT 1); with no such row the subquery is NULL and nothing matches.
    w.terms << QStringLiteral("rowid=(SELECT rowid FROM %1%2 ORDER BY rowid LIMIT 1)")
                   .arg(QLatin1String(t.table), key.sql());
    w.params = key.params;
    return w;
}

using RowChange = std::function<void(db::Recordset&)>;

void saveRow(const QString& table, db::Recordset& rs, const RowChange& change)
{
    change(rs);
    // The binary record is built after the change, from the row's new values, and only for tables
    // with a known record size.
    if (records::kvbRecordSize(table) > 0)
        rs.setValue(QStringLiteral("KVBBinData"), records::buildKvbRecord(table, rs));
    rs.update();
}

// Changes every matching row, rebuilding the scale record of a department or main group; returns how many.
int changeRows(const QString& table, const Where& where, const RowChange& change)
{
    db::Recordset rs(&gDBConnection);
    rs.open(QStringLiteral("SELECT * FROM ") + table + where.sql(), where.params);
    int changed = 0;
    for (; !rs.eof(); rs.moveNext(), ++changed)
        saveRow(table, rs, change);
    return changed;
}

void addRow(const QString& table, const RowChange& change)
{
    db::Recordset rs(&gDBConnection);
    // WHERE 0 opens the table's columns with no rows, which gives addNew a row shape to fill.
    rs.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 0"));
    rs.addNew();
    saveRow(table, rs, change);
}

RowChange setField(const char* field, qint16 value)
{
    return [=](db::Recordset& rs) { rs.setValue(QLatin1String(field), value); };
}

void carryIntoChildren(NodeKind kind, const NodeNumbers& old)
{
    // The new numbers come from the records just written; old holds the numbers the rows were
    // saved under.
    const StoreTreeState& t = gStoreTree();
    switch (kind) {
    case NodeKind::Store:
        // Every section, scale, department and main group of the old store moves to the new store
        // number; changeRows rebuilds each row's binary record where its table has one.
        for (const char* child : {"SECT", "SCALE", "KVB_20", "KVB_23"})
            changeRows(QLatin1String(child), Where()("ST_No", old.storeNo), setField("ST_No", t.gStoreRec.ST_No));
        break;
    case NodeKind::Section:
        changeRows(QStringLiteral("SCALE"), Where()("ST_No", old.storeNo)("SECT_No", old.sectNo),
                   setField("SECT_No", t.gSectRec.SECT_No));
        break;
    case NodeKind::Department: {
        const DeptRec d = t.gDeptRec;
        changeRows(QStringLiteral("KVB_23"), Where()("ST_No", old.storeNo)("DP_No", old.deptOrSearchNo),
                   [&](db::Recordset& rs) {
                       rs.setValue(QStringLiteral("ST_No"), d.ST_No);
                       rs.setValue(QStringLiteral("DP_No"), d.DP_No);
                   });
        break;
    }
    case NodeKind::MainGroup:
        // The PLUs name their main group by number; their records are built afresh before each send.
        if (t.gMGRec.MG_No != old.mgNo)
            gDBConnection.exec(QStringLiteral("UPDATE KVB_25 SET PLU_MG=? WHERE ST_No=? AND PLU_MG=?"),
                               {t.gMGRec.MG_No, old.storeNo, old.mgNo});
        break;
    case NodeKind::Scale:
        if (t.gScaleRec.SC_IP != old.scaleIP) {
            // Keys left at the new address by a deleted scale give way where they would double a key.
            gDBConnection.exec(QStringLiteral("DELETE FROM KVB_41 WHERE Scale_IP=? AND EXISTS (SELECT 1 FROM KVB_41 "
                                              "AS k WHERE k.Scale_IP=? AND k.PSK_Layout=KVB_41.PSK_Layout AND "
                                              "k.Number=KVB_41.Number)"),
                               {t.gScaleRec.SC_IP, old.scaleIP});
            // The edited row was written with the new address earlier in this transaction, so any
            // row still at the old address belongs to another scale.
            if (gDBConnection.scalar(QStringLiteral("SELECT 1 FROM SCALE WHERE SC_IP=?"), {old.scaleIP}).isNull()) {
                gDBConnection.exec(QStringLiteral("UPDATE KVB_41 SET Scale_IP=? WHERE Scale_IP=?"),
                                   {t.gScaleRec.SC_IP, old.scaleIP});
            } else {
                // Another scale still has the old address (an older dump): its keys stay, the moved scale takes
                // a copy of them.
                QStringList others;
                // Copies every KVB_41 column except Scale_IP, which takes the new address.
                for (const db::FieldInfo& f : gDBConnection.fields(QStringLiteral("KVB_41")))
                    if (f.name.compare(QLatin1String("Scale_IP"), Qt::CaseInsensitive) != 0)
                        others << f.name;
                const QString columns = others.join(QLatin1Char(','));
                gDBConnection.exec(QStringLiteral("INSERT INTO KVB_41 (Scale_IP,%1) SELECT ?,%1 FROM KVB_41 WHERE "
                                                  "Scale_IP=? ORDER BY rowid")
                                       .arg(columns),
                                   {t.gScaleRec.SC_IP, old.scaleIP});
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

QString nodeTableName(NodeKind kind)
{
    const NodeTable* t = tableOf(kind);
    return t ? QLatin1String(t->table) : QString();
}

NodeKind nodeKindOfTable(const QString& table)
{
    const NodeTable* t = tableNamed(table);
    return t ? t->kind : NodeKind::None;
}

bool LoadNodeProperties(const QString& table, const NodeNumbers& numbers)
{
    const NodeTable* t = tableNamed(table);
    if (!t)
        return false;
    bool found = false;
    withRecord(t->kind, [&](auto& rec) {
        QStringList names;
        forFields(rec, [&](const char* name, auto&) { names << QLatin1String(name); });
        // Only the node's first row is read; when there is none, the record is left as it was and
        // false is returned.
        const Where where = nodeRow(*t, numbers);
        db::Statement st = gDBConnection.prepare(
            QStringLiteral("SELECT %1 FROM %2%3")
                .arg(names.join(QLatin1Char(',')), QLatin1String(t->table), where.sql()));
        st.bind(where.params);
        if (st.step()) {
            int column = 0;
            forFields(rec, [&](const char*, auto& member) { assign(member, st.column(column++)); });
            found = true;
        }
    });
    return found;
}

void DeleteNodeRecords(const QString& table, const NodeNumbers& numbers, bool wholeStore)
{
    const NodeTable* t = tableNamed(table);
    if (!t)
        return;
    // A whole-store delete of a department or main group table removes every row of the store;
    // otherwise only the node's first row goes, and any later row of the same key stays.
    const Where where = wholeStore ? whereOf(t->kind, numbers, Match::WholeStore) : nodeRow(*t, numbers);
    gDBConnection.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t->table) + where.sql(), where.params);
}

bool NodeNumberExists(const QString& table, const NodeNumbers& numbers)
{
    const NodeTable* t = tableNamed(table);
    if (!t)
        return false;
    const Where where = whereOf(t->kind, numbers, Match::Number);
    db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT 1 FROM ") + QLatin1String(t->table) + where.sql());
    st.bind(where.params);
    return st.step();
}

QStringList FillSectionCombo(const QString& table, qint16 storeNo, qint16 deptNo)
{
    const NodeKind kind = nodeKindOfTable(table);
    // With deptNo 0 the table must be SECT, otherwise KVB_20; any other pairing gives an empty
    // list.
    if (kind != (deptNo == 0 ? NodeKind::Section : NodeKind::Department))
        return {};
    Where where;
    where("ST_No", storeNo);
    if (deptNo != 0)
        where("DP_No", deptNo);
    db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT SECT_No FROM ") + nodeTableName(kind) + where.sql()
                                             + QStringLiteral(" ORDER BY rowid"));
    st.bind(where.params);
    QStringList entries;
    // The section list starts with a "Not Used" entry, followed by each section number of the
    // store in stored order.
    if (deptNo == 0)
        entries << QStringLiteral("Not Used");
    // For a department the list stays empty, and gCurSectNo takes the SECT_No of its last row;
    // when there is no row, gCurSectNo keeps its value.
    while (st.step()) {
        if (deptNo == 0)
            entries << QString::number(st.columnInt(0));
        else
            gStoreTree().gCurSectNo = qint16(st.columnInt(0));
    }
    return entries;
}

void SaveNodeProperties(const QString& table, const NodeNumbers& oldNumbers, int mode)
{
    const NodeTable* t = tableNamed(table);
    if (!t || (mode != 0 && mode != 1))
        return;
    const QString name = QLatin1String(t->table);
    db::Transaction tx(gDBConnection);
    int changed = 0;
    withRecord(t->kind, [&](auto& record) {
        auto rec = record; // the record is written, never changed
        const RowChange write = [&](db::Recordset& rs) {
            forFields(rec,
                      [&](const char* field, auto& member) { rs.setValue(QLatin1String(field), variantOf(member)); });
        };
        // An edit changes at most one row, the node's first, found by its old numbers; a new row
        // leaves changed at 0, so no children are moved.
        if (mode == 1)
            changed = changeRows(name, nodeRow(*t, oldNumbers), write);
        else
            addRow(name, write);
    });
    // With no node row written under the old numbers, its children would move under numbers no node has.
    if (changed > 0)
        carryIntoChildren(t->kind, oldNumbers);
    tx.commit();
}

int PrepareNewNode(const QString& kind, const QString& selectedKey)
{
    StoreTreeState& tree = gStoreTree();
    // The selection is cleared first, with the scale address set to an empty string rather than
    // kNoScaleIP, so an unknown word or a parent of the wrong kind leaves zeros.
    tree.gCurStoreNo = tree.gCurSectNo = tree.gCurDeptNo = tree.gCurMGNo = 0;
    tree.gCurScaleIP.clear();
    const NodeTable* t = nullptr;
    for (const NodeTable& candidate : kNodeTables)
        if (kind == QLatin1String(candidate.newNodeWord))
            t = &candidate;
    if (!t)
        return 1;
    // Numbers only from a node of the parent kind: any other key's digits would be another node's.
    const NodeKey parent = parseNodeKey(selectedKey);
    // A store takes no parent numbers. A main group under "DEPT 1 10" gets store 1 and department
    // 10; under "STORE 1" it gets none.
    if (t->kind != NodeKind::Store && parent.kind == t->parentKind) {
        tree.gCurStoreNo = parent.numbers.storeNo;
        tree.gCurSectNo = parent.numbers.sectNo;
        tree.gCurDeptNo = parent.numbers.deptOrSearchNo;
    }
    // A scale has no number to propose, so it gets the no-scale address and 1.
    if (!t->numberField) {
        tree.gCurScaleIP = kNoScaleIP;
        return 1;
    }
    Where where;
    // Stores are numbered across the whole table, and every other kind within the selected store.
    if (t->kind != NodeKind::Store)
        where("ST_No", tree.gCurStoreNo);
    db::Statement st = gDBConnection.prepare(
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid DESC LIMIT 1")
            .arg(QLatin1String(t->numberField), QLatin1String(t->table), where.sql()));
    st.bind(where.params);
    // The proposal is the number of the last stored row plus 1, not the highest number: rows
    // numbered 5 then 3 give 4, and an empty table gives 1.
    return st.step() ? int(st.columnInt(0)) + 1 : 1;
}

} // namespace quorvane::mainwindow
