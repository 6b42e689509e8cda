#include "app/TableDumps.h"

#include "app/TextDumpReader.h"
#include "platform/Error.h"
#include "platform/Quoted.h"
#include "platform/db/Recordset.h"
#include "platform/db/ValueRange.h"
#include "platform/events/EventPump.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "records/OtherRecords.h"
#include "records/ScaleRecordDumps.h"
#include "records/TableCatalogue.h"
#include "state/SharedData.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::app {

namespace {

// A table's text dump: the fields as its file holds them ("Name*" a text), the fields of its key, and whether a marker
// line closes each row. Its file is the table catalogue's.
struct DumpRow {
    const char* table;
    const char* fields;
    const char* key;
    bool marker = false;
};

TableDump dump(const DumpRow& row)
{
    TableDump d{QString::fromLatin1(records::storedTable(row.table)->textDump),
                QString::fromLatin1(row.table),
                {},
                QString::fromLatin1(row.key).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                row.marker};
    const QStringList names = QString::fromLatin1(row.fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString name : names) {
        const DumpLine kind = name.endsWith(QLatin1Char('*')) ? DumpLine::Text : DumpLine::Number;
        if (kind == DumpLine::Text)
            name.chop(1);
        d.fields.append(DumpField{name, kind});
    }
    return d;
}

// The keys are those by which the windows find a row: the store tree's nodes (a scale by its store, section and
// address), a PLU by its store and number, a preset key by its scale, layout and number, the other files by their
// numbers.
constexpr DumpRow kDumpRows[] = {
    {"STORE", "ST_No ST_Name* Flag1 Flag2 barformat", "ST_No"},
    {"SECT", "SECT_No ST_No SECT_Name* Flag1 Flag2 barformat", "ST_No SECT_No"},
    {"SCALE", "SC_IP* SC_No* SC_Used SC_FTPName* SC_FTPPW* SC_MODEL_ID SC_PSK_Layout ST_No SECT_No",
     "ST_No SECT_No SC_IP"},
    {"KVB_20", "DP_No DP_Name* Flag1 Flag2 barformat ST_No SECT_No", "ST_No DP_No"},
    {"KVB_23", "MG_No MG_Name* Flag1 Flag2 barformat Tax_No ST_No SECT_No DP_No", "ST_No DP_No MG_No"},
    {"KVB_14",
     "FBar_No FBar_Type FBar_ItemDigitNo FBar_Data1Type FBar_Data2Type FBar_FBarDigitNo FBar_CD FBar_Data1 "
     "FBar_Data2 FBar_Data1SH FBar_Data2SH FBar_EANorITF",
     "FBar_No"},
    {"KVB_25", "PLU_No ST_No SECT_No", "ST_No PLU_No"},
    {"SEARCH", "SH_No SH_Name* DP_No1 DP_No2 MG_No1 MG_No2 PLU_No1 PLU_No2 PLU_UPrice1 PLU_UPrice2 ST_No",
     "ST_No SH_No"},
    {"KVB_41", "Scale_IP* PSK_Layout Number Key_Switch Status Name*", "Scale_IP PSK_Layout Number", true},
    {"KVB_44", "Clerk_No Name* Status", "Clerk_No"},
    {"KVB_3F", "Number Data*", "Number", true},
    {"KVB_40",
     "Number Group1 File1 Scroll1 Display1 Speed1 Group2 File2 Scroll2 Display2 Speed2 Group3 File3 Scroll3 "
     "Display3 Speed3",
     "Number"},
    {"KVB_3A", "No NextNo NameFirstLine*", "No", true},
    {"KVB_3B", "No NextNo NameFirstLine*", "No", true},
    {"KVB_3C", "No NextNo NameFirstLine*", "No", true},
    {"KVB_3D", "No NextNo NameFirstLine*", "No", true},
    {"KVB_A8", "Code Name* Rate Status", "Code"},
    {"KVB_AA",
     "Number Disc_SDate Disc_STime Disc_EDate Disc_ETime Disc_LimitType Disc_1stLim Disc_Within1stL "
     "Disc_2ndLim Disc_Within2ndL Disc_Type DisDayOfWeek NextNumber",
     "Number"},
    {"KVB_AB", "Number Price_SDate Price_STime Price_EDate Price_ETime PriceDayOfWeek NewUnitPrice NextNumber",
     "Number"},
    {"KVB_AC", "Number Status Name* Type", "Number"},
    {"KVB_AD", "Number Status Name* Reserved", "Number"},
};
static_assert(records::namesTheTables(
                  kDumpRows, [](const records::StoredTable& t) { return t.textDump != nullptr; }, true),
              "the text dumps are the table catalogue's, in its order");

// C0 and DEL. A C1 character is no line break: it is written as the code page holds it (windows-1252 holds
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D as U+0081 … U+009D), or the dump fails as for any character it cannot hold.
bool isBlankedControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// A dumped table as the schema holds it: names in the schema's spelling, with their declared kinds.
struct ResolvedTable {
    QString table;
    QList<db::FieldInfo> fields; // in dump order
    QString columns;             // quoted and comma-separated, in dump order
};

