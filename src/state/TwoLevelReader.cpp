/*
 * Reads a two-level file into its trimmed, non-empty lines plus an index from each case-folded
 * mark line to its places, then answers group and section look-ups from that index. The
 * constructor and fromBytes pass every line through add(), empty ones too, so the file line
 * numbers stay counted. section() takes the group's first mark, then the first section mark placed
 * after it, and gathers the lines that follow while their file numbers run without a gap.
 * LineDecoder keeps track of whether every line comes back to its bytes in GB18030.
 */
#include "state/TwoLevelReader.h"

#include "platform/events/EventPump.h"
#include "platform/text/Ansi.h"
#include "platform/text/LineReader.h"
#include "platform/text/TextFile.h"

#include <algorithm>

namespace quorvane {

namespace {

// The key add() would store for the mark line, e.g. '<', "Main", '>' gives "<main>"; blanks inside
// the brackets are not trimmed here.
QString markOf(QChar open, const QString& name, QChar close) { return (open + name + close).toCaseFolded(); }

// Turns the lines of a file into text, one by one, and tells whether every one comes back as its bytes.
class LineDecoder {
public:
    QString decode(const QByteArray& line)
    {
        QString text = m_decoder.decode(line);
        // A lead byte left at the end of a line is no character, and lends nothing to the next line.
        m_decoder.resetState();
        // A NUL or a line that re-encodes to other bytes marks the whole text inexact, and it
        // stays so for every later line.
        if (m_exact && (line.contains('\0') || m_encoder.encode(text) != line))
            m_exact = false;
        return text;
    }
    bool exact() const { return m_exact; }

private:
    text::Decoder m_decoder{text::Encoding::Gb18030};
    text::Encoder m_encoder{text::Encoding::Gb18030};
    bool m_exact = true;
};

} // namespace

TwoLevelFile::TwoLevelFile(const QString& path)
{
    text::LineReader reader(path);
    if (!reader.open())
        return;
    LineDecoder decoder;
    QByteArray line;
    while (reader.next(&line))
        add(line.isEmpty() ? QString() : decoder.decode(line));
    // Lines read before a failure are kept, but the file does not count as read.
    m_read = reader.failure().isEmpty();
    m_exact = decoder.exact();
}

TwoLevelFile TwoLevelFile::fromBytes(const QByteArray& bytes)
{
    TwoLevelFile file;
    LineDecoder decoder;
    for (QByteArray line : bytes.split('\n')) {
        // LF and CR LF endings both work; a final newline leaves one more empty line, counted in
        // m_lineCount.
        if (line.endsWith('\r'))
            line.chop(1);
        file.add(line.isEmpty() ? QString() : decoder.decode(line));
    }
    file.m_read = true;
    file.m_exact = decoder.exact();
    return file;
}

void TwoLevelFile::add(const QString& line)
{
    if (!line.isEmpty()) {
        const QString text = text::trimBlanks(line).toString();
        // Positions are appended in rising order, which the binary search in sectionLine needs.
        if (text.startsWith(QLatin1Char('<')) || text.startsWith(QLatin1Char('[')))
            m_marks[text.toCaseFolded()].append(m_lines.size());
        m_lines.append({m_lineCount, text});
    }
    ++m_lineCount;
}

qsizetype TwoLevelFile::groupLine(const QString& group) const
{
    const auto it = m_marks.constFind(markOf(QLatin1Char('<'), group, QLatin1Char('>')));
    // A group named twice is found at its first mark.
    return it == m_marks.cend() ? -1 : it->first();
}

qsizetype TwoLevelFile::sectionLine(qsizetype groupLine, const QString& section) const
{
    const auto it = m_marks.constFind(markOf(QLatin1Char('['), section, QLatin1Char(']')));
    if (it == m_marks.cend())
        return -1;
    // The first mark of the section after the group line, even under a later group: group at 3,
    // section marks at 1, 7 and 12 gives 7.
    const auto after = std::upper_bound(it->cbegin(), it->cend(), groupLine);
    return after == it->cend() ? -1 : *after;
}

std::optional<QString> TwoLevelFile::section(const QString& group, const QString& section) const
{
    const qsizetype group0 = groupLine(group);
    const qsizetype at = group0 < 0 ? -1 : sectionLine(group0, section);
    if (at < 0)
        return std::nullopt;
    QString result;
    for (qsizetype i = at + 1; i < m_lines.size() && m_lines[i].number == m_lines[i - 1].number + 1; ++i) {
        result += m_lines[i].text;
        result += QLatin1String("\r\n");
    }
    return result;
}

bool TwoLevelFile::hasSections(const QString& group, const QStringList& sections) const
{
    const qsizetype at = groupLine(group);
    // An empty list of sections is true whenever the group exists.
    return at >= 0
        && std::all_of(sections.cbegin(), sections.cend(), [&](const QString& s) { return sectionLine(at, s) >= 0; });
}

void TwoLevelFile::loadSection(const QString& group, const QString& section, LangCollection& collection) const
{
    collection.clear();
    const std::optional<QString> text = this->section(group, section);
    if (!text)
        return;
    // One pump per line keeps the UI turning while a long section loads.
    events::EventPump pump;
    for (QStringView line : text::splitLineViews(*text)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Split at the first '='; a line without one is skipped.
        if (eq >= 0)
            collection.add(text::trimBlanks(line.left(eq)).toString(), text::trimBlanks(line.mid(eq + 1)).toString());
        pump();
    }
}

QString ReadGroupSection(const QString& file, const QString& group, const QString& section, const QString& defaultText)
{
    // The file is read afresh on every call.
    return TwoLevelFile(file).section(group, section).value_or(defaultText);
}

} // namespace quorvane
