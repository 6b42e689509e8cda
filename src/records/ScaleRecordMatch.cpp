#include "records/ScaleRecordMatch.h"

#include "records/PackedBcd.h"
#include "records/PluRecord.h"
#include "records/TextBlock.h"

#include <QSet>

#include <array>

namespace quorvane::records::dumps {

namespace {

// Splits a dump file into its records, never reading past the file. The exit writes the records in the rows'
// order, so the rows' keys say where records begin: where a record carrying the key of the row expected there (or
// of one near it) begins, and the record after it begins where its length says. A record is taken by its length
// (by its size in a table of fixed size) where that leads to the next row's record, or where no record begins
// within it; one whose length points past a place at which a record begins is cut there and named, and so is a text
// whose lines run on past its length to such a place. Bytes that begin no record, up to the next record, are a
// piece of their own that goes to no row. So a changed length or key, or stray bytes, cost one record at most.
// Without the keys (a table matched by position) a record begins wherever a header says the table's size.
class RecordSplitter {
public:
    RecordSplitter(const DumpFile& d, const QByteArray& data, const RowKeys* keys)
        : m_d(d)
        , m_data(data)
        , m_bytes(reinterpret_cast<const uchar*>(data.constData()))
        , m_end(data.size())
        , m_keys(keys)
        , m_smallest(d.recordSize        ? d.recordSize
                         : isPluTable(d) ? kPluFixedSize
                                         : smallestRecord(d))
        , m_largest(d.recordSize        ? d.recordSize
                        : isPluTable(d) ? kPluMaxSize
                                        : 0xFFFF)
    {
    }

    std::vector<FoundRecord> split()
    {
        m_found.reserve(m_keys ? size_t(m_keys->size()) : 0);
        for (qint64 pos = 0; pos < m_end;)
            pos = takeAt(pos);
        return std::move(m_found);
    }

private:
    static constexpr qsizetype kNear = 8; // rows a record may stand from its row's place: swaps, gaps
    static constexpr qint64 kNoKey = -1;

    // The length in bytes 4-5 of the header at `pos`; -1 where the file ends inside the header.
    int saidLength(qint64 pos) const
    {
        return pos + KvbRecordHeader::Size <= m_end ? (m_bytes[pos + 4] << 8) | m_bytes[pos + 5] : -1;
    }

    // The length the header at `pos` says, where the table has records of it; 0 where not. It may run past the
    // end of the file.
    int lengthAt(qint64 pos) const
    {
        const int length = saidLength(pos);
        return length >= m_smallest && length <= m_largest ? length : 0;
    }

    // The packed-decimal key in bytes 0-3 at `pos`; kNoKey outside the file or for a nibble above 9. Read at every
    // place a record may begin, so a byte's two digits come from a table.
    qint64 keyAt(qint64 pos) const
    {
        static constexpr auto kDigits = [] {
            std::array<qint8, 256> digits{};
            for (int b = 0; b < 256; ++b)
                digits[size_t(b)] = qint8((b >> 4) > 9 || (b & 0x0F) > 9 ? -1 : (b >> 4) * 10 + (b & 0x0F));
            return digits;
        }();
        if (pos + 4 > m_end)
            return kNoKey;
        const uchar* p = m_bytes + pos;
        const int d0 = kDigits[p[0]], d1 = kDigits[p[1]], d2 = kDigits[p[2]], d3 = kDigits[p[3]];
        if ((d0 | d1 | d2 | d3) < 0)
            return kNoKey;
        return ((qint64(d0) * 100 + d1) * 100 + d2) * 100 + d3;
    }

    // The row within `reach` of `expected` that holds the key, the nearest first; -1 for none.
    qsizetype rowNear(qint64 key, qsizetype expected, qsizetype reach = kNear) const
    {
        if (!m_keys)
            return expected;
        if (key == kNoKey)
            return -1;
        for (qsizetype d = 0; d <= reach; ++d)
            for (const qsizetype row : {expected + d, expected - d})
                if (row >= 0 && row < m_keys->size() && m_keys->at(row) == key)
                    return row;
        return -1;
    }

    // The row that holds the key nearest to `expected`, wherever it stands; -1 for none.
    qsizetype rowAnywhere(qint64 key, qsizetype expected) const
    {
        if (!m_keys || key == kNoKey)
            return -1;
        qsizetype best = -1;
        const auto [first, last] = m_keys->rowsOf(key);
        for (auto e = first; e != last; ++e)
            if (best < 0 || std::abs(e->second - expected) < std::abs(best - expected))
                best = e->second;
        return best;
    }

