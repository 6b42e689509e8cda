#include "app/TextDumpReader.h"

#include "platform/db/Connection.h"
#include "platform/db/ValueRange.h"
#include "platform/text/Ansi.h"
#include "platform/text/LineSplitter.h"
#include "platform/text/TextFile.h"
#include "records/OtherRecords.h"

#include <algorithm>
#include <limits>

namespace quorvane::app {

namespace {

// Rows a record or a row may stand from its place: as far as the record dumps look for a record's row.
constexpr qsizetype kNear = 8;
// Rows read again with each line of them left out in turn, to find a line added to them.
constexpr qsizetype kMostRowsForOneLineMore = 4;

// A line in the form the dump gives a number: a blank (or a minus), digits, a blank; its number into `n`. Rows are
// found again by it: a number field's line has it, and a text field's does not (no text the program keeps looks so).
inline bool hasNumberForm(QByteArrayView line, qint64* n = nullptr)
{
    const qsizetype size = line.size();
    const char* const p = line.data();
    if (size < 3 || size > 20 || (p[0] != ' ' && p[0] != '-') || p[size - 1] != ' ')
        return false;
    qint64 v = 0;
    const char* const last = p + size - 1;
    const char* q = p + 1;
    for (; q != last && *q >= '0' && *q <= '9'; ++q)
        v = v * 10 + (*q - '0');
    if (q != last)
        return false;
    if (n)
        *n = p[0] == '-' ? -v : v;
    return true;
}

// The number of a line: one in the dump's form read at once, any other as readNumberLine reads it.
inline bool numberOf(QByteArrayView line, qint64* n)
{
    return hasNumberForm(line, n) || text::readNumberLine(QString::fromLatin1(line), n);
}

// The closing line as the dump writes it, and as it reads.
inline bool isClosingForm(QByteArrayView line) { return line == " 111 "; }
bool isClosingLine(QByteArrayView line)
{
    qint64 n = 0;
    return numberOf(line, &n) && n == 111;
}

// A number line as the operator reads it where it is named: its characters without the blanks around them.
QString shownNumber(QByteArrayView line) { return text::trimBlanks(QString::fromLatin1(line)).toString(); }

// A byte the exit writes as a blank: no text line of a dump holds one. (No byte of a character the code pages write
// in two is below 0x40.)
bool hasControlCharacter(QByteArrayView line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return quint8(c) < 0x20 || c == 0x7f; });
}

QString controlWhy() { return QStringLiteral("holds a control character, which no text of a dump holds"); }
QString longerWhy(int size) { return QStringLiteral("is longer than %1 characters").arg(size); }

QString badBytesWhy()
{
    return QStringLiteral("holds bytes that are no text in code page %1").arg(text::ansiCodePage());
}

} // namespace

// Where each line of the file begins, and its length, the lines split as every file the program reads is.
std::vector<TextDumpReader::LineSpan> TextDumpReader::linesOf(QByteArrayView text)
{
    std::vector<LineSpan> lines;
    lines.reserve(size_t(text.size() / 6));
    text::LineSplitter splitter;
    qsizetype at = 0;
    QByteArrayView piece;
    while (splitter.next(text, &at, &piece) != text::LineSplitter::Piece::More)
        lines.push_back({quint32(piece.data() - text.data()), quint32(piece.size())});
    while (splitter.emptyLineAtEnd())
        lines.push_back({quint32(text.size()), 0});
    return lines;
}

void RowValues::text(QByteArrayView utf8)
{
    const qsizetype at = m_utf8.size();
    m_utf8.append(utf8);
    m_values.append(Value{0, at, utf8.size(), true});
}

void RowValues::text(QStringView t)
{
    const qsizetype at = m_utf8.size();
    m_utf8.resize(at + m_encoder.requiredSpace(t.size()));
    char* end = m_encoder.appendToBuffer(m_utf8.data() + at, t);
    m_utf8.truncate(end - m_utf8.constData());
    m_values.append(Value{0, at, m_utf8.size() - at, true});
}

QString RowValues::shown(qsizetype index) const
{
    const Value& v = m_values[index];
    return v.text ? QLatin1Char('"') + QString::fromUtf8(m_utf8.constData() + v.at, v.size) + QLatin1Char('"')
                  : QString::number(v.number);
}

void RowValues::appendTo(QList<QVariant>* out) const
{
    for (const Value& v : m_values)
        out->append(v.text ? QVariant(QString::fromUtf8(m_utf8.constData() + v.at, v.size))
                           : QVariant(qlonglong(v.number)));
}

