/*
 * Carries out the main window's node commands: a new node's numbers, key, text and default record,
 * the view key it is remembered under, its dialog's title, and the rows a delete removes.
 * kNewKinds drives the new-node part. newNodeUnder turns a proposed number and the parent's key
 * into a provisional node, and setNewNodeRecords fills the global record in gStoreTree that the
 * dialog then edits. Deleting and reading inherited flags go through gDBConnection.
 */
#include "mainwindow/NodeCommands.h"

#include "mainwindow/NodeRecords.h"
#include "platform/text/Ansi.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "state/TwoLevelReader.h"

namespace quorvane::mainwindow {

namespace {

// One kind a new-node command can make; each row of kNewKinds ties the kind to its word, menu
// entry, parent, image and numbering rule.
struct NewKind {
    NodeKind kind;
    const char* word;  // of PrepareNewNode
    const char* entry; // its new-node command, whose caption names it (frmMain_Menu)
    NodeKind parent;   // the node it hangs under
    int image;         // in its view's image list
    int fixed;         // the fixed node every store has: a proposal of it or above starts again at 1; 0: none
    bool storeView;    // its view, and so its remembered key
};

constexpr NewKind kNewKinds[] = {
    {NodeKind::Store, "STORE", "menuStore", NodeKind::Root, 2, 0, true},
    {NodeKind::Section, "SECT", "menuSection", NodeKind::Store, 3, 0, true},
    {NodeKind::Scale, "MACHINE", "menuMachine", NodeKind::Section, 4, 0, true},
    {NodeKind::Department, "KVB_20", "menuDept", NodeKind::Store, 2, 97, false},
    {NodeKind::MainGroup, "KVB_23", "menuMg", NodeKind::Department, 3, 997, false},
    {NodeKind::Search, "SEARCH", "menuSearch", NodeKind::Store, 2, 0, false},
};

const NewKind* newKindOf(NodeKind kind)
{
    for (const NewKind& k : kNewKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace

QString newNodeWord(NodeKind kind)
{
    const NewKind* k = newKindOf(kind);
    return k ? QLatin1String(k->word) : QString();
}

bool isParentOf(NodeKind kind, const QString& parentKey)
{
    const NewKind* k = newKindOf(kind);
    return k && parseNodeKey(parentKey).kind == k->parent;
}

NewNode newNodeUnder(NodeKind kind, const QString& parentKey, int proposed, const QString& caption)
{
    NewNode node;
    const NewKind* k = newKindOf(kind);
    if (!k)
        return node;
    const NodeNumbers parent = parseNodeKey(parentKey).numbers;
    // A department proposed as 98 has fixed 97, and 98 >= 97, so n is 1; one proposed as 12 stays
    // 12. With fixed 0, as for a section, the proposal is always kept.
    const qint16 n = qint16(k->fixed > 0 && proposed >= k->fixed ? 1 : proposed);
    // The numbers start as NodeNumbers does, so a scale's address stays kNoScaleIP until its
    // dialog sets it.
    NodeNumbers& numbers = node.numbers;
    // Only a store takes n as its own store number; every other kind copies the parent's.
    numbers.storeNo = kind == NodeKind::Store ? n : parent.storeNo;
    switch (kind) {
    case NodeKind::Section:
        numbers.sectNo = n;
        break;
    case NodeKind::Scale:
        numbers.sectNo = parent.sectNo;
        break;
    case NodeKind::Department:
    case NodeKind::Search:
        numbers.deptOrSearchNo = n;
        break;
    case NodeKind::MainGroup:
        numbers.deptOrSearchNo = parent.deptOrSearchNo;
        numbers.mgNo = n;
        break;
    default:
        break;
    }
    node.parentKey = parentKey;
    node.key = nodeKey(kind, numbers);
    // Caption "Dept" with n 3 gives "Dept3"; a scale shows the caption unchanged.
    node.text = kind == NodeKind::Scale ? caption : caption + QString::number(n);
    node.image = k->image;
    return node;
}

QString proposedCaption(NodeKind kind, const QString& shown)
{
    // A caption is keepable when the ANSI code page holds every character of it.
    const auto keepable = [](const QString& caption) { return text::firstCharacterNotInAnsi(caption).isEmpty(); };
    const NewKind* k = newKindOf(kind);
    // The shown caption wins when it fits; a kind with no new-node command keeps it as well.
    if (!k || keepable(shown))
        return shown;
    // The fallback is the command's entry in the frmMain_Menu section of the language file, read
    // for the language that settings::languageNameFor gives for 0.
    LangCollection standard;
    TwoLevelFile(programPath(QLatin1String(paths::LanguageFile)))
        .loadSection(settings::languageNameFor(0), QStringLiteral("frmMain_Menu"), standard);
    const QString caption = standard.value(QLatin1String(k->entry));
    // If the fallback also has a character outside the code page, nothing is proposed.
    return keepable(caption) ? caption : QString();
}

void setNewNodeRecords(NodeKind kind, const NodeNumbers& n, const QString& caption)
{
    StoreTreeState& t = gStoreTree();
    const auto named = [&caption](qint16 number) { return caption + QString::number(number); };
    switch (kind) {
    case NodeKind::Store:
        // The designated initialisers reset every field not named, so nothing of the previously
        // loaded record survives; flag codes of 16 show as "F".
        t.gStoreRec = {.ST_No = n.storeNo, .ST_Name = named(n.storeNo), .Flag1 = 16, .Flag2 = 16, .barformat = 0};
        // These two records use barformat 255, the inherited format, so their flag codes come from
        // the store.
        t.gDeptRec = {.DP_No = 97, .DP_Name = QStringLiteral("DEPT"), .barformat = 255, .ST_No = n.storeNo};
        t.gMGRec = {.MG_No = 997, .MG_Name = QStringLiteral("MG"), .barformat = 255, .ST_No = n.storeNo, .DP_No = 97};
        break;
    case NodeKind::Section:
        t.gSectRec = {.SECT_No = n.sectNo, .ST_No = n.storeNo, .SECT_Name = named(n.sectNo), .barformat = 255};
        break;
    case NodeKind::Scale:
        // A scale starts at the no-scale address, which checkScale refuses, so its dialog must be
        // given a real address before OK.
        t.gScaleRec = {.SC_IP = kNoScaleIP,
                       .SC_No = caption,
                       .SC_Used = 1,
                       .SC_FTPName = QStringLiteral("pelno"),
                       .SC_FTPPW = QStringLiteral("pelno"),
                       .ST_No = n.storeNo,
                       .SECT_No = n.sectNo};
        break;
    case NodeKind::Department:
        t.gDeptRec = {
            .DP_No = n.deptOrSearchNo, .DP_Name = named(n.deptOrSearchNo), .barformat = 255, .ST_No = n.storeNo};
        break;
    case NodeKind::MainGroup:
        t.gMGRec = {
            .MG_No = n.mgNo, .MG_Name = named(n.mgNo), .barformat = 255, .ST_No = n.storeNo, .DP_No = n.deptOrSearchNo};
        break;
    case NodeKind::Search:
        // A new search spans departments 1 to 97, main groups 1 to 997, PLUs 1 to 999997 and unit
        // prices 0 to 999999.
        t.gSearchRec = {.SH_No = n.deptOrSearchNo,
                        .SH_Name = named(n.deptOrSearchNo),
                        .DP_No1 = 1,
                        .DP_No2 = 97,
                        .MG_No1 = 1,
                        .MG_No2 = 997,
                        .PLU_No1 = 1,
                        .PLU_No2 = 999997,
                        .PLU_UPrice1 = 0,
                        .PLU_UPrice2 = 999999,
                        .ST_No = n.storeNo};
        break;
    default:
        break;
    }
}

QString& rememberedKeyOf(NodeKind kind)
{
    StoreTreeState& t = gStoreTree();
    const NewKind* k = newKindOf(kind);
    // Returns a reference into gStoreTree, so the caller can update the remembered key; kinds
    // without a row fall to gDataViewKey.
    return k && k->storeView ? t.gStoreViewKey : t.gDataViewKey;
}

QString nodeTitle(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Store:
        return gLangProperties.text(QStringLiteral("labtitleStore"));
    case NodeKind::Section:
        return gLangProperties.text(QStringLiteral("labtitleSect"));
    case NodeKind::Scale:
        return gLangScProperties.text(QStringLiteral("labtitleMachine"));
    case NodeKind::Department:
        return gLangProperties.text(QStringLiteral("labtitleDept"));
    case NodeKind::MainGroup:
        return gLangProperties.text(QStringLiteral("labtitleMg"));
    case NodeKind::Search:
        return gLangSearch.text(QStringLiteral("labtitleSearch"));
    default:
        return QString();
    }
}

QString propertiesCaption(NodeKind kind)
{
    return nodeTitle(kind) + QLatin1Char(' ') + gLangProperties.text(QStringLiteral("properties"));
}

QList<DeleteStep> deleteStepsOf(const QString& key, bool storeView)
{
    const NodeKind kind = parseNodeKey(key).kind;
    const QString table = nodeTableName(kind);
    if (table.isEmpty())
        return {};
    QList<DeleteStep> steps{{table, false}};
    // The data view's store node always has department 97 below it, so only the store view deletes a store.
    if (kind == NodeKind::Store && storeView)
        steps << DeleteStep{QStringLiteral("KVB_20"), true} << DeleteStep{QStringLiteral("KVB_23"), true};
    return steps;
}

void DeleteNode(const QString& key, bool storeView)
{
    const NodeKey node = parseNodeKey(key);
    // The selection is set first, so it holds the deleted node's numbers whatever the steps do.
    setCurrentSelection(node.numbers);
    db::Transaction tx(gDBConnection);
    // Steps run in list order, the store row before its departments and main groups, all inside
    // the one transaction.
    for (const DeleteStep& step : deleteStepsOf(key, storeView))
        DeleteNodeRecords(step.table, node.numbers, step.wholeStore);
    tx.commit();
}

std::optional<FlagCodes> LoadBarFormatFlags(NodeKind kind, qint16 storeNo, qint16 deptNo)
{
    std::optional<FlagCodes> flags;
    // The last matching row gives them, as a walk over the rows does.
    const auto read = [&](const QString& sql, const QVariantList& params, bool departments) {
        db::Statement st = gDBConnection.prepare(sql);
        st.bind(params);
        while (st.step()) {
            // A department row at 255 stops the walk and returns false, even after earlier rows
            // have set flags, and the caller then turns to the store.
            if (departments && st.columnInt(2) == 255)
                return false; // the department inherits: the store's then
            flags = FlagCodes{qint16(st.columnInt(0)), qint16(st.columnInt(1))};
        }
        return true;
    };
    const auto storeFlags = [&] {
        read(QStringLiteral("SELECT Flag1, Flag2 FROM STORE WHERE ST_No=? ORDER BY rowid"), {storeNo}, false);
    };
    // A department reads its store's flags directly. A main group of department 10 in store 1
    // first reads that department; if its barformat is 255, Flag1 and Flag2 come from the STORE
    // row with ST_No 1.
    if (kind == NodeKind::Department) {
        storeFlags();
    } else if (kind == NodeKind::MainGroup) {
        if (!read(QStringLiteral("SELECT Flag1, Flag2, barformat FROM KVB_20 WHERE ST_No=? AND DP_No=? ORDER BY rowid"),
                  {storeNo, deptNo}, true))
            storeFlags();
    }
    return flags;
}

} // namespace quorvane::mainwindow
