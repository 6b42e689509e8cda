/*
 * Tests the builder that turns a plain-text schema file into a database, and the schema file the
 * program ships. In that file, "[Name]" starts a table, "name,code,size" lines add fields, a blank
 * line closes the table and "[END]" ends the file. initTestCase builds the shipped file once into
 * m_shipped, and every shipped* slot reads that one open connection. It compares table order,
 * field kinds, type codes, text sizes, report column names and new-row defaults against the
 * hand-written lists below. The builder slots each build small schemas in a fresh temporary
 * folder. They check the result code, the reported error line, the tables made, and that only the
 * expected files remain in the folder.
 */
#include "support/DataRows.h"
#include "support/TestSupport.h"

#include "app/SchemaBuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "records/PluCatalogue.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>

using quorvane::app::BuildDatabaseFromSchema;
using quorvane::app::SchemaBuildError;
using namespace quorvane::db;
using quorvane::test::readFile;
using quorvane::test::writeFile;

namespace {

// The database every build here writes. buildOutcome lists the folder and expects this name with
// the schema file and nothing else.
const QString kDbName = QStringLiteral("Orvo2005_New.mdb");
// A temporary database name. buildOutcome's leftover row writes a file under it before a build,
// and that row's folder listing leaves it out, so the build must remove it.
const QString kTempName = QStringLiteral("Orvo2005_New_.mdb");

// The working tables as the program relies on them, field by field: "name kind" with N number, T text,
// B binary. Written out by hand, so a slip in the shipped schema file shows here; the PLU tables' are the PLU field
// catalogue's, which the codecs and the editor read.
const QString kPluFields = [] {
    using quorvane::records::plufields::SchemaType;
    // The PLU field list is derived from the catalogue, in catalogue order, so the shipped KVB_25
    // and RC_25 must follow that order too.
    QStringList fields;
    for (const auto& e : quorvane::records::plufields::kCatalogue) {
        // Long maps to N and Text maps to T; any other SchemaType is counted as binary.
        const char kind = e.type == SchemaType::Long ? 'N' : e.type == SchemaType::Text ? 'T' : 'B';
        fields << QLatin1String(e.name) + QLatin1Char(' ') + QLatin1Char(kind);
    }
    // The "; " separator is the one shippedFields splits on.
    return fields.join(QStringLiteral("; "));
}();

// One field list shared by the four text-record tables, KVB_3A to KVB_3D.
const QString kTextRecordFields = QStringLiteral(
    "No N; NextNo N; NameFirstLine T; Name B; KVBBinData B; Is_Selected N");

// Used directly as a data row; its name also becomes the row's tag.
struct WorkingTable {
    QString name;
    QString fields;
};
// The order matters: shippedTables expects the database's tables to list exactly these names in
// this order, followed by the report tables.
const QList<WorkingTable> kWorkingTables = {
    {"STORE", "ST_No N; ST_Name T; Flag1 N; Flag2 N; barformat N"},
    {"SECT", "SECT_No N; ST_No N; SECT_Name T; Flag1 N; Flag2 N; barformat N"},
    {"SCALE",
     "SC_IP T; SC_No T; SC_Used N; SC_FTPName T; SC_FTPPW T; SC_MODEL_ID N; SC_PSK_Layout N; ST_No N; "
     "SECT_No N"},
    {"SEARCH",
     "SH_No N; SH_Name T; DP_No1 N; DP_No2 N; MG_No1 N; MG_No2 N; PLU_No1 N; PLU_No2 N; PLU_UPrice1 N; "
     "PLU_UPrice2 N; ST_No N"},
    {"KVB_14",
     "FBar_No N; FBar_Type N; FBar_ItemDigitNo N; FBar_Data1Type N; FBar_Data2Type N; FBar_FBarDigitNo N; "
     "FBar_CD N; FBar_Data1 N; FBar_Data2 N; FBar_Data1SH N; FBar_Data2SH N; FBar_EANorITF N; "
     "KVBBinData B; Is_Selected N"},
    {"KVB_20", "DP_No N; DP_Name T; Flag1 N; Flag2 N; barformat N; ST_No N; SECT_No N; KVBBinData B; Is_Selected N"},
    {"KVB_23",
     "MG_No N; MG_Name T; Flag1 N; Flag2 N; barformat N; Tax_No N; ST_No N; SECT_No N; DP_No N; "
     "KVBBinData B; Is_Selected N"},
    {"KVB_25", kPluFields},
    {"RC_25", kPluFields},
    {"KVB_3A", kTextRecordFields},
    {"KVB_3B", kTextRecordFields},
    {"KVB_3C", kTextRecordFields},
    {"KVB_3D", kTextRecordFields},
    {"KVB_3F", "Number N; Data T; KVBBinData B; Is_Selected N"},
    {"KVB_40",
     "Number N; Group1 N; File1 N; Scroll1 N; Display1 N; Speed1 N; "
     "Group2 N; File2 N; Scroll2 N; Display2 N; Speed2 N; "
     "Group3 N; File3 N; Scroll3 N; Display3 N; Speed3 N; KVBBinData B; Is_Selected N"},
    {"KVB_41", "Scale_IP T; PSK_Layout N; Number N; Key_Switch N; Status N; Name T; KVBBinData B; Is_Selected N"},
    {"KVB_44", "Clerk_No N; Name T; Status N; KVBBinData B; Is_Selected N"},
    {"KVB_4E", "SF_No N; KVBBinData B; Is_Selected N"},
    {"KVB_A8", "Code N; Name T; Rate N; Status N; KVBBinData B; Is_Selected N"},
    {"KVB_AA",
     "Number N; Disc_SDate N; Disc_STime N; Disc_EDate N; Disc_ETime N; Disc_LimitType N; Disc_1stLim N; "
     "Disc_Within1stL N; Disc_2ndLim N; Disc_Within2ndL N; Disc_Type N; DisDayOfWeek N; NextNumber N; "
     "KVBBinData B; Is_Selected N"},
    {"KVB_AB",
     "Number N; Price_SDate N; Price_STime N; Price_EDate N; Price_ETime N; PriceDayOfWeek N; "
     "NewUnitPrice N; NextNumber N; KVBBinData B; Is_Selected N"},
    {"KVB_AC", "Number N; Status N; Name T; Type N; KVBBinData B; Is_Selected N"},
    {"KVB_AD", "Number N; Status N; Name T; Reserved N; KVBBinData B; Is_Selected N"},
    {"KVB_B5", "Code N; Type N; StartNum N; EndNum N; Is_Selected N"},
};

// Report tables: column count and the columns exported as money (price decimals) and as weights.
struct ReportTable {
    // The table's name, as the database lists it.
    QString name;
    // The exact number of fields the table must have.
    int columns;
    // Zero-based field positions, parsed by positions(), whose names must start with "Amount_";
    // every other field must not.
    QString money;
    // The same as money, for the "Weight_" prefix; an empty string means no weight column.
    QString weights;
};
// For example, DPT0 has 16 text fields, numbered 0 to 15. Fields 9 and 13 are money and fields 8
// and 12 are weights.
const QList<ReportTable> kReportTables = {
    {"DPT0", 16, "9, 13", "8, 12"},
    {"MGT0", 17, "10, 14", "9, 13"},
    {"PLT0", 17, "10, 14", "9, 13"},
    {"CLT0", 16, "9, 13", "8, 12"},
    {"SAT0", 123,
     "5, 10, 12, 14, 16, 18, 20, 22, 24, 27-33, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 59, 61-64, 68, 70, "
     "72, 74, 76, 78, 80, 82, 85-91, 94, 96, 98, 100, 102, 104, 106, 108, 110, 112, 114, 116, 117, 119-122",
     "9, 26, 67, 84"},
    {"TAT0", 16, "8-13", ""},
    {"RTB0", 28, "9, 13-15", "12"},
    {"RTT0", 33, "10, 11, 15-31", "13"},
    {"INV0", 12, "6, 8, 9", ""},
};

// Parses "a, b-c" lists into a set. For example, "9, 13-15" gives {9, 13, 14, 15}.
QSet<int> positions(const QString& list)
{
    QSet<int> out;
    // SkipEmptyParts turns an empty list into an empty set, as TAT0's and INV0's weights need.
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A part without '-' splits to one item, so first() and last() are the same number and the
        // loop adds just that one.
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        // Both ends are inclusive.
        for (int i = ends.first().toInt(); i <= ends.last().toInt(); ++i)
            out.insert(i);
    }
    return out;
}

