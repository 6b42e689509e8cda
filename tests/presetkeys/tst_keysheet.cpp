/*
 * Checks how the key sheet is drawn on a SheetCanvas: DrawKeySheet for the empty sheet,
 * DrawPresetKeyNames for the sheet with the current scale's key names, and ClearPresetKeyLayout
 * for deleting one layout. Drawings are compared as text, one line per item through described(),
 * against golden files or lines built in the test. init() empties KVB_41, resets the state and
 * loads the PresetKey captions of the Standard section, and each test sets its layout through
 * useLayout().
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "presetkeys/PresetKeyTable.h"
#include "presetkeys/ui/KeySheet.h"
#include "settings/TextCollections.h"
#include "state/PresetKeyState.h"
#include "state/ProgramFolder.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "state/TwoLevelReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::presetkeys;

namespace {

const QString kScale = QStringLiteral("192.168.  1. 20");

// The palette's active Dark colour, which described() names "shadow" so that the golden files do
// not depend on the platform's palette.
QColor shadow() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Dark); }

// Centimetres with three decimals: 5.4 becomes 5.400.
QString cm(double v) { return QString::number(v, 'f', 3); }

// An item as one line; the measured width is left out, since it depends on the fonts installed.
QString described(const SheetItem& i)
{
    // Any colour other than the shadow is written as #rrggbb.
    const QString colour = i.colour == shadow() ? QStringLiteral("shadow") : i.colour.name();
    const QString corners =
        QStringLiteral("%1 %2 %3 %4").arg(cm(i.from.x()), cm(i.from.y()), cm(i.to.x()), cm(i.to.y()));
    switch (i.kind) {
    case SheetItem::Line:
        return QStringLiteral("line %1 pen %2 %3").arg(corners).arg(i.penWidth).arg(colour);
    case SheetItem::Box:
        return QStringLiteral("box %1 pen %2 %3").arg(corners).arg(i.penWidth).arg(colour);
    case SheetItem::Text:
        break;
    }
    // Text lines give position, font name and size, an optional " bold" and the colour, e.g. text
    // "Apple" at 1.100 5.400 Times New Roman 8 #000000.
    return QStringLiteral("text \"%1\" at %2 %3 %4 %5%6 %7")
        .arg(i.text, cm(i.from.x()), cm(i.from.y()), i.fontName)
        .arg(i.fontSize)
        .arg(i.bold ? QStringLiteral(" bold") : QString(), colour);
}

QStringList described(const QList<SheetItem>& items)
{
    QStringList out;
    for (const SheetItem& i : items)
        out << described(i);
    return out;
}

// Sets the layout that the drawing functions read from global state; keyNum defaults to 24 keys a
// page.
void useLayout(int rows, int cols, float cellSize, int keyNum = 24)
{
    PresetKeyState& s = gPresetKeys();
    s.gKeyRows = qint16(rows);
    s.gKeyCols = qint16(cols);
    s.gKeyCellSize = cellSize;
    s.gKeyNum = qint16(keyNum);
}

// Width in centimetres of a text in the names' font, measured as the sheet measures: at 96 dpi.
double nameWidth(const QString& text)
{
    // A 1 x 1 image set to 96 dpi (96 / 0.0254, about 3780 dots a metre) serves as the paint
    // device, so the metrics match the sheet's; the pixel advance divided by 96 gives inches, and
    // times 2.54 gives centimetres.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(96 / 0.0254));
    device.setDotsPerMeterY(qRound(96 / 0.0254));
    return QFontMetricsF(SheetCanvas::fontOf(QStringLiteral("Times New Roman"), 8, false), &device)
               .horizontalAdvance(text)
        / 96 * 2.54;
}

// How many "W" fit on one line of a cell of the given size.
int wsPerLine(float cellSize)
{
    int n = 0;
    // Adds a W while the string stays narrower than the cell minus 0.1 cm; for a 2 cm cell the
    // limit is 1.9 cm.
    while (nameWidth(QString(n + 1, QLatin1Char('W'))) < cellSize - 0.1)
        ++n;
    return n;
}

} // namespace

// One row of sheet(): the language index, the rows and columns of a 2 cm layout, and the golden
// file in the test data folder.
struct SheetRow {
    const char* name;
    int language = 0;
    int rows = 4;
    int cols = 6;
    QString golden; // the whole drawing
};

// One row of names(): the names of key 7 on pages 1 to 3, where an empty name gets no row, and the
// expected lines as "line number:text".
struct NamesRow {
    const char* name;
    float cellSize;
    QStringList pages; // of key 7: page 1, 2, 3 ("" no row)
    QStringList lines; // "line:text" printed in its cell
};

class TestKeySheet : public test::TransferCaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        gPresetKeys() = PresetKeyState();
        gStoreTree() = StoreTreeState();
        gDBConnection.exec(QStringLiteral("DELETE FROM KVB_41"));
        // The captions drawn on the sheet come from the PresetKey section of the Standard group of
        // the parameter file.
        TwoLevelFile(programPath(QLatin1String(paths::ParameterFile)))
            .loadSection(QStringLiteral("Standard"), QStringLiteral("PresetKey"), gParPresetKey);
        gStoreTree().gCurScaleIP = kScale;
    }

    void sheet_data()
    {
        test::addDataRows<SheetRow>({
            {.name = "standard 4 x 6", .golden = "sheet_standard.txt"},
            {.name = "Chinese 4 x 6", .language = 1, .golden = "sheet_chinese.txt"},
            {.name = "other language 4 x 6", .language = 2, .golden = "sheet_standard.txt"},
            {.name = "no rows", .rows = 0, .golden = "sheet_no_rows.txt"},
            {.name = "8 columns", .cols = 8, .golden = "sheet_8_columns.txt"},
        });
    }
    void sheet()
    {
        QFETCH(SheetRow, row);
        // Languages 0 and 2 share the standard golden file; language 1 has its own.
        gSettings().gLanguageIndex = qint16(row.language);
        const float S = 2;
        useLayout(row.rows, row.cols, S);
        SheetCanvas canvas;
        DrawKeySheet(canvas);
        const QList<SheetItem> items = canvas.items();

        const QByteArray expected = test::readFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/presetkeys/") + row.golden);
        // Golden lines are split on newlines with empty ones dropped, so a trailing newline in the
        // file does not matter.
        QCOMPARE(described(items), QString::fromUtf8(expected).split(QLatin1Char('\n'), Qt::SkipEmptyParts));

        // What it leaves for the names, and a second drawing on the cleared picture is the first one again.
        QCOMPARE(canvas.penWidth(), 1);
        QCOMPARE(canvas.font().pointSizeF(), 10.0);
        QCOMPARE(canvas.font().bold(), false);
        QCOMPARE(canvas.foreColor(), QColor(Qt::black));
        // clear() must empty the item list, and a second DrawKeySheet must then give the first
        // drawing again, item for item.
        canvas.clear();
        QVERIFY(canvas.items().isEmpty());
        DrawKeySheet(canvas);
        QCOMPARE(described(canvas.items()), described(items));
    }

    void names_data()
    {
        // Names are built from W so that their lengths follow the installed font: w is the most Ws
        // that fit on one line of a 2 cm cell, and at least two must fit.
        const int m = wsPerLine(2);
        QVERIFY2(m >= 2, "a cell of 2 cm holds at least two letters");
        const QString w(m, QLatin1Char('W'));
        // A cell 0.1 cm wider than half a W leaves half a W of line width, so not even one W fits
        // on a line.
        const float narrow = float(0.1 + nameWidth(QStringLiteral("W")) / 2);
        // clang-format off
        test::addDataRows<NamesRow>({
            {.name = "one name a page", .cellSize = 2.0f, .pages = QStringList{"Apple", "Pear", "Plum"}, .lines = QStringList{"1:Apple", "2:Pear", "3:Plum"}},
            {.name = "page 3 on line 2", .cellSize = 2.0f, .pages = QStringList{"Apple", "", "Pear"}, .lines = QStringList{"1:Apple", "2:Pear"}},
            {.name = "wrapped at the cell's width", .cellSize = 2.0f, .pages = QStringList{w + "W", "Pear", ""}, .lines = QStringList{"1:" + w, "2:W", "3:Pear"}},
            {.name = "cut after three lines", .cellSize = 2.0f, .pages = QStringList{w + w + w + "WW", "Pear", "Plum"}, .lines = QStringList{"1:" + w, "2:" + w, "3:" + w}},
            // A first character wider than the line leaves the line before it empty.
            {.name = "wide first character", .cellSize = narrow, .pages = QStringList{"W", "", ""}, .lines = QStringList{"2:W"}},
        });
        // clang-format on
    }
    void names()
    {
        QFETCH(NamesRow, row);
        useLayout(4, 6, row.cellSize);
        // A page left empty in the row gets no key row, so the names are packed onto the lines
        // that follow.
        for (int page = 1; page <= 3; ++page)
            if (!row.pages[page - 1].isEmpty())
                WritePresetKeyPage(pageNumber(7, page, 24), page, row.pages[page - 1]);
        // Neither another scale's keys nor another layout's are shown.
        gStoreTree().gCurScaleIP = QStringLiteral(" 10.  0.  0.  5");
        // Rows of another scale and of layout 1 at other Numbers, which the drawing must leave
        // out.
        WritePresetKeyPage(2, 1, QStringLiteral("Other"));
        gStoreTree().gCurScaleIP = kScale;
        gPresetKeys().gPSKLayout = 1;
        WritePresetKeyPage(3, 1, QStringLiteral("Other"));
        gPresetKeys().gPSKLayout = 0;

        SheetCanvas canvas;
        // Text printed before the drawing must not remain: the canvas must begin with exactly the
        // empty sheet's items.
        canvas.print(QStringLiteral("left over"));
        DrawPresetKeyNames(canvas);
        SheetCanvas empty;
        DrawKeySheet(empty);
        QCOMPARE(described(canvas.items().mid(0, empty.items().size())), described(empty.items()));

        // Key 7 is the left cell of the second row from the bottom: row 2 from the top.
        QStringList expected;
        for (const QString& line : row.lines) {
            const int k = line.section(QLatin1Char(':'), 0, 0).toInt();
            expected << QStringLiteral("text \"%1\" at 1.100 %2 Times New Roman 8 #000000")
                            .arg(line.section(QLatin1Char(':'), 1), cm(1 + 2 * row.cellSize + 0.4 * k));
        }
        QCOMPARE(described(canvas.items().mid(empty.items().size())), expected);
    }

    void clearLayout()
    {
        useLayout(4, 6, 2);
        WritePresetKeyPage(1, 1, QStringLiteral("One"));
        // gPSKLayout stays 1, so the clears below target the Kept row and leave layout 0's One.
        gPresetKeys().gPSKLayout = 1;
        WritePresetKeyPage(1, 1, QStringLiteral("Kept"));
        SheetCanvas empty;
        DrawKeySheet(empty);

        // A failing delete deletes nothing, shows the sheet with its names again and says so.
        test::FailingWrites refuse(QStringLiteral("BEFORE DELETE ON KVB_41"));
        SheetCanvas canvas;
        // The refused delete throws DbError and keeps both rows, and the sheet is drawn again with
        // layout 1's name Kept as its one extra item.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ClearPresetKeyLayout(canvas));
        QCOMPARE(test::rowCount(QStringLiteral("KVB_41")), 2);
        QCOMPARE(canvas.items().size(), empty.items().size() + 1);
        QCOMPARE(canvas.items().last().text, QStringLiteral("Kept"));

        // drop() ends the refusal; the second clear deletes Kept and leaves the bare sheet.
        refuse.drop();
        ClearPresetKeyLayout(canvas);
        QCOMPARE(described(canvas.items()), described(empty.items()));
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT group_concat(Name) FROM KVB_41")).toString(),
                 QStringLiteral("One"));
    }
};

QTEST_MAIN(TestKeySheet)
#include "tst_keysheet.moc"
