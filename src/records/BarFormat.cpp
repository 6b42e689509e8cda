/*
 * Resolves the bar format a main group inherits by reading its main group, department and store
 * rows in turn on the shared connection, stopping at the first whose format is not 255. Each level
 * is read as raw column values and checked field by field, so a non-number fails instead of
 * reading as 0. BarFormatMemory keeps results per store and main group, and FlexibleBarcodeMemory
 * keeps all of KVB_14. Both compare the connection's change counts on every call and reload when
 * they differ.
 */
#include "records/BarFormat.h"

#include "records/PackedBcd.h"
#include "state/SharedData.h"

namespace quorvane::records {

namespace {

struct LevelRow {
    bool exists = false;
    QVariant barFormat, flag1, flag2, dept;
};

LevelRow readLevel(const QString& sql, const QVariantList& params)
{
    db::Statement st = gDBConnection.prepare(sql);
    st.bind(params);
    LevelRow r;
    if (st.step()) {
        r.exists = true;
        r.barFormat = st.column(0);
        r.flag1 = st.column(1);
        r.flag2 = st.column(2);
        // Only the main-group query selects a fourth column, DP_No, which names the department to
        // read next.
        if (st.columnCount() > 3)
            r.dept = st.column(3);
    }
    return r;
}

int fieldNumber(const QVariant& v, const char* table, const char* field)
{
    bool ok = false;
    // A null field leaves ok false and so throws too, and a blob throws even when its bytes would
    // convert, so neither reads as format 0.
    const int n = v.isNull() ? 0 : v.toInt(&ok);
    if (!ok || v.typeId() == QMetaType::QByteArray)
        throw CodecError(QStringLiteral("%1 of %2 holds no number.").arg(QLatin1String(field), QLatin1String(table)));
    return n;
}

// The formats a level can name: 0 to 19 and the flexible barcodes 20 to 28, each with a last byte in its hundreds.
bool inTable(int barFormat) { return barFormat >= 0 && barFormat % 100 <= 28; }

// All three fields are converted, and may throw, before the table test. Example: a department
// holding 120 with flags 1 and 2 gives {120, 1, 2}, which the composer reads as format 20 and last
// byte 1.
BarFormatLevel stopAt(const LevelRow& r, const char* table)
{
    BarFormatLevel level;
    level.barFormat = fieldNumber(r.barFormat, table, "barformat");
    level.flag1 = fieldNumber(r.flag1, table, "Flag1");
    level.flag2 = fieldNumber(r.flag2, table, "Flag2");
    // A format outside the table (a store holding 255, which the store dialog never offers) names no format
    // the scale knows: the records and the data file alike take it as a missing level.
    return inTable(level.barFormat) ? level : BarFormatLevel();
}

} // namespace

BarFormatLevel resolveBarFormatLevel(qint64 storeNo, qint64 mainGroupNo)
{
    const BarFormatLevel none; // a missing level: format 0, flags 0
    const LevelRow mg = readLevel(
        QStringLiteral(
            "SELECT barformat, Flag1, Flag2, DP_No FROM KVB_23 WHERE ST_No=? AND MG_No=? ORDER BY rowid LIMIT 1"),
        {qlonglong(storeNo), qlonglong(mainGroupNo)});
    if (!mg.exists)
        return none;
    // A main group holding anything but 255, even a format outside the table, ends the walk here;
    // only 255 passes on to its department.
    if (fieldNumber(mg.barFormat, "KVB_23", "barformat") != 255)
        return stopAt(mg, "KVB_23");
    const LevelRow dp = readLevel(
        QStringLiteral("SELECT barformat, Flag1, Flag2 FROM KVB_20 WHERE ST_No=? AND DP_No=? ORDER BY rowid LIMIT 1"),
        {qlonglong(storeNo), qlonglong(fieldNumber(mg.dept, "KVB_23", "DP_No"))});
    if (!dp.exists)
        return none;
    if (fieldNumber(dp.barFormat, "KVB_20", "barformat") != 255)
        return stopAt(dp, "KVB_20");
    const LevelRow st = readLevel(
        QStringLiteral("SELECT barformat, Flag1, Flag2 FROM STORE WHERE ST_No=? ORDER BY rowid LIMIT 1"),
        {qlonglong(storeNo)});
    if (!st.exists)
        return none;
    // The store ends the chain whatever it holds; a store still at 255 falls outside the table and
    // gives format 0.
    return stopAt(st, "STORE");
}

namespace {

// What the memories depend on: the levels of the chain, and the flexible barcodes an inherited format names.
quint64 levelChanges()
{
    return gDBConnection.changeCount(QLatin1StringView("STORE"))
        + gDBConnection.changeCount(QLatin1StringView("KVB_20"))
        + gDBConnection.changeCount(QLatin1StringView("KVB_23"))
        + gDBConnection.changeCount(QLatin1StringView("KVB_14"));
}

} // namespace

BarFormatLevel BarFormatMemory::resolve(qint64 storeNo, qint64 mainGroupNo)
{
    const quint64 changes = levelChanges();
    if (changes != m_changes) {
        m_levels.clear();
        m_changes = changes;
    }
    const std::pair key{storeNo, mainGroupNo};
    if (const auto known = m_levels.constFind(key); known != m_levels.cend())
        return *known;
    // Inserted only after the resolution returned, so a throw leaves nothing remembered for the
    // key and the next call tries again.
    const BarFormatLevel level = resolveBarFormatLevel(storeNo, mainGroupNo);
    m_levels.insert(key, level);
    return level;
}

std::optional<FlexibleBarcode> FlexibleBarcodeMemory::find(qint64 fbarNo)
{
    const quint64 changes = gDBConnection.changeCount(QLatin1StringView("KVB_14"));
    if (!m_valid || changes != m_changes) {
        // Cleared before the query runs, so a query that throws midway leaves the memory invalid
        // and the next call reads the table again.
        m_valid = false;
        m_rows.clear();
        db::Statement st = gDBConnection.prepare(
            QStringLiteral("SELECT FBar_No, FBar_Type, FBar_ItemDigitNo FROM KVB_14 ORDER BY rowid"));
        // Rows whose FBar_No is not an integer are skipped, and for a number found twice only the
        // first in rowid order is kept.
        while (st.step())
            if (st.columnType(0) == db::Statement::ColumnType::Integer && !m_rows.contains(st.columnInt(0)))
                m_rows.insert(st.columnInt(0), FlexibleBarcode{int(st.columnInt(1)), int(st.columnInt(2))});
        m_changes = changes;
        m_valid = true;
    }
    const auto row = m_rows.constFind(fbarNo);
    return row == m_rows.cend() ? std::nullopt : std::optional(*row);
}

} // namespace quorvane::records
