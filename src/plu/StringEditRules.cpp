/*
 * Holds the rules of the multi-line text editor for a PLU's texts. Each mode fixes a line count
 * and the buffer it edits, and the country picks one of three font lists with a byte capacity per
 * font. StringEditor copies its mode's buffer at construction, parses it into lines, and keeps the
 * append, insert and delete switches in step as lines come and go. leaveText, append, insert and
 * deleteLine edit the lines. ok builds the text block, writes it back to the buffer and, for modes
 * below 10, raises gPLUChanged when the block changed.
 */
#include "plu/StringEditRules.h"

#include "platform/Error.h"
#include "platform/text/Ansi.h"
#include "state/PluEditorState.h"
#include "state/StringEditState.h"

#include <array>

namespace quorvane::plu {

namespace {

enum class FontList { G, T, SML };

// Decides both the font names (stringEditFonts) and the capacities (fontCapacity), so the two stay
// in step by position.
FontList fontListOf(qint16 country)
{
    switch (country) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 7:
        return FontList::G;
    case 37:
        return FontList::T;
    default:
        return FontList::SML;
    }
}

// Capacities by 0-based font position, G1 to G6, counted against the bytes of a line's ANSI text.
constexpr std::array<int, 6> GCapacity{32, 16, 48, 24, 48, 32};
// The T list takes the first four of these.
constexpr std::array<int, 15> SMLCapacity{48, 48, 48, 48, 24, 48, 48, 48, 48, 24, 24, 24, 24, 24, 16};

Error unknownMode(int mode) { return Error(QStringLiteral("The text editor has no mode %1.").arg(mode)); }

} // namespace

int stringEditMaxLines(int mode)
{
    switch (mode) {
    case EditDescription:
    case EditName:
        return 1;
    case EditIngredient:
        return 15;
    case EditSpecialMsg:
        return 8;
    case EditAdvert:
    case EditShopName:
        return 4;
    default:
        throw unknownMode(mode);
    }
}

// Description and name edit the PLU editor's own buffers; the other modes edit the string editor's
// state.
TextBuffer& stringEditBuffer(int mode)
{
    switch (mode) {
    case EditDescription:
        return gPluEditor().gTextBuf1;
    case EditName:
        return gPluEditor().gTextBuf3;
    case EditIngredient:
        return gStringEdit().gIngredientText;
    case EditSpecialMsg:
        return gStringEdit().gSpecialMsgText;
    case EditAdvert:
        return gStringEdit().gAdvertText;
    case EditShopName:
        return gStringEdit().gShopNameText;
    default:
        throw unknownMode(mode);
    }
}

// Names follow the capacity arrays by position: S1 to S5, M1 to M5 and L1 to L5 are positions 0 to
// 14 of SMLCapacity.
QStringList stringEditFonts(qint16 country)
{
    QStringList names;
    const auto group = [&](QChar letter, int count) {
        for (int i = 1; i <= count; ++i)
            names << letter + QString::number(i);
    };
    switch (fontListOf(country)) {
    case FontList::G:
        group(QLatin1Char('G'), 6);
        break;
    case FontList::T:
        group(QLatin1Char('T'), 4);
        break;
    case FontList::SML:
        group(QLatin1Char('S'), 5);
        group(QLatin1Char('M'), 5);
        group(QLatin1Char('L'), 5);
        break;
    }
    return names;
}

int fontCapacity(qint16 country, int position)
{
    const bool g = fontListOf(country) == FontList::G;
    // T reads SMLCapacity but has only four positions, so T positions 4 and up get capacity 0.
    const int count = g ? int(GCapacity.size()) : fontListOf(country) == FontList::T ? 4 : int(SMLCapacity.size());
    if (position < 0 || position >= count)
        return 0;
    return g ? GCapacity[position] : SMLCapacity[position];
}

int FindFontIndex(qint16 country, int code)
{
    const int count = int(stringEditFonts(country).size());
    // A font code outside 1 to the list's count gives position 1, not 0. On the G list, code 0 or
    // code 9 selects G2.
    return code >= 1 && code <= count ? code - 1 : 1;
}

bool fontRefused(qint16 country, int position, int length)
{
    const int capacity = fontCapacity(country, position);
    // Fonts of capacity 48 take a line of any length, while capacity 0 from an unknown position
    // refuses any non-empty line. For example, G2 (capacity 16) refuses a 20-byte line.
    return capacity < 48 && length > capacity;
}

int lineLimit(int mode, qint16 country, int code)
{
    // Names have a fixed limit of 22 whatever their font.
    return mode == EditName ? 22 : fontCapacity(country, FindFontIndex(country, code));
}

