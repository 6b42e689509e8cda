/*
 * Tests how a received PLU data file is loaded into the RC_25 table by ImportUploadPLU. Each case
 * builds lines from an all-zero default line with chosen columns replaced, writes them to the
 * transfer folder under one file name, runs the loader, and then reads back RC_25's rows or the
 * returned LinesLeftOut. loadsLine checks the values stored from one line. refusesLine checks that
 * a bad line between two good ones is left out, with its line number and reason. leavesOutLines
 * adds the received-line check for field ranges and for how many lines are named. The code page is
 * a global setting, and every slot expects RC_25 to start empty.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "datafiles/ReceivedPluLoader.h"
#include "platform/text/Ansi.h"
#include "plu/ReceivedPlus.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::datafiles;

namespace {

// Every slot writes its lines under this name, the file ImportUploadPLU reads from the transfer
// folder.
const QString kPlu = QStringLiteral("PLU0UALL.csv");

// A received line of the 49 columns the writer produces: every number 0, no text, no discount.
QByteArray line(const QMap<int, QByteArray>& columns = {})
{
    // The pieces are indexed 0 to 48. Column 35 is the name's font code, 36 the quoted name, 37
    // the description's font code and 38 the description.
    QList<QByteArray> pieces = QByteArray("0,,0,0,0,0,0,0000000000000,0,0,0,0,0,0,000000,0000,000000,0000,0,0,0,0,0,"
                                          "0,0,0,0,0,0,0,,0,0,0,0,0,,0,,0,0,0,0,0,0,0,0,0,0")
                                   .split(',');
    // Keys must lie in 0 to 48. For example, line({{0, "1"}}) turns the first piece into "1" and
    // leaves the other 48 at their defaults.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        pieces[it.key()] = it.value();
    // A value holding commas, such as "\"A,B\"", goes in as one piece but adds pieces to the
    // joined line, which is what the quoted-text cases need.
    return pieces.join(',');
}

// The first n pieces of a line.
QByteArray firstPieces(const QByteArray& l, int n) { return l.split(',').mid(0, n).join(','); }

// An index past the last row passes -1 as the row id.
QVariantMap rcRow(int index) { return test::rowValues("RC_25", test::rowIds("RC_25").value(index, -1)); }

// The PLU numbers of RC_25 in stored order.
QString receivedNumbers()
{
    // Numbers are joined with single spaces, so they compare directly with strings such as "77 1
    // 3".
    QStringList out;
    for (const qint64 id : test::rowIds("RC_25"))
        out << test::rowValues("RC_25", id).value("PLU_No").toString();
    return out.join(QLatin1Char(' '));
}

// A received file, what of it was loaded (the PLU numbers of RC_25) and the lines named as left out, "|"-joined.
struct LeftOutRow {
    // Used as the data-row label.
    const char* name;
    // leavesOutLines joins these with CR LF and ends the file with one more CR LF, so a line that
    // carries its own "\r" tests other line endings.
    QList<QByteArray> lines{};
    // The PLU numbers left in RC_25, space-separated, in stored order.
    const char* loaded = "";
    // What namedLinesText gives for the left-out lines, joined with "|"; an overflow count such as
    // "(+5)" ends it.
    QString named{};
};

} // namespace

// One line loaded alone, and the RC_25 values it must store.
struct LoadsLineRow {
    const char* name;
    // Set before loading, because the name bytes are read in this code page; the GBK and
    // windows-1252 rows give the same bytes different text.
    QString codePage = "windows-1252";
    QByteArray line;
    // The keys are RC_25 columns. A QByteArray or an invalid QVariant is compared exactly; any
    // other value is compared as a string.
    QVariantMap expected;
};

struct RefusesLineRow {
    const char* name;
    QByteArray bad;
    // Only has to be contained in the reason given, so an empty reason, as for "binary garbage",
    // accepts any reason.
    QString reason;
    QString codePage = "windows-1252";
};

class TestReceivedPluLoader : public test::TransferFolderTest {
    Q_OBJECT

private slots:
    // In the "day columns" row, columns 23 and 29 set and the other day columns at 0 must give
    // PLU_DisDayOfWeek 65.
    void loadsLine_data()
    {
        // clang-format off
        test::addDataRows<LoadsLineRow>({
            {.name = "item-code data, long layout", .line = line({{7, "1200001234567"}, {8, "0"}}), .expected = QVariantMap{{"PLU_EANFlags", 12}, {"PLU_EANData", "000012345670"}, {"PLU_EANItemCode", "0000123456"}, {"PLU_EANLastByte", 70}, {"Stat2_ItemCode", 1}}},
            // A fetched PLU belongs to no store yet: an inherited format finds no main group and reads as format 0.
            {.name = "inherited bar format", .line = line({{7, "0500001234567"}, {8, "255"}}), .expected = QVariantMap{{"PLU_BarFormat", 255}, {"PLU_EANData", "000012345670"}, {"PLU_EANItemCode", "0000123456"}, {"PLU_EANLastByte", 0}, {"Stat2_ItemCode", 1}}},
            {.name = "discount type 0 stores the rest without the flag", .line = line({{14, "070305"}, {15, "930"}, {16, "991231"}, {17, "2359"}, {18, "10"}, {19, "5"}, {20, "20"}, {21, "8"}}), .expected = QVariantMap{{"PLU_Disc_SDate", 50307}, {"PLU_Disc_STime", 930}, {"PLU_Disc_EDate", 311299}, {"PLU_Disc_ETime", 2359}, {"PLU_Disc_1stLim", 10}, {"PLU_Disc_Within1stL", 5}, {"PLU_Disc_2ndLim", 20}, {"PLU_Disc_Within2ndL", 8}, {"PLU_Disc_Type", 0}, {"Stat2_Discount", 0}}},
            {.name = "RS data six columns after the negative-PLU flag", .line = line() + ",0,0,0,0,9", .expected = QVariantMap{{"PLU_RSData", 9}, {"Stat2_RSData", 1}, {"Stat1_NegativePLU", 0}}},
            {.name = "line ends after the fourth member discount", .line = firstPieces(line({{39, "2"}, {41, "5"}, {43, "8"}}), 44), .expected = QVariantMap{{"Stat1_MemPriceType", 2}, {"PLU_MemDisc2", 5}, {"PLU_MemDisc4", 8}, {"Stat2_MemDisc", 1}, {"Stat1_NegativePLU", 0}}},
            {.name = "line ends before the tail", .line = firstPieces(line(), 39), .expected = QVariantMap{{"Stat1_MemPriceType", 0}, {"Stat2_MemDisc", 0}}},
            {.name = "name that is a single comma", .line = line({{35, "4"}, {36, "\""}, {37, "\""}, {38, "0"}, {39, ""}}) + ",0", .expected = QVariantMap{{"PLU_Commodity", test::textLine(char(4), ",", 0x0C)}, {"PLU_CommodityFirst", ","}, {"Stat2_Commodity", 1}}},
            {.name = "empty quotes", .line = line({{35, "2"}, {36, "\"\""}}), .expected = QVariantMap{{"PLU_Commodity", QByteArray("\x02\x00\x0C", 3)}, {"PLU_CommodityFirst", ""}, {"Stat2_Commodity", 1}}},
            {.name = "empty name piece writes no name", .line = line(), .expected = QVariantMap{{"PLU_Commodity", QVariant()}, {"Stat2_Commodity", 0}, {"PLU_CommodityFirst", ""}}},
            {.name = "description with commas after a name with two", .line = firstPieces(line(), 35) + ",1,\"N,,\",2,\"x,y,z\",0,0,0,0,0,0,0,0,1,0,0,0,0,0,5", .expected = QVariantMap{{"PLU_Commodity", test::textLine(char(1), "N,,", 0x0C)}, {"PLU_Description", test::textLine(char(2), "x,y,z", 0x0C)}, {"Stat2_Description", 1}, {"Stat1_NegativePLU", 1}, {"PLU_RSData", 5}, {"Stat2_RSData", 1}}},
            {.name = "GBK name", .codePage = QStringLiteral("GBK"), .line = line({{35, "1"}, {36, "\"\xC6\xBB\xB9\xFB\""}}), .expected = QVariantMap{{"PLU_Commodity", test::textLine(char(1), "\xC6\xBB\xB9\xFB", 0x0C)}, {"PLU_CommodityFirst", QString::fromUtf8("苹果")}}},
            {.name = "a name of 48 commas", .line = line({{35, "1"}, {36, '"' + QByteArray(48, ',') + '"'}}), .expected = QVariantMap{ {"PLU_Commodity", test::textLine(char(1), QByteArray(48, ','), 0x0C)}, {"PLU_CommodityFirst", QString(48, ',')}}},
            {.name = "day columns", .line = line({{23, "1"}, {29, "1"}}), .expected = QVariantMap{{"PLU_DisDayOfWeek", 65}}},
            {.name = "windows-1252 name", .line = line({{35, "1"}, {36, "\"Caf\xE9\""}}), .expected = QVariantMap{{"PLU_Commodity", test::textLine(char(1), "Caf\xE9", 0x0C)}, {"PLU_CommodityFirst", QString::fromUtf8("Café")}}},
        });
        // clang-format on
    }

    void loadsLine()
    {
        QFETCH(LoadsLineRow, row);
        // Set before loading so that PLU_CommodityFirst is decoded from the name bytes in this
        // code page.
        text::setAnsiCodePage(row.codePage);
        QVERIFY(m_folder->writeTempFile(kPlu, row.line + "\r\n"));
        ImportUploadPLU();
        // The file holds one line, so exactly one row must result.
        QCOMPARE(test::rowCount("RC_25"), 1);
        const QVariantMap stored = rcRow(0);
        for (auto it = row.expected.begin(); it != row.expected.end(); ++it) {
            const QVariant got = stored.value(it.key());
            // Checked first, because a missing key reads back as an invalid QVariant and would
            // pass against an expected invalid value.
            QVERIFY2(stored.contains(it.key()), qPrintable(it.key()));
            // A string comparison would treat a null value and an empty one as equal, so text
            // blocks and the "no name" case are compared as QVariants; a failure prints the stored
            // bytes as hex.
            if (it.value().typeId() == QMetaType::QByteArray || !it.value().isValid())
                QVERIFY2(got == it.value(), qPrintable(it.key() + ": " + got.toByteArray().toHex()));
            else
                QCOMPARE(got.toString(), it.value().toString());
        }
    }

    // Each reason is a fragment of the message the loader gives: a column number, a field name, or
    // wording such as "does not close".
    void refusesLine_data()
    {
        // clang-format off
        test::addDataRows<RefusesLineRow>({
            {.name = "letters in a number", .bad = line({{6, "12x"}}), .reason = "column 6"},
            {.name = "empty number", .bad = line({{2, ""}}), .reason = "column 2"},
            {.name = "number beyond 32 bits", .bad = line({{6, "99999999999"}}), .reason = "PLU_UPrice"},
            {.name = "number beyond 64 bits", .bad = line({{0, "99999999999999999999999"}}), .reason = "column 0"},
            {.name = "font code above 255", .bad = line({{35, "256"}, {36, "\"A\""}}), .reason = "font code"},
            {.name = "negative font code", .bad = line({{35, "-1"}, {36, "\"A\""}}), .reason = "font code"},
            {.name = "text of 256 bytes", .bad = line({{35, "1"}, {36, '"' + QByteArray(256, 'a') + '"'}}), .reason = "256 bytes"},
            {.name = "name of 1 MB", .bad = line({{35, "1"}, {36, '"' + QByteArray(1 << 20, 'a') + '"'}}), .reason = "longer than 1607 bytes"},
            {.name = "a line of 4 MiB of commas", .bad = line() + QByteArray(4 << 20, ','), .reason = "longer than 1607 bytes"},
            {.name = "text never closes", .bad = line({{35, "1"}, {36, "\"open"}}), .reason = "does not close"},
            {.name = "text over 49 pieces never closes", .bad = line({{35, "1"}, {36, "\"a" + QByteArray(49, ',')}}), .reason = "does not close"},
            {.name = "text without its opening quote", .bad = line({{35, "1"}, {36, "a\""}}), .reason = "does not begin"},
            {.name = "day column 2", .bad = line({{23, "2"}}), .reason = "column 23 holds \"2\", not 1 or 0"},
            {.name = "day column -1", .bad = line({{26, "-1"}}), .reason = "column 26 holds \"-1\", not 1 or 0"},
            {.name = "day column of 2^58 + 1", .bad = line({{29, "288230376151711745"}}), .reason = "not 1 or 0"},
            {.name = "day column of 64 bits", .bad = line({{23, "9223372036854775807"}}), .reason = "not 1 or 0"},
            {.name = "date beyond six digits", .bad = line({{16, "9223372036854775807"}}), .reason = "not a date YYMMDD"},
            {.name = "negative date", .bad = line({{14, "-1"}}), .reason = "not a date YYMMDD"},
            {.name = "number wider than 64 bits", .bad = line({{0, QByteArray(21, '0') + '1'}}), .reason = "column 0"},
            {.name = "truncated before the texts", .bad = firstPieces(line(), 30), .reason = "column 31"},
            {.name = "truncated inside the texts", .bad = firstPieces(line(), 38), .reason = "column 38"},
            {.name = "ends inside the member discounts", .bad = firstPieces(line(), 42), .reason = "column 42"},
            {.name = "item-code data not digits", .bad = line({{7, "05ABCDEF12345"}}), .reason = "column 7"},
            {.name = "item-code data too long", .bad = line({{7, "0512345678901234"}}), .reason = "column 7"},
            {.name = "binary garbage", .bad = QByteArray("\x01\x02\xFF,,,\"\"\"", 9), .reason = ""},
            {.name = "a name the code page cannot read", .bad = line({{35, "1"}, {36, "\"A\x81 B\""}}), .reason = "bytes that are no text in code page GBK", .codePage = "GBK"},
        });
        // clang-format on
    }

    void refusesLine()
    {
        QFETCH(RefusesLineRow, row);
        text::setAnsiCodePage(row.codePage);
        // Restores windows-1252 even when a failed QCOMPARE returns early, so a GBK row cannot
        // change the code page for later slots.
        const auto windows1252 = qScopeGuard([] { text::setAnsiCodePage(QStringLiteral("windows-1252")); });
        // A row that is already there must survive, which shows the loader appends rather than
        // replaces.
        test::addRow("RC_25", {{"PLU_No", 77}});
        // The bad line is left out and named; the lines around it are loaded.
        QVERIFY(
            m_folder->writeTempFile(kPlu, line({{0, "1"}}) + "\r\n" + row.bad + "\r\n" + line({{0, "3"}}) + "\r\n"));
        const text::LinesLeftOut leftOut = ImportUploadPLU();
        QCOMPARE(leftOut.count, 1);
        QCOMPARE(leftOut.named.first().line, 2);
        QVERIFY2(leftOut.named.first().reason.contains(row.reason), qPrintable(leftOut.named.first().reason));
        // 77 comes first, then the two good lines in file order; nothing of the bad line is
        // stored.
        QCOMPARE(receivedNumbers(), QStringLiteral("77 1 3"));
    }

    // The check of the PLU field ranges, as a fetch gives it.
    void leavesOutLines_data()
    {
        QList<QByteArray> zeros(25, line());
        zeros << line({{0, "7"}});
        QStringList named;
        // Only the first 20 left-out lines are named. In "more than 20" the other 5 are counted as
        // "(+5)".
        for (int i = 1; i <= 20; ++i)
            named << QStringLiteral("%1: PLU_No \"0\" outside 1 to 999999").arg(i);
        QList<QByteArray> endedEarly = zeros;
        endedEarly << "" << line({{0, "8"}}) << "" << line({{0, "9"}}) << "";
        // The explicit length 10 keeps the embedded NUL. The literal is split after "\x1b" because
        // a following "E" would otherwise be read as part of the hex escape.
        const QByteArray controls("\"Nu\0l\x1b"
                                  "E\tT\"",
                                  10);
        // The same text as a QString. QChar(0) and the split literal keep the NUL and the escape
        // apart in the same way.
        const QString controlsText = QStringLiteral("Nu") + QChar(0)
            + QStringLiteral("l\x1b"
                             "E\tT");
        // clang-format off
        test::addDataRows<LeftOutRow>({
            {.name = "values outside their ranges", .lines = {line({{0, "-5"}}), line({{0, "0"}}), line({{0, "1001"}, {6, "500"}}), line({{0, "1009"}, {6, "-100"}})}, .loaded = "1001", .named = "1: PLU_No \"-5\" outside 1 to 999999|2: PLU_No \"0\" outside 1 to 999999|4: PLU_UPrice \"-100\" outside 0 to 999999"},
            {.name = "a bar format and a date", .lines = {line({{0, "1"}, {8, "29"}}), line({{0, "2"}, {14, "990230"}}), line({{0, "3"}})}, .loaded = "3", .named = "1: PLU_BarFormat \"29\" outside 0 to 28 or 255|2: PLU_Disc_SDate \"300299\" not a date DDMMYY"},
            {.name = "more than 20", .lines = zeros, .loaded = "7", .named = named.join(QLatin1Char('|')) + "|(+5)"},
            {.name = "control characters in a name", .lines = {line({{0, "1"}, {35, "1"}, {36, controls}}), line({{0, "2"}, {37, "1"}, {38, "\"\x7f\""}}), line({{0, "3"}})}, .loaded = "3", .named = "1: PLU_Commodity \"" + controlsText + "\" a control character (U+0000)|2: PLU_Description \"\x7f\" a control character (U+007f)"},
            {.name = "a tab, VT or FF at a name's ends", .lines = {line({{0, "1"}, {35, "1"}, {36, "\"\tA\""}}), line({{0, "2"}, {35, "1"}, {36, "\"A\x0b\""}}), line({{0, "3"}, {37, "1"}, {38, "\"\x0c" "B\""}}), line({{0, "4"}})}, .loaded = "4", .named = "1: PLU_Commodity \"\tA\" a control character (U+0009)|2: PLU_Commodity \"A\x0b\" a control character (U+000b)|3: PLU_Description \"\x0c" "B\" a control character (U+000c)"},
            {.name = "lines ended by CR alone, one of more pieces than fields", .lines = {line({{0, "1"}}) + "\r" + line({{0, "2"}}) + ",0,0,0,0,0,0\r" + line({{0, "3"}}) + ",0,0,0,0,0,"}, .loaded = "1 3", .named = "2: 55 pieces, more than the 54 fields"},
            {.name = "lines ended by CR CR LF", .lines = {line({{0, "1"}}) + "\r\r\n" + line({{0, "2"}}) + "\r\r", line({{0, "3"}})}, .loaded = "1 2 3"},
            {.name = "an empty line before more", .lines = {line({{0, "1"}}), "", line({{0, "2"}}), line({{0, "3"}}), "", ""}, .loaded = "1", .named = "2: an empty line; the 2 lines after it were not read"},
            {.name = "an empty line after 20 left out", .lines = endedEarly, .loaded = "7", .named = named.mid(0, 19).join(QLatin1Char('|')) + "|27: an empty line; the 2 lines after it were not read|(+6)"},
        });
        // clang-format on
    }

    void leavesOutLines()
    {
        QFETCH(LeftOutRow, row);
        QVERIFY(m_folder->writeTempFile(kPlu, row.lines.join("\r\n") + "\r\n"));
        // The range and control-character checks apply only when this check is passed. refusesLine
        // calls the loader without it.
        const text::LinesLeftOut leftOut = ImportUploadPLU(plu::receivedLineCheck());
        // The left-out lines are turned into text the same way the named column of each row is
        // written, so the two compare as strings.
        QCOMPARE(text::namedLinesText(leftOut.named, leftOut.count).join(QLatin1Char('|')), row.named);
        QCOMPARE(receivedNumbers(), QLatin1String(row.loaded));
    }

    void appendsAndStopsAtEmptyLine()
    {
        // An existing row, so that the appended rows can be told apart by their index.
        test::addRow("RC_25", {{"PLU_No", 77}});
        QVERIFY(m_folder->writeTempFile(
            kPlu, line({{0, "1"}}) + "\r\n" + line({{0, "2"}}) + "\r\n" + line({{0, "3"}}) + "\r\n\r\n"));
        // The file ends with an empty line. It stops reading there, after the three lines.
        ImportUploadPLU();
        QCOMPARE(test::rowCount("RC_25"), 4);
        // Index 3 is the last of the four rows, holding PLU 3, so the lines are added after the
        // existing row in file order.
        QCOMPARE(rcRow(3).value("PLU_No").toInt(), 3);

        // An empty file and a lone line end add nothing, and say nothing.
        for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n")}) {
            QVERIFY(m_folder->writeTempFile(kPlu, bytes));
            QCOMPARE(ImportUploadPLU().count, 0);
            QCOMPARE(test::rowCount("RC_25"), 4);
        }
    }

    void missingFile()
    {
        // No file was written in this slot, so the loader throws and RC_25 stays empty.
        QVERIFY_THROWS_EXCEPTION(DataFileError, ImportUploadPLU());
        QCOMPARE(test::rowCount("RC_25"), 0);
    }
};

// The moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReceivedPluLoader)
#include "tst_receivedpluloader.moc"
