#pragma once

#include "app/TableDumps.h"
#include "platform/db/Connection.h"
#include "platform/text/Ansi.h"
#include "platform/text/LinesLeftOut.h"
#include "records/ScaleRecordDumps.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::db {
class Statement;
}

namespace quorvane::app {

// The values of rows read from a dump, typed and already in UTF-8, so binding them needs no QVariant.
class RowValues {
public:
    void number(qint64 n) { m_values.append(Value{n, 0, 0, false}); }
    void text(QStringView t);
    void text(QByteArrayView utf8);
    qsizetype size() const { return m_values.size(); }
    void resize(qsizetype n) { m_values.resize(n); }
    void clear()
    {
        m_values.clear();
        m_utf8.truncate(0); // keeps its room for the next batch
    }
    bool isText(qsizetype index) const { return m_values[index].text; }
    qint64 numberAt(qsizetype index) const { return m_values[index].number; }
    QByteArrayView textAt(qsizetype index) const
    {
        const Value& v = m_values[index];
        return QByteArrayView(m_utf8.constData() + v.at, v.size);
    }
    void setNumber(qsizetype index, qint64 n) { m_values[index] = Value{n, 0, 0, false}; }
    // A value as the operator reads it: a number's digits, a text in quotes.
    QString shown(qsizetype index) const;
    void appendTo(QList<QVariant>* out) const;
    void bindTo(db::Statement& st) const;

private:
    struct Value {
        qint64 number;
        qsizetype at, size; // of a text, in m_utf8
        bool text;
    };
    QList<Value> m_values;
    QByteArray m_utf8;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

// Reads the rows of one text dump as the start loads them. Every value is one line, so a row is as many lines as its
// fields, and its closing line. A row in step with the rows around it is given with its values, or left out and named
// where a line of it cannot be stored (an empty line where a number stands is that number's damage). Where the rows
// read out of step (a line lost or added), the reader finds where they begin again: by the keys of the table's
// records in row order, by the closing lines, and by what the lines hold (a number where a number stands). A line
// added whose rows read the same whichever copy is left is stepped over; otherwise the rows it cannot tell apart are
// left out, each named, by what its record holds where the table has records. A row whose key does not read, or reads
// as a neighbour's key, takes the key of the record at its place, named.
class TextDumpReader {
public:
    enum class Row {
        Whole,
        LeftOut, // named
        End,
    };

    // `fields`: the schema's fields, in dump order; `records`: the table's records in row order, none where it has
    // none; `expected`: the rows the file was saved with, -1 where its set does not say.
    TextDumpReader(const TableDump& d, QList<db::FieldInfo> fields, const QByteArray& bytes,
                   records::RecordsInRowOrder records, qint64 expected);

    // The next row: Whole with its values appended to `values` (`changed` where a value was brought within what its
    // record carries), LeftOut, or End.
    Row next(RowValues* values, bool* changed);
    // The place of the row next() gave among the rows the file was written with, from 0.
    qsizetype row() const { return m_row; }
    // The line the row next() gave begins at, from 0.
    qsizetype rowStart() const { return m_rowStart; }
    // Whether the file ends inside a row.
    bool cut() const { return m_cut; }
    // Each line not loaded as the file holds it, with why.
    text::LinesLeftOut& named() { return m_named; }

private:
    // What becomes of lines of the file, decided before they are read.
    struct Plan {
        enum Kind { Read, Lost, Stray, Cut } kind;
        qsizetype line; // the first
        qsizetype row = -1;
        qsizetype skip = -1; // Read: a line added within the rows, stepped over
        qsizetype end = 0;   // Stray: after the last
    };
    struct LineSpan {
        quint32 at, size; // small, as a dump has a few hundred thousand lines
    };
    // A value the record carries that the line does not: the row takes it.
    enum class KeyTaken { No, Taken, Refused };

    QByteArrayView line(qsizetype i) const
    {
        return QByteArrayView(m_bytes.constData() + m_lines[size_t(i)].at, m_lines[size_t(i)].size);
    }
    static std::vector<LineSpan> linesOf(QByteArrayView text);
    static bool isBlank(QByteArrayView line);
    bool allBlank(qsizetype from, qsizetype to) const;
    bool isKeyed(qsizetype row) const { return m_keyAt >= 0 && row < m_records.size(); }
    // Whether the row `row` may begin at `at`: numbers where numbers stand, its record's key, its closing line.
    bool fitsAt(qsizetype at, qsizetype row, qsizetype skip = -1) const;
    // The same for the row after one, which may be cut by the end of the file or be the end.
    bool nextFitsAt(qsizetype at, qsizetype row) const;

    bool plan(Plan* next);
    std::pair<qsizetype, qsizetype> findAnchor(qsizetype from, qsizetype row);
    std::vector<qsizetype> rowsOfKey(qint64 key) const;
    void resolve(qsizetype from, qsizetype row, qsizetype to, qsizetype toRow);
    bool oneLineMore(qsizetype from, qsizetype row, qsizetype to, qsizetype toRow);
    Row read(const Plan& p, RowValues* values, bool* changed);
    KeyTaken takeKey(qsizetype at, qsizetype row, qsizetype skip, RowValues* values, qsizetype first);
    bool nearKey(qsizetype row, qint64 key) const;
    QString described(qsizetype row) const;

    void refuse(qsizetype line, const QString& field, QStringView value, const QString& why);
    void outsideRecord(qsizetype line, const QString& field, std::pair<qint64, qint64> carried, bool recordKey);

    struct FieldCheck {
        std::optional<std::pair<qint64, qint64>> carried; // the range its scale record carries
        bool recordKey = false;                           // a key that is not carried leaves its row without a record
    };

    const TableDump& m_d;
    QList<db::FieldInfo> m_fields;
    QList<FieldCheck> m_checks;
    std::vector<char> m_isNumber;                    // by field
    mutable std::vector<qint64> m_numbers;           // of the row fitsAt read last, by field
    mutable qsizetype m_numbersAt = -1;              // where it begins; -1: none whole
    std::vector<std::pair<qint64, qint64>> m_ranges; // the whole numbers each field holds
    records::RecordsInRowOrder m_records;
    qsizetype m_keyAt = -1;  // the field the records' keys are of
    qint64 m_expected;       // as the set says
    qint64 m_rowsSaved = -1; // as the set or the records say
    QByteArray m_bytes;
    std::vector<LineSpan> m_lines; // where each begins in m_bytes, and its length
    qsizetype m_count = 0;         // lines
    qsizetype m_span = 0;          // lines of a row
    bool m_cutShort = false;
    bool m_keepsAscii = text::ansiKeepsAscii();
    text::Decoder m_decoder{text::Encoding::Ansi}; // for a line of other characters than ASCII
    text::Encoder m_encoder{text::Encoding::Ansi};
    mutable std::vector<std::pair<qint64, qsizetype>> m_byKey; // the records' keys sorted, made when first needed

    qsizetype m_at = 0;   // where the rows not yet planned begin
    qsizetype m_next = 0; // the row expected there
    bool m_fits = false;  // that row was found to fit there
    std::deque<Plan> m_plans;

    qsizetype m_row = -1;
    qsizetype m_rowStart = 0;
    bool m_cut = false;
    text::LinesLeftOut m_named;
    bool m_refused = false;           // a line of the row cannot be stored
    bool m_refusedBesidesKey = false; // one besides its key line
    qsizetype m_keyLine = -1;         // of the row, where its records give its key
    text::LineLeftOut m_refusal;      // the first of them
    QList<text::LineLeftOut> m_changes;
};

} // namespace quorvane::app
