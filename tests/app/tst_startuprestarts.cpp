// Restarts: rows put in while the program runs come back after a real exit and start, a second start does nothing,
// the lock of an ended run is taken over, a close of every window at once ends orderly.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/ProgramExit.h"
#include "app/SingleInstance.h"
#include "app/ui/Main.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/text/Ansi.h"
#include "platform/ui/CellEdit.h"
#include "platform/ui/ValueSetters.h"
#include "platform/ui/WindowOpener.h"
#include "plu/PluFieldRanges.h"
#include "plu/ui/PluButtons.h"
#include "plu/ui/PluListView.h"
#include "presetkeys/KeyEditor.h"
#include "presetkeys/ui/frmFlexiBarcode.h"
#include "records/KvbRecords.h"
#include "records/OtherRecords.h"
#include "records/PackedBcd.h"
#include "records/TextBlock.h"
#include "reports/PluExport.h"
#include "reports/PluImport.h"
#include "reports/ui/ReportDialogs.h"
#include "reports/ui/frmImportOrExport.h"
#include "settings/TextCollections.h"
#include "state/PresetKeyState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/PluGenerator.h"
#include "support/TestSupport.h"
#include "support/WindowAnswer.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <optional>

using namespace quorvane;
using namespace quorvane::app;
using namespace quorvane::mainwindow;
using namespace quorvane::test;

class TestStartUpRestarts;

namespace {

using TableRows = QMap<QString, QList<QVariantMap>>; // each row's fields by name, in stored order

// Rows put in by `make` while the program runs, through a real exit and start (TestStartUpRestarts::restart).
struct RestartRow {
    const char* name;
    void (TestStartUpRestarts::*make)(TableRows& want); // may say itself how tables are to come back
    QStringList tables{};                               // to come back as they stood before the exit
    QString rebuilt{};                                  // the fields built at exit from the others, as a pattern
    int deletedGroup = 0;          // main group deleted before the exit: its PLUs keep their fields too
    const char* swapped = nullptr; // a record dump whose first two records are swapped after the exit
    QStringList said{};            // a part of each message of the exit and the start
    void (TestStartUpRestarts::*check)() = nullptr; // after the start, what the rows cannot show
};

// Every row of the table in stored order; with `records`, holding those and no record after them.
QList<QVariantMap> rowsNow(const QString& table, std::optional<QList<QByteArray>> records = {})
{
    QList<QVariantMap> rows;
    for (qint64 id : test::rowIds(table)) {
        rows << test::rowValues(table, id);
        if (records)
            rows.last().insert("KVBBinData", rows.size() > records->size() ? QVariant() : records->at(rows.size() - 1));
    }
    return rows;
}

const QByteArray kKey3 = QByteArray::fromHex("00000003000B0000123400"),
                 kKey30 = QByteArray::fromHex("00000262000B0000000281");

void addKey(int layout, int number, int keySwitch, int status, const QByteArray& record)
{
    // clang-format off
    test::addRow(QStringLiteral("KVB_41"), {{"Scale_IP", "192.168.001.010"}, {"PSK_Layout", layout}, {"Number", number}, {"Key_Switch", keySwitch}, {"Status", status}, {"Name", "Key"}, {"KVBBinData", record.isEmpty() ? QVariant() : QVariant(record)}, {"Is_Selected", 1}});
    // clang-format on
}

} // namespace

class TestStartUpRestarts : public StartUpTest {
    Q_OBJECT

    // Rows of awkward values in every dumped table; those of the tables that take their fields back from their scale
    // records are not compared (the next rows are theirs).
    void sampleRows(TableRows& want)
    {
        db::Transaction tx(gDBConnection);
        for (const TableDump& d : tableDumps())
            for (const QVariantList& values : test::insertSampleRows(d, 5))
                if (!QStringList{"KVB_20", "KVB_23", "KVB_14", "KVB_25"}.contains(d.table)) {
                    QVariantMap& row = want[d.table].emplace_back();
                    for (qsizetype i = 0; i < values.size(); ++i)
                        row.insert(d.fields[i].name, values[i]);
                }
        tx.commit();
    }