bool resolve(const TableDump& d, ResolvedTable* r, QString* error)
{
    r->table = gDBConnection.tableName(d.table);
    if (r->table.isEmpty()) {
        *error = QStringLiteral("The working database has no table %1.").arg(d.table);
        return false;
    }
    const QList<db::FieldInfo>& all = gDBConnection.fields(r->table);
    QStringList cols;
    for (const DumpField& df : d.fields) {
        const db::FieldInfo* found = nullptr;
        for (const db::FieldInfo& f : all)
            if (f.name.compare(df.name, Qt::CaseInsensitive) == 0)
                found = &f;
        const bool number = found && (found->kind == db::FieldKind::Number || found->kind == db::FieldKind::Real);
        if (!found || number != (df.kind == DumpLine::Number)) {
            *error = found ? QStringLiteral("Field %1 of table %2 is not a %3 field in the schema.")
                                 .arg(df.name, d.table,
                                      df.kind == DumpLine::Number ? QStringLiteral("number") : QStringLiteral("text"))
                           : QStringLiteral("Table %1 has no field %2.").arg(d.table, df.name);
            return false;
        }
        r->fields << *found;
        cols << quoted(found->name);
    }
    r->columns = cols.join(QLatin1Char(','));
    return true;
}

QString dumpPath(const QString& folder, const TableDump& d) { return folder + QLatin1Char('/') + d.file; }

// ---- writing ----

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
    ResolvedTable r;
    if (!resolve(d, &r, error))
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

// ---- reading ----

// The keys of the rows read so far, each with the line its row begins at. A key is at most three fields; a text of it
// is numbered as it comes. The keys stand in a table of open addressing, a power of two in size and at most half
// full: a row costs a probe or two and no allocation, where a hash of the program's own cost a tenth of the reload;
// while they rise they are only kept in order.
class KeysSeen {
public:
    explicit KeysSeen(const TableDump& d)
    {
        for (const QString& k : d.key)
            for (qsizetype i = 0; i < d.fields.size(); ++i)
                if (d.fields[i].name == k)
                    m_at << i;
        if (m_at.size() != d.key.size() || m_at.size() > 3)
            qFatal("The key of %s is not one of up to three of its fields.", qPrintable(d.table));
        if (!m_at.isEmpty())
            m_slots.resize(64);
        m_numbers = std::all_of(m_at.cbegin(), m_at.cend(),
                                [&](qsizetype at) { return d.fields[at].kind == DumpLine::Number; });
    }

    bool any() const { return !m_at.isEmpty(); }