void RowValues::bindTo(db::Statement& st) const
{
    for (int i = 0; i < m_values.size(); ++i) {
        const Value& v = m_values[i];
        if (v.text)
            st.bindText(i, QByteArrayView(m_utf8.constData() + v.at, v.size));
        else
            st.bindInt64(i, v.number);
    }
}

TextDumpReader::TextDumpReader(const TableDump& d, QList<db::FieldInfo> fields, const QByteArray& bytes,
                               records::RecordsInRowOrder records, qint64 expected)
    : m_d(d)
    , m_fields(std::move(fields))
    , m_checks(d.fields.size())
    , m_records(std::move(records))
    , m_expected(expected)
    , m_span(d.fields.size() + (d.marker ? 1 : 0))
{
    // The numbers a record of the other files carries: the row and its record would disagree otherwise.
    if (records::isOtherRecordTable(d.table)) {
        const QString key = records::otherRecordKeyField(d.table);
        for (qsizetype i = 0; i < d.fields.size(); ++i)
            m_checks[i] = FieldCheck{records::otherRecordRange(d.table, d.fields[i].name),
                                     d.fields[i].name.compare(key, Qt::CaseInsensitive) == 0};
    }
    for (qsizetype i = 0; i < d.fields.size(); ++i) {
        const bool number = d.fields[i].kind == DumpLine::Number;
        const auto range = db::wholeNumberRange(m_fields[i].typeCode);
        m_isNumber.push_back(number);
        m_numbers.push_back(0);
        // A number field of the schema holds its whole numbers, a real one any; no text field holds a number.
        m_ranges.push_back(range ? std::pair{range->min, range->max}
                               : m_fields[i].kind == db::FieldKind::Real
                               ? std::pair{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}
                               : std::pair{qint64(1), qint64(0)});
    }
    for (qsizetype i = 0; i < d.fields.size() && m_records.size() > 0; ++i)
        if (d.fields[i].kind == DumpLine::Number
            && d.fields[i].name.compare(m_records.keyField(), Qt::CaseInsensitive) == 0)
            m_keyAt = i;
    m_rowsSaved = expected >= 0 ? expected : m_keyAt >= 0 && m_records.fillTheFile() ? m_records.size() : -1;
    // An editor may have put a byte-order mark in front; the dumps are written without.
    m_bytes = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    m_cutShort = !m_bytes.isEmpty() && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r');
    m_lines = linesOf(m_bytes);
    m_count = qsizetype(m_lines.size());
}

bool TextDumpReader::isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

bool TextDumpReader::allBlank(qsizetype from, qsizetype to) const
{
    for (qsizetype i = from; i < to; ++i)
        if (!isBlank(line(i)))
            return false;
    return true;
}

bool TextDumpReader::fitsAt(qsizetype at, qsizetype row, qsizetype skip) const
{
    const qsizetype last = at + m_span - 1;
    if (at < 0 || last + (skip >= 0 && last >= skip ? 1 : 0) >= m_count)
        return false;
    // Lines at or after a line stepped over come one later.
    const qsizetype later = skip >= 0 && skip <= last ? skip : m_count;
    auto lineOf = [&](qsizetype k) { return line(at + k + (at + k >= later ? 1 : 0)); };
    const qsizetype fields = qsizetype(m_isNumber.size());
    // The numbers are kept for the reading of the row, which in step comes next.
    m_numbersAt = -1;
    for (qsizetype i = 0; i < fields; ++i)
        if (hasNumberForm(lineOf(i), &m_numbers[size_t(i)]) != bool(m_isNumber[size_t(i)]))
            return false;
    if (isKeyed(row) && m_numbers[size_t(m_keyAt)] != m_records.key(row))
        return false;
    m_numbersAt = later == m_count ? at : -1;
    // A row of a table of closing lines ends with one; without its record's key to say otherwise, it does not begin
    // with one (the closing line of the row before it).
    return !m_d.marker || (isClosingForm(lineOf(fields)) && (isKeyed(row) || !isClosingForm(lineOf(0))));
}

