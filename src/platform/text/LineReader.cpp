/*
 * Feeds 64 KiB blocks of a file to a LineSplitter and joins the pieces it returns into whole
 * lines. fill() reads the next block and drops a byte-order mark at the file's start; next() calls
 * it whenever the splitter runs out. The first read failure is kept and ends all further reading.
 */
#include "platform/text/LineReader.h"

#include "platform/Error.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

namespace quorvane::text {

namespace {

constexpr qsizetype BlockSize = 64 * 1024;

} // namespace

LineReader::LineReader(const QString& path, qsizetype longestLine) : m_file(path), m_longestLine(longestLine) { }

bool LineReader::open(QString* reason)
{
    if (!openRegularFile(m_file, &m_failure))
        return failWith(reason, m_failure);
    return true;
}

bool LineReader::next(QByteArray* line, bool* tooLong)
{
    line->resize(0);
    if (tooLong)
        *tooLong = false;
    bool longer = false;
    bool any = false; // a part of the line was read
    for (;;) {
        QByteArrayView piece;
        const LineSplitter::Piece got = m_lines.next(m_block, &m_pos, &piece);
        // At the end of the file a line is reported only when part of one was read or trailing CRs
        // leave an empty one.
        if (got == LineSplitter::Piece::More) {
            if (fill())
                continue;
            // The end of the file, or a failure: a line the failing file cut off is no line.
            return (any || m_lines.emptyLineAtEnd()) && m_failure.isEmpty();
        }
        any = true;
        if (!longer) {
            // Past the limit the line's bytes are dropped, but its pieces are still read to its
            // end, so the next call starts on the next line; e.g. a limit of 10 with pieces of 6
            // and 6 bytes clears it.
            if (m_longestLine > 0 && line->size() + piece.size() > m_longestLine) {
                longer = true;
                line->clear();
            } else {
                line->append(piece);
            }
        }
        if (got == LineSplitter::Piece::Line)
            break;
    }
    if (tooLong)
        *tooLong = longer;
    return m_failure.isEmpty();
}

bool LineReader::fill()
{
    if (!m_failure.isEmpty() || !m_file.isOpen())
        return false;
    if (m_beforeBlock)
        m_beforeBlock();
    m_block = m_file.read(BlockSize);
    m_pos = 0;
    if (m_file.error() != QFileDevice::NoError) {
        m_failure = m_file.errorString();
        return false;
    }
    if (!m_started) {
        m_started = true;
        if (m_block.startsWith("\xEF\xBB\xBF")) {
            m_pos = 3;
            // A block that held only the mark is followed by another read; m_started keeps the
            // mark check to the first block.
            if (m_pos == m_block.size())
                return fill();
        }
    }
    return m_pos < m_block.size();
}

bool readFileLines(const QString& path, QList<QByteArray>* lines, QString* error)
{
    LineReader reader(path);
    QString reason;
    if (!reader.open(&reason))
        return failWith(error, QStringLiteral("Cannot read %1: %2").arg(nativePath(path), reason));
    lines->clear();
    QByteArray line;
    // next() returns false at the end and on failure alike; failure() tells the two apart.
    while (reader.next(&line))
        lines->append(line);
    if (!reader.failure().isEmpty())
        return failWith(error, QStringLiteral("Cannot read %1: %2").arg(nativePath(path), reader.failure()));
    return true;
}

} // namespace quorvane::text
