#include "app/WorkingDatabase.h"

#include "app/SchemaBuilder.h"
#include "app/TableDumps.h"
#include "platform/Error.h"
#include "platform/Quoted.h"
#include "platform/text/Ansi.h"
#include "platform/text/FileWriter.h"
#include "platform/text/Paths.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace quorvane::app {

namespace {

// SQLite keeps a cut-short transaction beside the database under these endings; they belong to that file.
const char* const Companions[] = {"-journal", "-wal", "-shm"};

void removeWithCompanions(const QString& path)
{
    QFile::remove(path);
    for (const char* c : Companions)
        QFile::remove(path + QLatin1String(c));
}

// Renames a database with whatever SQLite kept beside it.
bool renameWithCompanions(const QString& from, const QString& to)
{
    if (!QFile::rename(from, to))
        return false;
    for (const char* c : Companions)
        if (QFileInfo::exists(from + QLatin1String(c)))
            QFile::rename(from + QLatin1String(c), to + QLatin1String(c));
    return true;
}

const QLatin1String KeptEnding(".kept");
// What the mark of a database named beside another offer holds, which an exit's own mark (empty) does not.
constexpr QByteArrayView NamedBesideAnOffer = "named beside an offer\r\n";

// The working database's user_version: what it holds of its run's work. A database of an earlier version of the
// program notes neither (0), and is kept as one that may hold work.
constexpr int UnsavedWork = 1;    // work of its run that no dumps hold
constexpr int NothingUnsaved = 2; // nothing the dumps lack: built and loaded from them, or saved by its exit

// The note of a database; nothing when it cannot be read.
std::optional<int> workNoteOf(const QString& path)
{
    db::Connection c;
    try {
        if (c.open(path))
            return c.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    } catch (const db::DbError&) {
    }
    return std::nullopt;
}

bool noteWork(const QString& path, int note, QString* error)
{
    db::Connection c;
    try {
        if (!c.open(path, error))
            return false;
        c.exec(QStringLiteral("PRAGMA user_version=%1").arg(note));
    } catch (const db::DbError& e) {
        return failWith(error, e.message());
    }
    return true;
}

// Makes room for a working database: one left behind that holds nothing the dumps lack is deleted, any other moved
// aside under a dated name with whatever SQLite kept beside it, there marked to be offered at the next start when
// `offerAgain`.
bool moveAside(const QString& path, bool offerAgain, QString* movedTo, QString* error)
{
    if (!QFileInfo::exists(path)) {
        for (const char* c : Companions) // left without their database: they would be applied to the new one
            QFile::remove(path + QLatin1String(c));
        return true;
    }
    if (workNoteOf(path) == NothingUnsaved) {
        removeWithCompanions(path);
        if (!QFileInfo::exists(path))
            return true;
    }
    const QString target = text::datedSiblingName(path);
    const bool marked = offerAgain && text::writeFileAtomically(target + KeptEnding, NamedBesideAnOffer.toByteArray());
    if (!renameWithCompanions(path, target)) {
        if (marked)
            QFile::remove(target + KeptEnding);
        *error = QStringLiteral("Quorvane cannot start: the working database %1 left behind by an earlier run "
                                "cannot be moved aside.")
                     .arg(text::nativePath(path));
        return false;
    }
    *movedTo = target;
    return true;
}

// The files that mark kept databases, as "Orvo2005_New.mdb.<date>.kept".
QFileInfoList keptMarkers()
{
    const QFileInfo working(workingDatabasePath());
    return QDir(working.absolutePath())
        .entryInfoList({working.fileName() + QStringLiteral(".*") + KeptEnding}, QDir::Files | QDir::Hidden);
}

} // namespace

QString workingDatabasePath() { return programPath(QLatin1String(paths::WorkingDatabase)); }

