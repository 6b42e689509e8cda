/*
 * Checks the text-block codec against hand-written bytes. A block is a run of lines, each a code
 * byte, a length byte, that many text bytes and a separator, where 0x0D leads to another line and
 * 0x0C ends the block. Table-driven slots feed rows through ParseTextBytes, BuildTextBytes,
 * textBlockFirstLine, LenBytesToText and textBlockLength. Single slots check the error paths and a
 * cut inside a double-byte character. The ANSI code page is global state, so cleanup puts it back
 * after every slot.
 */
#include "platform/text/Ansi.h"
#include "records/PackedBcd.h"
#include "records/TextBlock.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/PluGenerator.h"
#include "support/TextLines.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::records;
using namespace quorvane::test;

namespace {

// A block and its lines as "code:text|code:text"; `both` also builds the block from the lines.
struct BlockCase {
    const char* name;
    QString lines{};
    QByteArray hex{};
    bool both = false;
    int maxLines = 15;
};

} // namespace

struct BlockLengthRow {
    const char* name;
    QByteArray data;
    int start = 0;
    int length = 5;
};

struct BlockRunningPastTheEndFailsRow {
    const char* name;
    QByteArray data{};
};

struct FirstLineRow {
    const char* name;
    QByteArray block;
    QString limited = "";
    QString whole = "";
};

class TestTextBlock : public QObject {
    Q_OBJECT

private slots:
    // Runs after each slot, so the GBK page set in cutInsideADoubleByteCharacterDropsIt does not
    // reach later slots.
    void cleanup() { text::setAnsiCodePage(QStringLiteral("windows-1252")); }

    void firstLine_data()
    {
        // Two long lines on either side of 100 bytes. With its second argument true,
        // textBlockFirstLine returns only the first 100 of the 150-byte line, yet all of the
        // 101-byte one.
        const QByteArray b101(101, 'q'), b150(150, 'r');
        // clang-format off
        test::addDataRows<FirstLineRow>({
            {.name = "three letters", .block = textLine(1, "abc", 0x0C), .limited = "abc", .whole = "abc"},
            {.name = "empty first line", .block = textLine(1, "", 0x0C)},
            {.name = "two bytes", .block = hex("0100")},
            {.name = "three bytes", .block = hex("01010C")},
            {.name = "only the first of two lines", .block = textLine(1, "ABCDE", 0x0D) + textLine(2, "XYZ", 0x0C), .limited = "ABCDE", .whole = "ABCDE"},
            {.name = "101 bytes: whole", .block = textLine(1, b101, 0x0C), .limited = QString(b101), .whole = QString(b101)},
            {.name = "150 bytes: 100 of them", .block = textLine(1, b150, 0x0C), .limited = QString(b150.left(100)), .whole = QString(b150)},
        });
        // clang-format on
    }
    void firstLine()
    {
        QFETCH(FirstLineRow, row);
        // LenBytesToText must match the unlimited first line in length, so it reads the whole
        // first line rather than the capped one.
        QCOMPARE(LenBytesToText(row.block).size(), row.whole.size());
        QCOMPARE(textBlockFirstLine(row.block, true), row.limited);
        QCOMPARE(textBlockFirstLine(row.block, false), row.whole);
    }

    void writeAndRead_data()
    {
        test::addDataRows<BlockCase>({
            {.name = "two lines", .lines = "1:AB|6:C", .hex = "010241420D0601430C", .both = true},
            {.name = "one line", .lines = "1:AB", .hex = "010241420C", .both = true},
            {.name = "empty text", .lines = "", .hex = "", .both = true},
            {.name = "one byte", .lines = "", .hex = "01"},
            {.name = "empty first line", .lines = "", .hex = "01000D0601430C"},
            {.name = "line past the end", .lines = "1:ABC", .hex = "0105414243"},
            {.name = "no separator", .lines = "1:AB", .hex = "01024142"},
            {.name = "ends after 0x0D", .lines = "1:AB", .hex = "010241420D"},
            {.name = "font without length", .lines = "1:AB", .hex = "010241420D06"},
            {.name = "empty later line dropped", .lines = "1:AB|6:C", .hex = "010241420D06000D0601430C"},
            {.name = "other separator", .lines = "1:A|2:B", .hex = "010141000201420C"},
            {.name = "at most 2 lines", .lines = "1:A|2:B", .hex = "010141 0D020142 0D030143 0C", .maxLines = 2},
        });
    }
    void writeAndRead()
    {
        QFETCH(BlockCase, row);
        // QByteArray::fromHex skips characters that are not hex digits, so the spaces in the "at
        // most 2 lines" row only group its three lines; that row expects two of them because
        // maxLines is 2.
        const QByteArray block = QByteArray::fromHex(row.hex);
        QCOMPARE(textLinesText(ParseTextBytes(block, row.maxLines)), row.lines);
        // Only rows marked both are built back; the others are inputs such as a truncated line or
        // an empty later line, which the parser tolerates or drops. The built bytes are compared
        // as upper-case hex, so the rows spell them that way.
        if (row.both)
            QCOMPARE(BuildTextBytes(textLinesOf(row.lines)).toHex().toUpper(), row.hex);
    }

