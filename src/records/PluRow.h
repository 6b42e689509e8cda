#pragma once

#include "platform/db/Recordset.h"
#include "records/PluCatalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <bitset>

namespace quorvane::records {

// The values of one PLU row, worked on by the codecs away from any recordset; `changed` marks what to write back.
// Each value is held by the type SQLite gives it, so the codecs read and write numbers without a QVariant and
// a row is copied at the cost of its numbers: texts (as UTF-8) and byte arrays are shared, not copied.
class PluRow {
public:
    enum class Type : quint8 { Null, Integer, Real, Text, Bytes };

    Type type(plufields::Field f) const { return m_types[f]; }
    bool isNull(plufields::Field f) const { return m_types[f] == Type::Null; }
    // The value as a recordset gives it: a number as qlonglong, a text as QString, bytes as QByteArray.
    QVariant value(plufields::Field f) const;
    // A Null number reads as 0; a value that is no whole number throws CodecError.
    qint64 number(plufields::Field f) const
    {
        return m_types[f] == Type::Integer ? m_numbers[f] : m_types[f] == Type::Null ? 0 : otherNumber(f);
    }
    QString text(plufields::Field f) const;
    // Bytes held as they are; Null gives none, another value throws CodecError.
    QByteArray bytes(plufields::Field f) const;
    // The UTF-8 of a text or the bytes held, valid while the field keeps its value; empty for other values.
    QByteArrayView view(plufields::Field f) const
    {
        return m_types[f] == Type::Text || m_types[f] == Type::Bytes ? QByteArrayView(m_bytes[m_numbers[f]])
                                                                     : QByteArrayView();
    }

    void set(plufields::Field f, const QVariant& v)
    {
        load(f, v);
        m_changed.set(f);
    }
    void setNumber(plufields::Field f, qint64 n)
    {
        m_types[f] = Type::Integer;
        m_numbers[f] = n;
        m_changed.set(f);
    }
    void setText(plufields::Field f, const QByteArray& utf8)
    {
        hold(f, Type::Text, utf8);
        m_changed.set(f);
    }
    void setBytes(plufields::Field f, const QByteArray& bytes)
    {
        hold(f, Type::Bytes, bytes);
        m_changed.set(f);
    }
    void load(plufields::Field f, const QVariant& v); // as read, not changed
    // The column of the statement's current row, as read.
    void load(plufields::Field f, const db::Statement& st, int column);
    bool changed(plufields::Field f) const { return m_changed.test(f); }
    // Binds the value to the statement's parameter (0-based).
    void bind(plufields::Field f, db::Statement& st, int index0) const;

private:
    qint64 otherNumber(plufields::Field f) const;
    void hold(plufields::Field f, Type type, const QByteArray& bytes);

    std::array<qint64, plufields::Count> m_numbers{}; // a whole number, a real's bits, or the place in m_bytes
    std::array<Type, plufields::Count> m_types{};
    std::bitset<plufields::Count> m_changed;
    QList<QByteArray> m_bytes; // of the texts and byte arrays
};

// Every field of the recordset's current row; a field the table lacks throws DbError.
PluRow readPluRow(const db::Recordset& rs);
// Sets the changed fields on the current row; saving it is the caller's.
void writePluRow(db::Recordset& rs, const PluRow& row);

} // namespace quorvane::records