bool BuildWorkingDatabase(bool offerLeftBehindAgain, QString* movedAsideTo, QString* error)
{
    movedAsideTo->clear();
    const QString schema = programPath(QLatin1String(paths::SchemaFile));
    const QString working = workingDatabasePath();
    if (!QFileInfo(schema).isFile()) {
        *error =
            QStringLiteral("Quorvane cannot start: the schema file %1 does not exist.").arg(text::nativePath(schema));
        return false;
    }
    // Built under its own name first, so a failed build leaves whatever working database is there.
    const QString built = temporaryDatabasePath(working);
    removeWithCompanions(built);
    SchemaBuildError buildError;
    switch (buildTemporaryDatabase(schema, working, &buildError)) {
    case SchemaBuilt:
        break;
    case SchemaMalformed:
        *error = QStringLiteral("Quorvane cannot start: the schema file %1 is malformed at line %2: %3.")
                     .arg(text::nativePath(schema))
                     .arg(buildError.line)
                     .arg(buildError.message);
        return false;
    default:
        *error = QStringLiteral("Quorvane cannot start: the working database cannot be built from %1: %2")
                     .arg(text::nativePath(schema), buildError.message);
        return false;
    }
    if (QString why; !noteWork(built, NothingUnsaved, &why)) {
        removeWithCompanions(built);
        *error = QStringLiteral("Quorvane cannot start: the working database cannot be built from %1: %2")
                     .arg(text::nativePath(schema), why);
        return false;
    }
    if (!moveAside(working, offerLeftBehindAgain, movedAsideTo, error)) {
        removeWithCompanions(built);
        return false;
    }
    if (!QFile::rename(built, working)) {
        removeWithCompanions(built);
        *error = QStringLiteral("Quorvane cannot start: the working database %1 cannot be created.")
                     .arg(text::nativePath(working));
        return false;
    }
    return true;
}

QString keepWorkingDatabase()
{
    const QString working = workingDatabasePath();
    const QString kept = text::datedSiblingName(working);
    if (!text::writeFileAtomically(kept + KeptEnding, QByteArray()))
        return working;
    if (renameWithCompanions(working, kept))
        return kept;
    QFile::remove(kept + KeptEnding);
    return working;
}

namespace {

using SchemaTables = QList<std::pair<QString, QStringList>>;

// Checks the database as a working database of the schema and reads what it holds; says in `d->fault` why it is none.
void inspect(KeptDatabase* d, db::Connection& c, const SchemaTables& schema)
{
    try {
        for (const auto& [table, fields] : schema) {
            if (!c.hasTable(table)) {
                d->fault = QStringLiteral("it has no table %1").arg(table);
                return;
            }
            QStringList present;
            for (const db::FieldInfo& f : c.fields(table))
                present << f.name;
            for (const QString& field : fields)
                if (!present.contains(field, Qt::CaseInsensitive)) {
                    d->fault = QStringLiteral("its table %1 has no field %2").arg(table, field);
                    return;
                }
        }
        // Every page of every table and index, read as the exit's dumps will read them.
        if (const QString pages = c.scalar(QStringLiteral("PRAGMA quick_check")).toString();
            pages != QLatin1String("ok")) {
            d->fault = QStringLiteral("it does not read whole: %1").arg(pages);
            return;
        }
        QStringList counts;
        for (const auto& [table, what] :
             {std::pair{"STORE", "stores"}, {"KVB_20", "departments"}, {"KVB_23", "main groups"}, {"KVB_25", "PLUs"}})
            if (c.hasTable(QLatin1String(table)))
                counts << QStringLiteral("%1: %2")
                              .arg(QLatin1String(what))
                              .arg(c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table)))
                                       .toLongLong());
        d->holds = counts.join(QStringLiteral(", "));
    } catch (const db::DbError& e) {
        d->fault = e.message();
    }
}

} // namespace

