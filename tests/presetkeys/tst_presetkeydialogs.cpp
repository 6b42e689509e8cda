/*
 * Qt Test cases for the dialogs reached from the preset-key sheet and from the Tool menu: the key
 * editor frmPutPreKey opened by double-clicking a key, the automatic assignment dialog behind
 * cmdAuto, and frmFlexiBarcode with its upload. Modal dialogs are answered by WindowAnswer
 * callbacks, which run when a window of the given object name appears. The results are read back
 * from KVB_41, KVB_14, the drawn sheet and the FTP server. init() empties the tables involved,
 * adds the one scale and fixes the weight point and decimal sign, and cleanup() resets the tool
 * windows.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/FtpServer.h"
#include "support/PluGenerator.h"
#include "support/PresetKeyFiles.h"
#include "support/TransferFixture.h"
#include "support/WindowAnswer.h"
#include "support/WindowSteps.h"

#include "mainwindow/ui/ToolWindows.h"
#include "platform/ui/ValueSetters.h"
#include "platform/ui/WindowOpener.h"
#include "presetkeys/PresetKeyTable.h"
#include "presetkeys/ui/frmFlexiBarcode.h"
#include "presetkeys/ui/frmPresetKey.h"
#include "presetkeys/ui/frmPutPreKey.h"
#include "settings/TextCollections.h"
#include "state/PresetKeyState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "transfer/TransferRequest.h"
#include "transfer/TransferSession.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::presetkeys;

namespace {

const QString kScale = QStringLiteral("127.  0.  0.  1");
// File that the flexi barcode upload requests and that the server should receive.
const QString kFlb = QStringLiteral("FLB0UALL.csv");

// Finds a control by object name through test::control and casts it with qobject_cast, which gives
// null for a control of another type.
template<class T = QWidget> T* child(QWidget* window, const char* name)
{
    return qobject_cast<T*>(test::control(window, QLatin1String(name)));
}

void click(QWidget* window, const char* name) { child<QPushButton>(window, name)->click(); }

// The combo box's items joined with commas, e.g. "4,4".
QString listTexts(QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts.join(',');
}

// "Number:Key_Switch:Name" of the sheet's rows by Number, "-" for a Null name.
QString keyRows()
{
    // Rows are sorted by Number, so the expected strings list keys in ascending order whatever the
    // order they were written in.
    return gDBConnection
        .scalar(QStringLiteral("SELECT group_concat(Number || ':' || Key_Switch || ':' || ifnull(Name, '-'), ';') "
                               "FROM (SELECT * FROM KVB_41 ORDER BY Number)"))
        .toString();
}

// A PLU "no[/mg[/store[/name]]]": store 3, main group 0, its name "P<no>"; "-" for no name.
void addPlu(const QString& spec)
{
    // Missing fields take defaults: "7" is PLU 7 in main group 0 of store 3 named P7, and
    // "5/0/3/-" is PLU 5 with a Null name.
    const QStringList f = spec.split('/');
    const QString name = f.value(3, QStringLiteral("P") + f[0]);
    test::addRow(QStringLiteral("KVB_25"),
                 {{"PLU_No", f[0].toInt()},
                  {"PLU_MG", f.value(1, "0").toInt()},
                  {"ST_No", f.value(2, "3").toInt()},
                  {"PLU_Commodity", name == "-" ? QVariant() : QVariant(test::textLine(1, name.toLatin1(), 0x0C))}});
}

// One row of autoAssignment(). keys is the expected keyRows() before the count's PLUs are
// appended, and queryFails hides KVB_25 while OK is pressed.
struct AutoCase {
    const char* name;
    const char* plus = "7;2;5"; // addPlu() specs
    int count = 0;              // or PLUs 100 to 99 + count, from the highest
    const char* groups = "";    // main groups "store/department/mg"; their departments are added too
    const char* picks = "";     // combDept entries the operator chooses, in turn
    const char* option = "opST";
    const char* answer = "cmdOK";
    const char* depts = ""; // combDept after the picks
    const char* mgs = "";   // combMG after the picks
    const char* keys = "1:2:P2;2:5:P5;3:7:P7";
    bool queryFails = false;
};

} // namespace

// One row of keyEditorBrowse(): the PLUs to add and the expected grid; an empty grid must also be
// disabled.
struct KeyEditorBrowseRow {
    const char* name;
    QString plus;
    QString grid{}; // rows "no|name", ';' between them; empty: the grid disabled
};

// One row of flexiBarcodeSend(): whether two formats are saved first, and the file expected on the
// server.
struct FlexiBarcodeSendRow {
    const char* name;
    bool formats = false;
    QByteArray file{};
};

class TestPresetKeyDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TransferFolder> m_folder;
    // Made new in init(), so message counts start at zero in each test.
    std::unique_ptr<test::MessageRecorder> m_recorder;
    test::FtpServer m_server;

    // Shows a new sheet form and waits until it is exposed, only warning when it is not.
    std::unique_ptr<frmPresetKey> openSheet()
    {
        auto form = std::make_unique<frmPresetKey>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        return form;
    }
    // True when the text of any drawn item equals name.
    bool sheetShows(frmPresetKey& form, const QString& name)
    {
        const QList<SheetItem> items = form.canvas().items();
        return std::any_of(items.begin(), items.end(), [&](const SheetItem& i) { return i.text == name; });
    }
    // Double-clicks key 11 of the shipped layout (4 x 6 keys of 2 cm, key 1 at the bottom left).
    void doubleClickKey11(frmPresetKey& form)
    {
        // With a 1 cm margin and 2 cm cells, x 10 cm falls in column 5 and y 6 cm in row 3 of 4
        // from the top, which is row 2 from the bottom: 6 + 5 gives key 11.
        auto* pic = child(&form, "picPresetKey");
        const double perCm = pic->logicalDpiX() / 2.54;
        QTest::mouseDClick(pic, Qt::LeftButton, {}, QPoint(qRound(10 * perCm), qRound(6 * perCm)));
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<test::TransferFolder>();
        QVERIFY2(m_folder->setUp(), qPrintable(m_folder->errorText()));
        test::loadTexts();
        QVERIFY(test::startScale(m_server));
    }
    void cleanupTestCase()
    {
        // Restores the default FTP session settings when the case ends.
        transfer::setSessionSettings(ftp::Settings());
        m_folder.reset();
    }
    void init()
    {
        gPresetKeys() = PresetKeyState();
        gStoreTree() = StoreTreeState();
        gStoreTree().gCurScaleIP = kScale;
        // The weight point and decimal sign are fixed so that texts the dialogs format do not
        // depend on earlier settings.
        gSettings().gWeightPoint = 3;
        gSettings().gDecimalSign = QStringLiteral(".");
        test::emptyTables({"KVB_41", "KVB_14", "KVB_20", "KVB_23", "KVB_25", "SCALE"});
        test::addSheetScale(kScale);
        QVERIFY(m_server.clear());
        m_recorder = std::make_unique<test::MessageRecorder>();
    }
    void cleanup()
    {
        m_recorder.reset();
        ui::windows().reset();
    }

    // The editor opens on the key double-clicked; a name typed last and Enter save it, and the sheet shows it.
    void keyEditorOpensAndSaves()
    {
        auto form = openSheet();
        QString caption;
        // Answers the editor when it opens: it picks item 2 of CombFuncKey, replaces the selected
        // name by typing and presses Return, which saves the key and closes the editor.
        test::WindowAnswer answer("frmPutPreKey", [&](QWidget* editor) {
            caption = child<QLabel>(editor, "lblPresetKey")->text();
            ui::setListIndex(child<QComboBox>(editor, "CombFuncKey"), 2);
            auto* name = child<QLineEdit>(editor, "txtCommodity");
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, "My key");
            QTest::keyClick(name, Qt::Key_Return);
        });
        doubleClickKey11(*form);
        QCOMPARE(answer.count(), 1);
        QCOMPARE(caption, QStringLiteral("Key 11,  Page 1"));
        // Item 2 of CombFuncKey is stored as Key_Switch 2 on key 11's row.
        QCOMPARE(keyRows(), QStringLiteral("11:2:My key"));
        QVERIFY(sheetShows(*form, QStringLiteral("My key")));
        QVERIFY(m_recorder->messages.isEmpty());
    }

    void keyEditorCancelChangesNothing()
    {
        // Key 11 already holds Key_Switch 12 named Apples; Del followed by Cancel must leave that
        // row and the drawing as they were.
        gPresetKeys().gKeyNum = 24;
        WritePresetKeyPage(11, 12, QStringLiteral("Apples"));
        auto form = openSheet();
        const int drawn = int(form->canvas().items().size());
        test::WindowAnswer answer("frmPutPreKey", [&](QWidget* editor) {
            click(editor, "cmdDel");
            click(editor, "cmdCancel");
        });
        doubleClickKey11(*form);
        QCOMPARE(answer.count(), 1);
        QCOMPARE(keyRows(), QStringLiteral("11:12:Apples"));
        QCOMPARE(int(form->canvas().items().size()), drawn);
    }

    // A write refused on the third page: no page is written, the failure is shown and the dialog stays open.
    void keyEditorRefusedSaveKeepsTheDialog()
    {
        gPresetKeys().gKeyNum = 24;
        WritePresetKeyPage(11, 12, QStringLiteral("Apples"));
        auto form = openSheet();
        // Number 59 is key 11 on page 3 with 24 keys a page (11 + 2 × 24), so only the third
        // page's insert is refused.
        const test::FailingWrites refuse(QStringLiteral("BEFORE INSERT ON KVB_41 WHEN NEW.Number = 59"));
        bool openAfterOK = false;
        test::WindowAnswer answer("frmPutPreKey", [&](QWidget* editor) {
            click(editor, "cmdDel");
            click(editor, "cmdNext");
            ui::setListIndex(child<QComboBox>(editor, "CombClerkKey"), 4);
            click(editor, "cmdNext");
            // Page 3 is the last page, so cmdNext is disabled there.
            QVERIFY(!child(editor, "cmdNext")->isEnabled());
            ui::setListIndex(child<QComboBox>(editor, "CombPaymentKey"), 0);
            click(editor, "cmdOK");
            openAfterOK = editor->isVisible();
            click(editor, "cmdCancel");
        });
        doubleClickKey11(*form);
        // OK failed, so the dialog was still visible. Even the Del on page 1 was not kept: key 11
        // still reads Apples.
        QVERIFY(openAfterOK);
        QCOMPARE(keyRows(), QStringLiteral("11:12:Apples"));
        QCOMPARE(m_recorder->messages.size(), 1);
        QVERIFY(m_recorder->messages[0].text.startsWith("The data could not be saved in the database:\n"));
    }

    // The browse lists the store's PLUs a key can hold, by number; a name past 101 bytes is cut to 100.
    void keyEditorBrowse_data()
    {
        // In the three PLUs row, store 3 holds PLU 3 with a 120-character name, PLU 1 and PLU
        // 1000005, which a key cannot hold; PLU 9 is in store 4. The grid lists 1 and 3, with the
        // long name cut to 100 characters.
        const QString longName(120, 'n');
        // clang-format off
        test::addDataRows<KeyEditorBrowseRow>({
            {.name = "three PLUs", .plus = "3/0/3/" + longName + ";1;1000005;9/0/4", .grid = "1|P1;3|" + longName.left(100)},
            {.name = "an empty store", .plus = "9/0/4"},
        });
        // clang-format on
    }
    void keyEditorBrowse()
    {
        QFETCH(KeyEditorBrowseRow, row);
        for (const QString& p : row.plus.split(';'))
            addPlu(p);
        // The browse reads its store from gPSKStoreNo; the key edited is key 11 of 24.
        gPresetKeys().gPSKStoreNo = 3;
        gPresetKeys().gKeyNum = 24;
        gPresetKeys().gCurKeyNo = 11;
        frmPutPreKey editor;
        QVERIFY(editor.isLoaded());
        // The browse frame stays hidden until cmdBrowse is clicked; the click shows it and
        // disables the button.
        QVERIFY(!child(&editor, "frameBrowse")->isVisibleTo(&editor));
        click(&editor, "cmdBrowse");
        auto* table = child<QTableWidget>(&editor, "GridBrowse");
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0))
                rows << table->item(r, 0)->text() + '|' + table->item(r, 1)->text();
        QCOMPARE(rows.join(';'), row.grid);
        QCOMPARE(table->isEnabled(), !row.grid.isEmpty());
        QVERIFY(child(&editor, "frameBrowse")->isVisibleTo(&editor));
        QVERIFY(!child(&editor, "cmdBrowse")->isEnabled());
        if (row.grid.isEmpty())
            return;
        // Clicking the second grid row, PLU 3, puts 3 in txtPluNo and in the editor's first key
        // code.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 0)).center());
        QCOMPARE(child<QLineEdit>(&editor, "txtPluNo")->text(), QStringLiteral("3"));
        QCOMPARE(editor.editor().keyCodes[0], 3);
    }

    void autoAssignment_data()
    {
        // clang-format off
        test::addDataRows<AutoCase>({
            {.name = "PLUs 7, 2 and 5"},
            {.name = "thirty PLUs on 24 keys", .plus = "", .count = 30, .keys = ""},
            {.name = "main groups 3 and 8 by department", .plus = "1/3;2/5;3/8;4/8/2;5/9", .groups = "3/4/3;3/4/8;2/4/5", .option = "opDP", .depts = "4,4", .mgs = "3,8", .keys = "1:1:P1;2:3:P3"},
            {.name = "department 97 in two stores", .plus = "1/997;2/5;3/6", .groups = "3/97/997;2/97/5;3/97/6", .picks = "1", .option = "opDP", .depts = "97,97", .mgs = "6,997", .keys = "1:1:P1;2:3:P3"},
            {.name = "department 0 first", .plus = "1/1", .groups = "3/0/1;3/4/2", .option = "opDP", .depts = "0,4", .keys = "30:9:Old"},
            {.name = "department 0 chosen again", .plus = "1/1;2/2", .groups = "3/0/1;3/4/2", .picks = "1;0", .option = "opDP", .depts = "0,4", .mgs = "1", .keys = "1:1:P1"},
            {.name = "a department without main groups here", .plus = "1/2", .groups = "3/4/2;2/5/7", .picks = "1", .option = "opDP", .depts = "4,5", .keys = "30:9:Old"},
            {.name = "one main group", .plus = "1/2;2/8", .groups = "3/4/2;3/4/8", .option = "opMG", .depts = "4", .mgs = "2,8", .keys = "1:1:P1"},
            {.name = "a PLU without a name", .plus = "5/0/3/-", .keys = "1:5:-"},
            {.name = "numbers a key cannot hold", .plus = "3;1;1000005;0", .keys = "1:1:P1;2:3:P3"},
            {.name = "no PLU", .plus = "", .keys = ""},
            {.name = "Cancel", .answer = "cmdCancel", .keys = "30:9:Old"},
            {.name = "the query fails", .keys = "30:9:Old", .queryFails = true},
        });
        // clang-format on
    }
    void autoAssignment()
    {
        QFETCH(AutoCase, row);
        for (const QString& p : QString::fromLatin1(row.plus).split(';', Qt::SkipEmptyParts))
            addPlu(p);
        // count PLUs are added from 99 + count down to 100, so the order they are inserted in runs
        // against number order.
        for (int n = row.count; n > 0; --n)
            addPlu(QString::number(99 + n));
        // Each group "store/department/mg" adds a KVB_23 main group and, once per store and
        // department, a KVB_20 department row.
        for (const QString& g : QString::fromLatin1(row.groups).split(';', Qt::SkipEmptyParts)) {
            const QStringList f = g.split('/');
            if (gDBConnection.scalar("SELECT count(*) FROM KVB_20 WHERE ST_No = ? AND DP_No = ?", {f[0], f[1]}).toInt()
                == 0)
                test::addRow("KVB_20", {{"ST_No", f[0]}, {"DP_No", f[1]}});
            test::addRow("KVB_23", {{"ST_No", f[0]}, {"DP_No", f[1]}, {"MG_No", f[2]}});
        }
        gPresetKeys().gKeyNum = 24;
        // Key 30 holds Old before the dialog opens; rows whose keys still list Old expect the
        // assignment to leave that row in place.
        WritePresetKeyPage(30, 9, QStringLiteral("Old"));
        auto form = openSheet();
        QString depts, mgs;
        bool openAfterOK = false;
        test::WindowAnswer answer("frmAutoPresetKey", [&](QWidget* dialog) {
            QCOMPARE(child<QLabel>(dialog, "lStore")->text(), QStringLiteral("3"));
            // Each pick sets combDept to that index in turn; both lists are read after the last
            // pick.
            for (const QString& pick : QString::fromLatin1(row.picks).split(';', Qt::SkipEmptyParts))
                ui::setListIndex(child<QComboBox>(dialog, "combDept"), pick.toInt());
            depts = listTexts(child<QComboBox>(dialog, "combDept"));
            mgs = listTexts(child<QComboBox>(dialog, "combMG"));
            child<QRadioButton>(dialog, row.option)->click();
            // KVB_25 is renamed away just before OK, so the PLU query fails. The dialog stays
            // open, the table is renamed back, and Cancel closes the dialog.
            if (row.queryFails)
                gDBConnection.exec(QStringLiteral("ALTER TABLE KVB_25 RENAME TO KVB_25_gone"));
            click(dialog, row.answer);
            openAfterOK = dialog->isVisible();
            if (row.queryFails) {
                gDBConnection.exec(QStringLiteral("ALTER TABLE KVB_25_gone RENAME TO KVB_25"));
                click(dialog, "cmdCancel");
            }
        });
        click(form.get(), "cmdAuto");
        QCOMPARE(answer.count(), 1);
        QVERIFY(form->isEnabled());
        QCOMPARE(openAfterOK, row.queryFails);
        QCOMPARE(depts, QLatin1String(row.depts));
        QCOMPARE(mgs, QLatin1String(row.mgs));
        QString keys = QLatin1String(row.keys);
        // The count rows expect keys 1 to min(count, 24) to hold PLUs from 100 up: thirty PLUs
        // fill keys 1 to 24 with PLUs 100 to 123.
        for (int k = 1; k <= qMin(row.count, 24); ++k)
            keys += (k > 1 ? ";" : "") + QStringLiteral("%1:%2:P%2").arg(k).arg(99 + k);
        QCOMPARE(keyRows(), keys);
        // The drawing shows Old exactly when the expected key list still contains it.
        QCOMPARE(sheetShows(*form, QStringLiteral("Old")), keys.contains("Old"));
        QCOMPARE(m_recorder->messages.size(), row.queryFails ? 1 : 0);
    }

    // Through the Tool menu's table: a format number without a row shows every list at 0; closing brings the main
    // window back.
    void flexiBarcodeOpensFromTheMenu()
    {
        QWidget main;
        ui::windows().setMainWindow(&main);
        main.show();
        // toolWindowOpener returns the opener of the Tool menu entry, called here with the title
        // the window must show.
        mainwindow::toolWindowOpener(QStringLiteral("menuEditFlexiBarcode"))(QStringLiteral("Edit Flexi Barcode"));
        auto* form = ui::windows().tool<frmFlexiBarcode>();
        QVERIFY(form && form->isVisible());
        QVERIFY(!main.isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Edit Flexi Barcode"));
        // Every list in kFBarLists starts at index 0.
        for (const FBarList& list : kFBarLists)
            QCOMPARE(child<QComboBox>(form, list.objectName)->currentIndex(), 0);
        QCOMPARE(child<QLabel>(form, "labFBar_Item")->text(), QStringLiteral("F2"));
        QCOMPARE(child<QLabel>(form, "labFBar_Item")->font().pointSizeF(), 15.0);
        QVERIFY(!child(form, "cmdDelete")->isEnabled());
        click(form, "cmdClose");
        QTRY_VERIFY(!ui::windows().tool<frmFlexiBarcode>());
        QVERIFY(main.isVisible());
    }

    // Save, another number, back, Delete: what each button and list does.
    void flexiBarcodeEditing()
    {
        frmFlexiBarcode form;
        const auto choose = [&](const char* list, int index) {
            ui::setListIndex(child<QComboBox>(&form, list), index);
        };
        choose("ComboNo", 2);
        choose("ComboType", 1);
        choose("ComboItemDigitNo", 5);
        choose("ComboData1", 5);
        choose("ComboCD", 2);
        QCOMPARE(child<QLabel>(&form, "labFBar_Item")->text(), QStringLiteral("F1F2CCCCCPPPPPCD"));
        choose("ComboEANorITF", 1);
        // Saving a valid format shows no message and enables Delete.
        click(&form, "cmdSave");
        QCOMPARE(m_recorder->messages.size(), 0);
        QVERIFY(child(&form, "cmdDelete")->isEnabled());
        // An unsaved choice goes with another number; the saved format comes back.
        choose("ComboType", 0);
        click(&form, "cmdSave");
        QCOMPARE(m_recorder->messages.size(), 1);
        QCOMPARE(m_recorder->messages[0].text, gLangMsg.text(QStringLiteral("fbarcodeillegal")));
        choose("ComboNo", 4);
        QVERIFY(!child(&form, "cmdDelete")->isEnabled());
        // Back on index 2, the saved Type 1 and EAN choice come back.
        choose("ComboNo", 2);
        QCOMPARE(form.choices().Type, 1);
        QCOMPARE(child<QComboBox>(&form, "ComboEANorITF")->currentText(), QStringLiteral("1:EAN"));
        // Delete removes the saved format, the only KVB_14 row, and returns ComboNo to index 0.
        click(&form, "cmdDelete");
        QCOMPARE(child<QComboBox>(&form, "ComboNo")->currentIndex(), 0);
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT count(*) FROM KVB_14")).toInt(), 0);
    }

    // Formats 3 and 1 saved in that order go out as two lines, 3 first, whatever their marks; none: no file.
    void flexiBarcodeSend_data()
    {
        // clang-format off
        test::addDataRows<FlexiBarcodeSendRow>({
            {.name = "two formats", .formats = true, .file = "3,,0,5,0,0,0,0,0,0,0,0,0,0\r\n1,,2,0,0,4,0,0,0,0,0,0,0,0\r\n"},
            {.name = "no format"},
        });
        // clang-format on
    }
    void flexiBarcodeSend()
    {
        QFETCH(FlexiBarcodeSendRow, row);
        // The store and section for the upload are set in the store tree before the form opens.
        gStoreTree().gCurStoreNo = 3;
        gStoreTree().gCurSectNo = 2;
        frmFlexiBarcode form;
        if (row.formats) {
            const auto choose = [&](const char* l, int i) { ui::setListIndex(child<QComboBox>(&form, l), i); };
            // Saving at ComboNo index 2 and then at index 0 gives the file's lines for formats 3
            // and 1.
            choose("ComboNo", 2);
            choose("ComboItemDigitNo", 5);
            click(&form, "cmdSave");
            choose("ComboNo", 0);
            choose("ComboType", 2);
            choose("ComboData2", 4);
            click(&form, "cmdSave");
            // All marks are cleared after saving; the upload still sends both formats, and
            // total(Is_Selected) is 2 afterwards.
            gDBConnection.exec(QStringLiteral("UPDATE KVB_14 SET Is_Selected = 0"));
        }
        QString status;
        QStringList request;
        // Starts the transfer from the first grid row, records its status and closes the window.
        test::WindowAnswer answer("frmFTPDataTrans", [&](QWidget* transfer) {
            request << test::requestOf(transfer).files;
            auto* grid = child<QTableWidget>(transfer, "MSFGFTP");
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 4)).center());
            click(transfer, "cmdCommand");
            status = grid->item(0, 3) ? grid->item(0, 3)->text() : QString();
            click(transfer, "cmdClose");
        });
        click(&form, "cmdDownload");
        QCOMPARE(answer.count(), 1);
        QCOMPARE(request, (QStringList{kFlb}));
        // Without formats the transfer reports Sending Error, and the server file reads as empty.
        QCOMPARE(status, row.formats ? QStringLiteral("Finished") : QStringLiteral("Sending Error"));
        QCOMPARE(test::readFile(m_server.filePath(kFlb)), row.file);
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT total(Is_Selected) FROM KVB_14")).toInt(),
                 row.formats ? 2 : 0);
    }
};

QTEST_MAIN(TestPresetKeyDialogs)
#include "tst_presetkeydialogs.moc"
