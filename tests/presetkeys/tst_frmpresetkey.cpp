/*
 * Qt Test cases that drive the preset-key sheet window frmPresetKey through the shared program
 * state and the key rows in table KVB_41. Before each test, init() resets the preset-key and
 * store-tree state, empties KVB_41 and SCALE, adds the one scale kScale and clears the FTP server.
 * After each test, cleanup() writes the shipped layout file back, so a test may overwrite or
 * delete that file. The form's static printerDialog and keyEditor hooks stand in for dialogs and
 * are reset to null after each test. Messages the program would show are caught by a
 * MessageRecorder made fresh for each test, and tests check their count and text.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FtpServer.h"
#include "support/PresetKeyFiles.h"
#include "support/TransferFixture.h"
#include "support/WindowAnswer.h"

#include "platform/ui/Twips.h"
#include "platform/ui/WindowOpener.h"
#include "presetkeys/PresetKeyTable.h"
#include "presetkeys/ui/frmPresetKey.h"
#include "settings/TextCollections.h"
#include "state/PresetKeyState.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "transfer/TransferRequest.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::presetkeys;

namespace {

// The current scale in every test: init() stores it in gCurScaleIP and adds it as the one SCALE
// row.
const QString kScale = QStringLiteral("127.  0.  0.  1");
// A second scale, used only by writeKeys() for a row that the sheet of kScale must neither show
// nor clear.
const QString kOtherScale = QStringLiteral(" 10.  0.  0.  5");
// File name the send test expects in the transfer request and looks for on the FTP server.
const QString kKas = QStringLiteral("KAS0UALL.csv");

// Full path of the layout file in the program folder; tests overwrite or remove it, and cleanup()
// restores the shipped bytes.
QString presetKeyFile() { return programPath(QLatin1String(paths::PresetKeyFile)); }

// A layout file whose layout `index` has these values and whose earlier layouts are 1 x 1 sheets.
QByteArray layoutFile(int index, const QStringList& values)
{
    // One section per layout field, in this order; values[s] fills section s, so callers pass
    // seven values.
    const QStringList sections{"keyType", "keyNum", "rows", "cols", "RowSpacing", "CharNum", "Order"};
    // The value each layout below index gets in each section, which gives a 1 x 1 sheet of one
    // key.
    const QStringList filler{"Small", "1", "1", "1", "1", "0", "0"};
    QByteArray file = "<PresetKey>\r\n";
    for (int s = 0; s < sections.size(); ++s) {
        file += "[" + sections[s].toLatin1() + "]\r\n";
        // Writes lines L0 to Lindex: for index 7 each section gets eight lines, L0 to L6 from the
        // filler and L7 from values. Every line ends in CRLF, and a blank line follows each
        // section.
        for (int l = 0; l <= index; ++l)
            file += "L" + QByteArray::number(l) + "=" + (l == index ? values[s] : filler[s]).toLatin1() + "\r\n";
        file += "\r\n";
    }
    return file;
}

// findChild returns null when no QPushButton has that object name; callers dereference the result
// directly.
QPushButton* button(QWidget* form, const char* name) { return form->findChild<QPushButton*>(name); }

// Sum of Is_Selected over all key rows; SQLite's total() gives 0.0 on an empty table, so no rows
// counts as 0 marks.
int marked() { return gDBConnection.scalar(QStringLiteral("SELECT total(Is_Selected) FROM KVB_41")).toInt(); }

// "scale|layout|Number" of every key row in stored order.
QString keyRows()
{
    // Rows are joined in the rowid order of the subquery, so clearAll() can see which rows remain
    // and in what order.
    return gDBConnection
        .scalar(QStringLiteral("SELECT group_concat(Scale_IP || '|' || PSK_Layout || '|' || Number, ';') FROM "
                               "(SELECT * FROM KVB_41 ORDER BY rowid)"))
        .toString();
}

// The texts of the recorded sheet, the key numbers left out.
QStringList sheetNames(frmPresetKey& form)
{
    // Key names are told apart from the sheet's other texts by being 8-point, non-bold text items;
    // the key numbers fail this check and drop out.
    QStringList names;
    for (const SheetItem& i : form.canvas().items())
        if (i.kind == SheetItem::Text && i.fontSize == 8 && !i.bold)
            names << i.text;
    return names;
}

void expectTwips(const char* what, int pixels, int twips)
{
    // A pixel value passes when it lies within one pixel of twips / kTwipsPerPixel, which absorbs
    // the rounding of the form's twips-to-pixel conversion; the failure text names the measure and
    // both values.
    QVERIFY2(qAbs(pixels - twips / double(ui::kTwipsPerPixel)) <= 1,
             qPrintable(QStringLiteral("%1: %2 pixels for %3 twips").arg(QLatin1String(what)).arg(pixels).arg(twips)));
}

} // namespace

// One row of sheetGeometry(): the layout file bytes and the layout number to set on the scale, the
// expected picture size in twips, the scale label and whether Print is enabled.
struct SheetGeometryRow {
    const char* name;
    QByteArray layouts{}; // empty: the shipped file
    int layout = 0;
    QSize picture; // twips
    QString label;
    bool printable = true;
};

// One row of openedAsToolWindow(): the file to install and the scale's layout number; a non-empty
// reason means opening must fail with one message that contains it.
struct OpenedAsToolWindowRow {
    const char* name;
    QByteArray layouts{}; // empty: the shipped file; "-": no file at all
    int layout = 0;       // the scale's
    QString reason{};     // of the file's refusal: one message, nothing opens
};

// One row of doubleClick(): where to double-click, the gKeyNum set before the click, the key
// expected in gCurKeyNo and whether the editor hook must run.
struct DoubleClickRow {
    const char* name;
    QPointF point; // centimetres on the sheet
    int keyNum = 24;
    int key;
    bool edited = false;
};

// One row of clearAll(); refused makes deletes from KVB_41 fail.
struct ClearAllRow {
    const char* name;
    bool refused = false;
};

// One row of print(): answer chooses how printing is answered (print, cancel, the real dialog
// rejected, or an output file that cannot be written), and message is the one expected message, if
// any.
struct PrintRow {
    const char* name;
    QString answer; // of the printer dialog
    bool written = false;
    QString message{};
};

// One row of send(): keys decides whether writeKeys() runs first, sent whether the transfer is
// started, status the text in the grid's first row, and file the bytes expected on the server.
struct SendRow {
    const char* name;
    bool keys = true;
    bool sent = true;
    QString status{};
    QByteArray file{}; // on the scale; empty: none
};

// Each slot gets a fresh form from open() that the slot's unique_ptr owns, so the window is
// destroyed when the slot returns.
class TestFrmPresetKey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(), qPrintable(m_folder->errorText()));
        test::loadTexts();
        // Keeps the shipped layout file's bytes so that cleanup() can restore them; an empty read
        // fails the whole case here.
        m_shippedLayouts = test::readFile(presetKeyFile());
        QVERIFY(!m_shippedLayouts.isEmpty());
        // Starts the FTP server that send() uploads to.
        QVERIFY(test::startScale(m_server));
    }

    void cleanupTestCase()
    {
        resetProgramState();
        m_folder.reset();
    }

    void init()
    {
        // Fresh preset-key and store-tree state for each test. gCurScaleIP must name the scale
        // added next, because key rows are written and read for the current scale.
        gPresetKeys() = PresetKeyState();
        gStoreTree() = StoreTreeState();
        gStoreTree().gCurScaleIP = kScale;
        test::emptyTables({"KVB_41", "SCALE"});
        test::addSheetScale(kScale);
        QVERIFY(m_server.clear());
        // A new recorder for each test, so message counts start at zero.
        m_recorder = std::make_unique<test::MessageRecorder>();
    }

    void cleanup()
    {
        m_recorder.reset();
        // The hooks are static: one left set would answer dialogs in the next test.
        frmPresetKey::printerDialog = nullptr;
        frmPresetKey::keyEditor = nullptr;
        QVERIFY(test::writeFile(presetKeyFile(), m_shippedLayouts));
    }

    // The layout 7 row's 9639 x 4111 twips is 17 x 7.25 cm at about 567 twips a centimetre;
    // layoutFile() gives layouts 0 to 6 the 1 x 1 filler sheet.
    void sheetGeometry_data()
    {
        // clang-format off
        test::addDataRows<SheetGeometryRow>({
            {.name = "shipped 4 x 6 at 2 cm", .picture = QSize(10206, 6237), .label = "Standard:  127.  0.  0.  1"},
            // 10 columns of 1.5 cm and 2 cm of margin: 17 cm; 3 rows, the strip and the margin: 7.25 cm.
            {.name = "layout 7 cannot print", .layouts = layoutFile(7, {"Wide", "24", "3", "8", "1.5", "0", "0"}), .layout = 7, .picture = QSize(9639, 4111), .label = "Wide:  127.  0.  0.  1", .printable = false},
        });
        // clang-format on
    }
    void sheetGeometry()
    {
        QFETCH(SheetGeometryRow, row);
        const auto& [rowName, layouts, layout, picture, label, printable] = row;
        // An empty layouts field keeps the shipped file that cleanup() restored.
        if (!layouts.isEmpty())
            QVERIFY(test::writeFile(presetKeyFile(), layouts));
        // The UPDATE has no WHERE clause because init() leaves a single SCALE row; the form reads
        // its layout number into gPSKLayout.
        gDBConnection.exec(QStringLiteral("UPDATE SCALE SET SC_PSK_Layout = ?"), {layout});
        auto form = open();
        // No message means the form accepted the layout file.
        QVERIFY(m_recorder->messages.isEmpty());
        QCOMPARE(gPresetKeys().gPSKLayout, layout);

        auto* pic = form->findChild<QWidget*>("picPresetKey");
        auto* lbl = form->findChild<QLabel*>("lblScale");
        QCOMPARE(lbl->text(), label);
        QCOMPARE(lbl->font().pointSizeF(), 14.25);
        // The picture starts at 120 x 840 twips, and the label is exactly as wide as the picture.
        expectTwips("picture left", pic->x(), 120);
        expectTwips("picture top", pic->y(), 840);
        expectTwips("picture width", pic->width(), picture.width());
        expectTwips("picture height", pic->height(), picture.height());
        expectTwips("label width", lbl->width(), picture.width());
        const int top = 840 + picture.height() + 495; // 7572 for the shipped layout
        // Five buttons sit in one row, 1200 twips apart starting at 240, so the last one starts at
        // 5040 twips.
        int left = 240;
        for (const char* name : {"cmdClearAll", "cmdUpload", "cmdPrint", "cmdAuto", "cmdClose"}) {
            QPushButton* b = button(form.get(), name);
            expectTwips(name, b->x(), left);
            expectTwips(name, b->y(), top);
            QCOMPARE(b->font().pointSizeF(), 9.0);
            left += 1200;
        }
        // The window is 360 twips wider than the picture and ends 1485 twips below the top of the
        // button row.
        expectTwips("window width", form->width(), picture.width() + 360);
        expectTwips("window height", form->height(), top + 1485);
        QCOMPARE(button(form.get(), "cmdClearAll")->text(), QStringLiteral("Clear All"));
        // Print follows the row's printable flag and is disabled for the layout 7 row.
        QCOMPARE(button(form.get(), "cmdPrint")->isEnabled(), printable);

        // The picture shows the recorded sheet: black grid lines from (1, 1) cm on white.
        const QImage shot = pic->grab().toImage();
        QCOMPARE(shot.size(), pic->size());
        // The first grid lines lie at 1 cm, on one of the two pixels around it.
        const int grid = int(pic->logicalDpiX() / 2.54);
        const auto black = [&shot](int x, int y) { return shot.pixelColor(x, y) == QColor(Qt::black); };
        // Checking 20 pixels along each line keeps the test away from the corner where the first
        // two lines cross.
        QVERIFY(black(grid, grid + 20) || black(grid + 1, grid + 20));
        QVERIFY(black(grid + 20, grid) || black(grid + 20, grid + 1));
        // Half a centimetre in from both edges lies in the margin, which must stay white.
        QCOMPARE(shot.pixelColor(grid / 2, grid / 2), QColor(Qt::white));
    }

    void missingCaptionShowsItsKey()
    {
        // Copies the captions, then rebuilds the collection without picCRT so that the form finds
        // no caption for that key.
        const LangCollection shipped = gParPresetKey;
        gParPresetKey.clear();
        for (const QString& key : shipped.keys())
            if (key != QLatin1String("picCRT"))
                gParPresetKey.add(key, shipped.text(key));
        auto form = open();
        const QList<SheetItem> items = form->canvas().items();
        // The captions are restored before any check, so a failing comparison cannot leave the
        // shortened collection to later tests; items was copied while the caption was missing.
        gParPresetKey = shipped;
        SheetCanvas whole;
        DrawKeySheet(whole);
        // Same item count as a full drawing: a missing caption is drawn as its key's text, not
        // dropped.
        QCOMPARE(items.size(), whole.items().size());
        QVERIFY(std::any_of(items.begin(), items.end(), [](const SheetItem& i) { return i.text == "picCRT"; }));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void openedAsToolWindow_data()
    {
        // Builds a layout file in which only the named section's body is replaced. In the rows
        // below, reason is a fragment that the refusal message must contain.
        const auto with = [](const char* section, const QByteArray& body) {
            return test::presetKeyLayoutFile({{section, body}});
        };
        // clang-format off
        test::addDataRows<OpenedAsToolWindowRow>({
            {.name = "shipped layout"},
            {.name = "missing file", .layouts = "-", .reason = "The file is missing."},
            {.name = "missing group", .layouts = test::presetKeyLayoutFile({}, "<Presets>"), .reason = "It has no group <PresetKey>."},
            {.name = "missing section", .layouts = with("cols", "-"), .reason = "no section [cols]"},
            {.name = "missing layout", .layouts = test::presetKeyLayoutFile(), .layout = 1, .reason = "no line for layout 1"},
            {.name = "empty key", .layouts = with("rows", "=4"), .reason = "without a key"},
            {.name = "repeated key", .layouts = with("keyType", "L0=A\r\nl0=B\r\nL1=C"), .layout = 1, .reason = "twice"},
            {.name = "no number", .layouts = with("keyNum", "L0=twelve"), .reason = "no whole number"},
            {.name = "over 16 bits", .layouts = with("CharNum", "L0=40000"), .reason = "no whole number"},
            {.name = "empty value", .layouts = with("Order", "L0="), .reason = "no whole number"},
            {.name = "no keys", .layouts = with("keyNum", "L0=0"), .reason = "[keyNum]: 0 is below 1"},
            {.name = "negative rows", .layouts = with("rows", "L0=-1"), .reason = "[rows]: -1 is below 0"},
            {.name = "no columns", .layouts = with("cols", "L0=0"), .reason = "Layout 0 of section [cols]: 0 is below 1."},
            {.name = "too many cells", .layouts = test::presetKeyLayoutFile({{"rows", "L0=200"}, {"cols", "L0=200"}, {"RowSpacing", "L0=0.01"}}), .reason = "at most 32767"},
            {.name = "no cell size", .layouts = with("RowSpacing", "L0=cm"), .reason = "no cell size"},
            {.name = "cell size below 0", .layouts = with("RowSpacing", "L0=-2"), .reason = "\"-2\" is no cell size above 0 cm"},
            {.name = "too wide", .layouts = with("cols", "L0=48"), .reason = "102 x 11 cm"},
            {.name = "truncated", .layouts = test::presetKeyLayoutFile().left(90), .reason = "no section [RowSpacing]"},
        });
        // clang-format on
    }
    void openedAsToolWindow()
    {
        QFETCH(OpenedAsToolWindowRow, row);
        const auto& [rowName, layouts, layout, reason] = row;
        // "-" removes the file so that the missing-file message is tested; QFile::remove returns
        // false when there is nothing to remove, which fails the row.
        if (layouts == "-")
            QVERIFY(QFile::remove(presetKeyFile()));
        else if (!layouts.isEmpty())
            QVERIFY(test::writeFile(presetKeyFile(), layouts));
        gDBConnection.exec(QStringLiteral("UPDATE SCALE SET SC_PSK_Layout = ?"), {layout});
        // As the main window's menu entry opens it.
        QWidget main;
        ui::windows().setMainWindow(&main);
        main.show();
        // The title passed here is checked below as the title of the opened form.
        auto* form = ui::windows().openTool<frmPresetKey>(QStringLiteral("Edit Preset Keys"));
        if (reason.isEmpty()) {
            QVERIFY(m_recorder->messages.isEmpty());
            QVERIFY(form->isVisible());
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit Preset Keys"));
            // The main window is hidden while the tool window is open.
            QVERIFY(!main.isVisible());
            button(form, "cmdClose")->click();
        } else {
            // A refused file gives exactly one message: a fixed first line, the native path of the
            // file, then the reason. No frmPresetKey window is left behind.
            QCOMPARE(m_recorder->messages.size(), 1);
            const QString text = m_recorder->messages[0].text;
            QVERIFY2(text.startsWith(QStringLiteral("The preset-key file cannot be used:\n")
                                     + QDir::toNativeSeparators(presetKeyFile()) + '\n'),
                     qPrintable(text));
            QVERIFY2(text.contains(reason), qPrintable(text));
            QVERIFY(!test::findWindow(QStringLiteral("frmPresetKey")));
        }
        // QTRY_VERIFY polls the event loop until no frmPresetKey is registered as a tool, whether
        // cmdClose closed it or it never opened; after that the main window must be visible again.
        QTRY_VERIFY(!ui::windows().tool<frmPresetKey>());
        QVERIFY(main.isVisible());
    }

    // Which key a point lies on is KeyAtPoint's table (tst_presetkeys): here the double click reaches it, and only
    // the layout's keys open the editor.
    void doubleClick_data()
    {
        // Points are centimetres from the picture's top-left corner. With keyNum 20, the cell of
        // key 23 still sets gCurKeyNo but opens no editor, while key 20 opens it.
        test::addDataRows<DoubleClickRow>({
            {.name = "top-left key", .point = QPointF(2, 2), .key = 19, .edited = true},
            {.name = "function-key column", .point = QPointF(13.5, 2), .key = -1},
            // A sheet with more cells than keys a page: the cells above keyNum are no keys of the layout.
            {.name = "cell above the keys", .point = QPointF(10.5, 2), .keyNum = 20, .key = 23},
            {.name = "last key of 20", .point = QPointF(4, 2), .keyNum = 20, .key = 20, .edited = true},
        });
    }
    void doubleClick()
    {
        QFETCH(DoubleClickRow, row);
        const auto& [rowName, point, keyNum, key, edited] = row;
        auto form = open();
        gPresetKeys().gKeyNum = qint16(keyNum);
        QList<int> editorKeys;
        // Stands in for the key editor: it checks that it was called with this form and records
        // the current key, so rows that must not edit expect an empty list.
        frmPresetKey::keyEditor = [&](frmPresetKey& sheet) {
            QCOMPARE(&sheet, form.get());
            editorKeys << gPresetKeys().gCurKeyNo;
        };
        auto* pic = form->findChild<QWidget*>("picPresetKey");
        // Converts the row's centimetres to widget pixels at the picture's logical DPI and rounds
        // to the nearest pixel.
        const double perCm = pic->logicalDpiX() / 2.54;
        QTest::mouseDClick(pic, Qt::LeftButton, {}, QPoint(qRound(point.x() * perCm), qRound(point.y() * perCm)));
        // gCurKeyNo is set even where no editor opens: -1 in the function-key column and 23 in the
        // cell above keyNum 20.
        QCOMPARE(gPresetKeys().gCurKeyNo, key);
        QCOMPARE(editorKeys, edited ? QList<int>{key} : QList<int>{});
    }

    void clearAll_data()
    {
        test::addDataRows<ClearAllRow>({
            {.name = "cleared"},
            {.name = "delete refused", .refused = true},
        });
    }
    void clearAll()
    {
        QFETCH(ClearAllRow, row);
        // Five rows: three on the shown sheet, one of layout 1 and one of the other scale.
        writeKeys();
        auto form = open();
        const QStringList names{"Apples", "Anna", "Tare"};
        // Only the three names of the current scale and layout are drawn, in the sheet's drawing
        // order.
        QCOMPARE(sheetNames(*form), names);
        const QString rows = keyRows();
        // While refuse exists in the refused row, any delete from KVB_41 fails.
        const test::FailingWrites refuse(row.refused ? QStringLiteral("BEFORE DELETE ON KVB_41") : QString());
        button(form.get(), "cmdClearAll")->click();
        if (row.refused) {
            // Nothing deleted, the sheet shows the names again, and the operator is told.
            QCOMPARE(keyRows(), rows);
            QCOMPARE(sheetNames(*form), names);
            QCOMPARE(m_recorder->messages.size(), 1);
            QVERIFY(m_recorder->messages[0].text.startsWith("The data could not be saved in the database:\n"));
            return;
        }
        QVERIFY(m_recorder->messages.isEmpty());
        // Only the current scale's layout 0 rows are deleted; the layout 1 row and the other
        // scale's row remain, each with Number 1.
        QCOMPARE(keyRows(), kScale + "|1|1;" + kOtherScale + "|0|1");
        SheetCanvas empty;
        DrawKeySheet(empty);
        // The sheet is redrawn without names, so it has as many items as a freshly drawn empty
        // sheet.
        QCOMPARE(form->canvas().items().size(), empty.items().size());
    }

    void print_data()
    {
        test::addDataRows<PrintRow>({
            {.name = "printed", .answer = "print", .written = true},
            {.name = "cancelled", .answer = "cancel"},
            {.name = "printer dialog cancelled", .answer = "dialog"},
            {.name = "failing printer", .answer = "fail", .message = "The key sheet could not be printed."},
        });
    }
    void print()
    {
        QFETCH(PrintRow, row);
        const auto& [rowName, answer, written, message] = row;
        writeKeys();
        auto form = open();
        QPushButton* cmdPrint = button(form.get(), "cmdPrint");
        const QString pdf = m_folder->tempFile(QStringLiteral("sheet.pdf"));
        // Removed first so that a file left over from another row cannot pass the written check.
        QFile::remove(pdf);
        bool enabledWhilePrinting = true;
        // Stands in for the printer dialog: it records whether Print was enabled while it ran and
        // sets up a PDF printer. Returning false is the operator's Cancel.
        frmPresetKey::printerDialog = [&](QPrinter& printer, QWidget*) {
            enabledWhilePrinting = cmdPrint->isEnabled();
            // The operator picks A4 on a printer that writes a PDF, or one that cannot write its file.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            printer.setOutputFileName(answer == "fail" ? m_folder->tempFile(QStringLiteral("missing/sheet.pdf")) : pdf);
            return answer != "cancel";
        };
        // The printer dialog itself, answered with Cancel.
        int dialogs = 0;
        // Only the dialog row clears the hook, so only then does the real printer dialog appear;
        // this answer rejects it and counts how often it opened.
        test::WindowAnswer cancel("CommonDialog1", [&](QWidget* dialog) {
            ++dialogs;
            enabledWhilePrinting = cmdPrint->isEnabled();
            static_cast<QDialog*>(dialog)->reject();
        });
        if (answer == "dialog")
            frmPresetKey::printerDialog = nullptr;
        cmdPrint->click();
        QCOMPARE(dialogs, answer == "dialog" ? 1 : 0);
        // In every row Print was disabled while a dialog was open and is enabled again once
        // printing ends.
        QVERIFY(!enabledWhilePrinting);
        QVERIFY(cmdPrint->isEnabled());
        QCOMPARE(m_recorder->messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(m_recorder->messages[0].text, message);
        QCOMPARE(QFile::exists(pdf), written);
        if (!written)
            return;

        // One landscape A4 page (842 x 595 points).
        const QByteArray bytes = test::readFile(pdf);
        // Each "/Type /Pages" also matches "/Type /Page", so the difference counts page objects
        // alone.
        QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
        QVERIFY(bytes.contains("/MediaBox [0 0 842.000000 595.000000]"));
    }

    void send_data()
    {
        test::addDataRows<SendRow>({
            {.name = "sent", .status = "Finished", .file = "0,1,,1234,0\r\n1,7,,5,2\r\n2,24,,250,6\r\n"},
            {.name = "closed unsent", .sent = false},
            {.name = "layout without rows", .keys = false, .status = "Sending Error"},
        });
    }
    void send()
    {
        QFETCH(SendRow, row);
        // Without keys the sheet has no rows to send, and the transfer reports Sending Error.
        if (row.keys)
            writeKeys();
        auto form = open();
        int markedWhileOpen = -1;
        QStringList request;
        QString shownStatus;
        bool sheetEnabled = true;
        // Answers the transfer window when it opens. It records the form's enabled state, the
        // marked rows, and the requested files and mode. For a sent row it clicks column 4 of the
        // first row and cmdCommand. It then reads the status in column 3 and closes the window.
        test::WindowAnswer answer("frmFTPDataTrans", [&](QWidget* transfer) {
            sheetEnabled = form->isEnabled(); // no input while the transfer runs
            markedWhileOpen = marked();
            request = test::requestOf(transfer).files;
            request << QString::number(test::requestOf(transfer).mode);
            auto* grid = transfer->findChild<QTableWidget*>("MSFGFTP");
            if (row.sent) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(0, 4)).center());
                button(transfer, "cmdCommand")->click();
            }
            // A missing status cell counts as an empty status, as in the closed-unsent row.
            shownStatus = grid->item(0, 3) ? grid->item(0, 3)->text() : QString();
            button(transfer, "cmdClose")->click();
        });
        button(form.get(), "cmdUpload")->click();
        QCOMPARE(answer.count(), 1);
        QVERIFY(!sheetEnabled);
        QVERIFY(form->isEnabled());
        // The request names the one file, followed by mode 0.
        QCOMPARE(request, (QStringList{kKas, "0"}));
        // Three marks while the transfer is open: the rows of the current scale and layout, not
        // the other two rows that writeKeys() adds.
        QCOMPARE(markedWhileOpen, row.keys ? 3 : 0);
        QCOMPARE(shownStatus, row.status);
        QCOMPARE(test::readFile(m_server.filePath(kKas)), row.file);
        QCOMPARE(QFile::exists(m_server.filePath(kKas)), !row.file.isEmpty());
        // After the window closes no row stays marked, whether or not it was sent.
        QCOMPARE(marked(), 0);
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void unmarkableRowsAreNotSent()
    {
        writeKeys();
        auto form = open();
        // Setting Is_Selected to 1 fails on any key row, so marking the rows to send fails.
        const test::FailingWrites refuse(
            QStringLiteral("BEFORE UPDATE OF Is_Selected ON KVB_41 WHEN NEW.Is_Selected = 1"));
        test::WindowAnswer answer("frmFTPDataTrans", [](QWidget*) {});
        button(form.get(), "cmdUpload")->click();
        // The transfer window never opens. Marks stay at 0, one database message is shown, and the
        // sheet keeps its three names.
        QCOMPARE(answer.count(), 0);
        QCOMPARE(marked(), 0);
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.startsWith("The data could not be saved in the database:\n"));
        QCOMPARE(sheetNames(*form), (QStringList{"Apples", "Anna", "Tare"}));
    }

private:
    // Shows a new form and waits until it is exposed; a window that is not exposed only logs a
    // warning, and the test goes on.
    std::unique_ptr<frmPresetKey> open()
    {
        auto form = std::make_unique<frmPresetKey>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        return form;
    }

    // Pages of three keys of the sheet shown, and rows of another layout and another scale.
    void writeKeys()
    {
        // Pages are numbered for 24 keys a page. WritePresetKeyPage writes for the scale in
        // gCurScaleIP and the layout in gPSKLayout, so these globals are switched for the last two
        // rows and then set back to the shown sheet's values.
        gPresetKeys().gKeyNum = 24;
        WritePresetKeyPage(pageNumber(1, 1, 24), 1234, QStringLiteral("Apples"));
        WritePresetKeyPage(pageNumber(7, 2, 24), 2000005, QStringLiteral("Anna"));
        WritePresetKeyPage(pageNumber(24, 3, 24), 5000250, QStringLiteral("Tare"));
        gPresetKeys().gPSKLayout = 1;
        // Number 1 of layout 1 of kScale, which the shown sheet must not include.
        WritePresetKeyPage(1, 99, QStringLiteral("Other layout"));
        gPresetKeys().gPSKLayout = 0;
        gStoreTree().gCurScaleIP = kOtherScale;
        WritePresetKeyPage(1, 98, QStringLiteral("Other scale"));
        gStoreTree().gCurScaleIP = kScale;
    }

    // Temporary program folder for the whole case; print() writes its PDF into it.
    std::unique_ptr<test::TransferFolder> m_folder;
    std::unique_ptr<test::MessageRecorder> m_recorder;
    // The scale's FTP server, started once in initTestCase() and cleared before each test.
    test::FtpServer m_server;
    // Bytes of the shipped layout file, written back by cleanup().
    QByteArray m_shippedLayouts;
};

QTEST_MAIN(TestFrmPresetKey)
#include "tst_frmpresetkey.moc"
