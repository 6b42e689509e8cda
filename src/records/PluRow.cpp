/*
 * Holds one PLU row's field values in per-field arrays and moves them between the database and the
 * codecs. Each field's kind sits in m_types. Whole numbers, and the bits of reals, sit in
 * m_numbers; text and bytes sit in m_bytes, and m_numbers then holds their index there. readPluRow
 * loads every field from a recordset through load. writePluRow sets back only the fields that
 * changed() reports. Both find each field's recordset position by name through fieldPositions.
 */
#include "records/PluRow.h"

#include "records/PackedBcd.h"

#include <bit>

namespace quorvane::records {

namespace {

// A real's bits are held where a whole number would be.
qint64 realBits(double d) { return std::bit_cast<qint64>(d); }
double realOf(qint64 bits) { return std::bit_cast<double>(bits); }

} // namespace

QVariant PluRow::value(plufields::Field f) const
{
    // Text and Bytes fields keep their value in m_bytes at the index m_numbers[f] holds. A Null
    // field gives an invalid QVariant.
    switch (m_types[f]) {
    case Type::Null:
        break;
    case Type::Integer:
        return QVariant(qlonglong(m_numbers[f]));
    case Type::Real:
        return QVariant(realOf(m_numbers[f]));
    case Type::Text:
        return QVariant(QString::fromUtf8(m_bytes[m_numbers[f]]));
    case Type::Bytes:
        return QVariant(m_bytes[m_numbers[f]]);
    }
    return QVariant();
}

qint64 PluRow::otherNumber(plufields::Field f) const
{
    const QVariant v = value(f);
    bool ok = false;
    // A text is trimmed before parsing, so " 42 " reads as 42. A bytes value is refused below even
    // where QVariant would convert it, and a Null field's invalid variant fails the conversion.
    const qint64 n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
    if (!ok || v.typeId() == QMetaType::QByteArray)
        throw CodecError(QStringLiteral("%1 does not hold a whole number.").arg(QLatin1String(plufields::name(f))));
    return n;
}

QString PluRow::text(plufields::Field f) const
{
    switch (m_types[f]) {
    case Type::Null:
        return QString();
    case Type::Text:
        return QString::fromUtf8(m_bytes[m_numbers[f]]);
    default:
        return value(f).toString();
    }
}

QByteArray PluRow::bytes(plufields::Field f) const
{
    // A Null field reads as an empty byte array. Any other type but Bytes throws, so text is never
    // handed out as bytes here.
    if (m_types[f] == Type::Null)
        return QByteArray();
    if (m_types[f] != Type::Bytes)
        throw CodecError(QStringLiteral("%1 does not hold bytes.").arg(QLatin1String(plufields::name(f))));
    return m_bytes[m_numbers[f]];
}

void PluRow::hold(plufields::Field f, Type type, const QByteArray& bytes)
{
    // A field that already holds text or bytes overwrites its own slot. Otherwise the field takes
    // a new slot at the end of m_bytes, and m_numbers[f] becomes that slot's index. The type is
    // set last because this test reads the old one.
    if (m_types[f] == Type::Text || m_types[f] == Type::Bytes) {
        m_bytes[m_numbers[f]] = bytes;
    } else {
        m_numbers[f] = m_bytes.size();
        m_bytes.append(bytes);
    }
    m_types[f] = type;
}

void PluRow::load(plufields::Field f, const QVariant& v)
{
    using Column = db::Statement::ColumnType;
    switch (db::boundType(v)) {
    case Column::Null:
        m_types[f] = Type::Null;
        break;
    case Column::Integer:
        m_types[f] = Type::Integer;
        m_numbers[f] = v.toLongLong();
        break;
    case Column::Real:
        m_types[f] = Type::Real;
        m_numbers[f] = realBits(v.toDouble());
        break;
    case Column::Text:
        hold(f, Type::Text, v.toString().toUtf8());
        break;
    case Column::Blob:
        hold(f, Type::Bytes, v.toByteArray());
        break;
    }
}

void PluRow::load(plufields::Field f, const db::Statement& st, int column)
{
    using Column = db::Statement::ColumnType;
    const db::Statement::Column c = st.columnValue(column);
    switch (c.type) {
    case Column::Integer:
        m_types[f] = Type::Integer;
        m_numbers[f] = c.integer;
        break;
    case Column::Real:
        m_types[f] = Type::Real;
        m_numbers[f] = realBits(c.real);
        break;
    case Column::Text:
        hold(f, Type::Text, c.bytes.toByteArray());
        break;
    case Column::Blob:
        // A byte array of no bytes is still one, as the database layer reads it.
        hold(f, Type::Bytes, c.bytes.isEmpty() ? QByteArray("") : c.bytes.toByteArray());
        break;
    case Column::Null:
        m_types[f] = Type::Null;
        break;
    }
}

void PluRow::bind(plufields::Field f, db::Statement& st, int index0) const
{
    switch (m_types[f]) {
    case Type::Null:
        st.bindNull(index0);
        break;
    case Type::Integer:
        st.bindInt64(index0, m_numbers[f]);
        break;
    case Type::Real:
        st.bindDouble(index0, realOf(m_numbers[f]));
        break;
    case Type::Text:
        st.bindText(index0, m_bytes[m_numbers[f]]);
        break;
    case Type::Bytes:
        st.bindBlob(index0, m_bytes[m_numbers[f]]);
        break;
    }
}

namespace {

// The position of each PLU field in the recordset's fields: a recordset of a whole PLU table holds them in
// this order, which is checked by name; any other is looked up field by field.
std::array<int, plufields::Count> fieldPositions(const db::Recordset& rs)
{
    std::array<int, plufields::Count> index{};
    // The fast path needs at least as many recordset fields as PLU fields, with the first
    // plufields::Count names matching case aside. A recordset with one extra column at the front
    // fails it, and every field is then looked up by name.
    bool inOrder = rs.fieldCount() >= plufields::Count;
    for (int f = 0; inOrder && f < plufields::Count; ++f)
        inOrder = rs.fieldInfo(f).name.compare(QLatin1String(plufields::name(plufields::Field(f))), Qt::CaseInsensitive)
            == 0;
    for (int f = 0; f < plufields::Count; ++f) {
        index[f] = inOrder ? f : rs.fieldIndex(QLatin1String(plufields::name(plufields::Field(f))));
        // A field the recordset lacks throws DbError, so a returned array maps every PLU field to
        // a valid position.
        if (index[f] < 0)
            throw db::DbError(QStringLiteral("There is no field %1 in %2.")
                                  .arg(QLatin1String(plufields::name(plufields::Field(f))), rs.table()));
    }
    return index;
}

} // namespace

PluRow readPluRow(const db::Recordset& rs)
{
    const std::array<int, plufields::Count> index = fieldPositions(rs);
    PluRow row;
    for (int f = 0; f < plufields::Count; ++f)
        row.load(plufields::Field(f), rs.value(index[f]));
    return row;
}

void writePluRow(db::Recordset& rs, const PluRow& row)
{
    const std::array<int, plufields::Count> index = fieldPositions(rs);
    for (int f = 0; f < plufields::Count; ++f)
        if (row.changed(plufields::Field(f)))
            rs.setValue(index[f], row.value(plufields::Field(f)));
}

} // namespace quorvane::records