// Indexes "NRTB" by FieldKind's underlying value, so it depends on the enum's order. The expected
// lists here use only N, T and B.
char kindLetter(FieldKind k) { return "NRTB"[int(k)]; }

// Latin-1 with CRLF after every line, the last one included, the line ending shippedFileBytes
// requires of the shipped file.
QByteArray schemaBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// Hidden files are listed too, and names are sorted, so any extra file left by a build breaks the
// QStringList comparison.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// "T:A/4,B/10/20;U:..." for every table of a database, in creation order: name, type code and, for a
// text, its size.
QString describe(const Connection& c)
{
    // For example, a table T with "A,4,4" and "B,10,20" gives "T:A/4,B/10/20". Number and binary
    // fields show only name and code.
    QStringList tables;
    for (const QString& t : c.tables()) {
        QStringList fields;
        for (const FieldInfo& f : c.fields(t)) {
            QString d = QStringLiteral("%1/%2").arg(f.name).arg(f.typeCode);
            // Only text fields carry a size in the description.
            if (f.kind == FieldKind::Text)
                d += QStringLiteral("/%1").arg(f.size);
            fields << d;
        }
        tables << t + QLatin1Char(':') + fields.join(QLatin1Char(','));
    }
    return tables.join(QLatin1Char(';'));
}