    // Stores, departments, main groups, flexible barcodes and PLUs with all their fields; departments and main groups
    // get their records as the node dialogs save them.
    void levelsAndPlus(TableRows&)
    {
        db::Transaction tx(gDBConnection);
        for (const auto& [table, values] : test::generatorLevels())
            test::addRow(table, values);
        test::addRow(QStringLiteral("SECT"), {{"ST_No", 1}, {"SECT_No", 1}}); // the generated PLUs' section
        QRandomGenerator gen(11);
        for (int n = 0; n < 200; ++n)
            test::addRow(QStringLiteral("KVB_25"), test::generatePlu(gen, 10 + n * 3));
        tx.commit();
        for (const char* table : {"KVB_20", "KVB_23"}) {
            gRsWork.openTable(QLatin1String(table));
            for (; !gRsWork.eof(); gRsWork.moveNext())
                test::encodeWorkRow(QLatin1String(table));
            gRsWork.close();
        }
    }

    // What the flexible-barcode and key editors save: a format saved as EAN with its check-digit mode, two keys.
    void editorsSaved(TableRows&)
    {
        {
            presetkeys::frmFlexiBarcode form;
            // clang-format off
            for (auto [list, index] : {std::pair{"ComboNo", 1}, {"ComboType", 1}, {"ComboItemDigitNo", 5}, {"ComboData1", 5}, {"ComboCD", 2}, {"ComboEANorITF", 1}})
                ui::setListIndex(form.findChild<QComboBox*>(QLatin1String(list)), index);
            // clang-format on
            form.cmdSave_Click();
        }
        gStoreTree().gCurScaleIP = QStringLiteral("127.  0.  0.  1");
        gPresetKeys().gKeyNum = 24;
        presetkeys::KeyEditor keys = presetkeys::LoadKeyEditor(3);
        presetkeys::PickListEntry(keys, presetkeys::KeyList::Clerk, 4, QStringLiteral("Clerk 5"));
        presetkeys::NextKeyPage(keys);
        presetkeys::PickBrowsedPLU(keys, QStringLiteral("12"), QStringLiteral("Apples"));
        presetkeys::SavePresetKey(keys);
        QCOMPARE(test::rowIds(QStringLiteral("KVB_41")).size(), 2);
    }