    // Whether a record of a row within `reach` of `expected` begins at `pos`, and the record after it where its
    // length says (or the file ends inside it, for the record of `expected` itself). True at the end of the file.
    bool startsAt(qint64 pos, qsizetype expected, qsizetype reach = kNear) const
    {
        if (pos == m_end)
            return true;
        const int length = lengthAt(pos);
        const qsizetype row = length ? rowNear(keyAt(pos), expected, reach) : -1;
        if (row < 0)
            return false;
        const qint64 next = pos + length;
        // Only the record expected here may run past the end (the file was cut in it): a length read out of step
        // inside a record points past the end as often as not, and its key is as often that of a row near by.
        if (next > m_end)
            return row == expected;
        return next == m_end || (lengthAt(next) && rowNear(keyAt(next), row + 1) >= 0);
    }

    // The first place in [from, to) at which a record begins; `to` when none does.
    qint64 nextStart(qint64 from, qint64 to, qsizetype expected) const
    {
        for (qint64 at = from; at < to; ++at)
            if (startsAt(at, expected))
                return at;
        return to;
    }

    // Takes the record or the bytes at `pos`; where the next begins.
    qint64 takeAt(qint64 pos)
    {
        const int length = lengthAt(pos);
        const int step = m_d.recordSize ? m_d.recordSize : length;
        const bool fits = step > 0 && pos + step <= m_end;
        const qint64 key = keyAt(pos);
        const qsizetype near = rowNear(key, m_next);
        const qsizetype row = near >= 0 ? near : m_next;
        if (fits && startsAt(pos + step, row + 1, 0))
            return takeRecord(pos, step, key, row);
        if (const qsizetype far = near >= 0 ? -1 : rowAnywhere(key, m_next);
            far >= 0 && fits && startsAt(pos + step, far + 1, 0))
            return takeRecord(pos, step, key, far);
        // A record of a key no row holds (its row was left out of the text dump) followed by the expected row's:
        // whole, and the row expected stays the same. Searching inside it for a start would find one in its data.
        if (near < 0 && fits && startsAt(pos + step, m_next, 0))
            return takeRecord(pos, step, key, m_next - 1);
        // Where the next record begins, within this one's length or, without a length that fits, after it.
        const qint64 to = fits ? pos + step : m_end;
        const qint64 next = nextStart(pos + (near >= 0 ? m_smallest : 1), to, row + 1);
        if (fits && next == to) {
            // Nothing begins within it: it is whole, unless its text runs on to where the next begins.
            if (const int runs = textRunsTo(pos, step); runs > step && startsAt(pos + runs, row + 1))
                return takePiece(pos, pos + runs, key, row);
            return takeRecord(pos, step, key, row);
        }
        // Bytes up to the next record that neither carry a row's key nor say a length of the table begin none.
        if (near < 0 && !length && next < m_end)
            return takeStray(pos, next);
        return takePiece(pos, next, key, row);
    }

    qint64 takeRecord(qint64 pos, int length, qint64 key, qsizetype row)
    {
        const int says = saidLength(pos);
        take(pos, length, key,
             says == length ? QString() : QStringLiteral("%1 says it is %2 bytes long").arg(where(pos)).arg(says));
        m_next = row + 1;
        return pos + length;
    }

    // A record cut where the next begins, or by the end of the file.
    qint64 takePiece(qint64 pos, qint64 next, qint64 key, qsizetype row)
    {
        const int says = saidLength(pos);
        const int length = m_d.recordSize ? m_d.recordSize : says;
        QString damage;
        if (says < 0)
            damage = QStringLiteral("the file ends inside the header of %1").arg(where(pos));
        else if (next == m_end && pos + length > m_end)
            damage = QStringLiteral("the file ends inside %1 of %2 bytes").arg(where(pos)).arg(length);
        else
            damage = QStringLiteral("%1 says it is %2 bytes long").arg(where(pos)).arg(says);
        take(pos, int(next - pos), key, damage);
        m_next = row + 1;
        return next;
    }

    qint64 takeStray(qint64 pos, qint64 next)
    {
        m_found.push_back({pos, int(next - pos), 0, std::nullopt,
                           QStringLiteral("%1 bytes at byte %2 begin no record").arg(next - pos).arg(pos)});
        return next;
    }

