#include "app/TableDumps.h"

#include "app/RepeatedKeys.h"
#include "app/TextDumpReader.h"
#include "platform/Error.h"
#include "platform/Quoted.h"
#include "platform/db/Recordset.h"
#include "platform/events/EventPump.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "records/OtherRecords.h"
#include "records/ScaleRecordDumps.h"
#include "state/SharedData.h"

#include <QFileInfo>

#include <optional>

// The start's half of the text dumps: every table's rows read back, what was not loaded as its file holds it named.
namespace quorvane::app {

namespace {

// Loads one dump; what was not loaded as the file holds it goes into `damage`, whose `expected` the rows are
// checked against. With `held`, the rows are held there instead of added; with `standIns`, a row left out is
// stood in for by an empty row.
bool loadTable(const QString& folder, const TableDump& d, TextDumpDamage* damage, bool standIns,
               events::EventPump& pump, QString* error, records::HeldPluRows* held)
{
    const QString path = dumpPath(folder, d);
    if (!QFileInfo(path).isFile())
        return true;
    ResolvedDump r;
    if (!resolveDump(d, &r, error))
        return false;
    if (held) {
        held->fields.clear();
        held->values.clear();
        for (const db::FieldInfo& f : std::as_const(r.fields)) {
            const auto field = records::plufields::fieldNamed(f.name);
            if (!field)
                return failWith(error, QStringLiteral("Field %1 of %2 is no PLU field.").arg(f.name, d.table));
            held->fields << *field;
        }
    }
    QByteArray bytes;
    if (!text::readFile(path, &bytes, error))
        return false;
    TextDumpReader in(d, r.fields, bytes, records::RecordsInRowOrder::inFolder(folder, d.table), damage->expected);
    RepeatedKeys keys(d);
    // Rows go in by batches: one statement per batch costs far less than one per row.
    const int perBatch = 64;
    const qsizetype width = d.fields.size();
    const QString oneRow = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(','))
        + QLatin1Char(')');
    auto insert = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(quoted(r.table), r.columns, QStringList(rows, oneRow).join(QLatin1Char(',')));
    };
    std::optional<db::Statement> fullBatch; // prepared once, run again for every full batch
    RowValues values;
    int rows = 0;
    qsizetype batchStart = 0;
    auto flush = [&] {
        if (rows == 0)
            return true;
        if (held) {
            values.appendTo(&held->values);
            values.clear();
            rows = 0;
            return true;
        }
        try {
            if (rows == perBatch) {
                if (!fullBatch)
                    fullBatch.emplace(gDBConnection.prepare(insert(perBatch)));
                values.bindTo(*fullBatch);
                fullBatch->step();
                fullBatch->reset();
            } else {
                db::Statement st = gDBConnection.prepare(insert(rows));
                values.bindTo(st);
                st.step();
            }
        } catch (const db::DbError& e) {
            return failWith(
                error,
                QStringLiteral("%1, line %2: %3.").arg(text::nativePath(path)).arg(batchStart + 1).arg(e.message()));
        }
        values.clear();
        rows = 0;
        return true;
    };
    for (;;) {
        bool changed = false;
        const TextDumpReader::Row got = in.next(&values, &changed);
        if (got == TextDumpReader::Row::End)
            break;
        if (rows == 0)
            batchStart = in.rowStart();
        ++damage->rows;
        bool kept = got == TextDumpReader::Row::Whole;
        if (kept && keys.any() && keys.repeated(d, values, rows * width, in.rowStart(), &in.named())) {
            values.resize(rows * width);
            kept = false;
        }
        if (!kept) {
            if (standIns) {
                if (!flush())
                    return false;
                gDBConnection.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(r.table)));
                damage->standIns << gDBConnection.lastInsertRowId();
            }
            continue;
        }
        ++damage->loaded;
        if ((++rows == perBatch || changed) && !flush())
            return false;
        if (changed) // the last row of the batch
            damage->changed << gDBConnection.lastInsertRowId();
        pump();
    }
    damage->cut = in.cut();
    damage->named = in.named();
    return flush();
}

} // namespace

bool LoadTablesFromText(const QString& folder, QString* error, const DumpRowCounts& counts,
                        QList<TextDumpDamage>* damages, records::HeldPluRows* heldPlus)
{
    QString ignored;
    QString& err = error ? *error : ignored;
    gRsWork.close();
    events::EventPump pump;
    bool ok = true;
    try {
        db::Transaction tx(gDBConnection);
        for (const TableDump& d : tableDumps()) {
            TextDumpDamage damage;
            damage.file = d.file;
            damage.table = d.table;
            damage.expected = counts.value(d.file, -1);
            // The preset keys' records go to their rows by position alone.
            const bool standIns = damages && d.table == QLatin1String("KVB_41");
            if (!(ok = loadTable(folder, d, &damage, standIns, pump, &err,
                                 d.table == QLatin1String("KVB_25") ? heldPlus : nullptr)))
                break;
            const bool counted = damage.expected >= 0;
            if (damages && (damage.named.count > 0 || (counted && (damage.cut || damage.rows != damage.expected))))
                damages->append(damage);
        }
        if (ok)
            tx.commit();
    } catch (const db::DbError& e) {
        err = e.message();
        ok = false;
    }
    gRsWork.close();
    return ok;
}

void finishTextReload(const QList<TextDumpDamage>& damages)
{
    for (const TextDumpDamage& damage : damages) {
        const QString table = gDBConnection.tableName(damage.table); // a recordset changes a table named bare
        for (const qint64 rowid : damage.standIns)
            gDBConnection.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(table)), {rowid});
        for (const qint64 rowid : damage.changed) {
            db::Recordset row(&gDBConnection);
            row.open(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(table), {rowid});
            if (row.eof() || row.isNull(QStringLiteral("KVBBinData")))
                continue;        // the exit builds it from the row
            QStringList ignored; // the value changed is one the record carries
            row.setValue(QStringLiteral("KVBBinData"), records::KvbOtherRecord(damage.table, row, &ignored));
            row.update();
        }
    }
}

} // namespace quorvane::app