QList<KeptDatabase> databasesToOfferBack()
{
    SchemaTables schema;
    if (!readSchemaTables(programPath(QLatin1String(paths::SchemaFile)), &schema))
        return {};
    QList<KeptDatabase> found;
    const QString working = workingDatabasePath();
    if (QFileInfo(working).isFile()) {
        KeptDatabase d{working, QFileInfo(working).lastModified(), true, false, {}, {}};
        db::Connection c;
        try {
            // Not a database at all, or one without the note of a run's work: a start cut short, a run that wrote
            // nothing or an exit that had saved its work left it, and the build deletes it; or an earlier version of
            // the program did, and the build moves it aside as ever.
            if (c.open(working) && c.scalar(QStringLiteral("PRAGMA user_version")).toInt() == UnsavedWork) {
                inspect(&d, c, schema);
                found << d;
            }
        } catch (const db::DbError&) {
        }
    }
    for (const QFileInfo& marker : keptMarkers()) {
        const QString path = marker.filePath().chopped(KeptEnding.size());
        if (!QFileInfo(path).isFile())
            continue;
        KeptDatabase d{path, QFileInfo(path).lastModified(), false, marker.size() > 0, {}, {}};
        db::Connection c;
        if (c.open(path, &d.fault))
            inspect(&d, c, schema);
        found << d;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const KeptDatabase& a, const KeptDatabase& b) { return a.lastWritten > b.lastWritten; });
    return found;
}

namespace {

constexpr qsizetype TextsNamedAtMost = 5;
constexpr qsizetype TextShownAtMost = 40; // characters of a text named: enough to find it by

// A text the code page cannot hold, named so that the operator finds its row: table, key and field, then the text.
QString namedText(const TableDump& d, const db::Statement& st, const QString& field, const QString& text)
{
    QString named = d.table;
    for (int k = 0; k < d.key.size(); ++k)
        named += QStringLiteral(", %1 %2").arg(d.key[k], st.column(k).toString());
    const QString shown = text.size() > TextShownAtMost ? text.left(TextShownAtMost) + QChar(u'…') : text;
    return named + QStringLiteral(": %1 \"%2\"").arg(field, dumpLineText(shown)); // on one line of the list
}

} // namespace

QStringList textsNotInCodePage(const QString& path)
{
    QStringList named;
    qint64 more = 0;
    // ASCII is the same in every code page the program writes, so most texts need no conversion.
    const bool keepsAscii = text::ansiKeepsAscii();
    QString unchecked; // why not every text was read
    db::Connection c;
    try {
        if (!c.open(path, &unchecked))
            return {QStringLiteral("Its texts could not be checked: %1").arg(unchecked)};
        for (const TableDump& d : tableDumps()) {
            QStringList columns, texts;
            for (const QString& k : d.key)
                columns << quoted(k);
            for (const DumpField& f : d.fields)
                if (f.kind != DumpLine::Number) {
                    texts << f.name;
                    columns << quoted(f.name);
                }
            if (texts.isEmpty())
                continue;
            // Names from the dumps' own table, never from the file.
            db::Statement st = c.prepare(
                QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(u','), quoted(d.table)));
            while (st.step())
                for (int t = 0; t < texts.size(); ++t) {
                    const int column = int(d.key.size()) + t;
                    QString value;
                    if (st.columnType(column) == db::Statement::ColumnType::Text) {
                        const QByteArrayView utf8 = st.columnUtf8(column);
                        if (keepsAscii && text::isAscii(utf8))
                            continue;
                        value = QString::fromUtf8(utf8);
                    } else if (const QVariant v = st.column(column); !v.isNull()) { // as the dump writes it
                        value = v.toString();
                    }
                    if (text::firstCharacterNotInAnsi(value).isEmpty())
                        continue;
                    if (named.size() < TextsNamedAtMost)
                        named << namedText(d, st, texts[t], value);
                    else
                        ++more;
                }
        }
    } catch (const db::DbError& e) {
        unchecked = e.message();
    }
    if (more > 0)
        named << QStringLiteral("and %1 more").arg(more);
    if (!unchecked.isEmpty())
        named << QStringLiteral("Its texts could not all be checked: %1").arg(unchecked);
    return named;
}

bool noteUnsavedWork(bool unsaved, QString* error)
{
    gDBConnection.noteBeforeNextWrite(std::nullopt);
    try {
        gDBConnection.exec(QStringLiteral("PRAGMA user_version=%1").arg(unsaved ? UnsavedWork : NothingUnsaved));
    } catch (const db::DbError& e) {
        return failWith(error, e.message());
    }
    return true;
}

