/*
 * Builds the store view and the data view of the tree from their tables. Each Level entry gives
 * one table's query columns, node kind, parent kind and image. LoadTreeLevel turns that table's
 * rows, in rowid order, into nodes keyed by nodeKey. loadView then adds the top nodes and each
 * table's nodes in the order given, so a parent's table must come before its children's. Shared
 * state in gStoreTree: the STORE pass sets gTreeStoreNo for the SECT and SCALE passes,
 * LoadDataView sets gCurStoreNo for the department passes, and skippedNodesTold lasts across
 * rebuilds.
 */
#include "mainwindow/StoreTree.h"

#include "mainwindow/NodeKeys.h"
#include "settings/Settings.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QSet>

namespace quorvane::mainwindow {

namespace {

// One level of the tree: its query reads the key's numbers, then the node's text.
struct Level {
    const char* table;
    NodeKind kind;
    NodeKind parentKind;
    // The last column is the node's text. rowNumbers reads the earlier columns by position, so
    // their order must match it.
    const char* columns;
    int image;
};

constexpr Level kLevels[] = {
    {"STORE", NodeKind::Store, NodeKind::Root, "ST_No, ST_Name", 2},
    {"SECT", NodeKind::Section, NodeKind::Store, "ST_No, SECT_No, SECT_Name", 3},
    {"SCALE", NodeKind::Scale, NodeKind::Section, "ST_No, SECT_No, SC_IP, SC_No", 4},
    {"KVB_20", NodeKind::Department, NodeKind::Store, "ST_No, DP_No, DP_Name", 2},
    {"KVB_23", NodeKind::MainGroup, NodeKind::Department, "ST_No, DP_No, MG_No, MG_Name", 3},
    {"SEARCH", NodeKind::Search, NodeKind::Store, "ST_No, SH_No, SH_Name", 2},
};

// The match ignores case, so "sect" finds the SECT level; an unknown name gives nullptr.
const Level* levelOf(const QString& table)
{
    for (const Level& l : kLevels)
        if (table.compare(QLatin1String(l.table), Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// The fallthroughs share column 1, e.g. a SCALE row (1, 2, addr, 5) gives storeNo 1, scaleIP addr
// and sectNo 2, while column 3 (SC_No) is only the text. A store reads column 0 alone.
NodeNumbers rowNumbers(NodeKind kind, const db::Statement& st)
{
    NodeNumbers n;
    n.storeNo = qint16(st.columnInt(0));
    switch (kind) {
    case NodeKind::Scale:
        n.scaleIP = st.column(2).toString();
        [[fallthrough]];
    case NodeKind::Section:
        n.sectNo = qint16(st.columnInt(1));
        break;
    case NodeKind::MainGroup:
        n.mgNo = qint16(st.columnInt(2));
        [[fallthrough]];
    case NodeKind::Department:
    case NodeKind::Search:
        n.deptOrSearchNo = qint16(st.columnInt(1));
        break;
    default:
        break;
    }
    return n;
}

// Adds the node unless its parent is missing or its key is taken; those are named instead.
void addChecked(TreeViewNodes& view, QSet<QString>& keys, const TreeNode& node)
{
    // The parent test comes first, so a row with a missing parent and a taken key counts as
    // MissingParent. A skipped node's key never enters the set, so its children are skipped too.
    if (!node.parentKey.isEmpty() && !keys.contains(node.parentKey)) {
        view.skipped.append({node, SkippedNode::MissingParent});
    } else if (keys.contains(node.key)) {
        view.skipped.append({node, SkippedNode::DuplicateKey});
    } else {
        keys.insert(node.key);
        view.nodes.append(node);
    }
}

TreeViewNodes loadView(const QList<TreeNode>& top, std::initializer_list<const char*> tables)
{
    TreeViewNodes view;
    QSet<QString> keys;
    for (const TreeNode& node : top)
        addChecked(view, keys, node);
    for (const char* table : tables)
        for (const TreeNode& node : LoadTreeLevel(QLatin1String(table)))
            addChecked(view, keys, node);
    return view;
}

} // namespace

QList<TreeNode> LoadTreeLevel(const QString& table)
{
    const Level* level = levelOf(table);
    if (!level)
        return {};
    StoreTreeState& tree = gStoreTree();
    const bool several = isSeveralStoreMode();
    QList<TreeNode> nodes;
    QString where, limit;
    QVariantList params;
    switch (level->kind) {
    case NodeKind::Store:
        // In store mode 1, a root node with image 1 leads the list, and each store's parentKey
        // points at it.
        if (several)
            nodes.append({QString(), kRootNodeKey, gSettings().gTreeRootName, 1});
        else
            limit = QStringLiteral(" LIMIT 1"); // one-store mode: the first store only
        break;
    case NodeKind::Section:
    case NodeKind::Scale:
        // Only one-store mode filters by gTreeStoreNo, so the STORE pass must run first to set it.
        if (!several) {
            where = QStringLiteral(" WHERE ST_No=?");
            params << tree.gTreeStoreNo;
        }
        break;
    // Departments, main groups and searches are those of gCurStoreNo, which LoadDataView sets.
    default:
        where = QStringLiteral(" WHERE ST_No=?");
        params << tree.gCurStoreNo;
        break;
    }
    db::Statement st = gDBConnection.prepare(
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid%4")
            .arg(QLatin1String(level->columns), QLatin1String(level->table), where, limit));
    st.bind(params);
    // The text column is always the last one of the Level's column list.
    const int textColumn = st.columnCount() - 1;
    while (st.step()) {
        const NodeNumbers n = rowNumbers(level->kind, st);
        TreeNode node;
        if (level->kind != NodeKind::Store || several)
            node.parentKey = nodeKey(level->parentKind, n);
        node.key = nodeKey(level->kind, n);
        node.text = st.column(textColumn).toString();
        node.image = level->image;
        nodes.append(node);
        if (level->kind == NodeKind::Store && !several)
            tree.gTreeStoreNo = n.storeNo;
    }
    return nodes;
}

QList<SkippedNode> untoldSkippedNodes(const QList<SkippedNode>& skipped)
{
    QSet<QString>& told = gStoreTree().skippedNodesTold;
    QList<SkippedNode> untold;
    for (const SkippedNode& s : skipped) {
        // A row is known by its reason, parent key, key and text joined with '|'. A repeat in the
        // same list is named once, and the same key with new text counts as new.
        const QString row = QString::number(s.reason) + QLatin1Char('|') + s.node.parentKey + QLatin1Char('|')
            + s.node.key + QLatin1Char('|') + s.node.text;
        if (!told.contains(row)) {
            told.insert(row);
            untold.append(s);
        }
    }
    return untold;
}

TreeViewNodes LoadStoreView() { return loadView({}, {"STORE", "SECT", "SCALE"}); }

TreeViewNodes LoadDataView(const QString& storeKey, const QString& storeText)
{
    // This must be set before loadView, because the KVB_20, KVB_23 and SEARCH passes read it.
    gStoreTree().gCurStoreNo = parseNodeKey(storeKey).numbers.storeNo;
    return loadView({{QString(), storeKey, storeText, 1}}, {"KVB_20", "KVB_23", "SEARCH"});
}

} // namespace quorvane::mainwindow
