/*
 * Checks the settings file reader and writer and the fixed-decimal text helpers with Qt Test
 * data-driven slots. Each `_data` slot turns a list of row structs into table rows through
 * `test::addDataRows`, and the matching slot fetches the row as `row`. Files are written through
 * `writeRaw` into one temporary directory under a single name, so each row replaces the file the
 * previous row left. `initTestCase` sets the windows-1252 code page before any slot runs, and the
 * writer's refusals and round trips depend on which characters that code page holds. `shown`
 * flattens a whole record into one string, so a single compare checks every field read.
 */
#include "support/DataRows.h"
#include "support/TestSupport.h"

#include "platform/text/Ansi.h"
#include "platform/text/TextFile.h"
#include "settings/FixedDecimal.h"
#include "settings/Settings.h"
#include "state/SettingsState.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::settings;

namespace {

// A normalisation case: the input text, the places `d` to make it whole at, the decimal sign, and
// the expected result; it has no name field, so its row name is built from text, `d` and sign.
struct DecimalRow {
    const char* text;
    int d = 2;
    const char* sign = ".";
    const char* out;
};

} // namespace

// Path of the settings file kept with the sources, joined at compile time from the source data
// directory macro and a string literal.
static const QString kShipped = QStringLiteral(QUORVANE_SOURCE_DATA_DIR "/ini/setting.cfg");

// Every field a settings file gives, in the file's order, "|"-separated.
static QString shown(const SettingsRecord& r)
{
    // The numeric sign code of the file is not listed; it shows through `gDecimalSign` (the reader
    // turns code 0 into "." and codes 1 and 7 into ","), and fields the reader leaves empty give
    // empty segments between the bars.
    return QStringList{QString::number(r.gLanguageIndex),
                       r.gLanguageName,
                       QString::number(r.gPricePoint),
                       r.gDecimalSign,
                       QString::number(r.gWeightPoint),
                       QString::number(r.gDateType),
                       QString::number(r.gPriceUnit),
                       r.gCurrencySymbol,
                       QString::number(r.gSysCountry),
                       QString::number(r.gSysStore),
                       r.gTreeRootName}
        .join(QLatin1Char('|'));
}

// `file` is written byte for byte as the settings file; `read` is the `shown` text the reader must
// produce from it.
struct ReadingRow {
    const char* name;
    QByteArray file;
    QString read;
};

struct BadFilesRow {
    const char* name;
    QByteArray file{};
    int line;
};

// `lines` is the expected count of CR LF pairs: nine by default, ten when price unit 2 adds the
// currency line.
struct RoundTripRow {
    const char* name;
    int priceUnit = 0;
    int store = 1;
    int lines = 9;
    QString read;
};

// The defaults are texts the writer accepts, so each row spoils exactly one field and the refusal
// can only come from that field.
struct RefusedTextKeepsTheOldFileRow {
    const char* name;
    QString currency = "EUR";
    QString root = "root";
};

// `value` is the scaled integer and `text` its expected form at `decimals` places with `sign`.
struct FormatterRow {
    const char* name;
    int value = 0;
    int decimals = 2;
    QString sign = ".";
    QString text;
};

// All defaults together make the "empty is zero" row: empty text, success, value 0.
struct ReadBackRow {
    const char* name;
    QString text{};
    bool ok = true;
    int value = 0;
};

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call writes the same file name, so the returned path always points at the latest row's
    // bytes.
    QString writeRaw(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("setting.cfg"));
        test::writeFile(path, bytes);
        return path;
    }

