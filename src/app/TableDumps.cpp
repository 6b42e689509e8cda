#include "app/TableDumps.h"

#include "platform/Quoted.h"
#include "records/TableCatalogue.h"
#include "state/SharedData.h"

#include <algorithm>

// The text dumps' table: a row for each dumped table, and what the writer (TableDumpWriter.cpp) and the loader
// (TableDumpLoader.cpp, TextDumpReader.h) share.
namespace quorvane::app {

namespace {

// A table's text dump: the fields as its file holds them ("Name*" a text), the fields of its key, and whether a marker
// line closes each row. Its file is the table catalogue's.
struct DumpRow {
    const char* table;
    const char* fields;
    const char* key;
    bool marker = false;
};

TableDump dump(const DumpRow& row)
{
    TableDump d{QString::fromLatin1(records::storedTable(row.table)->textDump),
                QString::fromLatin1(row.table),
                {},
                QString::fromLatin1(row.key).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                row.marker};
    const QStringList names = QString::fromLatin1(row.fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString name : names) {
        const DumpLine kind = name.endsWith(QLatin1Char('*')) ? DumpLine::Text : DumpLine::Number;
        if (kind == DumpLine::Text)
            name.chop(1);
        d.fields.append(DumpField{name, kind});
    }
    return d;
}

// The keys are those by which the windows find a row: the store tree's nodes (a scale by its store, section and
// address), a PLU by its store and number, a preset key by its scale, layout and number, the other files by their
// numbers.
constexpr DumpRow kDumpRows[] = {
    {"STORE", "ST_No ST_Name* Flag1 Flag2 barformat", "ST_No"},
    {"SECT", "SECT_No ST_No SECT_Name* Flag1 Flag2 barformat", "ST_No SECT_No"},
    {"SCALE", "SC_IP* SC_No* SC_Used SC_FTPName* SC_FTPPW* SC_MODEL_ID SC_PSK_Layout ST_No SECT_No",
     "ST_No SECT_No SC_IP"},
    {"KVB_20", "DP_No DP_Name* Flag1 Flag2 barformat ST_No SECT_No", "ST_No DP_No"},
    {"KVB_23", "MG_No MG_Name* Flag1 Flag2 barformat Tax_No ST_No SECT_No DP_No", "ST_No DP_No MG_No"},
    {"KVB_14",
     "FBar_No FBar_Type FBar_ItemDigitNo FBar_Data1Type FBar_Data2Type FBar_FBarDigitNo FBar_CD FBar_Data1 "
     "FBar_Data2 FBar_Data1SH FBar_Data2SH FBar_EANorITF",
     "FBar_No"},
    {"KVB_25", "PLU_No ST_No SECT_No", "ST_No PLU_No"},
    {"SEARCH", "SH_No SH_Name* DP_No1 DP_No2 MG_No1 MG_No2 PLU_No1 PLU_No2 PLU_UPrice1 PLU_UPrice2 ST_No",
     "ST_No SH_No"},
    {"KVB_41", "Scale_IP* PSK_Layout Number Key_Switch Status Name*", "Scale_IP PSK_Layout Number", true},
    {"KVB_44", "Clerk_No Name* Status", "Clerk_No"},
    {"KVB_3F", "Number Data*", "Number", true},
    {"KVB_40",
     "Number Group1 File1 Scroll1 Display1 Speed1 Group2 File2 Scroll2 Display2 Speed2 Group3 File3 Scroll3 "
     "Display3 Speed3",
     "Number"},
    {"KVB_3A", "No NextNo NameFirstLine*", "No", true},
    {"KVB_3B", "No NextNo NameFirstLine*", "No", true},
    {"KVB_3C", "No NextNo NameFirstLine*", "No", true},
    {"KVB_3D", "No NextNo NameFirstLine*", "No", true},
    {"KVB_A8", "Code Name* Rate Status", "Code"},
    {"KVB_AA",
     "Number Disc_SDate Disc_STime Disc_EDate Disc_ETime Disc_LimitType Disc_1stLim Disc_Within1stL "
     "Disc_2ndLim Disc_Within2ndL Disc_Type DisDayOfWeek NextNumber",
     "Number"},
    {"KVB_AB", "Number Price_SDate Price_STime Price_EDate Price_ETime PriceDayOfWeek NewUnitPrice NextNumber",
     "Number"},
    {"KVB_AC", "Number Status Name* Type", "Number"},
    {"KVB_AD", "Number Status Name* Reserved", "Number"},
};
// The text dumps are the table catalogue's, in its order.
constexpr auto kDumpRowsCheck = records::checkTableList(
    kDumpRows, [](const records::StoredTable& t) { return t.textDump != nullptr; }, true);
static_assert(TableFaultAt<kDumpRowsCheck.row, kDumpRowsCheck.name, kDumpRowsCheck.fault>::none);

// C0 and DEL. A C1 character is no line break: it is written as the code page holds it (windows-1252 holds
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D as U+0081 … U+009D), or the dump fails as for any character it cannot hold.
bool isBlankedControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

} // namespace

