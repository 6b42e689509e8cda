#include "app/RepeatedKeys.h"

#include <QStringList>

namespace quorvane::app {

RepeatedKeys::RepeatedKeys(const TableDump& d)
{
    for (const QString& k : d.key)
        for (qsizetype i = 0; i < d.fields.size(); ++i)
            if (d.fields[i].name == k)
                m_at.push_back(i);
    if (qsizetype(m_at.size()) != d.key.size() || m_at.size() > 3)
        qFatal("The key of %s is not one of up to three of its fields.", qPrintable(d.table));
    if (!m_at.empty())
        m_slots.resize(64);
    m_numbers = std::all_of(m_at.begin(), m_at.end(),
                            [&](qsizetype at) { return d.fields[at].kind == DumpLine::Number; });
}

bool RepeatedKeys::repeatedOrSeen(const TableDump& d, const RowValues& values, qsizetype first, qsizetype line,
                                  text::LinesLeftOut* named)
{
    Slot key;
    for (size_t i = 0; i < m_at.size(); ++i) {
        const qint64 part = values.isText(first + m_at[i]) ? textNumber(values.textAt(first + m_at[i]))
                                                           : values.numberAt(first + m_at[i]);
        if (part != qint32(part))
            return false; // no key field of the schema holds such a number: the row is not looked at
        key.part[i] = qint32(part);
    }
    key.line = qint32(std::min<qsizetype>(line + 1, std::numeric_limits<qint32>::max()));
    // While the keys rise, as the rows of most tables do, none can repeat an earlier one: they are only kept, in
    // order, and go into the table once one does not rise.
    if (m_rising) {
        if (m_inOrder.empty() || rises(m_inOrder.back(), key)) {
            m_inOrder.push_back(key);
            return false;
        }
        m_rising = false;
        for (const Slot& s : m_inOrder)
            add(s);
        m_inOrder = {};
    }
    const Slot& slot = slotOf(key);
    if (slot.line == 0) {
        add(key);
        return false;
    }
    QStringList parts;
    for (const qsizetype at : std::as_const(m_at))
        parts << d.fields[at].name + QLatin1Char(' ') + values.shown(first + at);
    named->add(text::LineLeftOut{line + 1,
                                 {},
                                 {},
                                 QStringLiteral("the row repeats %1 of the row at line %2; it is left out")
                                     .arg(parts.join(QStringLiteral(", ")))
                                     .arg(slot.line)});
    return true;
}

// The slot of the key, or the free one where it goes. The parts are spread over every bit by the finalizer of
// MurmurHash3.
RepeatedKeys::Slot& RepeatedKeys::slotOf(const Slot& key)
{
    quint64 h = quint64(quint32(key.part[0])) * 0x9E3779B97F4A7C15ull
        + quint64(quint32(key.part[1])) * 0xC2B2AE3D27D4EB4Full + quint64(quint32(key.part[2])) * 0x165667B19E3779F9ull;
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(h ^ (h >> 33)) & mask;; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.line == 0 || std::equal(s.part, s.part + 3, key.part))
            return s;
    }
}

qint64 RepeatedKeys::textNumber(QByteArrayView text)
{
    if (m_lastNumber < 0 || text != m_lastText) {
        const QByteArray bytes = text.toByteArray();
        const auto known = m_texts.constFind(bytes);
        m_lastNumber = known != m_texts.cend() ? *known : *m_texts.insert(bytes, m_texts.size());
        m_lastText = bytes;
    }
    return m_lastNumber;
}

void RepeatedKeys::add(const Slot& key)
{
    slotOf(key) = key;
    if (2 * ++m_used > m_slots.size())
        grow();
}

void RepeatedKeys::grow()
{
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    for (const Slot& s : old)
        if (s.line != 0)
            slotOf(s) = s;
}

} // namespace quorvane::app
