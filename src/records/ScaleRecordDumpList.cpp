/*
 * Lists the dumped tables once, from the table catalogue, with their files and record sizes, and
 * holds the helpers the dump passes share: short lists for messages, paths in the dump folder, the
 * end of a failed pass and each table's codec. Record size and codec both look first to the KVB
 * tables, then to the other-record tables.
 */
#include "records/ScaleRecordDumpList.h"

#include "records/KvbRecords.h"
#include "records/PluRecord.h"
#include "records/TableCatalogue.h"
#include "state/SharedData.h"

#include <QDir>

namespace quorvane::records {

namespace dumps {

namespace {

// The size of the table's records, as its layout or builder gives it; 0 for records of variable length.
int recordSizeOf(const QString& table)
{
    // A KVB size wins over an other-record size; KVB_41 alone gets the preset key size, and any
    // other table 0.
    if (const int size = kvbRecordSize(table))
        return size;
    if (const int size = otherRecordSize(table))
        return size;
    return table == QLatin1String("KVB_41") ? kPresetKeyRecordSize : 0;
}

constexpr int kListedAtMost = 20;

} // namespace

const std::vector<DumpFile>& dumpFiles()
{
    // Built on the first call and kept, in the catalogue's order, leaving out tables without a
    // record dump.
    static const std::vector<DumpFile> files = [] {
        std::vector<DumpFile> list;
        for (const StoredTable& t : kStoredTables)
            if (t.recordDump)
                list.push_back({t.table, t.recordDump, recordSizeOf(QLatin1String(t.table))});
        return list;
    }();
    return files;
}

QString listed(const QStringList& items)
{
    // With 25 items, 20 are named and " and 5 more" follows; no items give an empty string.
    QString s = items.mid(0, kListedAtMost).join(QStringLiteral(", "));
    if (items.size() > kListedAtMost)
        s += QStringLiteral(" and %1 more").arg(items.size() - kListedAtMost);
    return s;
}

QString filePath(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

bool failedPass(const QString& what, const Error& e, QString* error)
{
    gRsWork.close();
    ClearBarFormatMemories();
    return failWith(error, what.arg(QString::fromStdString(e.what())));
}

TableCodec codecOf(const QString& table, const RecordEncoders& encoders)
{
    if (kvbRecordSize(table) > 0)
        return {[table](const db::Recordset& row, QStringList* problems) {
                    return buildKvbRecord(table, row, problems, true);
                },
                [table](const QByteArray& record, const db::Recordset& row) {
                    return kvbRecordFitsRow(table, record, row);
                },
                kvbRecordKeyField(table)};
    if (isOtherRecordTable(table))
        return {
            [table](const db::Recordset& row, QStringList* problems) { return KvbOtherRecord(table, row, problems); },
            [table](const QByteArray& record, const db::Recordset& row) {
                return otherRecordFitsRow(table, record, row);
            },
            otherRecordKeyField(table)};
    // Only the encoder given for the table, with no fits check and no key field, so its records go
    // by position alone.
    return {encoders.value(table), {}, {}};
}

} // namespace dumps

QString recordDumpFile(const QString& table)
{
    for (const dumps::DumpFile& d : dumps::dumpFiles())
        if (table.compare(QLatin1String(d.table), Qt::CaseInsensitive) == 0)
            return QLatin1String(d.file);
    return QString();
}

} // namespace quorvane::records