const QList<TableDump>& tableDumps()
{
    static const QList<TableDump> dumps = [] {
        QList<TableDump> list;
        for (const DumpRow& row : kDumpRows)
            list << dump(row);
        return list;
    }();
    return dumps;
}

QString dumpLineText(const QString& text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), isBlankedControl);
    if (first == text.cend())
        return text;
    QString line = text;
    std::replace_if(line.begin() + (first - text.cbegin()), line.end(), isBlankedControl, QLatin1Char(' '));
    return line;
}

bool resolveDump(const TableDump& d, ResolvedDump* r, QString* error)
{
    r->table = gDBConnection.tableName(d.table);
    if (r->table.isEmpty()) {
        *error = QStringLiteral("The working database has no table %1.").arg(d.table);
        return false;
    }
    const QList<db::FieldInfo>& all = gDBConnection.fields(r->table);
    QStringList cols;
    for (const DumpField& df : d.fields) {
        const db::FieldInfo* found = nullptr;
        for (const db::FieldInfo& f : all)
            if (f.name.compare(df.name, Qt::CaseInsensitive) == 0)
                found = &f;
        const bool number = found && (found->kind == db::FieldKind::Number || found->kind == db::FieldKind::Real);
        if (!found || number != (df.kind == DumpLine::Number)) {
            *error = found ? QStringLiteral("Field %1 of table %2 is not a %3 field in the schema.")
                                 .arg(df.name, d.table,
                                      df.kind == DumpLine::Number ? QStringLiteral("number") : QStringLiteral("text"))
                           : QStringLiteral("Table %1 has no field %2.").arg(d.table, df.name);
            return false;
        }
        r->fields << *found;
        cols << quoted(found->name);
    }
    r->columns = cols.join(QLatin1Char(','));
    return true;
}

QString dumpPath(const QString& folder, const TableDump& d) { return folder + QLatin1Char('/') + d.file; }

QString damageText(const TextDumpDamage& damage)
{
    QString text;
    if (damage.expected >= 0 && damage.cut)
        text = QStringLiteral("%1 ends inside a row: %2 whole rows of %3 are loaded. ")
                   .arg(damage.file)
                   .arg(damage.loaded)
                   .arg(damage.expected);
    else if (damage.expected >= 0 && damage.rows != damage.expected)
        text = QStringLiteral("%1 holds %2 rows, not the %3 it was saved with. ")
                   .arg(damage.file)
                   .arg(damage.rows)
                   .arg(damage.expected);
    if (damage.named.count > 0)
        text += QStringLiteral("%1, lines not loaded as the file holds them:\n%2\n")
                    .arg(damage.file, damage.named.namedText());
    return text;
}

} // namespace quorvane::app