    void lineTooLongToWrite()
    {
        // A 256-byte line cannot be written because its length has to fit the single length byte,
        // which holds at most 255.
        QVERIFY_THROWS_EXCEPTION(CodecError, BuildTextBytes({TextLine{1, QByteArray(256, 'a')}}));
    }

    void firstLinePastTheEndFails()
    {
        // The length byte says 5 but only 3 text bytes follow; in the next call it says 0xFF.
        QVERIFY_THROWS_EXCEPTION(CodecError, LenBytesToText(hex("0105414243")));
        QVERIFY_THROWS_EXCEPTION(CodecError, textBlockFirstLine(hex("01FF4142430C"), false));
    }

    void blockLength_data()
    {
        // clang-format off
        test::addDataRows<BlockLengthRow>({
            {.name = "one line", .data = textLine(1, "abcd", 0x0C) + "tail", .length = 7},
            {.name = "three lines", .data = textLine(1, "a", 0x0D) + textLine(1, "bc", 0x0D) + textLine(2, "", 0x0C) + "x", .length = 4 + 5 + 3},
            {.name = "separator 0x00 ends it", .data = textLine(1, "ab", 0x00) + textLine(1, "cd", 0x0C)},
            {.name = "from an offset", .data = QByteArray("xyz") + textLine(1, "ab", 0x0C), .start = 3},
        });
        // clang-format on
    }
    void blockLength()
    {
        QFETCH(BlockLengthRow, row);
        // In "one line", 7 is 1 code + 1 length + 4 text + 1 separator byte, and the trailing
        // "tail" is not counted; "from an offset" starts at 3 to skip "xyz" and still gets 5 for
        // "ab".
        QCOMPARE(textBlockLength(row.data, row.start), row.length);
    }

    void blockRunningPastTheEndFails_data()
    {
        test::addDataRows<BlockRunningPastTheEndFailsRow>({
            {.name = "length byte too large", .data = hex("0109414243")},
            {.name = "no separator", .data = hex("0103414243")},
            {.name = "continues after the last byte", .data = hex("010141 0D")},
            {.name = "empty"},
        });
    }
    void blockRunningPastTheEndFails()
    {
        QFETCH(BlockRunningPastTheEndFailsRow, row);
        // Each row must throw rather than return a length that runs past the data, the empty input
        // included.
        QVERIFY_THROWS_EXCEPTION(CodecError, textBlockLength(row.data, 0));
    }

    void cutInsideADoubleByteCharacterDropsIt()
    {
        // In GBK each of the two Chinese characters takes two bytes.
        text::setAnsiCodePage(QStringLiteral("GBK"));
        // 99 ASCII bytes, then Chinese characters: byte 100 is the lead byte of one of them.
        const QByteArray text = QByteArray(99, 'a') + text::toAnsi(QStringLiteral("\u4e2d\u6587"));
        // The 100-byte cut falls on the lead byte of the first Chinese character, so the expected
        // text is only the 99 ASCII letters, with the split character dropped.
        const QString first = textBlockFirstLine(textLine(1, text, 0x0C), true);
        QCOMPARE(first, QString(99, QLatin1Char('a')));
    }
};

// Builds a main that runs the slots under a QCoreApplication, as no widget is needed.
QTEST_GUILESS_MAIN(TestTextBlock)
#include "tst_textblock.moc"