    // Where a text record whose block runs on past its length ends; 0 when it is no such record.
    int textRunsTo(qint64 pos, int length) const
    {
        if (!isTextTable(m_d) || length <= TextRecordHeadSize)
            return 0;
        try {
            const QByteArrayView record = QByteArrayView(m_data).sliced(pos, qMin<qint64>(m_end - pos, m_largest));
            return TextRecordHeadSize + textBlockLength(record, TextRecordHeadSize);
        } catch (const CodecError&) {
            return 0;
        }
    }

    void take(qint64 pos, int length, qint64 key, const QString& damage)
    {
        FoundRecord& r = m_found.emplace_back();
        r.at = pos;
        r.length = length;
        r.number = ++m_counted;
        if (key != kNoKey)
            r.key = key;
        r.damage = damage;
    }

    QString where(qint64 pos) const { return QStringLiteral("record %1 (at byte %2)").arg(m_counted + 1).arg(pos); }

    const DumpFile& m_d;
    const QByteArray& m_data;
    const uchar* m_bytes;
    const qint64 m_end;
    const RowKeys* m_keys;
    const int m_smallest; // the table's shortest record
    const int m_largest;
    qsizetype m_next = 0; // the row whose record is expected next
    int m_counted = 0;    // records found so far
    std::vector<FoundRecord> m_found;
};

} // namespace

RecordMatch::RecordMatch(const DumpFile& d, const QByteArray& data, QList<qint64> keys, bool byKey, QString keyName)
    : m_d(d)
    , m_data(data)
    , m_keys(std::move(keys))
    , m_keyName(std::move(keyName))
    , m_records(RecordSplitter(d, data, byKey ? &m_keys : nullptr).split())
    , m_recordOf(size_t(m_keys.size()), -1)
    , m_rowOf(m_records.size(), -1)
{
    if (byKey)
        matchByKey();
    else
        for (size_t j = 0; j < m_records.size(); ++j)
            if (const qsizetype row = m_records[j].number - 1; m_records[j].whole() && row < m_keys.size())
                link(int(j), int(row));
    explain();
}

void RecordMatch::report(QStringList* messages) const
{
    if (m_keys.size() == 0 && !m_records.empty()) {
        messages->append(
            QStringLiteral("%1 holds %2 of %3, which has no rows: none of them was applied.")
                .arg(QLatin1String(m_d.file), counted(m_records.size(), m_data.size()), QLatin1String(m_d.table)));
        return;
    }
    if (!m_strays.isEmpty())
        messages->append(QStringLiteral("%1 holds %2 records of %3 that go to no row and were not applied: %4.")
                             .arg(QLatin1String(m_d.file))
                             .arg(m_strays.size())
                             .arg(QLatin1String(m_d.table), listed(m_strays)));
    if (!m_byKeyAlone.isEmpty()) {
        QList<qsizetype> rows(m_byKeyAlone.cbegin(), m_byKeyAlone.cend());
        std::sort(rows.begin(), rows.end());
        QStringList moved;
        for (const qsizetype row : std::as_const(rows))
            moved << described(m_records[size_t(m_recordOf[size_t(row)])]);
        messages->append(
            QStringLiteral(
                "%1 holds %2 records of %3 that were applied by their keys alone, as the records around them "
                "do not bear out their places: %4.")
                .arg(QLatin1String(m_d.file))
                .arg(moved.size())
                .arg(QLatin1String(m_d.table), listed(moved)));
    }
}

QString RecordMatch::counted(size_t records, qint64 bytes)
{
    return records == 1 ? QStringLiteral("1 record (%1 bytes)").arg(bytes)
                        : QStringLiteral("%1 records (%2 bytes)").arg(records).arg(bytes);
}

int RecordMatch::nearestRow(qint64 key, qsizetype expected) const
{
    const auto [first, last] = m_keys.rowsOf(key);
    int best = -1;
    for (auto e = first; e != last; ++e)
        if (free(e->second) && (best < 0 || std::abs(e->second - expected) < std::abs(best - expected)))
            best = e->second;
    return best;
}

void RecordMatch::matchByKey()
{
    // Whether the `depth` records next to record j on one side (`dir`) carry the keys of the rows next to the row on
    // that side, or the file and the rows both end there. Damaged records and bytes that begin none break the chain:
    // what they held cannot be told.
    auto chain = [&](size_t j, qsizetype row, int dir, int depth) {
        for (int t = 1; t <= depth; ++t) {
            const qsizetype next = qsizetype(j) + dir * t, nextRow = row + dir * t;
            const bool rowsEnd = nextRow < 0 || nextRow >= m_keys.size();
            if (next < 0 || next >= qsizetype(m_records.size()))
                return rowsEnd;
            const FoundRecord& r = m_records[size_t(next)];
            if (rowsEnd || !r.whole() || r.key != m_keys.at(nextRow))
                return false;
        }
        return true;
    };
    // The row where the nearest record placed before record j puts it.
    auto placeOf = [&](size_t j) {
        for (size_t before = j; before-- > 0 && j - before <= 64;)
            if (m_rowOf[before] >= 0)
                return m_rowOf[before] + qsizetype(j - before);
        return qsizetype(j);
    };
    // A record stands at a row's place where the records on both sides of it carry the keys of the rows on both sides
    // of the row, or two on one side do.
    auto atPlace = [&](size_t j, qsizetype row) {
        return (chain(j, row, -1, 1) && chain(j, row, 1, 1)) || chain(j, row, -1, 2) || chain(j, row, 1, 2);
    };
    // First each record at its own place, to the free row of its key nearest where the records placed before it put
    // it: its key and its place both say it is that row's, and a row's own record is never taken by another of its
    // key. Then the others, each to the free row of its key nearest where it stands, named as placed by its key alone.
    std::vector<size_t> unplaced;
    for (size_t j = 0; j < m_records.size(); ++j) {
        if (!m_records[j].whole() || !m_records[j].key)
            continue;
        const qint64 key = *m_records[j].key;
        const qsizetype expected = placeOf(j);
        int row = -1;
        if (free(expected) && m_keys.at(expected) == key && atPlace(j, expected)) {
            row = int(expected);
        } else {
            const auto [first, last] = m_keys.rowsOf(key);
            for (auto e = first; e != last; ++e)
                if (free(e->second) && atPlace(j, e->second)
                    && (row < 0 || std::abs(e->second - expected) < std::abs(row - expected)))
                    row = e->second;
        }
        if (row >= 0)
            link(int(j), row);
        else
            unplaced.push_back(j);
    }
    for (const size_t j : unplaced)
        if (const int row = nearestRow(*m_records[j].key, placeOf(j)); row >= 0) {
            link(int(j), row);
            m_byKeyAlone.insert(row);
        }
}

QString RecordMatch::described(const FoundRecord& r) const
{
    if (!r.whole())
        return r.damage;
    if (!r.key)
        return QStringLiteral("record %1 has no number").arg(r.number);
    return QStringLiteral("record %1 is of %2 %3").arg(r.number).arg(m_keyName).arg(*r.key);
}

void RecordMatch::explain()
{
    QMultiHash<qint64, size_t> unusedOfKey;
    QSet<size_t> unused;
    for (size_t j = 0; j < m_records.size(); ++j)
        if (m_rowOf[j] < 0) {
            unused.insert(j);
            if (m_records[j].key && !m_records[j].whole())
                unusedOfKey.insert(*m_records[j].key, j);
        }
    qsizetype drift = 0;
    for (qsizetype row = 0; row < m_keys.size(); ++row) {
        if (const int j = m_recordOf[size_t(row)]; j >= 0) {
            drift = row - j;
            m_lastRow = row;
            continue;
        }
        if (unused.isEmpty())
            continue;
        const qsizetype at = row - drift;
        std::optional<size_t> found;
        for (const size_t j : unusedOfKey.values(m_keys.at(row)))
            if (unused.contains(j) && (!found || std::abs(qsizetype(j) - at) < std::abs(qsizetype(*found) - at)))
                found = j;
        if (!found && at >= 0 && unused.contains(size_t(at)) && m_records[size_t(at)].number > 0)
            found = size_t(at);
        if (found) {
            unused.remove(*found);
            m_why.insert(row, described(m_records[*found]));
        }
    }
    QList<size_t> left(unused.cbegin(), unused.cend());
    std::sort(left.begin(), left.end());
    for (const size_t j : std::as_const(left))
        m_strays << described(m_records[j]);
}

} // namespace quorvane::records::dumps