// A small table that stands for every kind of field; its field spelling follows the working tables'.
const QStringList kSmallSchema = {"[T]",           "Id,4,4",          "Name,10,20", "Data,11,0",
                                  "PLU_TaxNo,4,4", "Is_Selected,4,4", "",           "[END]"};

// A field's declared size: at least and at most.
struct SizeRow {
    // Shown as the row's tag.
    const char* name;
    // The table and the text field in it to check.
    QString table, field;
    // Inclusive bounds on the declared size; equal bounds mean an exact size.
    int least, most;
};

// Schema lines, and the tables built from them ("" when none are) or the line refused.
struct SchemaRow {
    // Shown as the row's tag.
    const char* name;
    // The schema lines, written through schemaBytes.
    QStringList schema;
    // Compared with describe(); left empty when a row expects the build to create no table.
    QString expected{};
    // The 1-based line the builder must report as refused. For example, "one comma" fails on
    // "B,10", the third line.
    int line = 0;
};

struct BuildRow {
    const char* name;
    // A null array means no schema file is written. An empty one, as in the last buildOutcome row,
    // writes an empty file.
    QByteArray schema = schemaBytes(kSmallSchema); // null: no schema file
    // "OLD" is special: buildOutcome builds a real database holding table OLD and one row. Any
    // other non-null value is written as raw bytes.
    QByteArray database{};                         // there before the build, null for none
    bool leftover = false;                         // a temporary database of a cut build
    // Passed unchanged as the builder's third argument.
    int mode = 0;
    // The builder's expected return value.
    int result = 0;
    QStringList files{"Orvo2005_New.mdb", "abc.txt"};
    QString tables{}; // of the database after the build; empty: the one before is unchanged
};

} // namespace

