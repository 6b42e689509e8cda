/*
 * Gives each codec test a fresh working database on the program's shared connection, plus small
 * row helpers over that connection. CodecDb::rebuild closes the shared recordsets and connection,
 * copies a template database into its temporary folder, and reopens gDBConnection on the copy; the
 * destructor closes them again. The template is built from the schema file once per run.
 * CodecDbTest makes a CodecDb before each test function, destroys it after, and refills the
 * bar-format collections from eanEditEntries(). The row helpers and FailingWrites all work through
 * gDBConnection, so they need a CodecDb to be open.
 */
#include "CodecTestDb.h"

#include "app/SchemaBuilder.h"
#include "records/KvbRecords.h"
#include "records/PluRecord.h"
#include "settings/TextCollections.h"
#include "state/SharedData.h"

#include <QFile>
#include <QtTest>

namespace quorvane::test {

namespace {

QString schemaFile() { return QStringLiteral(QUORVANE_TEST_DATA_DIR "/codecs_schema.txt"); }

void closeShared()
{
    // The two shared recordsets are closed before the connection beneath them.
    gRsWork.close();
    gRsPLU.close();
    gDBConnection.close();
}

} // namespace

CodecDb::CodecDb() { rebuild(); }

CodecDb::~CodecDb()
{
    closeShared();
    // The same two steps that start rebuild(), so the next CodecDb starts from the same state.
    records::ClearBarFormatMemories();
}

bool CodecDb::isOpen() const { return gDBConnection.isOpen(); }

QString CodecDb::path(const QString& relative) const { return m_dir.filePath(relative); }

bool CodecDb::rebuild()
{
    closeShared();
    records::ClearBarFormatMemories();
    // Built from the schema once a run, then copied: a test case starts from an empty database in a
    // millisecond instead of building one.
    static QTemporaryDir templateDir;
    // Kept for the whole run like the template: once a build fails, every later rebuild returns
    // the same message at once and does not try again.
    static QString templateError;
    const QString built = templateDir.filePath(QStringLiteral("template.mdb"));
    if (!QFile::exists(built) && templateError.isEmpty()) {
        app::SchemaBuildError e;
        // An empty message is replaced by a generic one, because a non-empty templateError is what
        // marks the build as failed.
        if (app::BuildDatabaseFromSchema(schemaFile(), built, 0, &e) != app::SchemaBuilt)
            templateError = e.message.isEmpty() ? QStringLiteral("The schema cannot be built.") : e.message;
    }
    if (!templateError.isEmpty()) {
        m_error = templateError;
        return false;
    }
    const QString db = path(QStringLiteral("work.mdb"));
    // QFile::copy does not overwrite an existing file, so a copy left by the previous rebuild is
    // removed first.
    QFile::remove(db);
    // QFile::copy carries over the source's permissions, so the copy is set to owner read and
    // write explicitly.
    if (!QFile::copy(built, db) || !QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner)) {
        m_error = QStringLiteral("%1 cannot be copied to %2.").arg(built, db);
        return false;
    }
    // On failure, open() leaves its reason in m_error, which error() and CodecDbTest::init report.
    if (!gDBConnection.open(db, &m_error))
        return false;
    // What a test checks never depends on the disk having synced; thousands of small writes then take
    // milliseconds instead of seconds.
    gDBConnection.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    return true;
}

// Each definition becomes its index as two digits followed by everything from its fourth
// comma-separated field on; definition 3 gives "03 ..." with that tail.
QStringList eanDispEntries()
{
    QStringList out;
    const QStringList edit = eanEditEntries();
    for (int f = 0; f < edit.size(); ++f)
        out << QStringLiteral("%1 %2").arg(f, 2, 10, QLatin1Char('0')).arg(edit[f].section(QLatin1Char(','), 3));
    // Flexible barcodes 1 to 9 are numbered 20 to 28, e.g. n=1 gives "20 Flexible barcode 1".
    for (int n = 1; n <= 9; ++n)
        out << QStringLiteral("%1 Flexible barcode %2").arg(19 + n).arg(n);
    out << QStringLiteral("-- Inherited");
    return out;
}

