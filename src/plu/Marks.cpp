/*
 * Keeps one table's mark column for the rows a list showed, addressed by rowid in the list's
 * order. set, setAll and clearMarked all end in write, which updates in chunks inside one
 * transaction. markedRows and clearMarked read the marked rowids from the table each time, then
 * keep only those of the list, in list order.
 */
#include "plu/Marks.h"

#include "platform/events/EventPump.h"
#include "state/SharedData.h"

#include <QHash>
#include <QSet>

namespace quorvane::plu {

MarkList::MarkList(QString table, QVector<qint64> rowids, QString column)
    : m_table(std::move(table))
    , m_column(std::move(column))
    , m_rowids(std::move(rowids))
{
}

QVector<qint64> MarkList::rowidsOf(const QString& table, const QString& orderBy)
{
    QVector<qint64> rows;
    // orderBy goes into the SQL as it stands, so it must be a whole clause or empty.
    db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT rowid FROM %1 %2").arg(table, orderBy));
    while (st.step())
        rows << st.columnInt(0);
    return rows;
}

// column := value on the rows, in one transaction, a chunk of rows per statement.
void MarkList::write(const QVector<qint64>& rows, int value)
{
    // Each statement binds the value first and then its rows, so 300 rows make statements of 128,
    // 128 and 44. The events pumped between chunks keep the window answering. With no rows nothing
    // is written, but the transaction still commits.
    constexpr int Chunk = 128;
    db::Transaction tx(gDBConnection);
    events::EventPump pump;
    for (qsizetype i = 0; i < rows.size(); i += Chunk) {
        const qsizetype n = qMin<qsizetype>(Chunk, rows.size() - i);
        QVariantList params{value};
        for (qsizetype k = 0; k < n; ++k)
            params << rows[i + k];
        const QString marks = QStringLiteral("?") + QStringLiteral(",?").repeated(n - 1);
        gDBConnection.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE rowid IN (%3)").arg(m_table, m_column, marks),
                           params);
        pump();
    }
    tx.commit();
}

std::optional<int> MarkList::set(int startRow, int count, MarkMode mode, bool currentMarked)
{
    if (m_rowids.isEmpty())
        return std::nullopt;
    // A click on one marked row writes 0, while a click on a range or on an unmarked row writes 1.
    const bool toggledOff = mode == MarkMode::Click && count < 2 && currentMarked;
    const int value = mode == MarkMode::Unmark || toggledOff ? 0 : 1;
    // Grid rows become list positions: set(3, 4, ...) on 10 rows gives first 2 and end 6, so
    // positions 2 to 5. A range past the end is cut at the list's size.
    const qsizetype first = qMax(startRow, 1) - 1;
    const qsizetype end = qMin<qsizetype>(qsizetype(startRow) - 1 + count, m_rowids.size());
    if (end > first)
        write(m_rowids.mid(first, end - first), value);
    return value;
}

void MarkList::setAll(bool marked)
{
    if (!m_rowids.isEmpty())
        write(m_rowids, marked ? 1 : 0);
}

void MarkList::clearMarked()
{
    if (m_rowids.isEmpty())
        return;
    QSet<qint64> marked;
    db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2<>0").arg(m_table, m_column));
    while (st.step())
        marked.insert(st.columnInt(0));
    QVector<qint64> rows;
    for (const qint64 rowid : std::as_const(m_rowids))
        if (marked.contains(rowid))
            rows << rowid;
    write(rows, 0);
}

QList<int> MarkList::markedRows() const
{
    QSet<qint64> marked;
    db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2<>0").arg(m_table, m_column));
    while (st.step())
        marked.insert(st.columnInt(0));
    QList<int> rows;
    for (qsizetype i = 0; i < m_rowids.size(); ++i)
        if (marked.contains(m_rowids[i]))
            rows << int(i + 1);
    return rows;
}

} // namespace quorvane::plu
