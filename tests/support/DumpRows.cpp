/*
 * Reads, writes and fills the tables described by app::tableDumps() directly through the shared
 * connection. columns() quotes each dump field and joins them in field order, and both rowsOf and
 * insertRow use that list, so values match d.fields by position. insertSampleRows inserts rows
 * built from fixed numbers and texts. For each row it returns the values the dump is expected to
 * give back, in that same order.
 */
#include "DumpRows.h"

#include "platform/Quoted.h"
#include "records/OtherRecords.h"
#include "state/SharedData.h"

#include <QStringList>

#include <algorithm>

namespace quorvane::test {

namespace {
QString columns(const app::TableDump& d)
{
    QStringList cols;
    for (const app::DumpField& f : d.fields)
        cols << quoted(f.name);
    return cols.join(QLatin1Char(','));
}

} // namespace

QList<QVariantList> rowsOf(const app::TableDump& d)
{
    // Ordered by rowid, so rows come back in insertion order; each row holds one value per dump
    // field.
    db::Statement st = gDBConnection.prepare(
        QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns(d), d.table));
    QList<QVariantList> rows;
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < d.fields.size(); ++i)
            row << st.column(i);
        rows << row;
    }
    return rows;
}

void insertRow(const app::TableDump& d, const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < d.fields.size(); ++i)
        marks << QStringLiteral("?");
    // One "?" per field: values must hold d.fields.size() items, bound in field order.
    gDBConnection.exec(
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(d.table, columns(d), marks.join(QLatin1Char(','))),
        values);
}

const app::TableDump& dumpOf(const QString& table)
{
    for (const app::TableDump& d : app::tableDumps())
        if (d.table == table)
            return d;
    // An unknown table ends the run here, so the function never returns without a reference.
    qFatal("no dump for %s", qPrintable(table));
}

qint64 totalDumpedRows()
{
    qint64 n = 0;
    // Sums the row counts of every dump table, reading each table in full.
    for (const app::TableDump& d : app::tableDumps())
        n += rowsOf(d).size();
    return n;
}

QList<QVariantList> insertSampleRows(const app::TableDump& d, int count)
{
    // Includes both ends of the 32-bit signed range along with small values.
    static const QList<qint64> numbers{0, -1, 2147483647, -2147483648LL, 16, 111, 255, 97, 997};
    static const QStringList texts{QStringLiteral("17"),
                                   QString(),
                                   QStringLiteral("Line one\r\nLine two"),
                                   QStringLiteral("Name\r\n123"),
                                   QStringLiteral("x\n-\n5"),
                                   QStringLiteral("1.5\r\n.5\r\n-\r\n7"),
                                   QStringLiteral("Trailing\r\n"),
                                   QStringLiteral("\u00c4\u00d6\u00dc \u20ac 111"),
                                   QStringLiteral("  0.  0.  0.  1"),
                                   QStringLiteral("12")};
    // The reload leaves out a row that repeats a key, and keeps a number within what the other files' record
    // carries: the first number of the key tells the rows apart, and the numbers of a record stay within it.
    qsizetype distinct = -1;
    // Scanning from last to first leaves distinct at the first Number field that belongs to the
    // key, or -1 if there is none.
    for (qsizetype i = d.fields.size() - 1; i >= 0; --i)
        if (d.fields[i].kind == app::DumpLine::Number && d.key.contains(d.fields[i].name))
            distinct = i;
    const QList<db::FieldInfo>& schema = gDBConnection.fields(d.table);
    // Matches the field name case-insensitively. It gives -1 for an unknown field or one without a
    // positive size, and left(-1) then keeps the whole text.
    auto sizeOf = [&](const QString& field) {
        for (const db::FieldInfo& f : schema)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                return f.size > 0 ? qsizetype(f.size) : qsizetype(-1);
        return qsizetype(-1);
    };
    QList<QVariantList> expected;
    for (int r = 0; r < count; ++r) {
        QVariantList row, back;
        for (int i = 0; i < d.fields.size(); ++i) {
            // k shifts by 3 per row: field 0 uses entry 0 in row 0 and entry 3 in row 1, so rows
            // differ across both lists.
            const int k = r * 3 + i;
            switch (d.fields[i].kind) {
            case app::DumpLine::Number: {
                const auto carried = records::otherRecordRange(d.table, d.fields[i].name);
                qint64 n = numbers[(i == distinct ? r : k) % numbers.size()];
                if (carried)
                    n = i == distinct ? carried->first + r : std::clamp(n, carried->first, carried->second);
                row << n;
                back << QVariant(qlonglong(n));
                break;
            }
            case app::DumpLine::Text: { // within the field, as the program keeps its texts
                const QString text = texts[k % texts.size()].left(sizeOf(d.fields[i].name));
                row << text;
                back << app::dumpLineText(text);
                break;
            }
            }
        }
        // Rows are inserted one at a time, so each gets the next rowid in order.
        insertRow(d, row);
        expected << back;
    }
    return expected;
}

} // namespace quorvane::test
