#pragma once

#include <QByteArrayView>
#include <QList>
#include <QtEndian>

#include <cstring>

namespace quorvane::text {

// The one rule of where a line ends in a text the program reads, whatever wrote it (the line reader's files and the
// program's own dumps alike): at LF, at CR LF or at a lone CR, and CRs right before an LF belong to that one end (CR CR
// LF, as a CR LF written through a second translation gives); CRs that no LF follows each end a line. A final line
// end adds no line. A text may come in blocks: what a block's end leaves open is kept for the next.
class LineSplitter {
public:
    enum class Piece {
        Line, // a line, or the last part of one that began in an earlier block
        Part, // the block ends inside the line: more of it follows, or the text ends without a line end
        More, // nothing more in the block: the next one, or atEnd()
    };

    // The next piece of `block` from `*at` on into `*piece`, and `*at` past it and its line end.
    Piece next(QByteArrayView block, qsizetype* at, QByteArrayView* piece)
    {
        const qsizetype size = block.size();
        // The line before ended at a CR: more CRs and then an LF are that same end; CRs that no LF follows each end
        // an empty line.
        while (m_afterCr) {
            if (*at >= size)
                return Piece::More;
            const char c = block[*at];
            if (c == '\r') {
                ++m_moreCrs;
                ++*at;
                continue;
            }
            if (c == '\n') {
                m_moreCrs = 0;
                ++*at;
            }
            m_afterCr = false;
        }
        if (m_moreCrs > 0) {
            --m_moreCrs;
            *piece = block.sliced(*at, 0);
            return Piece::Line;
        }
        if (*at >= size)
            return Piece::More;
        const char* const begin = block.data() + *at;
        const char* const end = block.data() + size;
        const char* const stop = lineEnd(begin, end);
        *piece = QByteArrayView(begin, stop - begin);
        if (stop == end) {
            *at = size;
            return Piece::Part;
        }
        if (*stop == '\r' && stop + 1 != end && stop[1] == '\n') { // CR LF, the most common end
            *at = stop - block.data() + 2;
            return Piece::Line;
        }
        m_afterCr = *stop == '\r';
        *at = stop - block.data() + 1;
        return Piece::Line;
    }

    // After the last block: whether the CRs at its end, that no LF followed, leave an empty line; one each call.
    bool emptyLineAtEnd()
    {
        m_afterCr = false;
        if (m_moreCrs == 0)
            return false;
        --m_moreCrs;
        return true;
    }

private:
    // The first CR or LF from `p` on; `end` for none. Eight bytes at a time: a byte below 0x0E sets the top bit of its
    // place in (w - 0x0E..) & ~w, the lowest such place always, a higher one perhaps for a borrow; each place set is
    // looked at.
    static const char* lineEnd(const char* p, const char* end)
    {
        for (; end - p >= 8; p += 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            w = qFromLittleEndian(w);
            for (quint64 m = (w - 0x0E0E0E0E0E0E0E0Eull) & ~w & 0x8080808080808080ull; m; m &= m - 1)
                if (const char* c = p + qCountTrailingZeroBits(m) / 8; *c == '\n' || *c == '\r')
                    return c;
        }
        while (p != end && *p != '\n' && *p != '\r')
            ++p;
        return p;
    }

    bool m_afterCr = false;  // the last line ended at a CR
    qsizetype m_moreCrs = 0; // CRs after that one that no LF has followed yet
};

// The lines of a whole text, split as LineSplitter says, as views into `bytes`, which must outlive them.
inline QList<QByteArrayView> lineViewsOf(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    LineSplitter splitter;
    qsizetype at = 0;
    QByteArrayView piece;
    while (splitter.next(bytes, &at, &piece) != LineSplitter::Piece::More)
        lines << piece;
    while (splitter.emptyLineAtEnd())
        lines << bytes.sliced(bytes.size(), 0);
    return lines;
}

} // namespace quorvane::text