StringEditor::StringEditor(int mode, qint16 country)
    : m_mode(mode)
    , m_country(country)
    , m_maxLines(stringEditMaxLines(mode))
    , m_fonts(stringEditFonts(country))
    , m_atOpening(stringEditBuffer(mode).bytes)
{
    m_lines = records::ParseTextBytes(m_atOpening, m_maxLines);
    if (m_lines.isEmpty()) {
        m_lines.append(records::TextLine{1, {}});
        m_deleteEnabled = false;
    }
    lineAdded();
}

QString StringEditor::lineText(int i) const { return text::fromAnsi(line(i).bytes); }

int StringEditor::fontPosition(int i) const { return FindFontIndex(m_country, line(i).font); }

QString StringEditor::fontName(int i) const { return m_fonts.value(fontPosition(i)); }

int StringEditor::limit(int i) const { return lineLimit(m_mode, m_country, line(i).font); }

void StringEditor::boxHolds(const QString& boxText)
{
    if (!boxText.isEmpty())
        m_deleteEnabled = true;
}

StringEditor::Leave StringEditor::leaveText(int i, const QString& boxText, bool cancelled)
{
    // Bytes below 0x20 become 0 bytes. The cleaned text is returned even for an index outside the
    // lines, which changes nothing.
    QByteArray bytes = text::toAnsi(boxText);
    for (char& c : bytes)
        if (quint8(c) < 0x20)
            c = 0;
    Leave out{text::fromAnsi(bytes), false};
    if (i < 1 || i > lineCount())
        return out;
    if (!cancelled)
        m_lines[i - 1].bytes = bytes;
    // Even when cancelled, a line whose stored bytes are empty is removed, as long as another line
    // remains.
    if (m_lines[i - 1].bytes.isEmpty() && lineCount() > 1) {
        lineRemoved(i);
        out.removed = true;
    }
    return out;
}

bool StringEditor::fontFits(int i, int position) const
{
    return !fontRefused(m_country, position, int(line(i).bytes.size()));
}

// Font codes are 1-based and positions are 0-based.
void StringEditor::setFont(int i, int position) { m_lines[i - 1].font = quint8(position + 1); }

int StringEditor::append(int currentLine)
{
    // A new line is added only after a non-empty last line and below the mode's line count. The
    // returned number is then that new line.
    if (m_lines.last().bytes.isEmpty() || lineCount() >= m_maxLines)
        return currentLine;
    m_lines.append(records::TextLine{1, {}});
    m_deleteEnabled = true;
    lineAdded();
    return lineCount();
}

int StringEditor::insert(int currentLine, int lastOpened)
{
    if (!m_lines.first().bytes.isEmpty() && lineCount() < m_maxLines) {
        // The new line goes before currentLine, with its index clamped into the list. lastOpened
        // is returned as given, whether or not a line was added.
        m_lines.insert(qBound(0, currentLine - 1, lineCount()), records::TextLine{1, {}});
        lineAdded();
        m_deleteEnabled = true;
    }
    return lastOpened;
}

StringEditor::DeleteStep StringEditor::deleteLine(int currentLine, const QString& boxText)
{
    if (boxText.isEmpty())
        return {currentLine, false};
    if (lineCount() == 1) {
        m_lines.first().bytes.clear();
        m_deleteEnabled = false;
        return {0, true};
    }
    lineRemoved(currentLine);
    return {qMin(currentLine, lineCount()), false};
}

QByteArray StringEditor::block() const
{
    // An empty first line makes the whole block empty, whatever the later lines hold. Otherwise
    // the first line is kept and the later empty lines are dropped.
    if (m_lines.first().bytes.isEmpty())
        return QByteArray();
    QList<records::TextLine> lines;
    for (const records::TextLine& l : m_lines)
        if (lines.isEmpty() || !l.bytes.isEmpty())
            lines.append(l);
    return records::BuildTextBytes(lines);
}

QString StringEditor::ok(const TextSaveStep& save)
{
    const QByteArray bytes = block();
    const QString firstLine = bytes.isEmpty() ? QString() : lineText(1);
    // The save step runs only for modes from EditIngredient up, and only when one is given, before
    // the buffer is written.
    if (m_mode >= EditIngredient && save)
        save(bytes, firstLine);
    TextBuffer& buffer = stringEditBuffer(m_mode);
    buffer.bytes = bytes;
    buffer.changed = bytes.isEmpty() ? 0 : 1;
    // Raised only when the block differs from the bytes read at construction.
    if (m_mode < 10 && bytes != m_atOpening)
        gPluEditor().gPLUChanged = 1;
    return firstLine;
}

void StringEditor::lineAdded()
{
    // Reaching the line count turns both append and insert off; any later removal turns them back
    // on.
    if (lineCount() >= m_maxLines)
        m_appendEnabled = m_insertEnabled = false;
}

void StringEditor::lineRemoved(int i)
{
    // An index outside the lines removes nothing but still turns append and insert back on.
    if (i >= 1 && i <= lineCount())
        m_lines.remove(i - 1);
    m_appendEnabled = m_insertEnabled = true;
}

} // namespace quorvane::plu