bool TextDumpReader::nextFitsAt(qsizetype at, qsizetype row) const
{
    if (at >= m_count)
        return true;
    if (at + m_span < m_count || (at + m_span == m_count && !m_cutShort))
        return fitsAt(at, row);
    // The file ends inside that row: after the last row, only empty lines; cut in a row the set holds, lines that
    // read as its own.
    if (allBlank(at, m_count))
        return true;
    if (m_rowsSaved >= 0 && row >= m_rowsSaved)
        return false;
    // A last line without its end may have lost a part: it is not looked at.
    for (qsizetype i = 0; i < m_d.fields.size() && at + i < m_count - (m_cutShort ? 1 : 0); ++i) {
        qint64 n = 0;
        if (m_d.fields[i].kind == DumpLine::Number
            && (!hasNumberForm(line(at + i))
                || (i == m_keyAt && isKeyed(row) && !(numberOf(line(at + i), &n) && n == m_records.key(row)))))
            return false;
    }
    return true;
}

TextDumpReader::Row TextDumpReader::next(RowValues* values, bool* changed)
{
    *changed = false;
    for (;;) {
        Plan p{Plan::Read, 0};
        if (!m_plans.empty()) {
            p = m_plans.front();
            m_plans.pop_front();
        } else if (!plan(&p)) {
            return Row::End;
        }
        switch (p.kind) {
        case Plan::Read:
            return read(p, values, changed);
        case Plan::Lost: {
            m_row = p.row;
            m_rowStart = p.line;
            const QString of = described(p.row);
            m_named.add(text::LineLeftOut{
                p.line + 1,
                {},
                {},
                QStringLiteral("the row that begins here%1 does not read in step with the rows around it: a line of "
                               "it is lost or one is added; it is left out")
                    .arg(of.isEmpty() ? QString() : QStringLiteral(" (%1 by its scale record)").arg(of))});
            return Row::LeftOut;
        }
        case Plan::Stray:
            for (qsizetype i = p.line; i < p.end; ++i)
                m_named.add(text::LineLeftOut{i + 1,
                                              {},
                                              {},
                                              isBlank(line(i)) ? QStringLiteral("an empty line, stepped over")
                                                               : QStringLiteral("a line no row holds, stepped over")});
            break;
        case Plan::Cut:
            m_cut = true;
            m_rowStart = p.line;
            if (m_expected < 0) // the count of the set says it otherwise
                m_named.add(text::LineLeftOut{
                    p.line + 1, {}, {}, QStringLiteral("the file ends inside the row that begins here")});
            m_plans.clear();
            m_at = m_count;
            return Row::End;
        }
    }
}

// Plans the rows from m_at on: a row in step when it fits where it stands and the row after it fits after it;
// otherwise the rows up to the next place where two rows in a row fit again.
bool TextDumpReader::plan(Plan* next)
{
    if (m_at >= m_count)
        return false;
    if (m_at + m_span > m_count || (m_cutShort && m_at + m_span == m_count)) {
        if (allBlank(m_at, m_count) || (m_rowsSaved >= 0 && m_next >= m_rowsSaved))
            *next = {Plan::Stray, m_at, -1, -1, m_count};
        else
            *next = {Plan::Cut, m_at};
        m_at = m_count;
        return true;
    }
    if ((m_fits || fitsAt(m_at, m_next)) && nextFitsAt(m_at + m_span, m_next + 1)) {
        *next = {Plan::Read, m_at, m_next};
        m_at += m_span;
        ++m_next;
        // Where the row after it is a whole one, it was found to fit.
        m_fits = m_at + m_span < m_count || (m_at + m_span == m_count && !m_cutShort);
        return true;
    }
    const auto [to, toRow] = findAnchor(m_at, m_next);
    resolve(m_at, m_next, to, toRow);
    m_at = to;
    m_next = toRow;
    m_fits = to < m_count;
    if (m_plans.empty())
        return plan(next);
    *next = m_plans.front();
    m_plans.pop_front();
    return true;
}

std::vector<qsizetype> TextDumpReader::rowsOfKey(qint64 key) const
{
    if (m_byKey.empty()) {
        m_byKey.reserve(size_t(m_records.size()));
        for (qsizetype i = 0; i < m_records.size(); ++i)
            m_byKey.emplace_back(m_records.key(i), i);
        std::sort(m_byKey.begin(), m_byKey.end());
    }
    std::vector<qsizetype> rows;
    for (auto it = std::lower_bound(m_byKey.begin(), m_byKey.end(), std::pair<qint64, qsizetype>{key, 0});
         it != m_byKey.end() && it->first == key; ++it)
        rows.push_back(it->second);
    return rows;
}

