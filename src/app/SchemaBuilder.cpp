#include "app/SchemaBuilder.h"

#include "platform/db/Connection.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace quorvane::app {

namespace {

struct FieldDef {
    QString name;
    int code = 0;
    int size = 0;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
};

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Returns `result` unchanged so that callers can write `return fail(...)`. Where the caller must
// return a bool, the comma operator discards the code and returns false. A null `error` drops the
// line and the message.
unsigned char fail(SchemaBuildError* error, unsigned char result, int line, const QString& message)
{
    if (error) {
        error->line = line;
        error->message = message;
    }
    return result;
}

// Reads the whole schema before anything is touched, so a malformed file changes nothing.
bool parseSchema(const QStringList& lines, QList<TableDef>* tables, SchemaBuildError* error)
{
    // `haveTable` is true while a table line has been read and its closing empty line has not, so
    // `current` holds that open table.
    bool haveTable = false;
    bool ended = false;
    TableDef current;
    for (int i = 0; i < lines.size() && !ended; ++i) {
        const int lineNo = i + 1;
        const QString line = text::trimBlanks(lines[i]).toString();
        auto bad = [&](const QString& why) {
            fail(error, SchemaMalformed, lineNo, why);
            return false;
        };
        // An empty line only closes a table. A blank line between blocks or two blank lines in a
        // row is rejected as malformed.
        if (line.isEmpty()) {
            if (!haveTable)
                return bad(QStringLiteral("an empty line where a table line belongs"));
            tables->append(current);
            haveTable = false;
        } else if (line == QLatin1String("[END]")) {
            ended = true; // a table still open here is not created
        } else if (line.startsWith(QLatin1Char('['))) {
            if (haveTable)
                return bad(QStringLiteral("table %1 is not closed by an empty line").arg(current.name));
            // The name is taken before the closing bracket is checked. "[Stock]" gives "Stock",
            // while "[Stock" fails on endsWith.
            current = TableDef{line.mid(1, line.size() - 2), {}};
            if (!line.endsWith(QLatin1Char(']')) || !isIdentifier(current.name))
                return bad(QStringLiteral("\"%1\" is not a table line").arg(line));
            haveTable = true;
        } else {
            if (!haveTable)
                return bad(QStringLiteral("a field line outside a table"));
            // The name ends at the first comma and the code at the second. Everything after the
            // second comma is the size, so "Qty, 4, 0" gives Qty, 4 and 0, and "Qty,4" is
            // rejected.
            const qsizetype c1 = line.indexOf(QLatin1Char(','));
            const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
            if (c2 < 0)
                return bad(QStringLiteral("a field line needs a name, a type code and a size"));
            FieldDef f;
            f.name = text::trimBlanks(line.left(c1)).toString();
            bool okCode = false, okSize = false;
            f.code = text::trimBlanks(QStringView(line).mid(c1 + 1, c2 - c1 - 1)).toInt(&okCode);
            f.size = text::trimBlanks(QStringView(line).mid(c2 + 1)).toInt(&okSize);
            if (!isIdentifier(f.name))
                return bad(QStringLiteral("\"%1\" is not a field name").arg(f.name));
            if (!okCode || !okSize || f.size < 0)
                return bad(QStringLiteral("the type code and the size must be whole numbers"));
            // Names are compared without case, so "qty" after "Qty" in one table is rejected. The
            // same name is allowed in different tables.
            for (const FieldDef& other : std::as_const(current.fields))
                if (other.name.compare(f.name, Qt::CaseInsensitive) == 0)
                    return bad(QStringLiteral("field %1 is defined twice").arg(f.name));
            current.fields << f;
        }
    }
    if (!ended)
        return fail(error, SchemaMalformed, int(lines.size()), QStringLiteral("the schema has no [END] line")), false;
    return true;
}

// Example: table Stock with field "Qty,4,0" gives CREATE TABLE "Stock" ("Qty"
// <db::declaredTypeFor(4, 0)> DEFAULT 0). Only codes 4 and 10 get a default.
QString createStatement(const TableDef& t)
{
    QStringList cols;
    for (const FieldDef& f : t.fields) {
        QString col = QStringLiteral("\"%1\" %2").arg(f.name, db::declaredTypeFor(f.code, f.size));
        if (f.code == 4)
            col += QStringLiteral(" DEFAULT 0");
        else if (f.code == 10)
            col += QStringLiteral(" DEFAULT ''");
        cols << col;
    }
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
}

} // namespace