    // Whether the row whose values begin at `first`, which begins at `line`, repeats the key of an earlier row; it is
    // then named. Otherwise its key is taken as seen. A key of numbers that rises is kept here; the rest is kept out of
    // the loop over the rows, which it would slow.
    bool repeated(const TableDump& d, const RowValues& values, qsizetype first, qsizetype line,
                  text::LinesLeftOut* named)
    {
        if (m_rising && m_numbers) {
            Slot key;
            for (qsizetype i = 0; i < m_at.size(); ++i)
                key.part[i] = qint32(values.numberAt(first + m_at[i]));
            if (m_inOrder.empty()
                || std::lexicographical_compare(m_inOrder.back().part, m_inOrder.back().part + 3, key.part,
                                                key.part + 3)) {
                for (qsizetype i = 0; i < m_at.size(); ++i)
                    if (values.numberAt(first + m_at[i]) != key.part[i])
                        return false; // no key field of the schema holds such a number: the row is not looked at
                key.line = qint32(std::min<qsizetype>(line + 1, std::numeric_limits<qint32>::max()));
                m_inOrder.push_back(key);
                return false;
            }
        }
        return repeatedOrSeen(d, values, first, line, named);
    }

private:
    Q_NEVER_INLINE bool repeatedOrSeen(const TableDump& d, const RowValues& values, qsizetype first, qsizetype line,
                                       text::LinesLeftOut* named)
    {
        Slot key;
        for (qsizetype i = 0; i < m_at.size(); ++i) {
            const qint64 part = values.isText(first + m_at[i]) ? textNumber(values.textAt(first + m_at[i]))
                                                               : values.numberAt(first + m_at[i]);
            if (part != qint32(part))
                return false; // no key field of the schema holds such a number: the row is not looked at
            key.part[i] = qint32(part);
        }
        key.line = qint32(std::min<qsizetype>(line + 1, std::numeric_limits<qint32>::max()));
        // While the keys rise, as the rows of most tables do, none can repeat an earlier one: they are only kept, in
        // order, and go into the table once one does not rise.
        if (m_rising) {
            if (m_inOrder.empty()
                || std::lexicographical_compare(m_inOrder.back().part, m_inOrder.back().part + 3, key.part,
                                                key.part + 3)) {
                m_inOrder.push_back(key);
                return false;
            }
            m_rising = false;
            for (const Slot& s : m_inOrder)
                add(s);
            m_inOrder = {};
        }
        const Slot& slot = slotOf(key);
        if (slot.line == 0) {
            add(key);
            return false;
        }
        QStringList parts;
        for (const qsizetype at : std::as_const(m_at))
            parts << d.fields[at].name + QLatin1Char(' ') + values.shown(first + at);
        named->add(text::LineLeftOut{line + 1,
                                     {},
                                     {},
                                     QStringLiteral("the row repeats %1 of the row at line %2; it is left out")
                                         .arg(parts.join(QStringLiteral(", ")))
                                         .arg(slot.line)});
        return true;
    }

    // Small, so that a table of many keys stays in the processor's caches.
    struct Slot {
        qint32 part[3] = {};
        qint32 line = 0; // the line after the row's first; 0: a free slot
    };

