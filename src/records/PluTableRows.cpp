/*
 * Builds the field lists and SQL of the PLU passes and reads PLU rows through prepared statements;
 * pluRowsSql puts rowid first, so readPluRow takes it from column 0 and the fields from column 1
 * on.
 */
#include "records/PluTableRows.h"

#include <optional>

namespace quorvane::records::dumps {

FieldList allFieldsBut(const FieldList& skipped)
{
    FieldList out;
    // Catalogue order is kept; an empty `skipped` gives every field.
    for (int f = 0; f < plufields::Count; ++f)
        if (!skipped.contains(plufields::Field(f)))
            out << plufields::Field(f);
    return out;
}

FieldList fieldsBetween(plufields::Field first, plufields::Field last)
{
    FieldList out;
    // Both ends are included; a `first` after `last` gives no fields.
    for (int f = first; f <= last; ++f)
        out << plufields::Field(f);
    return out;
}

QString names(const FieldList& fields, const QString& pattern)
{
    QStringList out;
    for (plufields::Field f : fields)
        out << pattern.arg(QLatin1String(plufields::name(f)));
    return out.join(QLatin1Char(','));
}

QString pluRowsSql(const FieldList& fields, const QString& rest)
{
    return QStringLiteral("SELECT rowid,%1 FROM KVB_25 %2").arg(names(fields, QStringLiteral("%1")), rest);
}

std::vector<PluChunkRow> readPluRows(const FieldList& fields, const QString& condition, qint64 rowid)
{
    std::vector<PluChunkRow> rows;
    rows.reserve(kChunkRows);
    db::Statement st = gDBConnection.prepare(pluRowsSql(fields, QStringLiteral("WHERE ") + condition));
    // The condition holds exactly one '?', bound here.
    st.bindInt64(0, rowid);
    while (st.step())
        rows.push_back(readPluRow(st, fields));
    return rows;
}

PluRow readWholePluRow(qint64 rowid)
{
    std::vector<PluChunkRow> rows = readPluRows(allFieldsBut({}), QStringLiteral("rowid=?"), rowid);
    if (rows.empty())
        throw db::DbError(QStringLiteral("PLU row %1 has gone.").arg(rowid));
    return std::move(rows.front().row);
}

PluRow newPluRow()
{
    PluRow row;
    for (const db::FieldInfo& info : gDBConnection.fields(QStringLiteral("KVB_25")))
        if (const std::optional<plufields::Field> f = plufields::fieldNamed(info.name))
            row.load(*f, info.defaultValue);
    return row;
}

} // namespace quorvane::records::dumps
