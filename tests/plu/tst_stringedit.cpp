/*
 * Tests the text editor's rules and its StringEditor without a window: which fonts each country
 * offers, whether a font is refused for a line length, each line's byte limit, and the editing
 * steps. In each editor row, a block is seeded into the mode's text buffer (reached through
 * stringEditBuffer), an editor is built over it, and the row's steps run. The row then compares
 * lines, button states and limits, and finally calls ok() to check the bytes written back, the
 * changed flag, the display text and the save callback. init resets program state and the
 * windows-1252 code page, so no row sees another row's buffers or the GBK page.
 */
#include "platform/Error.h"
#include "platform/text/Ansi.h"
#include "plu/StringEditRules.h"
#include "state/ProgramState.h"
#include "support/DataRows.h"
#include "support/TextLines.h"

#include <QtTest>

#include <functional>

using namespace quorvane;
using namespace quorvane::plu;
using namespace quorvane::records;

namespace {

// A text as "code:text|code:text", or "hex:..." for raw bytes.
QByteArray blockOf(const QString& text)
{
    // The "hex:" prefix lets a row supply raw blocks that BuildTextBytes would not produce from
    // "code:text" lines.
    if (text.startsWith(QLatin1String("hex:")))
        return QByteArray::fromHex(text.mid(4).toLatin1());
    return BuildTextBytes(test::textLinesOf(text));
}

QString linesOf(const StringEditor& ed)
{
    // Editor lines are numbered from 1 to lineCount() inclusive.
    QList<TextLine> lines;
    for (int i = 1; i <= ed.lineCount(); ++i)
        lines << ed.line(i);
    return test::textLinesText(lines);
}

// The operator's font choice for line i: a font too small for the line is not set.
void font(StringEditor& ed, int i, int position)
{
    // fontFits is checked first, so a refused font leaves the line's font and limit as they were.
    // For example, "G2 refused for 20 bytes" keeps limit 32.
    if (ed.fontFits(i, position))
        ed.setFont(i, position);
}

// Appends and types lines L2, L3 ... while Append is enabled, until there are n.
void grow(StringEditor& ed, int n)
{
    // The loop stops once Append is disabled; in mode 13 the "15 lines" row ends at 15.
    while (ed.lineCount() < n && ed.appendEnabled()) {
        // append returns the new line's number, and that line is typed as "L<number>".
        const int line = ed.append(ed.lineCount());
        ed.leaveText(line, QStringLiteral("L%1").arg(line), false);
    }
}

using Steps = std::function<void(StringEditor&)>;

// One editor scenario: mode, country and seeded block, the steps to run, and what the editor and
// the buffer must show afterwards.
struct EditRow {
    const char* name;
    int mode = 13;
    qint16 country = 0;
    QString buffer{};
    Steps steps = [](StringEditor&) {};   // a box left by leaveText: its text typed, or Esc
    // The count field is used only when lines is empty. Otherwise the expected count is the number
    // of '|' in lines plus 1.
    QString lines = QStringLiteral("1:"); // after the steps; "" compares only the count
    int count = 1;
    QString buttons = QStringLiteral("++-"); // Append, Insert, Delete
    QString limits{};                        // of each line, blank-separated; "" not compared
    QString font1{};                         // the name line 1's font cell shows; "" not compared
    QString stored = QStringLiteral("-");    // the buffer after OK, hex; "-" not compared
    int changed = -1;                        // its changed byte; -1 not compared
    int pluChanged = 0;
    int saves = 1;
};

} // namespace

struct FontsRow {
    const char* name;
    int country = 0;
    QString names = "G1 G2 G3 G4 G5 G6";
};

// position is 0-based for fontRefused, while lineLimit takes position+1.
struct FontCapacityRow {
    const char* name;
    int country = 0;
    int position = 0;
    int length = 0;
    bool refused = true;
    int limit = 0;
};

