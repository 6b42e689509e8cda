/*
 * Tests the recordset, statement and connection classes against a real database file in a
 * temporary folder. init gives each test a fresh connection and a table T, and cleanup drops both,
 * so no rows or schema changes carry over between tests. The helpers addRow and insertIds write
 * rows through a recordset of their own, leaving the test's recordset where it stands. Data-driven
 * tests fill rows with test::addDataRows from one of the row structs and read them back with
 * QFETCH under the name row.
 */
#include "support/DataRows.h"
#include "support/TestSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ValueRange.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace quorvane;
using namespace quorvane::db;

namespace {

const QString kDbName = QStringLiteral("work.mdb");

// Walks from the first row to EOF and collects the integer value of the field, so the recordset is
// left at EOF afterwards; an empty recordset gives an empty list.
QList<qint64> column(Recordset& rs, const QString& field)
{
    QList<qint64> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.intValue(field);
    return out;
}

// A row a bulk statement binds with typed values.
struct BoundRow {
    // The defaults stand for the "number and text" row, and each other row overrides one field.
    // Every number differs from the 3 typedBinds gives its first row, so each lookup by Id finds
    // exactly one row.
    const char* name = "";
    qint64 number = 7;
    QString text = QStringLiteral("seven");
};

} // namespace

// Statements run after a note was asked for ("begin", "commit", "rollback": a transaction's), and the note found.
struct NoteRow {
    const char* name;
    QStringList steps;
    // Defaults to the 7 that noteBeforeNextWrite asks for; rows where nothing is written expect 0
    // instead.
    int noted = 7;
};

struct NavigationRow {
    const char* name;
    // One letter per move: F first, N next, P previous, L last; a digit d calls move(d).
    QString moves{};
    int id; // 0 = BOF, -1 = EOF
};

struct BinaryValuesRow {
    const char* name;
    QByteArray bytes{};
};

struct NumberValuesRow {
    const char* name;
    QString field;
    QVariant value;
    bool accepted = false;
    // Rows refused by setValue keep the 0 that insertIds leaves through the column defaults, so 0
    // is also what a refused row expects to read back.
    qint64 stored = 0; // refused: the field keeps what it held
};

// The recordset and the connection on a real database file.
class TestRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so the connection is destroyed before the folder; cleanup resets both
    // in that same order anyway.
    std::unique_ptr<Connection> m_c;

    // Appends one row to T with the given values, through a recordset of its own.
    void addRow(const QList<QPair<QString, QVariant>>& values)
    {
        // A separate recordset, so a recordset the caller has open keeps its position.
        Recordset rs(m_c.get());
        rs.open("select * from T");
        rs.addNew();
        for (const auto& v : values)
            rs.setValue(v.first, v.second);
        // Without update the values would stay pending; the tests rely on this call to store the
        // row.
        rs.update();
    }

    void insertIds(const QList<int>& ids)
    {
        for (int id : ids)
            addRow({{"Id", id}, {"Name", QStringLiteral("n%1").arg(id)}});
    }