// The next place after `from` where a row after `row` fits and the row after it fits too, and the row that begins
// there: by its record's key where the table's records reach that far, else the row its distance from `from` gives.
// The end of the file when there is none.
std::pair<qsizetype, qsizetype> TextDumpReader::findAnchor(qsizetype from, qsizetype row)
{
    // First the rows in step: a line damaged where it stands is the likeliest, and where rows are all numbers their
    // lines alone cannot tell a row from one a line away.
    for (qsizetype t = 1; t <= kNear && from + t * m_span < m_count; ++t)
        if (fitsAt(from + t * m_span, row + t) && nextFitsAt(from + (t + 1) * m_span, row + t + 1))
            return {from + t * m_span, row + t};
    for (qsizetype at = from; at < m_count; ++at) {
        const qsizetype estimate = row + (at - from + m_span / 2) / m_span;
        std::vector<qsizetype> candidates;
        qint64 key = 0;
        if (m_keyAt >= 0 && at + m_keyAt < m_count && numberOf(line(at + m_keyAt), &key))
            candidates = rowsOfKey(key);
        std::sort(candidates.begin(), candidates.end(),
                  [&](qsizetype a, qsizetype b) { return std::abs(a - estimate) < std::abs(b - estimate); });
        if (!isKeyed(estimate))
            candidates.push_back(estimate);
        for (const qsizetype r : candidates)
            if (r > row && fitsAt(at, r) && nextFitsAt(at + m_span, r + 1))
                return {at, r};
    }
    // Rows the file lost at its end are not looked for in it.
    const qsizetype rows = row + (m_count - from + m_span / 2) / m_span;
    return {m_count, m_rowsSaved >= row ? std::min<qsizetype>(m_rowsSaved, rows) : rows};
}

// The rows [row, toRow) stand in the lines [from, to): in step when they fill them exactly; otherwise a line was lost
// or added. Where one added line can be left out so that every row fits, and every such line leaves the rows the
// same, it is stepped over. Otherwise the rows that fit from the front, and those that fit from the back, are read
// where they stand; a row that a lost or added line may lie in is left out.
void TextDumpReader::resolve(qsizetype from, qsizetype row, qsizetype to, qsizetype toRow)
{
    const qsizetype rows = toRow - row;
    const qsizetype more = (to - from) - rows * m_span;
    if (rows <= 0) {
        if (to > from)
            m_plans.push_back({Plan::Stray, from, -1, -1, to});
        return;
    }
    if (more == 0) {
        for (qsizetype t = 0; t < rows; ++t)
            m_plans.push_back({Plan::Read, from + t * m_span, row + t});
        return;
    }
    if (more == 1 && rows <= kMostRowsForOneLineMore && oneLineMore(from, row, to, toRow))
        return;
    qsizetype front = 0, back = 0;
    while (front < rows && from + (front + 1) * m_span <= to && fitsAt(from + front * m_span, row + front))
        ++front;
    while (back < rows && to - (back + 1) * m_span >= from && fitsAt(to - (back + 1) * m_span, toRow - 1 - back))
        ++back;
    // The rows a lost or added line may lie in: after the rows before it that fit from the front, before those
    // after it that fit from the back.
    const qsizetype lo = toRow - 1 - back, hi = row + front;
    const qsizetype first = std::clamp(std::min(lo, hi), row, toRow - 1);
    const qsizetype last = std::clamp(std::max(lo, hi), row, toRow - 1);
    for (qsizetype r = row; r < first; ++r)
        m_plans.push_back({Plan::Read, from + (r - row) * m_span, r});
    const qsizetype lostFrom = from + (first - row) * m_span;
    for (qsizetype r = first; r <= last; ++r)
        m_plans.push_back({Plan::Lost, std::clamp(lostFrom + (r - first) * m_span, from, std::max(from, to - 1)), r});
    for (qsizetype r = last + 1; r < toRow; ++r)
        m_plans.push_back({Plan::Read, to - (toRow - r) * m_span, r});
}