    // After the start the format saved as EAN shows "1:EAN" and its check-digit mode.
    void flexiBarcodeShowsEan()
    {
        presetkeys::frmFlexiBarcode form;
        ui::setListIndex(form.findChild<QComboBox*>(QStringLiteral("ComboNo")), 1);
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("ComboEANorITF"))->currentText(), QStringLiteral("1:EAN"));
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("ComboCD"))->currentIndex(), 2);
    }

    // Store 1's PLUs exported with every field and imported into store 2, with Blank for the store: store 2 holds the
    // same values, names as their first lines, under the same main groups.
    void importedPlus(TableRows&)
    {
        QStringList catalogue;
        for (int i = 1; i <= gParImportExportItem.count(); ++i)
            catalogue << gParImportExportItem.at(i);
        // One PLU at the top of every range, with every flag; one at the bottom, with names of several lines.
        // clang-format off
        QVariantMap top{{"PLU_MG", 12}, {"PLU_BarFormat", 3}, {"PLU_EANItemCode", "0042"}, {"PLU_Commodity", test::textLine(3, "Golden apples", 0x0D) + test::textLine(1, "2", 0x0C)}, {"PLU_Description", test::textLine(2, QByteArray(50, 'D'), 0x0C)}};
        QVariantMap bottom{{"PLU_MG", 997}, {"PLU_Commodity", test::textLine(1, "Pears", 0x0D) + test::textLine(4, "x", 0x0C)}, {"PLU_Description", test::textLine(0, "Ripe", 0x0D) + test::textLine(0, "", 0x0C)}, {"Stat2_Commodity", 1}, {"Stat2_Description", 1}};
        // clang-format on
        for (const QString& name : catalogue)
            if (const plu::PluFieldRange* range = plu::pluFieldRange(name);
                range && range->kind != fields::Kind::ItemCode) {
                top.insert(name, top.value(name, range->max));
                bottom.insert(name, bottom.value(name, range->min));
                if (range->flag)
                    top.insert(QLatin1String(records::plufields::name(*range->flag)), 1);
            }
        db::Transaction tx(gDBConnection);
        for (int store : {1, 2})
            for (auto [table, values] : test::generatorLevels())
                if (values.contains("ST_No")) { // the store, its department and main groups
                    values.insert("ST_No", store);
                    test::addRow(table, values);
                }
        for (QVariantMap p : {top, bottom}) {
            p.insert("ST_No", 1);
            p.insert("PLU_CommodityFirst", records::textBlockFirstLine(p.value("PLU_Commodity").toByteArray(), true));
            test::addRow(QStringLiteral("KVB_25"), p);
        }
        tx.commit();
        const QString path = m_folder->file(QStringLiteral("temp/plus.txt"));
        QCOMPARE(reports::exportPlus(path, {catalogue, '\t', false, {2, 3, "."}}), 2);
        catalogue.replace(catalogue.indexOf("ST_No"), QStringLiteral("Blank"));
        const reports::PluImportResult r = reports::importPlus(
            {.path = path, .columns = catalogue, .storeText = "2", .mainGroupText = "997", .format = {2, 3, "."}});
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.named.size(), 0);
        QCOMPARE(reports::exportPlus(path, {catalogue, '\t', false, {2, 3, "."}}), 4);
        const QList<QByteArray> lines = test::readFile(path).split('\n');
        QCOMPARE(lines.mid(2, 2), lines.mid(0, 2)); // store 2's as store 1's, but for the store
        gDBConnection.exec(QStringLiteral("DELETE FROM KVB_25 WHERE ST_No=1")); // put in, not saved by the program
    }

    // A name written in the text editor at font G3 and saved with the PLU: its text, its font code and its presence
    // flag.
    void editedName(TableRows& want)
    {
        {
            db::Transaction tx(gDBConnection);
            for (auto [table, values] : test::generatorLevels())
                if (values.contains("ST_No"))
                    test::addRow(table, values);
            test::addRow(QStringLiteral("KVB_25"), {{"ST_No", 1}, {"PLU_No", 7}, {"PLU_MG", 12}});
            tx.commit();
        }
        frmMain* w = frmMain::form();
        w->cmdData_Click();
        gStoreTree().gCurStoreNo = 1; // as the store node's click sets it
        plu::LoadPLUList(w, PluListKind::Store, 1, 0, 0);
        plu::cmdEdit_Click(w);
        test::WindowAnswer editor(QStringLiteral("frmStringEdit"), [](QWidget* d) {
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("gridString"));
            for (int column : {1, 2}) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualItemRect(grid->item(0, column)).center());
                QWidget* open = ui::cellEditor(grid);
                if (auto* fonts = qobject_cast<QComboBox*>(open))
                    fonts->setCurrentIndex(fonts->findText(QStringLiteral("G3")));
                else
                    QTest::keyClicks(open, QStringLiteral("Plums"));
                QTest::keyClick(open, Qt::Key_Return);
            }
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        plu::cmdFont_Click(w);
        QCOMPARE(editor.count(), 1);
        plu::cmdUpdate_Click(w);
        want.insert("KVB_25", {{{"PLU_Commodity", test::textLine(3, "Plums", 0x0C)}, {"Stat2_Commodity", 1}}});
    }

    // The other files' tables and the preset keys, every other row without its record and clerk 3 with clerk 4's: at
    // exit each gets its own, built from its fields. A date-time row is not kept.
    void otherFiles(TableRows& want)
    {
        text::setAnsiCodePage(QStringLiteral("GBK"));
        const QByteArray flour = test::textLine(1, "Wheat flour", 0x0D) + test::textLine(2, "\xD0\xA1\xC2\xF3", 0x0D)
            + test::textLine(0, "", 0x0D) + test::textLine(3, "Salt", 0x0C);
        // clang-format off
        const QList<std::pair<QString, QVariantMap>> rows{
            {"KVB_44", {{"Clerk_No", 1}, {"Name", QString::fromUtf8("收银员")}, {"Status", 0}}},
            {"KVB_44", {{"Clerk_No", 2}, {"Name", "Bob"}, {"Status", 0}}},
            {"KVB_44", {{"Clerk_No", 3}, {"Name", "Cy"}, {"Status", 0}}},
            {"KVB_A8", {{"Code", 1}, {"Name", "VAT1"}, {"Rate", 1750}, {"Status", 1}}},
            {"KVB_A8", {{"Code", 2}, {"Name", QString::fromUtf8("税二")}, {"Rate", 600}, {"Status", 0}}},
            {"KVB_AC", {{"Number", 5}, {"Status", 19}, {"Type", 2}, {"Name", "Stock"}}},
            {"KVB_AD", {{"Number", 2}, {"Status", 9}, {"Name", "Card"}, {"Reserved", 0}}},
            {"KVB_AA", {{"Number", 7}, {"Disc_SDate", 10130}, {"Disc_EDate", 311230}, {"Disc_ETime", 2359}, {"Disc_Type", 6}, {"Disc_Within1stL", 999}, {"DisDayOfWeek", 127}}},
            {"KVB_AB", {{"Number", 3}, {"Price_SDate", 10130}, {"Price_STime", 5}, {"Price_EDate", 311227}, {"Price_ETime", 2359}, {"PriceDayOfWeek", 127}, {"NewUnitPrice", 999}, {"NextNumber", 0}}},
            {"KVB_3A", {{"No", 1}, {"NextNo", 2}, {"NameFirstLine", "Wheat flour"}, {"Name", flour}}},
            {"KVB_3A", {{"No", 2}, {"NextNo", 0}, {"NameFirstLine", " "}}},
            {"KVB_3A", {{"No", 3}, {"NextNo", 0}, {"NameFirstLine", "Wheat flour"}, {"Name", flour}}},
            {"KVB_3B", {{"No", 7}, {"NextNo", 0}, {"NameFirstLine", "Fresh"}, {"Name", test::textLine(1, "Fresh", 0x0C)}}},
            {"KVB_3C", {{"No", 8}, {"NextNo", 9}, {"NameFirstLine", "Sale"}, {"Name", test::textLine(4, "Sale", 0x0C)}}},
            {"KVB_3D", {{"No", 1}, {"NextNo", 0}, {"NameFirstLine", "Shop"}, {"Name", test::textLine(6, "Shop", 0x0C)}}},
        };
        // clang-format on
        // Each row's record as its builder makes it; every other row is saved with it, clerk 3 with clerk 4's.
        QMap<QString, QList<QByteArray>> expected;
        db::Transaction tx(gDBConnection);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto& [table, values] = rows[i];
            QVariantMap row = values;
            row.insert("Is_Selected", 1);
            const QByteArray record = records::KvbOtherRecord(table, values);
            if (values.value("Clerk_No") == 3)
                row.insert("KVBBinData", records::KvbOtherRecord(table, {{"Clerk_No", 4}, {"Name", "Cy"}}));
            else if (i % 2 == 0)
                row.insert("KVBBinData", record);
            test::addRow(table, row);
            expected[table] << record;
        }
        addKey(0, 3, 1234, 0, kKey3);
        addKey(0, 30, 2, 129, QByteArray());
        expected["KVB_41"] = {kKey3, kKey30};
        test::addRow("KVB_4E",
                     {{"SF_No", 1}, {"KVBBinData", records::KvbDateTimeRecord(QDateTime::currentDateTime())}});
        tx.commit();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            want.insert(it.key(), rowsNow(it.key(), it.value()));
        want.insert("KVB_4E", {});
    }

    // A key of layout 5, which the preset-key file lacks, gets no record at exit: the dump ends there, and the key
    // after it loses its record.
    void keyOfMissingLayout(TableRows& want)
    {
        addKey(0, 3, 1234, 0, kKey3);
        addKey(0, 30, 2, 129, QByteArray());
        addKey(5, 1, 7, 0, QByteArray());
        addKey(0, 4, 8, 0, QByteArray::fromHex("00000004000B0000000800"));
        want.insert("KVB_41", rowsNow("KVB_41", QList<QByteArray>{kKey3, kKey30}));
    }

