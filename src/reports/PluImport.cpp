/*
 * Imports PLU rows from a delimited text file into the KVB_25 table, and offers the same
 * per-column conversion and the summary message to callers. importPlus requires PLU_No to be
 * chosen exactly once, then Importer::run maps each chosen column name to a field range and an
 * INSERT slot and loads the known stores and the existing (store, PLU) keys. It then passes each
 * file line to importLine inside one transaction. importLine decodes and splits the line and
 * converts every mapped column; it then either leaves the line out with a reason or inserts a row,
 * first deleting the rows it replaces when override is set.
 */
#include "reports/PluImport.h"

#include "platform/events/EventPump.h"
#include "platform/events/StopRequest.h"
#include "platform/text/Ansi.h"
#include "platform/text/LineReader.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "plu/PluFieldRanges.h"
#include "records/PluRow.h"
#include "settings/FixedDecimal.h"
#include "settings/TextCollections.h"
#include "state/SharedData.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

namespace quorvane::reports {

namespace {

namespace f = records::plufields;

// Passed to every stop check so a stop names the work it interrupted.
constexpr const char* ImportWork = "The PLU import";

// The longest line the import reads; a longer one is left out without being kept in memory.
constexpr qsizetype LongestLine = 64 * 1024;

using Converted = ImportValue;

// A refusal carries no value, only the reason named for the line.
Converted refuse(const QString& reason) { return {Converted::Refuse, QVariant(), reason}; }

// Turns one column's text into what its field range allows: a Write with the value, a Refuse with
// a reason, or the default ImportValue when a text, item-code or plain-number column is empty. The
// range's kind picks the parsing, and every number is checked against the range last.
Converted convert(const plu::PluFieldRange& range, QStringView column, const ValueFormat& format)
{
    switch (range.kind) {
    case fields::Kind::Text: {
        if (column.isEmpty())
            return {};
        // Text longer than textLength is cut, not refused: with a length of 4, "Apples" becomes
        // "Appl".
        const QString t = column.first(qMin(column.size(), qsizetype(range.textLength))).toString();
        if (const QString why = text::controlCharacterRefusal(t); !why.isEmpty())
            return refuse(why);
        bool ok = true;
        // Only the ok flag is used here; the ANSI bytes are made again when the caller builds the
        // block.
        text::toAnsi(t, &ok);
        if (!ok)
            return refuse(QStringLiteral("a character the code page %1 cannot hold").arg(text::ansiCodePage()));
        return {Converted::Write, t, QString()}; // the block is built with its font code by the caller
    }
    case fields::Kind::ItemCode: {
        // Item codes are trimmed of blanks and must be ASCII digits only, then cut to textLength
        // like text.
        const QStringView t = text::trimBlanks(column);
        if (t.isEmpty())
            return {};
        for (const QChar c : t)
            if (c < u'0' || c > u'9')
                return refuse(QStringLiteral("not digits only"));
        return {Converted::Write, t.first(qMin(t.size(), qsizetype(range.textLength))).toString(), QString()};
    }
    default:
        break;
    }
    const QStringView trimmed = text::trimBlanks(column);
    qint64 v = 0;
    // An amount is read as a fixed-point decimal, at the price point for price fields and at the
    // weight point otherwise, with the settings' decimal sign. Unlike the other number kinds, an
    // empty amount is not passed over here but handed to the reader.
    if (range.kind == fields::Kind::Amount) {
        qint32 units = 0;
        if (!settings::ReadDecimalAtPlaces(
                trimmed, range.decimals == fields::PriceDecimals ? format.pricePoint : format.weightPoint,
                format.decimalSign, &units))
            return refuse(QStringLiteral("not a whole number"));
        v = units;
    } else if (trimmed.isEmpty()) {
        return {};
    } else if (!text::readNumberLine(trimmed, &v)) {
        return refuse(QStringLiteral("not a whole number"));
    }
    // A byte field takes a non-negative number modulo 256, so 300 becomes 44; a negative one is
    // refused with the range's own message.
    if (range.byte) {
        if (v < 0)
            return refuse(plu::pluRangeRefusal(range, v));
        v %= 256;
    }
    // The range check runs after the modulo, so for a byte field it judges the value that would be
    // stored.
    const QString why = plu::pluRangeRefusal(range, v);
    if (!why.isEmpty())
        return refuse(why);
    return {Converted::Write, v, QString()};
}

// Builds the stored one-line text: a font byte (size 0 becomes 1), a length byte, the text in the
// ANSI code page, then 0x0C; "AB" at size 0 gives 01 02 'A' 'B' 0C.
QByteArray oneLineBlock(const QString& text, int fontSize)
{
    const QByteArray bytes = text::toAnsi(text);
    return QByteArray(1, char(fontSize == 0 ? 1 : fontSize)) + char(bytes.size()) + bytes + char(0x0C);
}

// The store goes to the upper 32 bits and the PLU's low 32 bits below it, so store 2 with PLU 5
// gives 0x200000005.
qint64 keyOf(qint64 store, qint64 plu) { return (store << 32) ^ qint64(quint32(plu)); }

// One imported column: its place in the line and in the INSERT.
struct ImportColumn {
    // line is the piece's index in the split line, slot the index into m_fields and each row's
    // values, flagSlot a field set to 1 when this column is written, or -1 for none.
    int line = 0;
    const plu::PluFieldRange* range = nullptr;
    int slot = 0;
    int flagSlot = -1;
};

// Holds the state of one import; run sets up the fields, defaults, columns and key lookups that
// importLine relies on, so importLine is only called from run's loop.
class Importer {
public:
    explicit Importer(const PluImportRequest& request) : m_request(request) { }