// One line more than the rows hold: the lines whose leaving out lets every row fit. Taken when they are copies of
// one another (or the one), so that the rows read the same whichever is left out.
bool TextDumpReader::oneLineMore(qsizetype from, qsizetype row, qsizetype to, qsizetype toRow)
{
    std::vector<qsizetype> extra;
    for (qsizetype skip = from; skip < to; ++skip) {
        bool all = true;
        for (qsizetype t = 0; all && t < toRow - row; ++t)
            all = fitsAt(from + t * m_span, row + t, skip);
        if (all)
            extra.push_back(skip);
    }
    // Rows read the same whichever of the lines is left out where those lines are all the same. Where they are not,
    // a copy of the line before or after it (a line doubled) is the likelier: every line but such copies would then
    // have to be the same.
    auto same = [&](const std::vector<qsizetype>& lines) {
        for (qsizetype i = lines.front(); i < lines.back(); ++i)
            if (line(i) != line(i + 1))
                return false;
        return true;
    };
    if (!extra.empty() && !same(extra))
        std::erase_if(extra, [&](qsizetype i) {
            return !(i > 0 && line(i - 1) == line(i)) && !(i + 1 < m_count && line(i + 1) == line(i));
        });
    if (extra.empty() || !same(extra))
        return false;
    const qsizetype skip = extra.back();
    m_plans.push_back({Plan::Stray, skip, -1, -1, skip + 1});
    for (qsizetype t = 0; t < toRow - row; ++t)
        m_plans.push_back({Plan::Read, from + t * m_span, row + t, skip});
    return true;
}

void TextDumpReader::refuse(qsizetype line, const QString& field, QStringView value, const QString& why)
{
    if (!m_refused)
        m_refusal = text::LineLeftOut{line + 1, field, value.left(40).toString(), why};
    m_refused = true;
    m_refusedBesidesKey = m_refusedBesidesKey || field.isEmpty() || line != m_keyLine;
}

// A number that the field's record cannot carry: its row is left out when it is the record's key; otherwise it is
// kept as 0, named.
void TextDumpReader::outsideRecord(qsizetype line, const QString& field, std::pair<qint64, qint64> carried,
                                   bool recordKey)
{
    const QString outside =
        QStringLiteral("is outside the %1 to %2 its scale record carries").arg(carried.first).arg(carried.second);
    const QString value = shownNumber(this->line(line));
    if (recordKey)
        refuse(line, field, value, outside);
    else
        m_changes << text::LineLeftOut{line + 1, field, value, outside + QStringLiteral("; kept as 0")};
}

// Appends the row's values in field order. A row with a line that cannot be stored is left out and named; a value its
// record cannot carry is read as 0, named, and `changed` set.
TextDumpReader::Row TextDumpReader::read(const Plan& p, RowValues* values, bool* changed)
{
    // Lines at or after a line stepped over come one later.
    const qsizetype later = p.skip >= 0 ? p.skip : m_count;
    auto at = [&](qsizetype k) { return p.line + k + (p.line + k >= later ? 1 : 0); };
    m_row = p.row;
    m_rowStart = at(0);
    m_refused = false;
    m_refusedBesidesKey = false;
    m_keyLine = isKeyed(p.row) ? at(m_keyAt) : -1;
    const qsizetype before = values->size();
    const bool known = p.skip < 0 && p.line == m_numbersAt; // the numbers fitsAt read
    for (qsizetype i = 0; i < m_d.fields.size(); ++i) {
        const db::FieldInfo& f = std::as_const(m_fields)[i];
        const qsizetype k = at(i);
        const QByteArrayView t = line(k);
        if (m_isNumber[size_t(i)]) {
            qint64 n = m_numbers[size_t(i)];
            const auto& carried = std::as_const(m_checks)[i].carried;
            if ((!known && !numberOf(t, &n)) || n < m_ranges[size_t(i)].first || n > m_ranges[size_t(i)].second)
                refuse(k, f.name, shownNumber(t), QStringLiteral("is not a value of this number field"));
            else if (carried && (n < carried->first || n > carried->second)) {
                outsideRecord(k, f.name, *carried, std::as_const(m_checks)[i].recordKey);
                n = 0;
            }
            values->number(n);
            continue;
        }
        // ASCII, all most texts hold, is its own UTF-8 where the code page keeps it as it is. A line is decoded
        // alone, so that a lead byte at its end cannot take the line end after it.
        if (text::isAscii(t) && m_keepsAscii) {
            if (hasControlCharacter(t))
                refuse(k, f.name, QString::fromLatin1(t), controlWhy());
            else if (f.size > 0 && t.size() > f.size)
                refuse(k, f.name, QString::fromLatin1(t), longerWhy(f.size));
            values->text(t);
            continue;
        }
        // Bytes that are no text: the decoder says so, or leaves a lead byte at the end without its partner, which
        // the text would then not give back.
        m_decoder.resetState();
        const QString decoded = m_decoder.decode(t);
        if (m_decoder.hasError() || m_encoder.encode(decoded) != t)
            refuse(k, f.name, decoded, badBytesWhy());
        else if (hasControlCharacter(t))
            refuse(k, f.name, decoded, controlWhy());
        else if (f.size > 0 && decoded.size() > f.size)
            refuse(k, f.name, decoded, longerWhy(f.size));
        values->text(decoded);
    }
    if (m_d.marker && !isClosingLine(line(at(m_d.fields.size()))))
        refuse(at(0), {}, {}, QStringLiteral("the row that begins here does not end with a closing line"));
    const KeyTaken key = isKeyed(p.row) && (m_refused || values->numberAt(before + m_keyAt) != m_records.key(p.row))
        ? takeKey(p.line, p.row, p.skip, values, before)
        : KeyTaken::No;
    if (m_refused || key == KeyTaken::Refused) {
        const QString of = isKeyed(p.row) ? described(p.row) : QString();
        m_refusal.reason += of.isEmpty() ? QStringLiteral("; the row is left out")
                                         : QStringLiteral("; the row, %1 by its scale record, is left out").arg(of);
        m_named.add(m_refusal);
        m_changes.clear();
        values->resize(before);
        return Row::LeftOut;
    }
    if (!m_changes.isEmpty()) {
        for (const text::LineLeftOut& c : std::as_const(m_changes))
            m_named.add(c);
        m_changes.clear();
        *changed = true;
    }
    return Row::Whole;
}