// Table names and their fields are given in schema order and appended after whatever `tables`
// already holds. A read or parse failure appends nothing, because names are only copied once the
// whole schema has parsed.
bool readSchemaTables(const QString& schemaPath, QList<std::pair<QString, QStringList>>* tables,
                      SchemaBuildError* error)
{
    QStringList lines;
    QString readError;
    if (!text::readLines(schemaPath, text::Encoding::Ansi, &lines, &readError))
        return fail(error, SchemaDatabaseFailed, 0, readError), false;
    QList<TableDef> defs;
    if (!parseSchema(lines, &defs, error))
        return false;
    for (const TableDef& t : std::as_const(defs)) {
        QStringList fields;
        for (const FieldDef& f : t.fields)
            fields << f.name;
        tables->append({t.name, fields});
    }
    return true;
}

// Drops the last four characters and appends "_.mdb", so "D:/data/Access.mdb" becomes
// "D:/data/Access_.mdb".
QString temporaryDatabasePath(const QString& databasePath)
{
    return databasePath.left(databasePath.size() - 4) + QStringLiteral("_.mdb");
}

unsigned char buildTemporaryDatabase(const QString& schemaPath, const QString& databasePath, SchemaBuildError* error)
{
    const QString tempPath = temporaryDatabasePath(databasePath);
    QStringList lines;
    QString readError;
    if (!text::readLines(schemaPath, text::Encoding::Ansi, &lines, &readError))
        return fail(error, SchemaDatabaseFailed, 0, readError);
    QList<TableDef> tables;
    if (!parseSchema(lines, &tables, error))
        return SchemaMalformed;

    // A temporary file left by an earlier build is removed first, so the tables are created in a
    // new file.
    if (QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        return fail(error, SchemaDatabaseFailed, 0,
                    QStringLiteral("Cannot delete %1.").arg(text::nativePath(tempPath)));

    QString dbError;
    db::Connection temp;
    if (!temp.create(tempPath, &dbError))
        return fail(error, SchemaDatabaseFailed, 0, dbError);
    // All CREATE statements share one transaction. The first DbError abandons the temporary file,
    // which is closed before it is removed.
    try {
        db::Transaction tx(temp);
        for (const TableDef& t : std::as_const(tables))
            temp.exec(createStatement(t));
        tx.commit();
    } catch (const db::DbError& e) {
        temp.close();
        QFile::remove(tempPath);
        return fail(error, SchemaDatabaseFailed, 0, e.message());
    }
    return SchemaBuilt;
}

unsigned char BuildDatabaseFromSchema(const QString& schemaPath, const QString& databasePath, int mode,
                                      SchemaBuildError* error)
{
    if (!QFileInfo(schemaPath).isFile())
        return fail(error, SchemaFileMissing, 0,
                    QStringLiteral("The schema file %1 does not exist.").arg(text::nativePath(schemaPath)));
    // With mode 3 an existing database is left untouched. The function returns
    // SchemaDatabaseExists without filling `error`.
    if (mode == 3 && QFileInfo::exists(databasePath))
        return SchemaDatabaseExists;
    // A schema problem returns before the working database is touched. The working database only
    // changes at the rename below.
    if (const unsigned char built = buildTemporaryDatabase(schemaPath, databasePath, error); built != SchemaBuilt)
        return built;
    // rename() replaces an existing working database in one step.
    const QString tempPath = temporaryDatabasePath(databasePath);
    // If the rename fails, the temporary file is removed and the working database stays as it was.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(databasePath).constData()) != 0) {
        QFile::remove(tempPath);
        return fail(error, SchemaDatabaseFailed, 0,
                    QStringLiteral("Cannot replace %1.").arg(text::nativePath(databasePath)));
    }
    return SchemaBuilt;
}

} // namespace quorvane::app