    PluImportResult run();

private:
    // A field asked for twice gets one slot, so two columns naming the same field write the same
    // value.
    int slotOf(f::Field field);
    void leaveOut(bool kept, qint64 line, const QString& field, const QString& value, const QString& reason);
    void importLine(qint64 number, const QByteArray& bytes);

    const PluImportRequest& m_request;
    text::Decoder m_decoder;
    QList<f::Field> m_fields; // the INSERT's fields
    // Parallel to m_fields: each row starts as a copy of these values.
    QVariantList m_defaults;
    QList<ImportColumn> m_columns;
    // The store, group and group-flag slots are requested first and so are 0, 1 and 2; m_firstSlot
    // and m_lastByteSlot stay -1 unless a commodity or EAN column is chosen.
    int m_storeSlot = 0, m_groupSlot = 0, m_groupFlagSlot = 0, m_firstSlot = -1, m_lastByteSlot = -1;
    qint64 m_store = 0, m_group = 0;
    QSet<qint64> m_stores;
    // By keyOf(store, PLU): the rows that stood before the import, and the row this import wrote last.
    QHash<qint64, QList<qint64>> m_older;
    QHash<qint64, qint64> m_imported;
    QString m_insert; // prepared afresh for each row: the connection keeps the handle, reset after each use
    PluImportResult m_result;
};

int Importer::slotOf(f::Field field)
{
    const qsizetype k = m_fields.indexOf(field);
    if (k >= 0)
        return int(k);
    m_fields << field;
    // A field no column fills holds what a new row holds by its type: no bytes, an empty text, 0.
    const f::SchemaType type = f::schemaTypeOf(field);
    m_defaults << (type == f::SchemaType::Bytes      ? QVariant()
                       : type == f::SchemaType::Text ? QVariant(QString())
                                                     : QVariant(0));
    return int(m_fields.size() - 1);
}

// Kept means the PLU already existed; named lines stop at NamedLinesMax while the counts go on, so
// the counts can exceed the list.
void Importer::leaveOut(bool kept, qint64 line, const QString& field, const QString& value, const QString& reason)
{
    ++(kept ? m_result.kept : m_result.refused);
    if (m_result.named.size() < NamedLinesMax)
        m_result.named << LineLeftOut{line, field, value, reason};
}

PluImportResult Importer::run()
{
    const QList<db::FieldInfo> tableFields = gDBConnection.fields(QStringLiteral("KVB_25"));
    m_storeSlot = slotOf(f::ST_No);
    m_groupSlot = slotOf(f::PLU_MG);
    m_groupFlagSlot = slotOf(f::Stat2_MGCode);
    for (int i = 0; i < m_request.columns.size(); ++i) {
        const QString& name = m_request.columns[i];
        // A name reaches the SQL text only as the schema spells one of its fields.
        const bool isField = std::any_of(tableFields.begin(), tableFields.end(),
                                         [&](const db::FieldInfo& fi) { return fi.name == name; });
        // A name that is not a table field, or has no field range, is dropped silently: its piece
        // in each line is never read.
        const plu::PluFieldRange* range = isField ? plu::pluFieldRange(name) : nullptr;
        if (!range)
            continue;
        ImportColumn column{i, range, slotOf(range->field)};
        if (range->flag)
            column.flagSlot = slotOf(*range->flag);
        // A commodity column also fills PLU_CommodityFirst, and an EAN code or flags column also
        // fills PLU_EANLastByte, so those fields need slots too.
        if (range->field == f::PLU_Commodity)
            m_firstSlot = slotOf(f::PLU_CommodityFirst);
        if (range->field == f::PLU_EANItemCode || range->field == f::PLU_EANFlags)
            m_lastByteSlot = slotOf(f::PLU_EANLastByte);
        m_columns << column;
    }
    // Text that is not a number gives 0; the store is checked against STORE on each line, the
    // group is not checked.
    m_store = m_request.storeText.trimmed().toLongLong();
    m_group = m_request.mainGroupText.trimmed().toLongLong();
    m_defaults[m_storeSlot] = m_store;
    m_defaults[m_groupSlot] = m_group;
    m_defaults[m_groupFlagSlot] = m_group != 997 ? 1 : 0; // as the editor saves it

    text::LineReader reader(m_request.path, LongestLine);
    const QString fileName = text::nativePath(m_request.path);
    if (QString reason; !reader.open(&reason))
        throw ImportReadError(QStringLiteral("%1 cannot be read.").arg(fileName), reason);
    // A line of gigabytes is read block by block: a stop need not wait for its end.
    reader.beforeEachBlock([] { events::throwIfStopRequested(ImportWork); });
    {
        // Both lookups are loaded once before the loop; one key can map to several existing
        // rowids.
        db::Statement stores = gDBConnection.prepare(QStringLiteral("SELECT ST_No FROM STORE"));
        while (stores.step())
            m_stores.insert(stores.columnInt(0));
        db::Statement keys = gDBConnection.prepare(QStringLiteral("SELECT ST_No, PLU_No, rowid FROM KVB_25"));
        while (keys.step())
            m_older[keyOf(keys.columnInt(0), keys.columnInt(1))] << keys.columnInt(2);
    }
    QStringList names;
    QStringList marks;
    for (const f::Field field : std::as_const(m_fields)) {
        names << QString::fromLatin1(f::name(field));
        marks << QStringLiteral("?");
    }

    // Every delete, insert and the final update happen inside this transaction, so anything thrown
    // before commit leaves the table as it was.
    db::Transaction tx(gDBConnection);
    m_insert = QStringLiteral("INSERT INTO KVB_25 (%1) VALUES (%2)")
                   .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QByteArray line;
    bool tooLong = false;
    qint64 number = 0;
    events::EventPump pump;
    while (reader.next(&line, &tooLong)) {
        ++number;
        // The title line is still counted, so the numbers named for left-out lines match the
        // file's own lines.
        if (number == 1 && m_request.titleLine)
            continue;
        if (tooLong)
            leaveOut(false, number, QString(), QString(), QStringLiteral("longer than 64 KiB"));
        else if (line.isEmpty())
            leaveOut(false, number, QString(), QString(), QStringLiteral("blank line"));
        else
            importLine(number, line);
        // The pump runs after every line so the UI stays responsive and a stop request is noticed
        // within one line.
        pump();
        events::throwIfStopRequested(ImportWork);
    }
    // A read error found partway through throws before commit, so nothing from the file is kept.
    if (!reader.failure().isEmpty())
        throw ImportReadError(QStringLiteral("%1 cannot be read.").arg(fileName), reader.failure());
    // Clears the selection mark on every row as part of the same transaction.
    gDBConnection.exec(QStringLiteral("UPDATE KVB_25 SET Is_Selected=0 WHERE Is_Selected<>0"));
    // The last moment a stop undoes the whole file; once committed, what it wrote is kept.
    events::throwIfStopRequested(ImportWork);
    tx.commit();
    return m_result;
}

// The first refused column ends the line, so at most one reason is named per line; the PLU and
// store checks come only after every column has converted.
void Importer::importLine(qint64 number, const QByteArray& bytes)
{
    const QString text = m_decoder.decode(bytes);
    if (m_decoder.hasError()) {
        // Resetting the decoder keeps a broken byte sequence from carrying into the next line.
        m_decoder.resetState();
        leaveOut(false, number, QString(), QString(),
                 QStringLiteral("bytes the code page %1 cannot read").arg(text::ansiCodePage()));
        return;
    }
    QVarLengthArray<QStringView, 64> pieces;
    const QChar separator = QLatin1Char(m_request.separator);
    qsizetype start = 0;
    // i runs to text.size() inclusive so the last piece is added: with ';', "1;;3" gives "1", ""
    // and "3", and "1;" gives "1" and "".
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            pieces.append(QStringView(text).sliced(start, i - start));
            start = i + 1;
        }
    // Extra pieces beyond the chosen columns are ignored; fewer refuse the line.
    if (pieces.size() < m_request.columns.size()) {
        leaveOut(false, number, QString(), QString(),
                 QStringLiteral("%1 of %2 columns").arg(pieces.size()).arg(m_request.columns.size()));
        return;
    }

