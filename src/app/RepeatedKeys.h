#pragma once

#include "app/TableDumps.h"
#include "app/TextDumpReader.h"
#include "platform/text/LinesLeftOut.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvane::app {

// The keys of the rows of a text dump read so far, each with the line its row begins at, so that a row repeating the
// key of an earlier one is left out and named (see LoadTablesFromText). A key is at most three fields; a text of it is
// numbered as it comes. The keys stand in a table of open addressing, a power of two in size and at most half full: a
// row costs a probe or two and no allocation, where a hash of the program's own cost a tenth of the reload; while they
// rise they are only kept in order.
class RepeatedKeys {
public:
    explicit RepeatedKeys(const TableDump& d);

    bool any() const { return !m_at.empty(); }

    // Whether the row whose values begin at `first`, which begins at `line`, repeats the key of an earlier row; it is
    // then named. Otherwise its key is taken as seen. A key of numbers that rises is kept here; the rest is kept out of
    // the loop over the rows, which it would slow.
    bool repeated(const TableDump& d, const RowValues& values, qsizetype first, qsizetype line,
                  text::LinesLeftOut* named)
    {
        if (m_rising && m_numbers) {
            Slot key;
            for (size_t i = 0; i < m_at.size(); ++i)
                key.part[i] = qint32(values.numberAt(first + m_at[i]));
            if (m_inOrder.empty() || rises(m_inOrder.back(), key)) {
                for (size_t i = 0; i < m_at.size(); ++i)
                    if (values.numberAt(first + m_at[i]) != key.part[i])
                        return false; // no key field of the schema holds such a number: the row is not looked at
                key.line = qint32(std::min<qsizetype>(line + 1, std::numeric_limits<qint32>::max()));
                m_inOrder.push_back(key);
                return false;
            }
        }
        return repeatedOrSeen(d, values, first, line, named);
    }

private:
    // Small, so that a table of many keys stays in the processor's caches.
    struct Slot {
        qint32 part[3] = {};
        qint32 line = 0; // the line after the row's first; 0: a free slot
    };

    static bool rises(const Slot& before, const Slot& key)
    {
        return std::lexicographical_compare(before.part, before.part + 3, key.part, key.part + 3);
    }

    Q_NEVER_INLINE bool repeatedOrSeen(const TableDump& d, const RowValues& values, qsizetype first, qsizetype line,
                                       text::LinesLeftOut* named);
    Slot& slotOf(const Slot& key);
    qint64 textNumber(QByteArrayView text);
    void add(const Slot& key);
    void grow();

    std::vector<qsizetype> m_at; // the key's fields
    bool m_numbers = true;       // a key of numbers alone
    bool m_rising = true;
    std::vector<Slot> m_inOrder; // the keys while they rise
    std::vector<Slot> m_slots;
    size_t m_used = 0;
    QHash<QByteArray, qint64> m_texts; // each text of a key, numbered
    QByteArray m_lastText;             // the one looked up last: the rows of a scale's keys follow each other
    qint64 m_lastNumber = -1;
};

} // namespace quorvane::app