class TestStringEdit : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        resetProgramState();
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }

    void fonts_data()
    {
        test::addDataRows<FontsRow>({
            {.name = "0"},
            {.name = "7", .country = 7},
            {.name = "37", .country = 37, .names = "T1 T2 T3 T4"},
            {.name = "1", .country = 1, .names = "S1 S2 S3 S4 S5 M1 M2 M3 M4 M5 L1 L2 L3 L4 L5"},
        });
    }
    void fonts()
    {
        QFETCH(FontsRow, row);
        QCOMPARE(stringEditFonts(qint16(row.country)).join(QLatin1Char(' ')), row.names);
    }

    // Country, font position, line length: refused or not; the byte limit of a line in that font's code in
    // modes 13 and 3.
    void fontCapacity_data()
    {
        // A line longer than the font's limit is refused. "G2 at 20" exceeds limit 16 and "L5 at
        // 17" exceeds 16, but "L5 at 16" fits. Country 37 refuses nothing, even "T4 at 60" against
        // limit 48.
        test::addDataRows<FontCapacityRow>({
            {.name = "G1 at 32", .length = 32, .refused = false, .limit = 32},
            {.name = "G2 at 20", .position = 1, .length = 20, .limit = 16},
            {.name = "G3 at 48", .position = 2, .length = 48, .refused = false, .limit = 48},
            {.name = "G4 at 25", .position = 3, .length = 25, .limit = 24},
            {.name = "G6 at 33", .position = 5, .length = 33, .limit = 32},
            {.name = "S5 at 25", .country = 1, .position = 4, .length = 25, .limit = 24},
            {.name = "M4 at 48", .country = 1, .position = 8, .length = 48, .refused = false, .limit = 48},
            {.name = "L1 at 25", .country = 1, .position = 10, .length = 25, .limit = 24},
            {.name = "L5 at 17", .country = 1, .position = 14, .length = 17, .limit = 16},
            {.name = "L5 at 16", .country = 1, .position = 14, .length = 16, .refused = false, .limit = 16},
            {.name = "T4 at 60", .country = 37, .position = 3, .length = 60, .refused = false, .limit = 48},
        });
    }
    void fontCapacity()
    {
        QFETCH(FontCapacityRow, row);
        QCOMPARE(fontRefused(qint16(row.country), row.position, row.length), row.refused);
        QCOMPARE(lineLimit(EditIngredient, qint16(row.country), row.position + 1), row.limit);
        // Every row expects a limit of 22 for names, whatever the country and font.
        QCOMPARE(lineLimit(EditName, qint16(row.country), row.position + 1), 22);
    }

    void editor_data()
    {
        // clang-format off
        test::addDataRows<EditRow>({
            {.name = "empty buffer", .mode = 3, .buttons = "---", .limits = "22", .font1 = "G1", .stored = "", .changed = 0, .saves = 0},
            {.name = "first line empty", .mode = 3, .buffer = "hex:01000D0601430C", .buttons = "---", .stored = "", .changed = 0, .pluChanged = 1, .saves = 0},
            {.name = "bytes unchanged", .mode = 3, .buffer = "1:AB", .lines = "1:AB", .buttons = "--+", .stored = "010241420C", .changed = 1, .saves = 0},
            {.name = "a font change alone", .mode = 1, .buffer = "1:AB", .steps = [](StringEditor& e) { font(e, 1, 2); }, .lines = "3:AB", .buttons = "--+", .stored = "030241420C", .changed = 1, .pluChanged = 1, .saves = 0},
            {.name = "10 lines in mode 14", .mode = 14, .buffer = "1:A|1:B|1:C|1:D|1:E|1:F|1:G|1:H|1:I|1:J", .lines = "1:A|1:B|1:C|1:D|1:E|1:F|1:G|1:H", .count = 8, .buttons = "--+", .stored = "0101410D0101420D0101430D0101440D0101450D0101460D0101470D0101480C", .changed = 1},
            {.name = "15 lines in mode 13", .buffer = "1:A", .steps = [](StringEditor& e) { grow(e, 15); }, .lines = "", .count = 15, .buttons = "--+"},
            {.name = "a delete enables them", .buffer = "1:A", .steps = [](StringEditor& e) { grow(e, 15); e.deleteLine(15, "L15"); }, .lines = "", .count = 14, .buttons = "+++"},
            {.name = "append after an empty line", .steps = [](StringEditor& e) { e.append(1); }, .stored = "", .changed = 0},
            {.name = "append, type", .buffer = "1:A", .steps = [](StringEditor& e) { e.append(1); e.leaveText(2, "B", false); }, .lines = "1:A|1:B", .count = 2, .buttons = "+++", .stored = "0101410D0101420C", .changed = 1},
            {.name = "insert above", .buffer = "1:A|6:C", .steps = [](StringEditor& e) { e.insert(2, 2); e.leaveText(2, "B", false); }, .lines = "1:A|1:B|6:C", .count = 3, .buttons = "+++"},
            {.name = "insert with line 1 empty", .steps = [](StringEditor& e) { e.insert(1, 1); }, .stored = "", .changed = 0},
            {.name = "line 2 of 3 emptied", .buffer = "1:A|1:B|1:C", .steps = [](StringEditor& e) { e.leaveText(2, "", false); }, .lines = "1:A|1:C", .count = 2, .buttons = "+++"},
            {.name = "only line emptied", .buffer = "1:A", .steps = [](StringEditor& e) { e.leaveText(1, "", false); }, .buttons = "+++", .stored = "", .changed = 0},
            {.name = "Esc keeps the text", .buffer = "1:A", .steps = [](StringEditor& e) { e.leaveText(1, "ZZ", true); }, .lines = "1:A", .buttons = "+++", .stored = "0101410C", .changed = 1},
            {.name = "control bytes become 0", .steps = [](StringEditor& e) { e.leaveText(1, "A\tB", false); }, .lines = "", .buttons = "++-", .stored = "01034100420C", .changed = 1},
            {.name = "delete the only line", .buffer = "1:A", .steps = [](StringEditor& e) { e.deleteLine(1, "A"); }, .buttons = "++-", .stored = "", .changed = 0},
            {.name = "delete with an empty box", .buffer = "1:A|1:B", .steps = [](StringEditor& e) { e.deleteLine(1, ""); }, .lines = "1:A|1:B", .count = 2, .buttons = "+++"},
            {.name = "G2 refused for 20 bytes", .buffer = "1:ABCDEFGHIJKLMNOPQRST", .steps = [](StringEditor& e) { font(e, 1, 1); }, .lines = "1:ABCDEFGHIJKLMNOPQRST", .buttons = "+++", .limits = "32"},
            {.name = "L5 refused for 17 bytes", .country = 1, .buffer = "1:ABCDEFGHIJKLMNOPQ", .steps = [](StringEditor& e) { font(e, 1, 14); }, .lines = "1:ABCDEFGHIJKLMNOPQ", .buttons = "+++", .font1 = "S1"},
            {.name = "no T font refused", .country = 37, .buffer = "1:ABCDEFGHIJKLMNOPQRSTUVWXYZ", .steps = [](StringEditor& e) { font(e, 1, 3); }, .lines = "4:ABCDEFGHIJKLMNOPQRSTUVWXYZ", .buttons = "+++", .font1 = "T4"},
            {.name = "unknown code", .buffer = "7:AB", .lines = "7:AB", .buttons = "+++", .limits = "16", .font1 = "G2"},
            {.name = "limit by each line's font", .buffer = "1:A|2:B", .lines = "1:A|2:B", .count = 2, .buttons = "+++", .limits = "32 16"},
            {.name = "limit follows the font", .buffer = "1:A|2:B", .steps = [](StringEditor& e) { font(e, 2, 2); }, .lines = "1:A|3:B", .count = 2, .buttons = "+++", .limits = "32 48"},
        });
        // clang-format on
    }
    void editor()
    {
        QFETCH(EditRow, row);
        // The buffer is seeded with changed flag 1. stringEditBuffer gives the mode's own buffer,
        // which the editor reads and ok() writes back to.
        stringEditBuffer(row.mode) = TextBuffer{blockOf(row.buffer), 1};
        StringEditor ed(row.mode, row.country);
        row.steps(ed);
        if (!row.lines.isEmpty())
            QCOMPARE(linesOf(ed), row.lines);
        QCOMPARE(ed.lineCount(), row.lines.isEmpty() ? row.count : int(row.lines.count(QLatin1Char('|')) + 1));
        const auto sign = [](bool on) { return on ? QLatin1Char('+') : QLatin1Char('-'); };
        // The pattern shows enabled Append, Insert and Delete as "+". For example, "--+" at 15
        // lines becomes "+++" after one delete.
        QCOMPARE(QString(sign(ed.appendEnabled())) + sign(ed.insertEnabled()) + sign(ed.deleteEnabled()), row.buttons);
        if (!row.limits.isEmpty()) {
            QStringList limits;
            for (int i = 1; i <= ed.lineCount(); ++i)
                limits << QString::number(ed.limit(i));
            QCOMPARE(limits.join(QLatin1Char(' ')), row.limits);
        }
        if (!row.font1.isEmpty())
            QCOMPARE(ed.fontName(1), row.font1);

        int saves = 0;
        QByteArray saved;
        // ok() hands the callback the new bytes and the first line's text. Rows in modes 1 and 3
        // expect no call, even when the bytes changed; rows in modes 13 and 14 expect one,
        // including those that store an empty buffer.
        const QString display = ed.ok([&](const QByteArray& bytes, const QString& firstLine) {
            ++saves;
            saved = bytes;
            QCOMPARE(firstLine, ed.lineText(1));
        });
        const TextBuffer& buffer = stringEditBuffer(row.mode);
        if (row.stored != QLatin1String("-"))
            QCOMPARE(buffer.bytes.toHex().toUpper(), row.stored.toLatin1());
        if (row.changed >= 0)
            QCOMPARE(int(buffer.changed), row.changed);
        QCOMPARE(display, buffer.bytes.isEmpty() ? QString() : ed.lineText(1));
        // Only the mode 3 "first line empty" row and the mode 1 "a font change alone" row expect
        // gPLUChanged set.
        QCOMPARE(int(gPluEditor().gPLUChanged), row.pluChanged);
        QCOMPARE(saves, row.saves);
        if (saves)
            QCOMPARE(saved, buffer.bytes);
    }

    void failedSaveWritesNothing()
    {
        gStringEdit().gShopNameText = TextBuffer{blockOf(QStringLiteral("1:A")), 1};
        StringEditor ed(EditShopName, 0);
        ed.leaveText(1, QStringLiteral("B"), false);
        // The save callback's Error propagates out of ok(), and the shop-name buffer must keep its
        // old bytes.
        QVERIFY_THROWS_EXCEPTION(Error, ed.ok([](const QByteArray&, const QString&) { throw Error("refused"); }));
        QCOMPARE(gStringEdit().gShopNameText.bytes, blockOf(QStringLiteral("1:A")));
        // A second ok() without a callback still returns "B", so the typed edit survived the
        // failed save.
        QCOMPARE(ed.ok(nullptr), QStringLiteral("B"));
    }

    void doubleByteCharactersCountTwo()
    {
        // Under GBK each of the two CJK characters takes two bytes, and "A" takes one: 5 bytes in
        // all, decoded back unchanged.
        text::setAnsiCodePage(QStringLiteral("GBK"));
        StringEditor ed(EditName, 0);
        ed.leaveText(1, QStringLiteral("\u4e2d\u6587A"), false);
        QCOMPARE(ed.line(1).bytes.size(), 5);
        QCOMPARE(ed.lineText(1), QStringLiteral("\u4e2d\u6587A"));
    }

    // Mode 2 is not an editor mode, so the constructor throws.
    void unknownModeFails() { QVERIFY_THROWS_EXCEPTION(Error, StringEditor(2, 0)); }
};

QTEST_GUILESS_MAIN(TestStringEdit)
#include "tst_stringedit.moc"