    QVariantList values = m_defaults;
    bool hasPlu = false;
    for (const ImportColumn& column : std::as_const(m_columns)) {
        const QStringView piece = pieces[column.line];
        const Converted c = convert(*column.range, piece, m_request.format);
        if (c.outcome == Converted::Refuse) {
            leaveOut(false, number, QString::fromLatin1(f::name(column.range->field)), piece.toString(), c.reason);
            return;
        }
        if (c.outcome == Converted::Skip)
            continue;
        const f::Field field = column.range->field;
        // Commodity and description are stored as one-line blocks in the request's font size; the
        // commodity's plain text also goes to PLU_CommodityFirst.
        if (field == f::PLU_Commodity || field == f::PLU_Description) {
            const QString t = c.value.toString();
            values[column.slot] = oneLineBlock(
                t, field == f::PLU_Commodity ? m_request.commodityFontSize : m_request.descriptionFontSize);
            if (field == f::PLU_Commodity)
                values[m_firstSlot] = t;
        } else {
            values[column.slot] = c.value;
        }
        if (column.flagSlot >= 0)
            values[column.flagSlot] = 1;
        if (field == f::PLU_EANItemCode || field == f::PLU_EANFlags)
            values[m_lastByteSlot] = 0;
        // An empty PLU_No column is skipped, leaving hasPlu false and the line refused below.
        hasPlu = hasPlu || field == f::PLU_No;
    }
    if (!hasPlu) {
        leaveOut(false, number, QStringLiteral("PLU_No"), QString(), QStringLiteral("no PLU number"));
        return;
    }
    // The request's store, unless a chosen ST_No column was written over it.
    const qint64 store = values[m_storeSlot].toLongLong();
    if (!m_stores.contains(store)) {
        leaveOut(false, number, QStringLiteral("ST_No"), QString::number(store), QStringLiteral("no such store"));
        return;
    }
    // PLU_No has a slot here, since hasPlu was set by writing it.
    const qint64 plu = values[m_fields.indexOf(f::PLU_No)].toLongLong();
    const qint64 key = keyOf(store, plu);
    const auto earlier = m_imported.constFind(key);
    const bool again = earlier != m_imported.cend();
    const auto older = m_older.find(key);
    // A key this import already wrote (again) or that stood before the import (older) is a
    // duplicate; without override the line counts as kept and is not written.
    if (again || older != m_older.end()) {
        if (!m_request.override) {
            leaveOut(true, number, QStringLiteral("PLU_No"), QString::number(plu),
                     again ? QStringLiteral("on an earlier line for store %1").arg(store)
                           : QStringLiteral("stored in store %1 already").arg(store));
            return;
        }
        const QList<qint64> replaced = again ? QList<qint64>{*earlier} : *older;
        for (const qint64 rowid : replaced)
            gDBConnection.exec(QStringLiteral("DELETE FROM KVB_25 WHERE rowid=?"), {rowid});
        if (older != m_older.end())
            m_older.erase(older);
    }
    db::Statement insert = gDBConnection.prepare(m_insert);
    insert.bind(values);
    insert.step();
    // Recording the new rowid lets a later line with the same key replace exactly this row.
    m_imported.insert(key, gDBConnection.lastInsertRowId());
    // A line that replaces one of this import's own PLUs adds no PLU.
    if (!again)
        ++m_result.imported;
}

} // namespace