// The shipped* slots share m_shipped and add their rows inside a Transaction. shippedDefaults runs
// after them and expects each table to hold only the one row it adds.
class TestSchema : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Connection m_shipped;

    // Builds a database from the given schema lines in a fresh folder and opens it.
    void buildSmall(QTemporaryDir& dir, Connection& c, const QStringList& schema = kSmallSchema)
    {
        // QVERIFY and QCOMPARE here end only this helper on failure; the calling slot then carries
        // on with an unopened connection.
        QVERIFY(dir.isValid());
        // The schema always goes in as abc.txt beside the database, the names the folder listings
        // expect.
        QVERIFY(writeFile(dir.filePath("abc.txt"), schemaBytes(schema)));
        // Mode 0 and a result of 0 are what every successful build in these tests uses.
        QCOMPARE(int(BuildDatabaseFromSchema(dir.filePath("abc.txt"), dir.filePath(kDbName), 0)), 0);
        QString error;
        // The error text is printed if the open fails.
        QVERIFY2(c.open(dir.filePath(kDbName), &error), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        // m_dir outlives every slot, so the shipped database stays on disk while m_shipped is
        // open.
        QVERIFY(m_dir.isValid());
        const QString shipped = m_dir.filePath(kDbName);
        // The source tree's own schema file, found through a path prefix joined to the literal at
        // compile time.
        QCOMPARE(int(BuildDatabaseFromSchema(QUORVANE_SOURCE_DATA_DIR "/Database/abc.txt", shipped, 0)), 0);
        QString error;
        QVERIFY2(m_shipped.open(shipped, &error), qPrintable(error));
    }

    // ---- the shipped schema file ----

    void shippedFileBytes()
    {
        const QByteArray bytes = readFile(QUORVANE_SOURCE_DATA_DIR "/Database/abc.txt");
        QVERIFY(!bytes.isEmpty());
        // A UTF-8 byte order mark would make the first line differ from "[", so it is refused.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // The last table must be closed by a blank line before "[END]".
        QVERIFY(bytes.endsWith("\r\n\r\n[END]\r\n"));
        // Rejects NUL and, where char is signed, every byte from 0x80 up.
        QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](char b) { return b > 0; })); // ASCII, no NUL
        QByteArray bare = bytes;
        // Removing every CRLF leaves behind any CR or LF that stood alone.
        bare.replace("\r\n", "");
        QVERIFY2(!bare.contains('\r') && !bare.contains('\n'), "a bare CR or LF");
    }

    void shippedTables()
    {
        QStringList expected;
        for (const WorkingTable& t : kWorkingTables)
            expected << t.name;
        for (const ReportTable& r : kReportTables)
            expected << r.name;
        // Compares names and creation order in one check.
        QCOMPARE(m_shipped.tables(), expected);
    }

    void shippedFields_data()
    {
        // The lambda supplies each row's tag.
        quorvane::test::addDataRows<WorkingTable>(kWorkingTables, [](const WorkingTable& t) { return t.name; });
    }

    void shippedFields()
    {
        QFETCH(WorkingTable, row);
        // Splits on the same "; " that kPluFields and the hand-written lists use.
        const QStringList expected = row.fields.split(QStringLiteral("; "));
        const QList<FieldInfo> actual = m_shipped.fields(row.name);
        QStringList got;
        for (const FieldInfo& f : actual) {
            // Builds "name letter" strings so one comparison checks names, kinds and order.
            got << f.name + QLatin1Char(' ') + QLatin1Char(kindLetter(f.kind));
            // Number 4 (32-bit, default 0), text 10, binary 11: nothing else is used.
            const int code = f.kind == FieldKind::Number ? 4 : f.kind == FieldKind::Text ? 10 : 11;
            QCOMPARE(f.typeCode, code);
            if (f.kind == FieldKind::Number)
                QCOMPARE(f.defaultValue, QVariant(0));
        }
        QCOMPARE(got, expected);
    }

    // Sizes are read from the built database, not from the schema file.
    void shippedSizes_data()
    {
        // clang-format off
        quorvane::test::addDataRows<SizeRow>({
            // Fixed forms the code reads or writes exactly.
            {.name = "SC_IP", .table = "SCALE", .field = "SC_IP", .least = 15, .most = 15},
            {.name = "Scale_IP", .table = "KVB_41", .field = "Scale_IP", .least = 15, .most = 15},
            {.name = "PLU_EANData", .table = "KVB_25", .field = "PLU_EANData", .least = 12, .most = 12},
            {.name = "PLU_EANItemCode", .table = "KVB_25", .field = "PLU_EANItemCode", .least = 10, .most = 10},
            {.name = "RC_25 PLU_EANData", .table = "RC_25", .field = "PLU_EANData", .least = 12, .most = 12},
            {.name = "RC_25 PLU_EANItemCode", .table = "RC_25", .field = "PLU_EANItemCode", .least = 10, .most = 10},
            // At least what the program or an editor puts there.
            {.name = "PLU_CommodityFirst", .table = "KVB_25", .field = "PLU_CommodityFirst", .least = 101, .most = 255},
            {.name = "RC_25 PLU_CommodityFirst", .table = "RC_25", .field = "PLU_CommodityFirst", .least = 101, .most = 255},
            {.name = "KVB_41 Name", .table = "KVB_41", .field = "Name", .least = 101, .most = 255},
            {.name = "ST_Name", .table = "STORE", .field = "ST_Name", .least = 50, .most = 255},
            {.name = "SECT_Name", .table = "SECT", .field = "SECT_Name", .least = 50, .most = 255},
            {.name = "DP_Name", .table = "KVB_20", .field = "DP_Name", .least = 50, .most = 255},
            {.name = "MG_Name", .table = "KVB_23", .field = "MG_Name", .least = 50, .most = 255},
            {.name = "SC_No", .table = "SCALE", .field = "SC_No", .least = 50, .most = 255},
            {.name = "SC_FTPName", .table = "SCALE", .field = "SC_FTPName", .least = 16, .most = 255},
            {.name = "SC_FTPPW", .table = "SCALE", .field = "SC_FTPPW", .least = 16, .most = 255},
            {.name = "SH_Name", .table = "SEARCH", .field = "SH_Name", .least = 50, .most = 255},
            {.name = "KVB_3A NameFirstLine", .table = "KVB_3A", .field = "NameFirstLine", .least = 255, .most = 255},
            {.name = "KVB_3D NameFirstLine", .table = "KVB_3D", .field = "NameFirstLine", .least = 255, .most = 255},
            {.name = "KVB_3F Data", .table = "KVB_3F", .field = "Data", .least = 100, .most = 255},
            {.name = "KVB_44 Name", .table = "KVB_44", .field = "Name", .least = 16, .most = 255},
            {.name = "KVB_A8 Name", .table = "KVB_A8", .field = "Name", .least = 4, .most = 255},
            {.name = "KVB_AC Name", .table = "KVB_AC", .field = "Name", .least = 22, .most = 255},
            {.name = "KVB_AD Name", .table = "KVB_AD", .field = "Name", .least = 7, .most = 255},
        });
        // clang-format on
    }

    void shippedSizes()
    {
        QFETCH(SizeRow, row);
        Recordset rs(&m_shipped);
        rs.openTable(row.table);
        // fieldIndex gives a negative index when the field is missing, which the check below
        // catches.
        const int i = rs.fieldIndex(row.field);
        QVERIFY(i >= 0);
        const FieldInfo& f = rs.fieldInfo(i);
        QCOMPARE(f.kind, FieldKind::Text);
        // On failure the size found is printed.
        QVERIFY2(f.size >= row.least && f.size <= row.most, qPrintable(QString::number(f.size)));

        // The layer keeps the declared size: one character more is refused.
        Transaction tx(m_shipped);
        rs.addNew();
        rs.setValue(row.field, QString(f.size, QLatin1Char('9')));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setValue(row.field, QString(f.size + 1, QLatin1Char('9'))));
        // The refused setValue must leave the accepted value in place, which the compare below
        // confirms after update.
        rs.update();
        QCOMPARE(rs.textValue(row.field), QString(f.size, QLatin1Char('9')));
    }

    // A received row copied into the PLU table position by position lands in the same-named fields.
    void shippedRcCopiesByPosition()
    {
        // The rows added here stay inside this transaction.
        Transaction tx(m_shipped);
        Recordset rc(&m_shipped), kvb(&m_shipped);
        rc.open("Select * from RC_25");
        rc.addNew();
        for (int i = 0; i < rc.fieldCount(); ++i) {
            const FieldInfo& f = rc.fieldInfo(i);
            if (f.kind == FieldKind::Number)
                rc.setValue(i, 1000 + i);
            else if (f.kind == FieldKind::Text)
                rc.setValue(i, QString::number(i));
            else
                rc.setValue(i, QByteArray(i + 1, char(i)));
        }
        rc.update();
        kvb.open("Select * from KVB_25");
        kvb.addNew();
        for (int i = 0; i < kvb.fieldCount(); ++i)
            kvb.setValue(i, rc.value(i));
        kvb.update();
        kvb.close();
        kvb.open("Select * from KVB_25 where PLU_No=?", {1000});
        QCOMPARE(kvb.recordCount(), 1);
        for (int i = 0; i < rc.fieldCount(); ++i)
            QCOMPARE(kvb.value(rc.fieldName(i)), rc.value(i));
    }

    void shippedReportTables_data()
    {
        quorvane::test::addDataRows<ReportTable>(kReportTables, [](const ReportTable& r) { return r.name; });
    }

    void shippedReportTables()
    {
        QFETCH(ReportTable, row);
        const ReportTable& r = row;
        const QList<FieldInfo> fields = m_shipped.fields(r.name);
        QCOMPARE(fields.size(), r.columns);
        const QSet<int> money = positions(r.money);
        const QSet<int> weights = positions(r.weights);
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)$"));
        QSet<QString> seen;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldInfo& f = fields[i];
            QVERIFY2(identifier.match(f.name).hasMatch(), qPrintable(f.name));
            // Names are compared in lower case, so two names differing only in case count as
            // duplicates.
            QVERIFY2(!seen.contains(f.name.toLower()), qPrintable(f.name));
            seen.insert(f.name.toLower());
            // Text, wide enough that no whole number a scale sends is ever cut.
            QCOMPARE(f.kind, FieldKind::Text);
            // At least 20 characters, so the whole numbers a scale sends are never cut.
            QVERIFY(f.size >= 20);
            // The name tells the operator how the export writes the column, and its position.
            QCOMPARE(f.name.startsWith(QLatin1String("Amount_")), money.contains(i));
            QCOMPARE(f.name.startsWith(QLatin1String("Weight_")), weights.contains(i));
            // A name without trailing digits reads as 0, so only position 0 may lack them. For
            // example, DPT0's field 9 must end in 9.
            QCOMPARE(trailingNumber.match(f.name).captured(1).toInt(), i);
        }
    }

    // Loaders and editors rely on a new row's defaults: numbers 0, texts empty, bytes without value.
    void shippedDefaults()
    {
        Transaction tx(m_shipped);
        for (const QString& table : m_shipped.tables()) {
            Recordset rs(&m_shipped);
            // Each table is opened through a query, and a row is added with no values set.
            rs.open(QStringLiteral("select * from ") + table);
            rs.addNew();
            rs.update();
            rs.close();
            // Reopened through openTable, so the values read are the stored ones and not the
            // recordset's own copy.
            rs.openTable(table);
            // Exactly one row, so the earlier slots' rows must not remain.
            QCOMPARE(rs.recordCount(), 1);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const FieldInfo& f = rs.fieldInfo(i);
                const QVariant v = rs.value(i);
                const QString where = table + QLatin1Char('.') + f.name;
                if (f.kind == FieldKind::Number)
                    QVERIFY2(!v.isNull() && v.toLongLong() == 0, qPrintable(where));
                else if (f.kind == FieldKind::Text)
                    QVERIFY2(!v.isNull() && v.toString().isEmpty(), qPrintable(where));
                else
                    QVERIFY2(v.isNull(), qPrintable(where));
            }
        }
    }

    // ---- the builder ----

    void builds_data()
    {
        // The description for a table T with a number A and a 20-character text B.
        const QString one = QStringLiteral("T:A/4,B/10/20");
        // clang-format off
        quorvane::test::addDataRows<SchemaRow>({
            {.name = "one table", .schema = {"[T]", "A,4,4", "B,10,20", "", "[END]"}, .expected = one},
            {.name = "padded lines", .schema = {"  [T] ", "   A,4,4", "B,10,20    ", "     ", "  [END]  "}, .expected = one},
            {.name = "table into [END]", .schema = {"[T]", "A,4,4", "B,10,20", "[END]"}},
            {.name = "second table into [END]", .schema = {"[T]", "A,4,4", "B,10,20", "", "[U]", "C,4,4", "[END]"}, .expected = one},
            {.name = "two tables, bytes", .schema = {"[T]", "A,4,4", "", "[U]", "D,11,0", "E,10,255", "", "[END]"}, .expected = QStringLiteral("T:A/4;U:D/11,E/10/255")},
            {.name = "nothing read after [END]", .schema = {"[T]", "A,4,4", "B,10,20", "", "[END]", "garbage", "", ""}, .expected = one},
            {.name = "only [END]", .schema = {"[END]"}},
        });
        // clang-format on
    }

    void builds()
    {
        QFETCH(SchemaRow, row);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("abc.txt"), schemaBytes(row.schema)));
        SchemaBuildError err;
        // err is passed but not checked; the result must be 0.
        QCOMPARE(int(BuildDatabaseFromSchema(dir.filePath("abc.txt"), dir.filePath(kDbName), 0, &err)), 0);
        // The folder must hold only the database and the schema file.
        QCOMPARE(entries(dir.path()), QStringList({"Orvo2005_New.mdb", "abc.txt"}));
        Connection c;
        QVERIFY(c.open(dir.filePath(kDbName)));
        QCOMPARE(describe(c), row.expected);
    }

    // A number field holds the whole 32-bit range.
    void numberRange()
    {
        QTemporaryDir dir;
        Connection c;
        buildSmall(dir, c, {"[T]", "A,4,4", "", "[END]"});
        // The smallest 32-bit value is read back as 64-bit, so any truncation would change it.
        c.exec("INSERT INTO T (A) VALUES (?)", {std::numeric_limits<qint32>::min()});
        QCOMPARE(c.scalar("select A from T").toLongLong(), qint64(std::numeric_limits<qint32>::min()));
    }

    // Line numbers are 1-based. A whitespace-only line counts as blank, so "two blank lines" fails
    // on the second of them.
    void malformed_data()
    {
        // clang-format off
        quorvane::test::addDataRows<SchemaRow>({
            {.name = "one comma", .schema = {"[T]", "A,4,4", "B,10", "", "[END]"}, .line = 3},
            {.name = "no comma", .schema = {"[T]", "A 4 4", "", "[END]"}, .line = 2},
            {.name = "code not a number", .schema = {"[T]", "A,x,4", "", "[END]"}, .line = 2},
            {.name = "empty code", .schema = {"[T]", "A,,4", "", "[END]"}, .line = 2},
            {.name = "size not a number", .schema = {"[T]", "A,4,4", "B,10,abc", "", "[END]"}, .line = 3},
            {.name = "size with a fraction", .schema = {"[T]", "A,10,2.5", "", "[END]"}, .line = 2},
            {.name = "three commas", .schema = {"[T]", "A,10,20,5", "", "[END]"}, .line = 2},
            {.name = "empty line first", .schema = {"", "[T]", "A,4,4", "", "[END]"}, .line = 1},
            {.name = "two empty lines", .schema = {"[T]", "A,4,4", "", "", "[U]", "B,4,4", "", "[END]"}, .line = 4},
            {.name = "two blank lines", .schema = {"[T]", "A,4,4", "  ", "   ", "[END]"}, .line = 4},
            {.name = "field before a table", .schema = {"A,4,4", "", "[END]"}, .line = 1},
            {.name = "table not closed", .schema = {"[T]", "A,4,4", "[U]", "B,4,4", "", "[END]"}, .line = 3},
            {.name = "no closing bracket", .schema = {"[T", "A,4,4", "", "[END]"}, .line = 1},
            {.name = "quote in a field name", .schema = {"[T]", "A\"x,4,4", "", "[END]"}, .line = 2},
            {.name = "quote in a table name", .schema = {"[T\"x]", "A,4,4", "", "[END]"}, .line = 1},
            {.name = "field twice", .schema = {"[T]", "A,4,4", "a,10,5", "", "[END]"}, .line = 3},
            {.name = "no [END]", .schema = {"[T]", "A,4,4", ""}, .line = 3},
            {.name = "lower-case end", .schema = {"[T]", "A,4,4", "", "[end]"}, .line = 4},
        });
        // clang-format on
    }

    void malformed()
    {
        QFETCH(SchemaRow, row);
        QTemporaryDir dir;
        Connection old;
        // A valid database with two rows comes first, so the check below can show a refused build
        // left it byte for byte.
        buildSmall(dir, old);
        old.exec("INSERT INTO T (Id) VALUES (1), (2)");
        old.close();
        const QByteArray before = readFile(dir.filePath(kDbName));
        QVERIFY(!before.isEmpty());

        QVERIFY(writeFile(dir.filePath("abc.txt"), schemaBytes(row.schema)));
        SchemaBuildError err;
        const int result = BuildDatabaseFromSchema(dir.filePath("abc.txt"), dir.filePath(kDbName), 0, &err);
        QCOMPARE(result, int(quorvane::app::SchemaMalformed));
        QCOMPARE(err.line, row.line);
        // A message is required as well as a line number.
        QVERIFY(!err.message.isEmpty());
        // The old database must be unchanged, and no temporary may remain in the folder.
        QCOMPARE(readFile(dir.filePath(kDbName)), before);
        QCOMPARE(entries(dir.path()), QStringList({"Orvo2005_New.mdb", "abc.txt"}));
    }

    // What a build leaves in the folder: the schema file, the database built or kept, never a temporary.
    void buildOutcome_data()
    {
        // clang-format off
        quorvane::test::addDataRows<BuildRow>({
            {.name = "mode 0 replaces", .database = "OLD", .tables = "T"},
            {.name = "mode 0, temporary left behind", .leftover = true, .tables = "T"},
            {.name = "mode 3 keeps a database", .database = "not touched", .mode = 3, .result = 2},
            {.name = "mode 3 builds a missing one", .mode = 3, .tables = "T"},
            {.name = "no schema, database exists", .schema = QByteArray(), .database = "earlier run", .result = 1, .files = {"Orvo2005_New.mdb"}},
            {.name = "no schema, no database", .schema = QByteArray(), .result = 1, .files = {}},
            {.name = "empty schema has no end", .schema = "", .result = int(quorvane::app::SchemaMalformed), .files = {"abc.txt"}},
        });
        // clang-format on
    }

    void buildOutcome()
    {
        QFETCH(BuildRow, row);
        QTemporaryDir dir;
        const QString db = dir.filePath(kDbName);
        if (row.database == "OLD") { // a real database holding a table and a row
            Connection old;
            // buildSmall also writes abc.txt. The row's schema written below replaces it.
            buildSmall(dir, old, {"[OLD]", "X,4,4", "", "[END]"});
            old.exec("INSERT INTO OLD (X) VALUES (?)", {5});
            old.close();
        } else if (!row.database.isNull())
            QVERIFY(writeFile(db, row.database));
        // Written before the build; the row's default folder listing expects the build to remove
        // it.
        if (row.leftover)
            QVERIFY(writeFile(dir.filePath(kTempName), "left by an interrupted build"));
        // This write comes after the OLD build, so the build below reads the row's schema and not
        // "[OLD]".
        if (!row.schema.isNull())
            QVERIFY(writeFile(dir.filePath("abc.txt"), row.schema));
        SchemaBuildError err;
        // For example, mode 3 with a database already there returns 2 and leaves it; a missing
        // schema file returns 1.
        QCOMPARE(int(BuildDatabaseFromSchema(dir.filePath("abc.txt"), db, row.mode, &err)), row.result);
        QCOMPARE(entries(dir.path()), row.files);
        if (row.result == 1)
            QCOMPARE(err.line, 0);
        if (row.tables.isEmpty()) {
            // With no tables expected, the file must hold exactly the bytes it had before the
            // build.
            QCOMPARE(readFile(db), row.database);
            return;
        }
        Connection c;
        QVERIFY(c.open(db));
        // Only T remains, so mode 0 replaced the OLD database rather than adding to it.
        QCOMPARE(c.tables(), QStringList{row.tables});
        // The built table starts empty.
        QCOMPARE(c.scalar("select count(*) from T").toInt(), 0);
    }
};

// A main function with no GUI application object, which these database tests do not need.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