private slots:
    void secondStartDoesNothing()
    {
        startRunning();
        test::insertRow(test::dumpOf(QStringLiteral("STORE")), {1, QStringLiteral("Running"), 0, 0, 255});
        const auto before = test::snapshot(m_folder->path());
        const QStringList windows = visibleWindows();
        QCOMPARE(Main(), StartOutcome::AlreadyRunning);
        QCOMPARE(m_messages->messages.size(), 0);
        QCOMPARE(visibleWindows(), windows);
        QCOMPARE(test::snapshot(m_folder->path()), before);
        QCOMPARE(storeNames(), QStringList{QStringLiteral("Running")});
        closeOrderly();
    }

    void lockOfAnEndedRunIsTakenOver()
    {
        QProcess ended;
        ended.start(QStringLiteral("/bin/true"));
        QVERIFY(ended.waitForFinished());
        const qint64 pid = ended.processId() ? ended.processId() : 999999;
        const QByteArray info = QByteArray::number(pid) + "\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        QVERIFY(writeFile(file(InstanceLockFile), info));
        startRunning();
        closeOrderly();
    }

    // Rows put in while the program runs come back after a real exit and start: the rows of `tables` as they stood
    // before the exit, a maker's `want` as it says, every row with Is_Selected cleared, but for the fields the exit
    // builds again from the others. A second cycle writes the same dumps again.
    void restart_data()
    {
        const QStringList levels{"STORE", "KVB_20", "KVB_23", "KVB_14", "KVB_25"};
        const QString rebuilt = "KVBBinData|PLU_EANData|_Byte";
        const QString keyLost =
            "1 scale records of KVB_41 could not be kept: row 3 has no whole record, and none can be "
            "built: Layout 5 has no keys per page.\nThe preset-key file cannot be used:";
        // clang-format off
        test::addDataRows<RestartRow>({
            {.name = "every dumped table", .make = &TestStartUpRestarts::sampleRows, .said = {"were saved with values left out", "cannot be shown in the tree", "keep no scale record"}},
            {.name = "every level with its records", .make = &TestStartUpRestarts::levelsAndPlus, .tables = levels, .rebuilt = rebuilt},
            {.name = "a main group deleted", .make = &TestStartUpRestarts::levelsAndPlus, .tables = levels, .rebuilt = rebuilt, .deletedGroup = 12},
            {.name = "what the editors saved", .make = &TestStartUpRestarts::editorsSaved, .tables = {"KVB_14", "KVB_41"}, .check = &TestStartUpRestarts::flexiBarcodeShowsEan},
            {.name = "imported PLUs", .make = &TestStartUpRestarts::importedPlus, .tables = {"KVB_25"}, .rebuilt = rebuilt},
            {.name = "a name from the text editor", .make = &TestStartUpRestarts::editedName},
            {.name = "other files, two records swapped", .make = &TestStartUpRestarts::otherFiles, .swapped = "tempclerkkvb.txt", .said = {"\ntempclerkkvb.txt: its bytes are not those it was saved with"}},
            {.name = "a key of a layout the preset-key file lacks", .make = &TestStartUpRestarts::keyOfMissingLayout, .said = {keyLost}},
        });
        // clang-format on
    }
    void restart()
    {
        QFETCH(RestartRow, row);
        startRunning();
        TableRows want;
        (this->*row.make)(want);
        gDBConnection.exec(QStringLiteral("DELETE FROM KVB_23 WHERE MG_No=?"), {row.deletedGroup});
        for (const QString& table : row.tables)
            want.insert(table, rowsNow(table));
        closeOrderly();
        if (row.swapped) {
            const QString path = dumpFolder() + QLatin1Char('/') + QLatin1String(row.swapped);
            const QByteArray bytes = test::readFile(path);
            const int size = records::KvbRecordHeader::read(bytes)->length;
            QVERIFY(writeFile(path, bytes.mid(size, size) + bytes.left(size) + bytes.mid(2 * size)));
        }
        startRunning();
        QCOMPARE(m_messages->messages.size(), row.said.size());
        for (qsizetype i = 0; i < row.said.size(); ++i)
            QVERIFY2(m_messages->messages[i].text.contains(row.said[i]), qPrintable(m_messages->messages[i].text));
        for (auto [table, rows] : want.asKeyValueRange()) {
            const QList<QVariantMap> got = rowsNow(table);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < got.size(); ++i)
                for (auto [field, value] : rows[i].asKeyValueRange()) {
                    // An item code is derived again for the format a missing main group gives.
                    if ((!row.rebuilt.isEmpty() && field.contains(QRegularExpression(row.rebuilt)))
                        || (field == QLatin1String("PLU_EANItemCode") && row.deletedGroup
                            && rows[i].value("PLU_MG") == row.deletedGroup && rows[i].value("PLU_BarFormat") == 255))
                        continue;
                    if (field == QLatin1String("Is_Selected"))
                        value = 0;
                    else if (table == QLatin1String("KVB_14") && field == QLatin1String("FBar_CD"))
                        value = value.toInt() % 128; // after a start it holds the check-digit mode alone
                    QVERIFY2(got[i].value(field) == value,
                             qPrintable(QStringLiteral("%1 row %2, %3: %4 became %5")
                                            .arg(table)
                                            .arg(i)
                                            .arg(field, value.toString(), got[i].value(field).toString())));
                }
        }
        if (row.check)
            (this->*row.check)();
        closeOrderly();
        auto dumps = [] { // but the files a start found wanting, which the exit keeps aside
            auto files = test::snapshot(dumpFolder());
            files.removeIf([](const auto& file) { return file.key().contains(QLatin1String(".bak")); });
            return files;
        };
        const auto once = dumps();
        startRunning();
        closeOrderly();
        QCOMPARE(dumps(), once);
    }

    // A logout closes every window in one turn of the event loop: the PLU import window just after an import, then
    // the main window. The exit runs once and ends with 0; from its start no window but the closing one shows and no
    // PLU list is read, also when QApplication::exec() deletes the closed windows on its way out.
    void closingEveryWindowAtOnceEndsOrderly()
    {
        startRunning();
        test::addRow(QStringLiteral("STORE"), {{"ST_No", 1}});
        test::addRow(QStringLiteral("KVB_23"), {{"ST_No", 1}, {"MG_No", 997}});
        QByteArray lines = "title\r\n"; // Yes to the title question skips it
        for (int n = 1; n <= 5000; ++n)
            lines += QByteArray::number(n) + "\t1.25\r\n";
        QVERIFY(writeFile(file("temp/plus.txt"), lines));
        reports::setFileDialogHandler([this](auto, auto&, auto&) { return file("temp/plus.txt"); });
        frmMain::form()->menuImportOrExport_Click();
        auto* tool = ui::windows().tool<reports::frmImportOrExport>();
        auto* items = tool->findChild<QListWidget*>(QStringLiteral("listItem"));
        for (const char* column : {"PLU_No", "PLU_UPrice"}) {
            items->setCurrentItem(items->findItems(QLatin1String(column), Qt::MatchExactly).value(0));
            tool->cmdAdd_Click();
        }
        tool->cmdImport_Click();
        QCOMPARE(m_messages->messages.last().key, QStringLiteral("importOK"));
        m_messages->messages.clear();

        struct AfterExitBegan : QObject {
            QStringList seen;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()
                    && ui::windows().exiting())
                    seen << o->objectName();
                return false;
            }
        } after;
        qApp->installEventFilter(&after);
        plu::observePLUListLoads([&](auto...) { after.seen << QStringLiteral("PLU list"); });
        QEventLoop programLoop; // QApplication::exec() of main()
        QList<int> exits;
        setExitHandler([&](int code) {
            exits << code;
            programLoop.quit();
        });
        QTimer::singleShot(0, [&] {
            tool->close();
            frmMain::form()->close();
        });
        QTimer::singleShot(8000, &programLoop, &QEventLoop::quit); // a hang guard only
        programLoop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // as exec() does when it returns
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(after.seen.join(u','), QStringLiteral("frmEnd"));
        QCOMPARE(m_messages->messages.size(), 0);
        QVERIFY(!frmMain::isLoaded());
        startRunning();
        QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT count(*) FROM KVB_25")).toInt(), 5000);
    }
};

QTEST_MAIN(TestStartUpRestarts)
#include "tst_startuprestarts.moc"