// Converts a value by field name exactly as the import does; a name without a field range gives
// the default ImportValue.
ImportValue importValue(QStringView fieldName, QStringView column, const ValueFormat& format)
{
    const plu::PluFieldRange* range = plu::pluFieldRange(fieldName);
    return range ? convert(*range, column, format) : ImportValue();
}

// Counts exact, case-sensitive matches only.
int pluNoColumns(const QStringList& columns) { return int(columns.count(QStringLiteral("PLU_No"))); }

PluImportResult importPlus(const PluImportRequest& request)
{
    // No PLU_No, or two, is refused before the file or the table is touched.
    if (pluNoColumns(request.columns) != 1)
        throw ReportError(QStringLiteral("The chosen fields must hold PLU_No once."));
    Importer importer(request);
    return importer.run();
}

// Any kept or refused line picks "importseperator", otherwise "importOK", the same choice
// importMessage makes for its heading.
QString importMessageKey(const PluImportResult& result)
{
    return result.kept + result.refused > 0 ? QStringLiteral("importseperator") : QStringLiteral("importOK");
}

// Puts the heading first, then the imported, kept and refused counts each after its caption, then
// the named left-out lines, joined one per line.
QString importMessage(const PluImportResult& result)
{
    const int leftOut = result.kept + result.refused;
    QStringList lines{
        leftOut > 0 ? gLangMsg.text(QStringLiteral("importseperator")) : gLangMsg.text(QStringLiteral("importOK")),
        gLangMsg.text(QStringLiteral("importCount")) + QLatin1Char(' ') + QString::number(result.imported),
        gLangMsg.text(QStringLiteral("importKept")) + QLatin1Char(' ') + QString::number(result.kept),
        gLangMsg.text(QStringLiteral("importRefused")) + QLatin1Char(' ') + QString::number(result.refused)};
    lines << text::namedLinesText(result.named, leftOut);
    return lines.join(QLatin1Char('\n'));
}

} // namespace quorvane::reports