    // The slot of the key, or the free one where it goes. The parts are spread over every bit by the finalizer of
    // MurmurHash3.
    Slot& slotOf(const Slot& key)
    {
        quint64 h = quint64(quint32(key.part[0])) * 0x9E3779B97F4A7C15ull
            + quint64(quint32(key.part[1])) * 0xC2B2AE3D27D4EB4Full
            + quint64(quint32(key.part[2])) * 0x165667B19E3779F9ull;
        h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
        h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(h ^ (h >> 33)) & mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (s.line == 0 || std::equal(s.part, s.part + 3, key.part))
                return s;
        }
    }

    qint64 textNumber(QByteArrayView text)
    {
        if (m_lastNumber < 0 || text != m_lastText) {
            const QByteArray bytes = text.toByteArray();
            const auto known = m_texts.constFind(bytes);
            m_lastNumber = known != m_texts.cend() ? *known : *m_texts.insert(bytes, m_texts.size());
            m_lastText = bytes;
        }
        return m_lastNumber;
    }

    void add(const Slot& key)
    {
        slotOf(key) = key;
        if (2 * ++m_used > m_slots.size())
            grow();
    }

    void grow()
    {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& s : old)
            if (s.line != 0)
                slotOf(s) = s;
    }

    QList<qsizetype> m_at;
    bool m_numbers = true; // a key of numbers alone
    bool m_rising = true;
    std::vector<Slot> m_inOrder; // the keys while they rise
    std::vector<Slot> m_slots;
    size_t m_used = 0;
    QHash<QByteArray, qint64> m_texts; // each text of a key, numbered
    QByteArray m_lastText;             // the one looked up last: the rows of a scale's keys follow each other
    qint64 m_lastNumber = -1;
};

// Loads one dump; what was not loaded as the file holds it goes into `damage`, whose `expected` the rows are
// checked against. With `held`, the rows are held there instead of added; with `standIns`, a row left out is
// stood in for by an empty row.
bool loadTable(const QString& folder, const TableDump& d, TextDumpDamage* damage, bool standIns,
               events::EventPump& pump, QString* error, records::HeldPluRows* held)
{
    const QString path = dumpPath(folder, d);
    if (!QFileInfo(path).isFile())
        return true;
    ResolvedTable r;
    if (!resolve(d, &r, error))
        return false;
    if (held) {
        held->fields.clear();
        held->values.clear();
        for (const db::FieldInfo& f : std::as_const(r.fields)) {
            const auto field = records::plufields::fieldNamed(f.name);
            if (!field)
                return failWith(error, QStringLiteral("Field %1 of %2 is no PLU field.").arg(f.name, d.table));
            held->fields << *field;
        }
    }
    QByteArray bytes;
    if (!text::readFile(path, &bytes, error))
        return false;
    TextDumpReader in(d, r.fields, bytes, records::RecordsInRowOrder::inFolder(folder, d.table), damage->expected);
    KeysSeen keys(d);
    // Rows go in by batches: one statement per batch costs far less than one per row.
    const int perBatch = 64;
    const qsizetype width = d.fields.size();
    const QString oneRow = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(','))
        + QLatin1Char(')');
    auto insert = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(quoted(r.table), r.columns, QStringList(rows, oneRow).join(QLatin1Char(',')));
    };
    std::optional<db::Statement> fullBatch; // prepared once, run again for every full batch
    RowValues values;
    int rows = 0;
    qsizetype batchStart = 0;
    auto flush = [&] {
        if (rows == 0)
            return true;
        if (held) {
            values.appendTo(&held->values);
            values.clear();
            rows = 0;
            return true;
        }
        try {
            if (rows == perBatch) {
                if (!fullBatch)
                    fullBatch.emplace(gDBConnection.prepare(insert(perBatch)));
                values.bindTo(*fullBatch);
                fullBatch->step();
                fullBatch->reset();
            } else {
                db::Statement st = gDBConnection.prepare(insert(rows));
                values.bindTo(st);
                st.step();
            }
        } catch (const db::DbError& e) {
            return failWith(
                error,
                QStringLiteral("%1, line %2: %3.").arg(text::nativePath(path)).arg(batchStart + 1).arg(e.message()));
        }
        values.clear();
        rows = 0;
        return true;
    };
    for (;;) {
        bool changed = false;
        const TextDumpReader::Row got = in.next(&values, &changed);
        if (got == TextDumpReader::Row::End)
            break;
        if (rows == 0)
            batchStart = in.rowStart();
        ++damage->rows;
        bool kept = got == TextDumpReader::Row::Whole;
        if (kept && keys.any() && keys.repeated(d, values, rows * width, in.rowStart(), &in.named())) {
            values.resize(rows * width);
            kept = false;
        }
        if (!kept) {
            if (standIns) {
                if (!flush())
                    return false;
                gDBConnection.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(r.table)));
                damage->standIns << gDBConnection.lastInsertRowId();
            }
            continue;
        }
        ++damage->loaded;
        if ((++rows == perBatch || changed) && !flush())
            return false;
        if (changed) // the last row of the batch
            damage->changed << gDBConnection.lastInsertRowId();
        pump();
    }
    damage->cut = in.cut();
    damage->named = in.named();
    return flush();
}

} // namespace

