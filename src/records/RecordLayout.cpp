/*
 * Builds a table's scale record slot by slot, checks a stored record against its row, and reads a
 * record's name. buildRecord starts from a zero-filled head, has putSlot write or append each
 * value, hands any CodecError to the caller and writes the length last.
 */
#include "records/RecordLayout.h"

#include "platform/text/Ansi.h"
#include "records/KvbRecords.h"

namespace quorvane::records {

namespace {

void putSlot(QByteArray& rec, const FieldSlot& slot, const QVariant& v)
{
    switch (slot.kind) {
    case SlotKind::Bcd:
        PackedBcd(rec, slot.first, v.toLongLong(), slot.width);
        break;
    case SlotKind::Byte: {
        const qint64 n = v.toLongLong();
        if (n < 0 || n > 255)
            throw CodecError(QStringLiteral("%1 does not fit in one byte.").arg(n));
        rec[slot.first] = char(n);
        break;
    }
    case SlotKind::Text:
        // The last index is inclusive: a slot at 10 of width 4 spans bytes 10 to 13.
        PutTextBytes(rec, v.toString(), slot.first, slot.first + slot.width - 1);
        break;
    case SlotKind::Block: {
        const QByteArray block = v.toByteArray();
        // The length in bytes 4-5 holds at most 65,535, the head included.
        const int most = 0xFFFF - slot.first;
        if (block.size() > most)
            throw CodecError(QStringLiteral("The text of %1 bytes is longer than the %2 bytes a record holds.")
                                 .arg(block.size())
                                 .arg(most));
        rec += block;
        break;
    }
    }
}

} // namespace

const RecordLayout* findLayout(const QList<RecordLayout>& layouts, const QString& table)
{
    for (const RecordLayout& l : layouts)
        if (table.compare(QLatin1String(l.table), Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QByteArray buildRecord(const RecordLayout& layout, const SlotValue& value, const SlotFailure& failed)
{
    QByteArray rec(layout.headSize(), '\0');
    for (const FieldSlot& slot : layout.fields) {
        try {
            putSlot(rec, slot, value(slot));
        } catch (const CodecError& e) {
            // Called inside the catch, so the handler may pass the error on with a bare `throw;`,
            // or fill the slot in `rec`.
            failed(rec, slot, e);
        }
    }
    // Written after every slot, so the length counts an appended block.
    ReverseCopy(rec, 4, quint32(rec.size()), 2);
    return rec;
}

bool recordFitsRow(const RecordLayout& layout, const QByteArray& record, const db::Recordset& row)
{
    const auto header = KvbRecordHeader::read(record);
    if (!header || header->length != record.size()
        || (layout.size ? record.size() != layout.size : record.size() < layout.headSize()))
        return false;
    // A one-byte key stands after three zero bytes, so bytes 0-3 read as the same number.
    return header->key && qint64(*header->key) == row.intValue(layout.keyField());
}

QString recordName(const RecordLayout& layout, const QByteArray& record)
{
    for (const FieldSlot& slot : layout.fields)
        if (slot.kind == SlotKind::Text && slot.first + slot.width <= record.size()) {
            QByteArray bytes = record.mid(slot.first, slot.width);
            if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
                bytes.truncate(zero);
            return text::fromAnsi(bytes);
        }
    return QString();
}

} // namespace quorvane::records
