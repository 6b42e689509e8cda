#pragma once

#include "platform/db/Recordset.h"
#include "records/PluRow.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace quorvane::records {

// Builds at exit the record of a row whose record is not whole (missing, or not of the table's size and
// length), from the fields of the row, which is the current one of the work recordset: it names in `problems`
// the values it wrote as 0, or throws CodecError to decline the row, which ends the table's dump there with a
// warning.
using RecordEncoder = std::function<QByteArray(const db::Recordset& row, QStringList* problems)>;
// Encoders of tables whose records this folder cannot build itself (KVB_41, whose keys per page come from
// the preset-key file), by table name. They serve one exit, so what they read once holds for that exit.
using RecordEncoders = QHash<QString, RecordEncoder>;
// Told of each dump file an exit has written, with the bytes it holds, so that what it wrote can be checked at
// the next start without reading it back.
using DumpWritten = std::function<void(const QString& file, QByteArrayView bytes)>;
// The size of a preset key's record, which the preset keys build.
inline constexpr int kPresetKeyRecordSize = 11;

// The scale-record dumps of the tables sent to the scales, beside the text dumps: one file per table, the
// records of its rows back to back in stored order.
// At shutdown: writes every record dump into `targetFolder`; `currentFolder` holds the dumps being replaced.
// Every PLU record is rebuilt (a PLU that cannot be encoded keeps its previous record, or is written without
// what cannot be encoded) and only written into the file: the PLU rows are left as they are, since the working
// database is removed once the new dumps are in place and the next start-up restores the rows from these
// records. A row of another table without a fitting record gets one from its table's
// encoder (its own, or one of `encoders`), saved in the row. A table without an encoder, or whose encoder
// declines a row, ends its file at that row. Warnings name what was not saved whole. Each file written is told to
// `written`. False with an error when the database is not open (nothing is written) or a file cannot be written.
bool SaveBinDataToFiles(const QString& targetFolder, const QString& currentFolder, QStringList* warnings,
                        QString* error, const RecordEncoders& encoders = {}, const DumpWritten& written = {});

// The rows of the PLU table's text dump, which the text reload can hold back so that the record reload writes
// each PLU row once, whole, with what its record holds: the dumped fields, then each row's values in their order.
struct HeldPluRows {
    QList<plufields::Field> fields;
    QList<QVariant> values;

    qsizetype rowCount() const { return fields.isEmpty() ? 0 : values.size() / fields.size(); }
};

// At start-up, after the text reload: gives each row its record and decodes the PLU records into their rows. With
// `heldPlus`, the PLU rows are those rows, each added to the table with the values the schema gives a new row, those
// of the text dump and those of its record; the rows the table holds are not touched. In a table whose records carry
// their rows' keys (all but the preset keys, which go by position), a record goes to a row of its key, near its
// place: records swapped, missing, doubled, renumbered or damaged cost no row but their own. A record whose length
// is wrong is cut where the next row's record begins, and bytes between two records that begin none cost no record.
// Records that go to no row, rows left without their record (a text wherever it stands, since its lines live in its
// record alone) and PLUs not restored are said, each kind in one message. The tables of which some record was
// not applied are added to `tablesNotApplied`. False with an error on a database failure (nothing loaded).
bool LoadBinDataFromFiles(const QString& folder, QStringList* messages, QString* error,
                          QStringList* tablesNotApplied = nullptr, const HeldPluRows* heldPlus = nullptr);

// The records of a table's record dump in the rows' order, as the exit writes them: read by their lengths from the
// first record up to the first that does not read whole (a key that is no packed number, a length the table's
// records cannot have, or one that runs past the end of the file). The text reload finds by their keys a row that
// reads out of step, and names a row it leaves out by what its record holds. Empty for a table without a record dump,
// and for the preset keys, whose records carry no key of their rows.
class RecordsInRowOrder {
public:
    RecordsInRowOrder() = default;
    RecordsInRowOrder(const QString& table, QByteArray data);
    // The table's record dump in `folder`; empty when it is missing or cannot be read.
    static RecordsInRowOrder inFolder(const QString& folder, const QString& table);

    qsizetype size() const { return qsizetype(m_keys.size()); }
    qint64 key(qsizetype record) const { return m_keys[size_t(record)]; }
    // The field the keys are of ("PLU_No").
    const QString& keyField() const { return m_keyField; }
    // Whether the records read whole fill the file, so that the table's rows are as many.
    bool fillTheFile() const { return m_fill; }
    // What the record says of its row: its key and the name it holds, where it holds one ("PLU_No 1500 \"Apples\"").
    QString described(qsizetype record) const;

private:
    QString m_table;
    QString m_keyField;
    QByteArray m_data;
    std::vector<qint64> m_keys;
    std::vector<qint64> m_starts; // of each record, then the end of the last
    bool m_fill = false;
};

// The name of the table's record dump ("tempplukvb.txt" for KVB_25); empty for a table without one.
QString recordDumpFile(const QString& table);

// Sets the fields of every row of KVB_20, KVB_23 or KVB_14 from its record; a row without a whole record of
// its table is left as it is. Other tables: nothing. False with an error on a database failure.
bool DecodeKVBRecords(const QString& table, QString* error);

} // namespace quorvane::records