const QList<TableDump>& tableDumps()
{
    static const QList<TableDump> dumps = [] {
        QList<TableDump> list;
        for (const DumpRow& row : kDumpRows)
            list << dump(row);
        return list;
    }();
    return dumps;
}

QString dumpLineText(const QString& text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), isBlankedControl);
    if (first == text.cend())
        return text;
    QString line = text;
    std::replace_if(line.begin() + (first - text.cbegin()), line.end(), isBlankedControl, QLatin1Char(' '));
    return line;
}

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

bool LoadTablesFromText(const QString& folder, QString* error, const DumpRowCounts& counts,
                        QList<TextDumpDamage>* damages, records::HeldPluRows* heldPlus)
{
    QString ignored;
    QString& err = error ? *error : ignored;
    gRsWork.close();
    events::EventPump pump;
    bool ok = true;
    try {
        db::Transaction tx(gDBConnection);
        for (const TableDump& d : tableDumps()) {
            TextDumpDamage damage;
            damage.file = d.file;
            damage.table = d.table;
            damage.expected = counts.value(d.file, -1);
            // The preset keys' records go to their rows by position alone.
            const bool standIns = damages && d.table == QLatin1String("KVB_41");
            if (!(ok = loadTable(folder, d, &damage, standIns, pump, &err,
                                 d.table == QLatin1String("KVB_25") ? heldPlus : nullptr)))
                break;
            const bool counted = damage.expected >= 0;
            if (damages && (damage.named.count > 0 || (counted && (damage.cut || damage.rows != damage.expected))))
                damages->append(damage);
        }
        if (ok)
            tx.commit();
    } catch (const db::DbError& e) {
        err = e.message();
        ok = false;
    }
    gRsWork.close();
    return ok;
}

QString damageText(const TextDumpDamage& damage)
{
    QString text;
    if (damage.expected >= 0 && damage.cut)
        text = QStringLiteral("%1 ends inside a row: %2 whole rows of %3 are loaded. ")
                   .arg(damage.file)
                   .arg(damage.loaded)
                   .arg(damage.expected);
    else if (damage.expected >= 0 && damage.rows != damage.expected)
        text = QStringLiteral("%1 holds %2 rows, not the %3 it was saved with. ")
                   .arg(damage.file)
                   .arg(damage.rows)
                   .arg(damage.expected);
    if (damage.named.count > 0)
        text += QStringLiteral("%1, lines not loaded as the file holds them:\n%2\n")
                    .arg(damage.file, damage.named.namedText());
    return text;
}

void finishTextReload(const QList<TextDumpDamage>& damages)
{
    for (const TextDumpDamage& damage : damages) {
        const QString table = gDBConnection.tableName(damage.table); // a recordset changes a table named bare
        for (const qint64 rowid : damage.standIns)
            gDBConnection.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(table)), {rowid});
        for (const qint64 rowid : damage.changed) {
            db::Recordset row(&gDBConnection);
            row.open(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(table), {rowid});
            if (row.eof() || row.isNull(QStringLiteral("KVBBinData")))
                continue;        // the exit builds it from the row
            QStringList ignored; // the value changed is one the record carries
            row.setValue(QStringLiteral("KVBBinData"), records::KvbOtherRecord(damage.table, row, &ignored));
            row.update();
        }
    }
}

} // namespace quorvane::app