private slots:
    // The code page must be set before any file is read or written, because the writer encodes
    // texts in it: é and € fit in windows-1252, while the CJK character in the refusal rows does
    // not.
    void initTestCase() { text::setAnsiCodePage(QStringLiteral("windows-1252")); }

    void shippedFile()
    {
        // The shipped file is nine CR LF lines of blank-padded numbers and a closing text line;
        // the "shipped file" reading row depends on these exact bytes.
        QCOMPARE(test::readFile(kShipped),
                 " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n");
    }

    // The rows show how the reader chooses values: language 0, 1, 2 name Standard, Chinese and
    // Other, and 3 gives no name; store mode 0 drops the root text; price units 0 and 1 give RMB
    // and $ with no currency line, only unit 2 reads one, and unit 5 leaves the currency empty. A
    // leading byte-order mark, CR-only endings and a missing final line end are all accepted.
    void reading_data()
    {
        // clang-format off
        test::addDataRows<ReadingRow>({
            {.name = "shipped file", .file = test::readFile(kShipped), .read = "0|Standard|2|.|3|0|0|RMB|0|0|"},
            {.name = "ten lines, own currency of digits", .file = " 1 \r\n 2 \r\n 0 \r\n 3 \r\n 4 \r\n 2 \r\n123\r\n 5 \r\n 1 \r\nRoot\r\n", .read = "1|Chinese|2|.|3|4|2|123|5|1|Root"},
            {.name = "store mode 0 drops the root text", .file = "0\r\n2\r\n0\r\n3\r\n0\r\n1\r\n0\r\n0\r\nVelcor Weighing\r\n", .read = "0|Standard|2|.|3|0|1|$|0|0|"},
            {.name = "sign code 7 is a comma, language 2", .file = " 2 \r\n 2 \r\n 7 \r\n 3 \r\n 0 \r\n 0 \r\n 3 \r\n 0 \r\nx\r\n", .read = "2|Other|2|,|3|0|0|RMB|3|0|"},
            {.name = "language 3 leaves the group name empty", .file = " 3 \r\n 2 \r\n 1 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nx\r\n", .read = "3||2|,|3|0|0|RMB|0|0|"},
            {.name = "price unit 5 reads no extra line", .file = " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 5 \r\n 6 \r\n 1 \r\nTop\r\n", .read = "0|Standard|2|.|3|0|5||6|1|Top"},
            {.name = "byte-order mark, lines ended by CR alone", .file = "\xEF\xBB\xBF 1 \r 2 \r 0 \r 3 \r 4 \r 2 \r123\r 5 \r 1 \rRoot\r", .read = "1|Chinese|2|.|3|4|2|123|5|1|Root"},
            {.name = "no final line end", .file = " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\nTop", .read = "0|Standard|2|.|3|0|0|RMB|0|1|Top"},
        });
        // clang-format on
    }

    void reading()
    {
        QFETCH(ReadingRow, row);
        SettingsRecord r;
        SettingsFileError err;
        // A failed read prints the reader's own message, so a broken row says which line it
        // rejected.
        QVERIFY2(readSettingsFile(writeRaw(row.file), &r, &err), qPrintable(err.message));
        QCOMPARE(shown(r), row.read);
    }

    void badFiles_data()
    {
        // clang-format off
        test::addDataRows<BadFilesRow>({
            {.name = "empty file", .line = 1},
            {.name = "ends after line 5", .file = " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n", .line = 6},
            {.name = "missing root line", .file = " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", .line = 9},
            {.name = "currency line missing", .file = " 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 2 \r\n", .line = 7},
            {.name = "letters", .file = " 0 \r\n two \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nx\r\n", .line = 2},
            {.name = "beyond 16 bits", .file = " 0 \r\n 2 \r\n 0 \r\n 40000 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nx\r\n", .line = 4},
            {.name = "a tab is no blank", .file = " 0 \r\n 2 \r\n 0 \r\n 3 \r\n\t0\r\n 0 \r\n 0 \r\n 0 \r\nx\r\n", .line = 5},
            {.name = "empty number line", .file = " 0 \r\n 2 \r\n\r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nx\r\n", .line = 3},
        });
        // clang-format on
    }

    void badFiles()
    {
        QFETCH(BadFilesRow, row);
        SettingsRecord r;
        // A known value set before the read shows afterwards whether a failed read left the record
        // untouched.
        r.gCurrencySymbol = QStringLiteral("kept");
        SettingsFileError err;
        QVERIFY(!readSettingsFile(writeRaw(row.file), &r, &err));
        QCOMPARE(err.line, row.line);
        QVERIFY(!err.message.isEmpty());
        // The record must still hold the value set before the read, so a failing read has changed
        // nothing in it.
        QCOMPARE(r.gCurrencySymbol, QStringLiteral("kept"));
    }

    // The expectations follow from the record built in `roundTrip`: sign code 7 reads back as ",",
    // store mode 0 drops the root text, and price units 0 and 1 replace the written currency with
    // RMB and $; only unit 2 carries "EUR €" through the file.
    void roundTrip_data()
    {
        // clang-format off
        test::addDataRows<RoundTripRow>({
            {.name = "price unit 0, store mode 0", .store = 0, .read = "2|Other|3|,|1|5|0|RMB|-4|0|"},
            {.name = "price unit 1, store mode 1", .priceUnit = 1, .read = "2|Other|3|,|1|5|1|$|-4|1|Caf\u00E9 root"},
            {.name = "price unit 2, store mode 1", .priceUnit = 2, .lines = 10, .read = "2|Other|3|,|1|5|2|EUR \u20AC|-4|1|Caf\u00E9 root"},
        });
        // clang-format on
    }

    // Writes one record per row, checks the raw layout, then reads it back through the same reader
    // the program uses.
    void roundTrip()
    {
        QFETCH(RoundTripRow, row);
        SettingsRecord w;
        w.gLanguageIndex = 2;
        w.gPricePoint = 3;
        w.gPointType = 7;
        w.gWeightPoint = 1;
        w.gDateType = 5;
        w.gPriceUnit = qint16(row.priceUnit);
        w.gCurrencySymbol = QStringLiteral("EUR \u20AC");
        w.gSysCountry = -4;
        w.gSysStore = qint16(row.store);
        w.gTreeRootName = QStringLiteral("Caf\u00E9 root");
        const QString path = m_dir.filePath(QStringLiteral("roundtrip.cfg"));
        writeSettingsFile(path, w);
        const QByteArray raw = test::readFile(path);
        // Nine lines for units 0 and 1, ten when unit 2 adds the currency line.
        QCOMPARE(int(raw.count("\r\n")), row.lines);
        // Each number is written with one blank on each side: language 2, price point 3, sign code
        // 7, weight point 1, date type 5.
        QVERIFY(raw.startsWith(" 2 \r\n 3 \r\n 7 \r\n 1 \r\n 5 \r\n"));
        // A negative number has no leading blank, its minus taking that place: -4 is written as
        // "-4 ".
        QVERIFY(raw.contains("\r\n-4 \r\n"));
        SettingsRecord r;
        QVERIFY(readSettingsFile(path, &r));
        QCOMPARE(shown(r), row.read);
    }

    // A text holding a line break would move every later line and be read back as other values; one the code
    // page cannot hold would come back as other characters. Either leaves the old file.
    void refusedTextKeepsTheOldFile_data()
    {
        test::addDataRows<RefusedTextKeepsTheOldFileRow>({
            {.name = "currency CR LF", .currency = "$\r\n 3"},
            {.name = "currency LF", .currency = "a\nb"},
            {.name = "root text", .root = "first\r\nsecond"},
            {.name = "root not in the code page", .root = QStringLiteral("\u4E2D")},
        });
    }

    // A valid file ending in "old" is written first; each refused write must throw
    // `text::FileError` and leave those bytes in place.
    void refusedTextKeepsTheOldFile()
    {
        QFETCH(RefusedTextKeepsTheOldFileRow, row);
        const QString path = writeRaw(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nold\r\n");
        SettingsRecord w;
        w.gPriceUnit = 2;
        w.gCurrencySymbol = row.currency;
        w.gSysStore = 1;
        w.gTreeRootName = row.root;
        QVERIFY_THROWS_EXCEPTION(text::FileError, writeSettingsFile(path, w));
        QVERIFY(test::readFile(path).endsWith("old\r\n"));
        // An unreachable directory also makes the writer throw, even for a default record.
        QVERIFY_THROWS_EXCEPTION(text::FileError, writeSettingsFile(m_dir.filePath("no/such/dir/setting.cfg"), {}));
    }

    // The text is the value divided by ten to the power `decimals`, with at least one digit before
    // the sign and the fraction padded with zeros: 5 at 2 places is "0.05", and 0 places gives no
    // sign at all. The last row formats the most negative qint32 digit for digit.
    void formatter_data()
    {
        test::addDataRows<FormatterRow>({
            {.name = "12345/2", .value = 12345, .text = "123.45"},
            {.name = "100/2", .value = 100, .text = "1.00"},
            {.name = "12/2", .value = 12, .text = "0.12"},
            {.name = "5/2", .value = 5, .text = "0.05"},
            {.name = "0/2", .text = "0.00"},
            {.name = "5/3", .value = 5, .decimals = 3, .text = "0.005"},
            {.name = "0/1", .decimals = 1, .text = "0.0"},
            {.name = "1234/0", .value = 1234, .decimals = 0, .text = "1234"},
            {.name = "0/0", .decimals = 0, .text = "0"},
            {.name = "123/3", .value = 123, .decimals = 3, .text = "0.123"},
            {.name = "ten digits", .value = 2147483647, .text = "21474836.47"},
            {.name = "comma", .value = 1050, .sign = ",", .text = "10,50"},
            {.name = "negative small", .value = -5, .text = "-0.05"},
            {.name = "negative", .value = -1234, .text = "-12.34"},
            {.name = "most negative", .value = int(-2147483648LL), .decimals = 3, .sign = ",", .text = "-2147483,648"},
        });
    }

    void formatter()
    {
        // Each row is checked both ways: the formatted text, then reading that text back with the
        // same sign.
        QFETCH(FormatterRow, row);
        QCOMPARE(FormatFixedDecimal(row.value, qint16(row.decimals), row.sign), row.text);
        // -1 is no row's value, so a read that leaves `back` unset cannot pass.
        qint32 back = -1;
        QVERIFY(ReadFixedDecimal(row.text, row.sign, &back));
        QCOMPARE(back, row.value);
    }

    // The overloads without a sign argument take it from the global `gSettings().gDecimalSign`;
    // the slot changes that global and leaves it empty when done.
    void formatterFollowsTheSettings()
    {
        gSettings().gDecimalSign = QStringLiteral(",");
        QCOMPARE(FormatFixedDecimal(125, 2), QStringLiteral("1,25"));
        qint32 v = 0;
        QVERIFY(ReadFixedDecimal(QStringLiteral("10,50"), &v));
        QCOMPARE(v, 1050);
        gSettings().gDecimalSign = QStringLiteral(".");
        QCOMPARE(FormatFixedDecimal(125, 2), QStringLiteral("1.25"));
        gSettings().gDecimalSign.clear(); // settings that name no sign: "."
        // An empty sign in the settings falls back to ".", and reading uses the same fallback.
        QCOMPARE(decimalSign(), QStringLiteral("."));
        QVERIFY(ReadFixedDecimal(QStringLiteral("1.25"), &v));
        QCOMPARE(v, 125);
    }

    // A decimal text written at any places made whole at d places, as the PLU import reads prices and weights.
    void normalisation_data()
    {
        // clang-format off
        test::addDataRows<DecimalRow>({
            {.text = "12.5", .out = "1250"},
            {.text = "12", .out = "1200"},
            {.text = "12.345", .out = "1234"},
            {.text = ".5", .out = "50"},
            {.text = "5.", .out = "500"},
            {.text = "-1.5", .out = "-150"},
            {.text = "", .out = "00"},
            {.text = "12.5", .d = 0, .out = "12"},
            {.text = "0.25", .d = 3, .out = "0250"},
            {.text = "1.2.34", .out = "1234"},
            {.text = "12,50", .out = "12,5000"},
            {.text = "12,50", .sign = ",", .out = "1250"},
        }, [](const DecimalRow& r) { return QStringLiteral("%1 d=%2 %3").arg(r.text).arg(r.d).arg(r.sign); });
        // clang-format on
    }
    // The rows show the rules: places past `d` are cut (12.345 becomes 1234), missing ones are
    // padded with zeros (12.5 becomes 1250), empty text gives `d` zeros, later signs are dropped
    // (1.2.34 becomes 1234), and a character other than the sign is kept as it is, so "12,50" read
    // with "." becomes "12,5000".
    void normalisation()
    {
        QFETCH(DecimalRow, row);
        QCOMPARE(normaliseDecimal(QString::fromLatin1(row.text), row.d, QString::fromLatin1(row.sign)),
                 QString::fromLatin1(row.out));
    }

    // Reading does not scale by the places written: the sign is removed and the digits joined, so
    // "1.5" is 15 and "1.25" is 125. Empty text is 0, while a lone sign, letters, or a value
    // beyond 32 bits fail.
    void readBack_data()
    {
        test::addDataRows<ReadBackRow>({
            {.name = "empty is zero"},
            {.name = "1.25", .text = "1.25", .value = 125},
            {.name = "digits after the sign are not counted", .text = "1.5", .value = 15},
            {.name = "plain digits", .text = "0012", .value = 12},
            {.name = "letters", .text = "1a", .ok = false},
            {.name = "beyond 32 bits", .text = "99999999.99", .ok = false},
            {.name = "only a sign", .text = ".", .ok = false},
        });
    }

    void readBack()
    {
        QFETCH(ReadBackRow, row);
        qint32 v = 0;
        QCOMPARE(ReadFixedDecimal(row.text, QStringLiteral("."), &v), row.ok);
        // The value is only checked when the read succeeds; after a failure `v` is not compared.
        if (row.ok)
            QCOMPARE(int(v), row.value);
    }
};

// No widgets are used here, so the run needs no GUI application.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