void noteUnsavedWorkAtFirstWrite() { gDBConnection.noteBeforeNextWrite(UnsavedWork); }

void settleKeptDatabase(const KeptDatabase& kept, bool offerAgain)
{
    if (kept.leftBehind)
        return;
    const QString marker = kept.path + KeptEnding;
    if (!offerAgain)
        QFile::remove(marker);
    else if (!kept.namedBefore)
        text::writeFileAtomically(marker, NamedBesideAnOffer.toByteArray());
}

bool adoptKeptDatabase(const KeptDatabase& kept, bool offerLeftBehindAgain, QString* movedAsideTo, QString* error)
{
    movedAsideTo->clear();
    const QString working = workingDatabasePath();
    if (!moveAside(working, offerLeftBehindAgain, movedAsideTo, error))
        return false;
    if (renameWithCompanions(kept.path, working))
        return true;
    *error = QStringLiteral("%1 cannot be renamed to %2.").arg(text::nativePath(kept.path), text::nativePath(working));
    return false;
}

void giveBackKeptDatabase(const KeptDatabase& kept) { renameWithCompanions(workingDatabasePath(), kept.path); }

namespace {

// The fields by which the program looks rows up. Plain indexes, not keys: the program keeps the keys unique
// itself, and an index changes no result, only spares the bar-format resolution, the node lookups, the PLU
// lists and the free-number search a scan.
const QList<QPair<const char*, QStringList>>& lookupKeys()
{
    static const QList<QPair<const char*, QStringList>> keys{
        {"STORE", {QStringLiteral("ST_No")}},
        {"SECT", {QStringLiteral("ST_No"), QStringLiteral("SECT_No")}},
        {"SCALE", {QStringLiteral("SC_IP")}},
        {"SEARCH", {QStringLiteral("ST_No"), QStringLiteral("SH_No")}},
        {"KVB_14", {QStringLiteral("FBar_No")}},
        {"KVB_20", {QStringLiteral("ST_No"), QStringLiteral("DP_No")}},
        {"KVB_23", {QStringLiteral("ST_No"), QStringLiteral("MG_No")}},
        {"KVB_25", {QStringLiteral("ST_No"), QStringLiteral("PLU_No")}},
        {"KVB_41", {QStringLiteral("Scale_IP"), QStringLiteral("PSK_Layout"), QStringLiteral("Number")}},
        {"KVB_3A", {QStringLiteral("No")}},
        {"KVB_3B", {QStringLiteral("No")}},
        {"KVB_3C", {QStringLiteral("No")}},
        {"KVB_3D", {QStringLiteral("No")}},
        {"KVB_AA", {QStringLiteral("Number")}},
        {"KVB_AB", {QStringLiteral("Number")}},
    };
    return keys;
}

void createLookupIndexes()
{
    for (const auto& [table, fields] : lookupKeys()) {
        if (!gDBConnection.hasTable(QLatin1String(table)))
            continue;
        // Names come from the list above, never from a file.
        gDBConnection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"lookup_%1\" ON \"%1\" (\"%2\")")
                               .arg(QLatin1String(table), fields.join(QStringLiteral("\",\""))));
    }
}

} // namespace

bool OpenDatabase(QString* error)
{
    if (!gDBConnection.open(workingDatabasePath(), error))
        return false;
    try {
        createLookupIndexes();
    } catch (const db::DbError& e) {
        if (error)
            *error = e.message();
        gDBConnection.close();
        return false;
    }
    return true;
}

void CloseDatabase()
{
    for (db::Recordset* rs : {&gRsWork, &gRsPLU})
        if (rs->state() == 1)
            rs->close();
    if (gDBConnection.state() == 1)
        gDBConnection.close();
    gRsReceived.close();
}

bool DeleteWorkingDatabase(QString* error)
{
    const QString path = workingDatabasePath();
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    *error = QStringLiteral("The working database %1 cannot be deleted.").arg(text::nativePath(path));
    return false;
}

} // namespace quorvane::app
