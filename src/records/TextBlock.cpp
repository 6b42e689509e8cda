/*
 * Reads and writes the scale's text blocks, where each line is stored as a font byte, a length
 * byte, its bytes and a separator. BuildTextBytes and ParseTextBytes turn a list of lines into a
 * block and back. textBlockLength walks a record to find where a block ends. The first-line
 * helpers all go through firstLineBytes, which throws CodecError when the first line's length runs
 * past the block.
 */
#include "records/TextBlock.h"

#include "platform/text/Ansi.h"
#include "records/CodecState.h"
#include "records/PackedBcd.h"

namespace quorvane::records {

namespace {

// The bytes of a block's first line, as LenBytesToText gives them.
QByteArrayView firstLineBytes(QByteArrayView block)
{
    // A non-empty line needs a font byte, a length byte, at least one text byte and a separator,
    // so a block under 4 bytes is read as no line.
    if (block.size() < 4)
        return {};
    const int n = quint8(block[1]);
    if (n == 0)
        return {};
    // Example: the 5-byte block 01 05 'A' 'B' 0C claims 5 bytes, and 2+5=7 exceeds 5, so it throws
    // where ParseTextBytes would clamp.
    if (2 + n > block.size())
        throw CodecError(QStringLiteral("The first line of the text (%1 bytes) runs past the end of its %2 bytes.")
                             .arg(n)
                             .arg(block.size()));
    return block.sliced(2, n);
}

} // namespace

QByteArray LenBytesToText(const QByteArray& block) { return firstLineBytes(block).toByteArray(); }

QByteArray BuildTextBytes(const QList<TextLine>& lines)
{
    qsizetype size = 0;
    for (const TextLine& line : lines) {
        if (line.bytes.size() > 255)
            throw CodecError(QStringLiteral("A line of %1 bytes does not fit a text block.").arg(line.bytes.size()));
        // Each line adds three bytes beside its text: font, length and separator. Every line is
        // checked before any byte is written, so a long line throws without a partial block.
        size += line.bytes.size() + 3;
    }
    QByteArray block;
    block.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        block.append(char(lines[i].font));
        block.append(char(lines[i].bytes.size()));
        block.append(lines[i].bytes);
        block.append(char(i + 1 < lines.size() ? 0x0D : 0x0C));
    }
    return block;
}

QList<TextLine> ParseTextBytes(const QByteArray& block, int maxLines)
{
    QList<TextLine> lines;
    if (block.size() < 2 || block[1] == 0)
        return lines;
    qsizetype pos = 0;
    while (pos + 1 < block.size() && lines.size() < maxLines) {
        // The length byte is clamped to the bytes present: at pos 0 of a 5-byte block, a length of
        // 10 gives n = 3.
        const qsizetype n = qMin<qsizetype>(quint8(block[pos + 1]), block.size() - pos - 2);
        TextLine line{quint8(block[pos]), block.mid(pos + 2, n)};
        if (lines.isEmpty() || !line.bytes.isEmpty())
            lines.append(line);
        const qsizetype separator = pos + 2 + n;
        // Any separator other than 0x0C, whether 0x0D or not, goes on to the next line.
        if (separator >= block.size() || block[separator] == 0x0C)
            break;
        pos = separator + 1;
    }
    return lines;
}

int textBlockLength(QByteArrayView data, int start)
{
    auto at = [&](qint64 i) -> quint8 {
        if (i < 0 || i >= data.size())
            throw CodecError(
                QStringLiteral("A text block starting at byte %1 runs past the end of the record.").arg(start));
        return quint8(data[i]);
    };
    qint64 k = -1;
    for (;;) {
        // j is the offset of a line's length byte and k of its separator. For 01 03 A B C 0D 01 02
        // D E 0C, j=1 gives k=5, which holds 0x0D; then j=7 gives k=10, which holds 0x0C, so the
        // length is 11.
        const qint64 j = k + 2;
        k = j + at(start + j) + 1;
        if (at(start + k) != 0x0D)
            break;
    }
    return int(k + 1);
}

namespace {

// The first line, at most 100 bytes of it when asked and it is longer than 101.
QByteArrayView firstLineOf(QByteArrayView block, bool limitTo100)
{
    const QByteArrayView line = firstLineBytes(block);
    // A line of exactly 101 bytes is kept whole, while one of 102 gives 100.
    return limitTo100 && line.size() > 101 ? line.first(100) : line;
}

} // namespace

// The conversion of a first line, once per PLU of a reload: ASCII as it is, the rest through the codecs' kept
// converter.
QString textBlockFirstLine(const QByteArray& block, bool limitTo100)
{
    const QByteArrayView line = firstLineOf(block, limitTo100);
    return text::isAscii(line) ? QString::fromLatin1(line) : codecState().firstLines.decode(line.toByteArray());
}

QByteArray textBlockFirstLineUtf8(QByteArrayView block, bool limitTo100)
{
    const QByteArrayView line = firstLineOf(block, limitTo100);
    return text::isAscii(line) ? line.toByteArray() : codecState().firstLines.decode(line.toByteArray()).toUtf8();
}

} // namespace quorvane::records
