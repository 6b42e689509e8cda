/*
 * Exercises the data-format settings from file to file. hold writes a settings file into the
 * test's program folder, reads it and installs the record as gSettings. dataFormatForm turns that
 * record into the dialog's lists and chosen positions, and saveDataFormat writes the chosen values
 * back to both the file and the record. The ok rows trace that round trip byte for byte,
 * failedWrite checks that a refused save changes nothing, and priceUnitCharacters checks single
 * characters against a code page. Each test gets its own folder with the texts loaded, and cleanup
 * clears the texts and the record again.
 */
#include "support/DataRows.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestSupport.h"

#include "platform/text/Ansi.h"
#include "platform/text/TextFile.h"
#include "settings/DataFormat.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/ProgramFolder.h"
#include "state/SettingsState.h"

#include <QtTest>

using namespace quorvane;
using namespace quorvane::settings;

namespace {

// The held values that OK may change, and those it must keep, in one line.
QString describe(const SettingsRecord& r)
{
    // Puts the record on one comparable line, with the decimal sign and currency symbol as %3 and
    // %7 so a row also sees those texts. The shipped file gives: price 2 sign 0 (.) weight 3 date
    // 0 unit 0 "RMB" country 0 store 0 "Velcor Weighing".
    return QStringLiteral("price %1 sign %2 (%3) weight %4 date %5 unit %6 \"%7\" country %8 store %9 \"%10\"")
        .arg(r.gPricePoint)
        .arg(r.gPointType)
        .arg(r.gDecimalSign)
        .arg(r.gWeightPoint)
        .arg(r.gDateType)
        .arg(r.gPriceUnit)
        .arg(r.gCurrencySymbol)
        .arg(r.gSysCountry)
        .arg(r.gSysStore)
        .arg(r.gTreeRootName);
}

// A function rather than a constant, so the path is taken after init has set up that test's
// folder.
QString settingsPath() { return programPath(QLatin1String(paths::SettingsFile)); }

} // namespace

// One typed or pasted character, decoded with QString::fromUtf8, whether the price-unit box should
// take it, and the ANSI code page in force while it is checked.
struct CharacterRow {
    const char* name;
    const char* character; // UTF-8
    bool accepted = false;
    const char* codePage = "windows-1252";
};

// held is the file before the dialog, shown its first view as ok formats it, changes the edits
// ok's loop applies, written the exact bytes expected after OK and after the record as describe
// prints it; shown defaults to the shipped file's view.
struct OkRow {
    const char* name;
    QByteArray held;
    QString shown = "RMB: price 2 sign 0 weight 3 date 0 country 0 store 0";
    QVariantMap changes{};
    QByteArray written;
    QString after;
};

class TestDataFormat : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFolderFixture> m_folder;

    // gSettings is the state dataFormatForm and saveDataFormat work from. A failed read is only
    // logged, and the test goes on with the record as the read left it, so the row's later
    // comparisons are what fail.
    SettingsRecord hold(const QByteArray& file)
    {
        test::writeFile(settingsPath(), file);
        SettingsRecord held;
        SettingsFileError error;
        if (!readSettingsFile(settingsPath(), &held, &error))
            qWarning() << error.message;
        gSettings() = held;
        return held;
    }