private slots:
    // Each test on a database of its own, with a table that stands for every kind of field, declared as the schema
    // builder declares them, with the field spelling of the working tables.
    void init()
    {
        // The folder is made first because create below needs its path for the file.
        m_dir = std::make_unique<QTemporaryDir>();
        m_c = std::make_unique<Connection>();
        QVERIFY(m_dir->isValid());
        QString error;
        // The error text, if any, is printed by the failed check.
        QVERIFY2(m_c->create(m_dir->filePath(kDbName), &error), qPrintable(error));
        // Names are quoted with mixed case, and the declared types SMALLINT, TINYINT and BOOLEAN
        // are the ones whose ranges numberValues checks. Data has no default, so a row that leaves
        // it out holds Null there.
        m_c->exec("CREATE TABLE \"T\" (\"Id\" INTEGER DEFAULT 0, \"Name\" VARCHAR(20) DEFAULT '', \"Data\" BLOB, "
                  "\"PLU_TaxNo\" INTEGER DEFAULT 0, \"Is_Selected\" INTEGER DEFAULT 0, \"Small\" SMALLINT DEFAULT 0, "
                  "\"Tiny\" TINYINT DEFAULT 0, \"Flag\" BOOLEAN DEFAULT 0)");
    }
    void cleanup()
    {
        // The connection is closed before the folder is removed, so the database file is no longer
        // held when the folder and its files are deleted.
        m_c.reset();
        m_dir.reset();
    }
    void openBySqlWithParameters()
    {
        insertIds({1, 2, 3, 4, 5});
        Recordset rs(m_c.get());
        // The two ? are bound in order: 2 and 4 select Ids 2, 3 and 4, so three rows.
        rs.open("Select * from T where Id >= ? and Id <= ?", {2, 4});
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(column(rs, "Id"), QList<qint64>({2, 3, 4}));
        QVERIFY(rs.updatable());

        rs.open("select * from T where Name=?", {QStringLiteral("n3")});
        QCOMPARE(column(rs, "Id"), QList<qint64>({3}));
        // A value is only ever a value.
        rs.open("select * from T where Name=?", {QStringLiteral("n3' or '1'='1")});
        // The quote is matched as part of the text, so no row has that name.
        QCOMPARE(rs.recordCount(), 0);

        // Other queries are read once and cannot be changed.
        rs.open("select Name, Id * 10 as Ten from T where Id=?", {5});
        QCOMPARE(rs.fieldCount(), 2);
        // Field names are found regardless of case: "name" finds Name and "TEN" finds the alias
        // Ten.
        QCOMPARE(rs.textValue("name"), QStringLiteral("n5"));
        QCOMPARE(rs.intValue("TEN"), qint64(50));
        QVERIFY(!rs.updatable());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue("Name", QStringLiteral("x")));
        // Fewer values than ? placeholders is an error rather than an unbound parameter.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.open("select * from T where Id=?", {}));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.open("select * from Missing"));
    }

    // An empty recordset is at BOF and EOF at once, wherever it moves; a closed one too.
    void emptyAndClosed()
    {
        Recordset rs(m_c.get());
        rs.open("select * from T");
        QVERIFY(rs.isOpen());
        QVERIFY(rs.bof() && rs.eof());
        QCOMPARE(rs.recordCount(), 0);
        // With no rows the position is -1, not 0.
        QCOMPARE(rs.absolutePosition(), -1);
        rs.moveFirst();
        QVERIFY(rs.bof() && rs.eof());
        rs.moveLast();
        QVERIFY(rs.bof() && rs.eof());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("Id"));
        rs.close();
        QVERIFY(!rs.isOpen());
        QVERIFY(rs.bof() && rs.eof());
    }

    // A statement a loop still holds when its database is closed fails its next step and bind with that error, and its
    // end leaves the finalized handle alone.
    void statementAfterClose()
    {
        insertIds({1, 2});
        // Stepped once before the close, so the statement is mid-loop when the database goes away.
        Statement st = m_c->prepare("select Id from T where Id >= ? order by Id");
        st.bind({1});
        QVERIFY(st.step());
        m_c->close();
        // Both lambdas capture st by reference, so each one touches the same statement after the
        // close.
        const QList<std::function<void()>> touches{[&] { st.step(); }, [&] { st.bindInt64(0, 2); }};
        for (const auto& touch : touches) {
            try {
                touch();
                QFAIL("a closed database was touched");
            } catch (const DbError& e) {
                QCOMPARE(e.message(), QStringLiteral("The database was closed while a statement still ran."));
            }
        }
    }

    void navigation_data()
    {
        // Rows are the values 1 to 5. After "LN" the recordset is at EOF (-1), and a further P in
        // "LNP" comes back to Id 5; "P" from the first row reaches BOF (0), and N from there in
        // "PN" returns to Id 1.
        test::addDataRows<NavigationRow>({
            {.name = "open", .id = 1},
            {.name = "next", .moves = "N", .id = 2},
            {.name = "last", .moves = "L", .id = 5},
            {.name = "last previous", .moves = "LP", .id = 4},
            {.name = "first after last", .moves = "LF", .id = 1},
            {.name = "move 3", .moves = "3", .id = 4},
            {.name = "move 0 next next", .moves = "0NN", .id = 3},
            {.name = "previous from first", .moves = "P", .id = 0},
            {.name = "back from BOF", .moves = "PN", .id = 1},
            {.name = "next from last", .moves = "LN", .id = -1},
            {.name = "back from EOF", .moves = "LNP", .id = 5},
            {.name = "through the end", .moves = "NNNNNNN", .id = -1},
        });
    }

    void navigation()
    {
        QFETCH(NavigationRow, row);
        insertIds({1, 2, 3, 4, 5});
        Recordset rs(m_c.get());
        rs.open("select * from T");
        for (const QChar m : row.moves) {
            // Any character other than F, N, P or L is taken as a digit; digitValue gives -1 for a
            // non-digit.
            if (m == QLatin1Char('F'))
                rs.moveFirst();
            else if (m == QLatin1Char('N'))
                rs.moveNext();
            else if (m == QLatin1Char('P'))
                rs.movePrevious();
            else if (m == QLatin1Char('L'))
                rs.moveLast();
            else
                rs.move(m.digitValue());
        }
        QCOMPARE(rs.bof(), row.id == 0);
        QCOMPARE(rs.eof(), row.id == -1);
        if (row.id > 0) {
            QCOMPARE(rs.intValue("Id"), qint64(row.id));
            // Positions count from 0, so Id 4 sits at position 3.
            QCOMPARE(rs.absolutePosition(), row.id - 1);
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, rs.value("Id"));
        }
        QCOMPARE(rs.recordCount(), 5);
        // With five rows the tests expect both move(5) and move(-1) to be refused, whatever the
        // current row.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.move(5));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.move(-1));
    }

    void fieldsByNameAndPosition()
    {
        // Field names written in other cases are matched to the declared spellings when the values
        // are stored.
        addRow({{"id", 7}, {"NAME", QStringLiteral("seven")}, {"plu_TAXno", 3}, {"Is_selected", 1}});
        Recordset rs(m_c.get());
        rs.open("Select * from t where Is_Selected = ?", {1});
        QCOMPARE(rs.recordCount(), 1);
        // The table is reported as declared ("T") even though the query named it "t".
        QCOMPARE(rs.table(), QStringLiteral("T"));
        QCOMPARE(rs.fieldIndex("PLU_TAXNo"), rs.fieldIndex("PLU_TaxNo"));
        QCOMPARE(rs.fieldName(rs.fieldIndex("PLU_TAXNo")), QStringLiteral("PLU_TaxNo"));
        QCOMPARE(rs.intValue("PLU_TaxNo"), qint64(3));
        QCOMPARE(rs.textValue("name"), QStringLiteral("seven"));
        // Positions from 0 in table order.
        QCOMPARE(rs.fieldName(0) + rs.fieldName(3) + rs.fieldName(4), QStringLiteral("IdPLU_TaxNoIs_Selected"));
        QCOMPARE(QList<int>({rs.value(0).toInt(), rs.value(3).toInt(), rs.value(4).toInt()}), QList<int>({7, 3, 1}));
        QCOMPARE(rs.fieldIndex("NoSuchField"), -1);
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("NoSuchField"));
        // Eight fields make valid positions 0 to 7, so fieldCount() is one past the end.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(rs.fieldCount()));

        // openTable also matches the table name without regard to case.
        rs.openTable("t");
        QCOMPARE(rs.table(), QStringLiteral("T"));
        QCOMPARE(rs.fieldIndex("plu_taxno"), 3);
    }

    // The connection's field lists follow the schema: a change of a table drops what was cached, while a
    // recordset keeps the fields it was opened with until it opens again.
    void fieldListsFollowTheSchema()
    {
        Recordset rs(m_c.get());
        rs.openTable("T");
        const QList<FieldInfo> before = m_c->fields("T");
        m_c->exec("ALTER TABLE T ADD COLUMN Extra SMALLINT");
        const QList<FieldInfo> after = m_c->fields("t");
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.last().name, QStringLiteral("Extra"));
        QCOMPARE(after.last().typeCode, TypeInteger);
        // Opened before the ALTER, the recordset still reports the old count.
        QCOMPARE(rs.fieldCount(), before.size());
        rs.openTable("T");
        QCOMPARE(rs.fieldCount(), after.size());
    }

    void nullValues()
    {
        // Data is not given and has no default, so it is Null too; PLU_TaxNo takes its default 0
        // and so is not Null.
        addRow({{"Id", QVariant()}, {"Name", QVariant()}});
        Recordset rs(m_c.get());
        rs.open("select * from T");
        QVERIFY(rs.isNull("Id"));
        QVERIFY(rs.isNull("Name"));
        QVERIFY(rs.isNull("Data"));
        // A Null read as a number gives 0, as text an empty string, and as bytes an empty array;
        // isNull is the only way to tell them apart.
        QCOMPARE(rs.intValue("Id"), qint64(0));
        QCOMPARE(rs.textValue("Name"), QString());
        QCOMPARE(rs.bytesValue("Data"), QByteArray());
        QVERIFY(!rs.isNull("PLU_TaxNo"));
        // The empty text is a value, not Null.
        rs.setValue("Name", QString(""));
        // Moving writes the pending edit. With one row, moveNext reaches EOF and moveFirst reads
        // the row back from the database.
        rs.moveNext();
        rs.moveFirst();
        QVERIFY(!rs.isNull("Name"));
        QCOMPARE(rs.textValue("Name"), QString());
    }

    void binaryValues_data()
    {
        // Every byte value 0 to 255 once, in order; "large" repeats it 400 times, for 102400
        // bytes.
        QByteArray all(256, 0);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QByteArray reversed = all;
        std::reverse(reversed.begin(), reversed.end());
        test::addDataRows<BinaryValuesRow>({
            {.name = "empty"},
            {.name = "one zero", .bytes = QByteArray(1, '\0')},
            {.name = "all 256 bytes", .bytes = all},
            {.name = "all bytes reversed", .bytes = reversed},
            {.name = "large", .bytes = all.repeated(400)},
        });
    }

    void binaryValues()
    {
        QFETCH(BinaryValuesRow, row);
        const QByteArray& bytes = row.bytes;
        addRow({{"Data", bytes}});
        // Closing and reopening makes the bytes be read back from the file rather than from
        // anything held by the connection.
        m_c->close();
        QVERIFY(m_c->open(m_dir->filePath(kDbName)));
        Recordset rs(m_c.get());
        rs.open("select * from T");
        QVERIFY(!rs.isNull("Data"));
        // Bytes come back as a QByteArray, not as text or a number.
        QCOMPARE(rs.value("Data").typeId(), int(QMetaType::QByteArray));
        QCOMPARE(rs.bytesValue("Data"), bytes);
        // Bytes are kept apart from texts and numbers.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue("Data", QStringLiteral("text")));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue("Name", bytes));
    }

    void addUpdateDelete()
    {
        insertIds({1, 2, 3, 4});
        Recordset rs(m_c.get());
        rs.open("select * from T");
        QCOMPARE(rs.recordCount(), 4);

        // From the first row, move(1) lands on Id 2, the row whose Name is then checked.
        rs.move(1);
        rs.setValue("Name", QStringLiteral("two"));
        rs.update();
        QCOMPARE(m_c->scalar("select Name from T where Id=?", {2}).toString(), QStringLiteral("two"));

        // Deleting Id 2 leaves the rows 1, 3 and 4, and moveNext then steps to Id 3.
        rs.deleteCurrent();
        QCOMPARE(rs.recordCount(), 3);
        rs.moveNext();
        QCOMPARE(rs.intValue("Id"), qint64(3));

        rs.moveLast();
        // Deleting the last row (Id 4) and moving on reaches EOF.
        rs.deleteCurrent();
        rs.moveNext();
        QVERIFY(rs.eof());

        rs.moveFirst();
        // Deleting Id 1 leaves only Id 3, which moveNext finds.
        rs.deleteCurrent();
        rs.moveNext();
        QCOMPARE(rs.intValue("Id"), qint64(3));
        QCOMPARE(rs.recordCount(), 1);

        rs.addNew();
        rs.setValue("Id", 9);
        // After update the new row becomes the current one, so Id 9 is read from it directly.
        rs.update();
        QCOMPARE(rs.intValue("Id"), qint64(9));
        QCOMPARE(rs.recordCount(), 2);

        rs.open("select * from T");
        QCOMPARE(column(rs, "Id"), QList<qint64>({3, 9}));
        QCOMPARE(m_c->scalar("select count(*) from T").toInt(), 2);
    }

    void editsCommittedByMoving()
    {
        insertIds({1, 2});
        Recordset rs(m_c.get()), other(m_c.get());
        rs.open("select * from T");
        rs.setValue("Name", QStringLiteral("moved"));
        // The pending Name edit is written by the move itself, with no update call; a second
        // recordset sees it.
        rs.moveNext();
        other.open("select * from T where Id=?", {1});
        QCOMPARE(other.textValue("Name"), QStringLiteral("moved"));

        rs.addNew();
        rs.setValue("Id", 3);
        // The added row is written when the recordset moves away from it, making three rows.
        rs.moveFirst();
        QCOMPARE(m_c->scalar("select count(*) from T").toInt(), 3);

        // Edits never written are dropped by close.
        rs.setValue("Name", QStringLiteral("dropped"));
        rs.close();
        QCOMPARE(m_c->scalar("select Name from T where Id=?", {1}).toString(), QStringLiteral("moved"));
    }

    void storedOrder()
    {
        insertIds({30, 10, 20});
        Recordset rs(m_c.get());
        rs.open("select * from T");
        // Without ORDER BY, rows come back in the order they were inserted, not sorted by Id.
        QCOMPARE(column(rs, "Id"), QList<qint64>({30, 10, 20}));
        rs.open("select * from T ORDER BY Id");
        QCOMPARE(column(rs, "Id"), QList<qint64>({10, 20, 30}));
        rs.open("select * from T where Id > ?", {10});
        QCOMPARE(column(rs, "Id"), QList<qint64>({30, 20}));

        rs.open("select * from T where Id=?", {10});
        rs.deleteCurrent();
        insertIds({5});
        rs.openTable("T");
        // Id 5, inserted after 10 was deleted, comes last rather than taking the deleted row's
        // place.
        QCOMPARE(column(rs, "Id"), QList<qint64>({30, 20, 5}));

        // A limit keeps the stored order; a join is read, not changed.
        rs.open("select * from T where Id > ? limit 2", {0});
        QCOMPARE(column(rs, "Id"), QList<qint64>({30, 20}));
        QVERIFY(rs.updatable());
        rs.open("select * from T, T as U where T.Id = U.Id and T.Id = ?", {20});
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(!rs.updatable());
        // Writing by position is refused just like writing by name on a recordset that cannot be
        // changed.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue(0, 1));
    }

    void numberValues_data()
    {
        // PLU_TaxNo accepts -2^31 to 2^31-1, Small -32768 to 32767, Tiny 0 to 255, and Flag any
        // number, with a nonzero value stored as -1: "boolean 5 is true" reads back -1.
        const QString lng = QStringLiteral("PLU_TaxNo");
        // clang-format off
        test::addDataRows<NumberValuesRow>({
            {.name = "abc", .field = lng, .value = QVariant(QStringLiteral("abc"))},
            {.name = "empty text", .field = lng, .value = QVariant(QStringLiteral(""))},
            {.name = "decimal text", .field = lng, .value = QVariant(QStringLiteral("1.5"))},
            {.name = "fraction", .field = lng, .value = QVariant(1.5)},
            {.name = "2^31", .field = lng, .value = QVariant(qlonglong(2147483648LL))},
            {.name = "2^31 as text", .field = lng, .value = QVariant(QStringLiteral("2147483648"))},
            {.name = "-2^31-1", .field = lng, .value = QVariant(qlonglong(-2147483649LL))},
            {.name = "huge double", .field = lng, .value = QVariant(1e300)},
            {.name = "infinity", .field = lng, .value = QVariant(std::numeric_limits<double>::infinity())},
            {.name = "not a number", .field = lng, .value = QVariant(std::nan(""))},
            {.name = "bytes", .field = lng, .value = QVariant(QByteArray("1"))},
            {.name = "2^31-1", .field = lng, .value = QVariant(2147483647), .accepted = true, .stored = 2147483647},
            {.name = "-2^31", .field = lng, .value = QVariant(qlonglong(-2147483648LL)), .accepted = true, .stored = qint64(-2147483648LL)},
            {.name = "blanks around", .field = lng, .value = QVariant(QStringLiteral(" 16 ")), .accepted = true, .stored = 16},
            {.name = "negative text", .field = lng, .value = QVariant(QStringLiteral("-7")), .accepted = true, .stored = -7},
            {.name = "whole double", .field = lng, .value = QVariant(5.0), .accepted = true, .stored = 5},
            {.name = "integer 32767", .field = "Small", .value = QVariant(32767), .accepted = true, .stored = 32767},
            {.name = "integer -32768", .field = "Small", .value = QVariant(-32768), .accepted = true, .stored = -32768},
            {.name = "integer 32768", .field = "Small", .value = QVariant(32768)},
            {.name = "integer -32769", .field = "Small", .value = QVariant(-32769)},
            {.name = "byte 255", .field = "Tiny", .value = QVariant(255), .accepted = true, .stored = 255},
            {.name = "byte 256", .field = "Tiny", .value = QVariant(256)},
            {.name = "byte -1", .field = "Tiny", .value = QVariant(-1)},
            {.name = "boolean 5 is true", .field = "Flag", .value = QVariant(5), .accepted = true, .stored = -1},
            {.name = "boolean 0", .field = "Flag", .value = QVariant(0), .accepted = true},
        });
        // clang-format on
    }

    void numberValues()
    {
        QFETCH(NumberValuesRow, row);
        insertIds({1});
        Recordset rs(m_c.get());
        rs.open("select * from T");
        // An accepted value is written with update; a refused one throws from setValue itself,
        // before anything reaches the database.
        if (row.accepted) {
            rs.setValue(row.field, row.value);
            rs.update();
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue(row.field, row.value));
        }
        rs.close();
        // The field name is quoted the same way the table declares it, so the mixed-case name is
        // matched.
        QCOMPARE(m_c->scalar(QStringLiteral("select \"%1\" from T").arg(row.field)).toLongLong(), row.stored);
        // Even values given as text, such as " 16 " or "-7", must be stored with the integer
        // storage class.
        QCOMPARE(m_c->scalar(QStringLiteral("select typeof(\"%1\") from T").arg(row.field)).toString(),
                 QStringLiteral("integer"));
    }

    void typedBinds_data()
    {
        // "beyond a double" is 2^53+1 = 9007199254740993, which a double cannot hold exactly, so
        // it comes back unchanged only if it is bound as a 64-bit integer.
        test::addDataRows<BoundRow>({
            {.name = "number and text"},
            {.name = "empty text", .text = QString()},
            {.name = "largest int64", .number = std::numeric_limits<qint64>::max()},
            {.name = "smallest int64", .number = std::numeric_limits<qint64>::min()},
            {.name = "beyond a double", .number = (qint64(1) << 53) + 1},
            {.name = "accents", .text = QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac")},
            {.name = "Chinese", .text = QStringLiteral("\u95e8\u5e97 \u9762\u5305")},
            {.name = "beyond the BMP", .text = QStringLiteral("\U0001F600 ok")},
        });
    }

    // A statement bound, run, reset and bound again stores and finds each row with the values it was given.
    void typedBinds()
    {
        QFETCH(BoundRow, row);
        const BoundRow first{.number = 3, .text = QStringLiteral("first")};
        Statement insert = m_c->prepare("insert into T (Id, Name) values (?, ?)");
        for (const BoundRow& r : {first, row}) {
            // bindText takes the UTF-8 bytes; the accent, Chinese and emoji rows check that they
            // come back as the same QString.
            const QByteArray utf8 = r.text.toUtf8();
            insert.bindInt64(0, r.number);
            insert.bindText(1, utf8);
            // An insert yields no row, so step returns false; reset lets the same statement be
            // bound and run again.
            QVERIFY(!insert.step());
            insert.reset();
        }
        QCOMPARE(m_c->scalar("select count(*) from T").toInt(), 2);
        Statement find = m_c->prepare("select Name, typeof(Name), Id, typeof(Id) from T where Id = ?");
        // The order is reversed from the inserts, so the lookup does not depend on reading rows in
        // the order they were written.
        for (const BoundRow& r : {row, first}) {
            find.bindInt64(0, r.number);
            QVERIFY(find.step());
            QCOMPARE(int(find.columnType(0)), int(Statement::ColumnType::Text));
            QCOMPARE(QString::fromUtf8(find.columnUtf8(0)), r.text);
            QCOMPARE(find.column(1).toString(), QStringLiteral("text")); // an empty text is no NULL
            QCOMPARE(find.columnInt(2), r.number);
            QCOMPARE(find.column(3).toString(), QStringLiteral("integer"));
            find.reset(); // before its rows are all read
        }
    }

    void openMissingFile()
    {
        QTemporaryDir dir;
        Connection c;
        QString error;
        // A missing file is not created by open: the folder holds no files afterwards, not even
        // hidden ones.
        QVERIFY(!c.open(dir.filePath(kDbName), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!c.isOpen());
        QVERIFY(QDir(dir.path()).isEmpty(QDir::Files | QDir::Hidden));
        QVERIFY(!c.open(dir.filePath("missing/folder/" + kDbName)));
        // A missing parent folder is not created either.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

        // A file of 4096 'x' bytes exists but is not a database, and open refuses it.
        QVERIFY(test::writeFile(dir.filePath(kDbName), QByteArray(4096, 'x')));
        QVERIFY(!c.open(dir.filePath(kDbName), &error));
        QVERIFY(!c.isOpen());
    }

    // What a transaction did is seen on its connection before the commit and kept after a reopening; a transaction
    // left without a commit takes back its inserts and deletes.
    void transactions()
    {
        {
            // The reader below sees the two new rows on the same connection before the commit.
            Transaction tx(*m_c);
            QVERIFY(m_c->inTransaction());
            insertIds({1, 2});
            Recordset reader(m_c.get());
            reader.open("select * from T");
            QCOMPARE(column(reader, "Id"), QList<qint64>({1, 2}));
            tx.commit();
        }
        QVERIFY(!m_c->inTransaction());
        m_c->close();
        // Reopening shows that the committed rows were kept in the file.
        QVERIFY(m_c->open(m_dir->filePath(kDbName)));
        {
            Transaction tx(*m_c);
            insertIds({3, 4});
            Recordset rs(m_c.get());
            rs.open("select * from T");
            // Deletes Id 1 of the rows 1 to 4, leaving three.
            rs.deleteCurrent();
            QCOMPARE(m_c->scalar("select count(*) from T").toInt(), 3);
        }
        QVERIFY(!m_c->inTransaction());
        Recordset rs(m_c.get());
        rs.open("select * from T");
        QCOMPARE(column(rs, "Id"), QList<qint64>({1, 2}));
    }

    // The note asked for is written before the first change, again after a rollback, never for a read.
    void noteBeforeNextWrite_data()
    {
        // clang-format off
        test::addDataRows<NoteRow>({
            {.name = "reads", .steps = {"select count(*) from T", "begin", "select * from T", "commit"}, .noted = 0},
            {.name = "an insert", .steps = {"insert into T (Id) values (1)"}},
            {.name = "a table made", .steps = {"CREATE TABLE U (x)"}},
            {.name = "a write in a transaction", .steps = {"begin", "delete from T", "commit"}},
            {.name = "a write rolled back", .steps = {"begin", "insert into T (Id) values (1)", "rollback"}, .noted = 0},
            {.name = "a write after a rollback", .steps = {"begin", "insert into T (Id) values (1)", "rollback", "update T set Id = 2"}},
        });
        // clang-format on
    }
    void noteBeforeNextWrite()
    {
        QFETCH(NoteRow, row);
        // Asks for 7 to be written before the next change. The test reads it back after reopening
        // from the file's user_version.
        m_c->noteBeforeNextWrite(7);
        for (const QString& step : row.steps)
            step == "begin"          ? m_c->beginTransaction()
                : step == "commit"   ? m_c->commit()
                : step == "rollback" ? m_c->rollback()
                                     : m_c->exec(step);
        // Reopening makes the check read the value stored in the file.
        m_c->close();
        QVERIFY(m_c->open(m_dir->filePath(kDbName)));
        // Reads leave 0. A write that is rolled back also leaves 0, and a later write after the
        // rollback writes 7 again.
        QCOMPARE(m_c->scalar("PRAGMA user_version").toInt(), row.noted);
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