// The key of a row where the table's records reach, which the record at its place says, where the rows on either
// side read their records' keys (the records are in step with the rows there). A key line that does not read, or
// reads as the key of another record near it, is damage: the row takes its record's key, named, when the rest of it
// reads and no other record near it has that key. A record whose key another record near it has is the damaged one:
// the row keeps its own, and the record reload names the record. Otherwise the row is left out (Refused).
TextDumpReader::KeyTaken TextDumpReader::takeKey(qsizetype at, qsizetype row, qsizetype skip, RowValues* values,
                                                 qsizetype first)
{
    auto lineAt = [&](qsizetype k) { return at + k + (skip >= 0 && at + k >= skip ? 1 : 0); };
    auto keyAtLine = [&](qsizetype l, qint64 key) {
        qint64 n = 0;
        return l < 0 || l >= m_count || (numberOf(line(l), &n) && n == key);
    };
    const qsizetype keyLine = lineAt(m_keyAt);
    const qint64 recordKey = m_records.key(row);
    qint64 n = 0;
    const bool reads = numberOf(line(keyLine), &n);
    if (reads && n == recordKey)
        return KeyTaken::No;
    if ((row > 0 && !keyAtLine(lineAt(m_keyAt - m_span), m_records.key(row - 1)))
        || (isKeyed(row + 1) && !keyAtLine(lineAt(m_keyAt + m_span), m_records.key(row + 1))))
        return KeyTaken::No;
    const bool recordRepeats = nearKey(row, recordKey);
    const bool lineRepeats = reads && nearKey(row, n);
    if (reads && !lineRepeats && recordRepeats)
        return KeyTaken::No;
    if ((reads && !lineRepeats) || recordRepeats || m_refusedBesidesKey || recordKey < m_ranges[size_t(m_keyAt)].first
        || recordKey > m_ranges[size_t(m_keyAt)].second) {
        refuse(keyLine, m_fields[m_keyAt].name, shownNumber(line(keyLine)),
               QStringLiteral("is not the number of the scale record at its place"));
        return KeyTaken::Refused;
    }
    m_refused = false; // the refusal was the key line's
    values->setNumber(first + m_keyAt, recordKey);
    m_named.add(text::LineLeftOut{keyLine + 1, m_fields[m_keyAt].name, shownNumber(line(keyLine)),
                                  QStringLiteral("is not the number of its row: the row takes %1 of the scale record "
                                                 "at its place")
                                      .arg(described(row))});
    return KeyTaken::Taken;
}

// Whether a record within reach of the row's place, but for its own, has the key.
bool TextDumpReader::nearKey(qsizetype row, qint64 key) const
{
    for (qsizetype r = std::max<qsizetype>(0, row - kNear); r <= row + kNear && r < m_records.size(); ++r)
        if (r != row && m_records.key(r) == key)
            return true;
    return false;
}

QString TextDumpReader::described(qsizetype row) const
{
    return row >= 0 && row < m_records.size() ? m_records.described(row) : QString();
}

} // namespace quorvane::app