private slots:
    void init()
    {
        // A new fixture per test gives each row a fresh program folder. The texts are loaded after
        // it because the form's lists, such as the countries, come from them.
        m_folder = std::make_unique<test::ProgramFolderFixture>();
        QVERIFY(m_folder->isValid());
        test::loadTexts();
    }

    // Undoes init in reverse: texts released, the record reset so no row sees another's settings,
    // then the folder removed.
    void cleanup()
    {
        releaseTextCollections();
        gSettings() = SettingsRecord();
        m_folder.reset();
    }

    // Held file, what the dialog shows of it, the operator's changes (list positions by name, the
    // price-unit text as "unit"), the file OK writes and the record the program then holds.
    void ok_data()
    {
        // Nine lines: the sixth is the price-unit code, here 0, with no text line after it.
        const QByteArray shipped(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n");
        // Ten lines: code 2 in the sixth line is followed by its own text, EUR, as the seventh.
        const QByteArray own(" 1 \r\n 2 \r\n 0 \r\n 3 \r\n 5 \r\n 2 \r\nEUR\r\n 4 \r\n 0 \r\nVelcor Weighing\r\n");
        // Values outside the dialog's lists, such as -1 in the fourth line and 9 in the fifth, so
        // the form shows -1 for each.
        const QByteArray outside(" 2 \r\n 5 \r\n 2 \r\n -1 \r\n 9 \r\n 7 \r\n 38 \r\n 1 \r\nMy Shops\r\n");
        // clang-format off
        test::addDataRows<OkRow>({
            {.name = "shipped, unchanged", .held = shipped, .written = shipped, .after = "price 2 sign 0 (.) weight 3 date 0 unit 0 \"RMB\" country 0 store 0 \"Velcor Weighing\""},
            {.name = "own text typed gives ten lines; decimals, comma, date order, country", .held = shipped, .changes = QVariantMap{{"unit", "EUR"}, {"pricePoint", 3}, {"pointType", 1}, {"weightPoint", 1}, {"dateType", 1}, {"country", 37}}, .written = QByteArray(" 0 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\nEUR\r\n 37 \r\n 0 \r\nVelcor Weighing\r\n"), .after = "price 3 sign 1 (.) weight 1 date 1 unit 2 \"EUR\" country 37 store 0 \"Velcor Weighing\""},
            {.name = "\"$\" typed over RMB writes code 1, the held text stays", .held = shipped, .changes = QVariantMap{{"unit", "$"}}, .written = QByteArray(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n"), .after = "price 2 sign 0 (.) weight 3 date 0 unit 1 \"RMB\" country 0 store 0 \"Velcor Weighing\""},
            {.name = "held own text is the third item and stays", .held = own, .shown = "EUR: price 2 sign 0 weight 3 date 5 country 4 store 0", .written = own, .after = "price 2 sign 0 (.) weight 3 date 5 unit 2 \"EUR\" country 4 store 0 \"Velcor Weighing\""},
            {.name = "an emptied price-unit text keeps the held code and text", .held = own, .shown = "EUR: price 2 sign 0 weight 3 date 5 country 4 store 0", .changes = QVariantMap{{"unit", ""}}, .written = own, .after = "price 2 sign 0 (.) weight 3 date 5 unit 2 \"EUR\" country 4 store 0 \"Velcor Weighing\""},
            {.name = "RMB chosen over an own text writes code 0", .held = own, .shown = "EUR: price 2 sign 0 weight 3 date 5 country 4 store 0", .changes = QVariantMap{{"unit", "RMB"}}, .written = QByteArray(" 1 \r\n 2 \r\n 0 \r\n 3 \r\n 5 \r\n 0 \r\n 4 \r\n 0 \r\nVelcor Weighing\r\n"), .after = "price 2 sign 0 (.) weight 3 date 5 unit 0 \"EUR\" country 4 store 0 \"Velcor Weighing\""},
            // Outside their lists: nothing selected, and OK writes the held values back, the root text too.
            {.name = "held values outside their lists are written back", .held = outside, .shown = ": price -1 sign -1 weight -1 date -1 country -1 store -1", .written = QByteArray(" 2 \r\n 5 \r\n 2 \r\n-1 \r\n 9 \r\n 7 \r\n 38 \r\n 1 \r\nMy Shops\r\n"), .after = "price 5 sign 2 (,) weight -1 date 9 unit 7 \"\" country 38 store 1 \"My Shops\""},
            {.name = "outside, then chosen", .held = outside, .shown = ": price -1 sign -1 weight -1 date -1 country -1 store -1", .changes = QVariantMap{{"pricePoint", 0}, {"store", 0}, {"unit", "$"}}, .written = QByteArray(" 2 \r\n 0 \r\n 2 \r\n-1 \r\n 9 \r\n 1 \r\n 38 \r\n 0 \r\nVelcor Weighing\r\n"), .after = "price 0 sign 2 (,) weight -1 date 9 unit 1 \"\" country 38 store 0 \"Velcor Weighing\""},
        });
        // clang-format on
    }

    void ok()
    {
        QFETCH(OkRow, row);

        const DataFormatForm form = dataFormatForm(hold(row.held));
        DataFormatChoices c = form.chosen;
        QCOMPARE(QStringLiteral("%1: price %2 sign %3 weight %4 date %5 country %6 store %7")
                     .arg(c.priceUnitText)
                     .arg(c.pricePoint)
                     .arg(c.pointType)
                     .arg(c.weightPoint)
                     .arg(c.dateType)
                     .arg(c.country)
                     .arg(c.store),
                 row.shown);
        // The price-unit list has two items, and a held own text adds a third. Only the EUR rows
        // have one.
        QCOMPARE(form.priceUnits.size(), c.priceUnitText == QLatin1String("EUR") ? 3 : 2);

        for (auto it = row.changes.cbegin(); it != row.changes.cend(); ++it) {
            // A key naming a list sets that position field, and any other key, in the rows only
            // "unit", sets the price-unit text. {"pointType", 1} sets c.pointType to 1, and
            // {"unit", "EUR"} sets c.priceUnitText, which saves as code 2 with a tenth line.
            int* list = it.key() == QLatin1String("pricePoint") ? &c.pricePoint
                : it.key() == QLatin1String("pointType")        ? &c.pointType
                : it.key() == QLatin1String("weightPoint")      ? &c.weightPoint
                : it.key() == QLatin1String("dateType")         ? &c.dateType
                : it.key() == QLatin1String("country")          ? &c.country
                : it.key() == QLatin1String("store")            ? &c.store
                                                                : nullptr;
            if (list)
                *list = it.value().toInt();
            else
                c.priceUnitText = it.value().toString();
        }
        saveDataFormat(c);
        QCOMPARE(test::readFile(settingsPath()), row.written);
        QCOMPARE(describe(gSettings()), row.after);
        // The next start reads what was written.
        SettingsRecord next;
        // The next start must read back what OK wrote, including the -1 line that is written
        // without its leading space.
        QVERIFY(readSettingsFile(settingsPath(), &next));
    }

    void formLists()
    {
        const DataFormatForm form = dataFormatForm(
            hold(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nX\r\n"));
        QCOMPARE(form.dateTypes.first(), QStringLiteral("1. MM-DD-YY"));
        QCOMPARE(form.dateTypes.last(), QStringLiteral("6. YY.MM.DD"));
        QCOMPARE(form.countries.size(), 38);
        // Position 37, the last of the 38 countries, is gParCountry's text for key SYS_C37.
        QCOMPARE(form.countries.at(37), gParCountry.text(QStringLiteral("SYS_C37")));
    }

    // A write that fails leaves file and record as they were.
    void failedWrite()
    {
        const QByteArray held(" 0 \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nVelcor Weighing\r\n");
        hold(held);
        const SettingsRecord before = gSettings();
        DataFormatChoices c = dataFormatForm(before).chosen;
        // pricePoint 0 differs from the held 2, so a save that went through would have changed the
        // file.
        c.pricePoint = 0;
        // A text the code page cannot hold is refused before the file is touched.
        c.priceUnitText = QStringLiteral("元");
        // The refusal is a text::FileError, and the compares after it check that neither the file
        // bytes nor the record moved.
        QVERIFY_THROWS_EXCEPTION(text::FileError, saveDataFormat(c));
        QCOMPARE(test::readFile(settingsPath()), held);
        QCOMPARE(describe(gSettings()), describe(before));
    }

    // Typed or pasted characters: one byte from 32 to 255 in the code page.
    void priceUnitCharacters_data()
    {
        // "€" and "ÿ" are each one byte in windows-1252, at 0x80 and 0xFF as the row names give.
        // Backspace and CR fall below 32, "中" has no windows-1252 byte, and under GBK it takes
        // two.
        test::addDataRows<CharacterRow>({
            {.name = "letter", .character = "E", .accepted = true},
            {.name = "euro, 0x80", .character = "€", .accepted = true},
            {.name = "y with diaeresis, 0xFF", .character = "ÿ", .accepted = true},
            {.name = "backspace", .character = "\b"},
            {.name = "enter", .character = "\r"},
            {.name = "not in the code page", .character = "中"},
            {.name = "double-byte", .character = "中", .codePage = "GBK"},
        });
    }

    void priceUnitCharacters()
    {
        QFETCH(CharacterRow, row);
        // The code page is set per row and put back to windows-1252, the rows' default, so the
        // next row starts from it.
        text::setAnsiCodePage(QString::fromLatin1(row.codePage));
        QCOMPARE(priceUnitAccepts(QString::fromUtf8(row.character)), row.accepted);
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }
};

QTEST_GUILESS_MAIN(TestDataFormat)
#include "tst_dataformat.moc"
