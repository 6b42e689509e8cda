#pragma once

#include "records/ScaleRecordDumpList.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How the reload of a record dump finds each row's own record (ScaleRecordMatch.cpp splits the file into records).
namespace quorvane::records::dumps {

// A record of a dump file as the reload finds it. One that is not whole (its length is not its table's, it is cut
// where the next record begins, or the file does not hold all of it) says why in `damage`; so do bytes that begin no
// record, which have no number.
struct FoundRecord {
    qint64 at = 0;
    int length = 0;
    int number = 0; // counted from 1; 0 for bytes that begin no record
    std::optional<qint64> key;
    QString damage;

    bool whole() const { return damage.isEmpty(); }
};

// The keys of a table's rows in stored order. Looked up by key only once the records leave the rows' order,
// so a file that follows them costs no index.
class RowKeys {
public:
    using Entry = std::pair<qint64, int>; // a key and its row

    explicit RowKeys(QList<qint64> keys) : m_keys(std::move(keys)) { }

    qsizetype size() const { return m_keys.size(); }
    qint64 at(qsizetype row) const { return m_keys[row]; }

    // The rows holding the key, in stored order.
    std::pair<const Entry*, const Entry*> rowsOf(qint64 key) const
    {
        if (m_sorted.empty() && !m_keys.isEmpty()) {
            m_sorted.reserve(size_t(m_keys.size()));
            for (qsizetype i = 0; i < m_keys.size(); ++i)
                m_sorted.push_back({m_keys[i], int(i)});
            std::sort(m_sorted.begin(), m_sorted.end());
        }
        const auto range = std::equal_range(m_sorted.begin(), m_sorted.end(), Entry{key, 0},
                                            [](const Entry& a, const Entry& b) { return a.first < b.first; });
        return {std::to_address(range.first), std::to_address(range.second)};
    }

private:
    QList<qint64> m_keys;
    mutable std::vector<Entry> m_sorted; // by key, made when first looked up
};

// Gives each row of a table, known by its place in stored order, its own record of the table's dump. A record at a
// row's place that carries the row's key is that row's, before any other of that key: it stands at the row's place
// where the records around it carry the keys of the rows around the row. A record whose place the records around it
// do not bear out (they are damaged, or it stands out of order) goes to the free row of its key nearest it, named,
// as it may be another's; one that finds none goes to no row, named. So records out of order, missing, doubled or
// damaged cost no row but their own, and give no row another's values without a word. The preset keys, whose numbers
// repeat across scales and layouts and name no row, go by position.
class RecordMatch {
public:
    // `keys`: of the rows in stored order; `byKey` false for a table matched by position; `keyName` names a key.
    RecordMatch(const DumpFile& d, const QByteArray& data, QList<qint64> keys, bool byKey, QString keyName);

    qsizetype rows() const { return m_keys.size(); }
    const RowKeys& keys() const { return m_keys; }

    bool hasRecord(qsizetype row) const { return m_recordOf[size_t(row)] >= 0; }

    // The record of the row, or an empty one.
    QByteArray recordOf(qsizetype row) const
    {
        const int j = m_recordOf[size_t(row)];
        return j < 0 ? QByteArray() : m_data.mid(m_records[size_t(j)].at, m_records[size_t(j)].length);
    }

    // Why the row has no record: the record at its place, or a damaged one of its key. Empty when the file holds
    // nothing for it.
    QString why(qsizetype row) const { return m_why.value(row); }

    // Whether the row's record was given it by its key alone, the records around it not bearing out its place: named,
    // as it may be another's.
    bool byKeyAlone(qsizetype row) const { return m_byKeyAlone.contains(row); }

    // A row without a record of its own after the last row that got one: the file ended before it.
    bool beyondTheRecords(qsizetype row) const { return m_why.value(row).isEmpty() && row > m_lastRow; }

    // Says what was not applied: records that go to no row, and every record of a table without rows.
    void report(QStringList* messages) const;

    // True when every record of the file went to the row of its place.
    bool allApplied() const
    {
        return m_strays.isEmpty() && m_byKeyAlone.isEmpty() && (m_keys.size() > 0 || m_records.empty());
    }

private:
    static QString counted(size_t records, qint64 bytes);

    void link(int j, int row)
    {
        m_rowOf[size_t(j)] = row;
        m_recordOf[size_t(row)] = j;
    }

    bool free(qsizetype row) const { return row >= 0 && row < m_keys.size() && m_recordOf[size_t(row)] < 0; }

    // The free row of the key nearest `expected`; -1 for none.
    int nearestRow(qint64 key, qsizetype expected) const;

    void matchByKey();

    QString described(const FoundRecord& r) const;

    // Pairs each row left without a record with a record that went to none: a damaged one of its key, else the
    // one at its place. The records left are said to go to no row.
    void explain();

    const DumpFile& m_d;
    const QByteArray& m_data;
    RowKeys m_keys;
    QString m_keyName;
    std::vector<FoundRecord> m_records;
    std::vector<int> m_recordOf; // by row, into m_records; -1: none
    std::vector<int> m_rowOf;    // by record; -1: none
    QHash<qsizetype, QString> m_why;
    QSet<qsizetype> m_byKeyAlone;
    QStringList m_strays;
    qsizetype m_lastRow = -1; // the last row that got a record
};

} // namespace quorvane::records::dumps
