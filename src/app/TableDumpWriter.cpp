#include "app/TableDumps.h"

#include "platform/Error.h"
#include "platform/Quoted.h"
#include "platform/events/EventPump.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "state/SharedData.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>

// The exit's half of the text dumps: every table's rows written to its file, a line for each value.
namespace quorvane::app {

namespace {

bool wholeNumberOf(const QVariant& v, qint64* n)
{
    if (v.isNull()) { // a number that holds no value is written as the value a new row gets
        *n = 0;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        *n = v.toLongLong();
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        const bool ok = std::trunc(d) == d && std::fabs(d) < 9.0e18;
        *n = ok ? qint64(d) : 0;
        return ok;
    }
    case QMetaType::QString:
        return text::readNumberLine(v.toString(), n);
    default:
        return false;
    }
}

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Printable ASCII only: the line is written as it is.
bool isPlainAsciiLine(QByteArrayView utf8)
{
    for (char c : utf8)
        if (quint8(c) < 0x20 || quint8(c) >= 0x7f)
            return false;
    return true;
}

// A dump file's bytes, built line by line in the code page. ASCII is the same in the code pages the program
// writes, so numbers and plain texts go in as they are; a text with other characters goes through one encoder
// kept for the whole file, since one made for each line would cost more than the line. Lines are written at
// a position of our own: QByteArray's append cost more per line than the line itself.
class DumpWriter {
public:
    // Builds into `bytes`; its room is kept, so one array serves every file of a dump.
    explicit DumpWriter(QByteArray* bytes)
        : m_bytes(*bytes)
        , m_encoder(text::Encoding::Ansi)
        , m_keepsAscii(text::ansiKeepsAscii())
    {
        m_bytes.resize(m_bytes.capacity());
        m_at = m_bytes.data();
    }

    void number(qint64 value)
    {
        if (!m_keepsAscii) {
            encodeLine(text::numberLine(value));
            return;
        }
        char* p = room(text::NumberLineMaxSize + 2);
        p += text::formatNumberLine(value, p);
        endLine(p);
    }

    // A text from the database as UTF-8. False when the code page cannot hold it.
    bool text(QByteArrayView utf8)
    {
        if (!m_keepsAscii || !isPlainAsciiLine(utf8))
            return encodeLine(dumpLineText(QString::fromUtf8(utf8)));
        char* p = room(utf8.size() + 2);
        std::memcpy(p, utf8.data(), size_t(utf8.size()));
        endLine(p + utf8.size());
        return true;
    }

    bool line(const QString& text) { return encodeLine(dumpLineText(text)); }

    // The file's bytes, valid until the next writer.
    const QByteArray& bytes()
    {
        m_bytes.truncate(m_at - m_bytes.constData());
        return m_bytes;
    }

private:
    char* room(qsizetype n)
    {
        const qsizetype used = m_at - m_bytes.constData();
        if (m_bytes.size() - used < n) {
            m_bytes.resize(std::max(2 * m_bytes.size(), used + n + 64 * 1024));
            m_at = m_bytes.data() + used;
        }
        return m_at;
    }

    void endLine(char* end)
    {
        end[0] = '\r';
        end[1] = '\n';
        m_at = end + 2;
    }

    bool encodeLine(QStringView text)
    {
        char* p = room(m_encoder.requiredSpace(text.size()) + 2);
        endLine(m_encoder.appendToBuffer(p, text));
        return !m_encoder.hasError();
    }

    QByteArray& m_bytes;
    text::Encoder m_encoder;
    bool m_keepsAscii;
    char* m_at = nullptr; // where the next line goes
};

bool saveTable(const QString& folder, const TableDump& d, QByteArray* bytes, events::EventPump& pump, QString* error,
               qint64* rows, const records::DumpWritten& written)
{
    ResolvedDump r;
    if (!resolveDump(d, &r, error))
        return false;
    const QString path = dumpPath(folder, d);
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(text::nativePath(path), why);
        return false;
    };
    DumpWriter out(bytes);
    qint64 row = 0;
    db::Statement st = gDBConnection.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(r.columns, quoted(r.table)));
    using Column = db::Statement::ColumnType;
    while (st.step()) {
        ++row;
        for (int i = 0; i < d.fields.size(); ++i) {
            const Column type = st.columnType(i);
            switch (d.fields[i].kind) {
            case DumpLine::Number: {
                qint64 n = 0;
                if (type == Column::Integer)
                    n = st.columnInt(i);
                else if (!wholeNumberOf(st.column(i), &n))
                    return fail(
                        QStringLiteral("field %1 of row %2 holds no whole number").arg(d.fields[i].name).arg(row));
                out.number(n);
                break;
            }
            case DumpLine::Text: {
                const bool held = type == Column::Text ? out.text(st.columnUtf8(i)) : out.line(textOf(st.column(i)));
                if (!held) {
                    const qsizetype line = (row - 1) * (d.fields.size() + (d.marker ? 1 : 0)) + i + 1;
                    return fail(QStringLiteral("field %1 of table %2 in row %3 (line %4) holds a character that code "
                                               "page %5 cannot hold")
                                    .arg(d.fields[i].name, d.table)
                                    .arg(row)
                                    .arg(line)
                                    .arg(text::ansiCodePage()));
                }
                break;
            }
            }
        }
        if (d.marker)
            out.number(111);
        pump();
    }
    *rows = row;
    if (!text::writeFileAtomically(path, out.bytes(), error))
        return false;
    if (written)
        written(d.file, out.bytes());
    return true;
}

} // namespace

bool SaveTablesToText(const QString& folder, QString* error, DumpRowCounts* rows)
{
    return SaveTablesToText(folder, error, rows, {});
}

bool SaveTablesToText(const QString& folder, QString* error, DumpRowCounts* rows, const records::DumpWritten& written)
{
    QString ignored;
    QString& err = error ? *error : ignored;
    gRsWork.close();
    if (!QDir().mkpath(folder)) {
        err = QStringLiteral("Cannot create the folder %1.").arg(text::nativePath(folder));
        return false;
    }
    events::EventPump pump;
    QByteArray bytes; // one file's, kept for the next
    bool ok = true;
    try {
        for (const TableDump& d : tableDumps()) {
            qint64 count = 0;
            if (!(ok = saveTable(folder, d, &bytes, pump, &err, &count, written)))
                break;
            if (rows)
                rows->insert(d.file, count);
        }
    } catch (const db::DbError& e) {
        err = e.message();
        ok = false;
    }
    gRsWork.close();
    return ok;
}

} // namespace quorvane::app