void fillEanCollections()
{
    gParEANEdit.clear();
    gParEANDisp.clear();
    const QStringList edit = eanEditEntries();
    for (int i = 0; i < edit.size(); ++i)
        gParEANEdit.add(QStringLiteral("E%1").arg(i), edit[i]);
    const QStringList disp = eanDispEntries();
    for (int i = 0; i < disp.size(); ++i)
        gParEANDisp.add(i + 1 == disp.size() ? QStringLiteral("REF") : QStringLiteral("B%1").arg(i), disp[i]);
}

void CodecDbTest::init()
{
    m_db = std::make_unique<CodecDb>();
    // On failure, QVERIFY2 ends init with the copy or open error, and the test function does not
    // run.
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    fillEanCollections();
}

// Destroying the CodecDb closes the shared connection, so the next init opens a new copy.
void CodecDbTest::cleanup() { m_db.reset(); }

qint64 addRow(const QString& table, const QVariantMap& values)
{
    db::Recordset rs(&gDBConnection);
    // A query that matches no row gives the recordset the table's columns to add a new row into.
    rs.open(QStringLiteral("SELECT * FROM %1 WHERE rowid=-1").arg(gDBConnection.tableName(table)));
    rs.addNew();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        rs.setValue(it.key(), it.value());
    rs.update();
    // The connection's last insert is the row that update() just wrote.
    return gDBConnection.lastInsertRowId();
}

QVariantMap rowValues(const QString& table, qint64 rowid)
{
    db::Recordset rs(&gDBConnection);
    rs.open(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(gDBConnection.tableName(table)), {rowid});
    QVariantMap out;
    // A rowid that is not in the table gives an empty map.
    if (rs.eof())
        return out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out.insert(rs.fieldName(i), rs.value(i));
    return out;
}

QList<qint64> rowIds(const QString& table)
{
    QList<qint64> out;
    db::Statement st = gDBConnection.prepare(
        QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(gDBConnection.tableName(table)));
    while (st.step())
        out << st.columnInt(0);
    return out;
}

void updateRow(const QString& table, qint64 rowid, const QVariantMap& values)
{
    db::Recordset rs(&gDBConnection);
    rs.open(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(gDBConnection.tableName(table)), {rowid});
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        rs.setValue(it.key(), it.value());
    rs.update();
}

void encodeWorkRow(const QString& table)
{
    const QByteArray rec = records::buildKvbRecord(table, gRsWork);
    // An empty record leaves KVBBinData as it was. Nothing is saved here: the recordset's row is
    // changed but not updated.
    if (!rec.isEmpty())
        gRsWork.setValue(QStringLiteral("KVBBinData"), rec);
}

FailingWrites::FailingWrites(const QString& clause)
{
    if (clause.isEmpty())
        return;
    // Counts across the whole run, so two objects alive at once never share a trigger name.
    static int made = 0; // every trigger its own name: a test may hold several
    m_name = QStringLiteral("failing_writes_%1").arg(++made);
    // RAISE(ABORT) fails each matching write with the message 'refused'. A TEMP trigger exists
    // only on this connection.
    gDBConnection.exec(
        QStringLiteral("CREATE TEMP TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(m_name, clause));
}

FailingWrites::~FailingWrites()
{
    // An exception must not leave a destructor, so a failed drop is logged instead.
    try {
        drop();
    } catch (const db::DbError& e) {
        qWarning().noquote() << "A trigger that makes writes fail stays:" << e.message();
    }
}

void FailingWrites::drop()
{
    // A temporary trigger goes with its connection: one that is closed already has none left.
    if (!m_name.isEmpty() && gDBConnection.state() == 1)
        gDBConnection.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + m_name);
    // Cleared even when nothing was dropped, so a later drop() or the destructor does nothing.
    m_name.clear();
}

} // namespace quorvane::test
