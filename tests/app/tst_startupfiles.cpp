// The start and its files: configuration files missing or damaged, a schema that does not fit, the language group
// the settings name, an empty dump folder.

#include "support/StartUpFixture.h"

#include "app/DumpSet.h"
#include "app/SingleInstance.h"
#include "app/ui/Main.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/text/TextFile.h"
#include "settings/TextCollections.h"
#include "state/SharedData.h"
#include "support/DataRows.h"
#include "support/DumpRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::app;
using namespace quorvane::test;

namespace {

// A file that stops the start: written over the shipped one, or removed when `content` is null.
struct FailedStartRow {
    const char* name;
    const char* file;
    // A null array, the default, makes failedStart remove the file; an empty but non-null array
    // would instead be written over it as an empty file.
    QByteArray content{};
    bool leftBehind = false; // a working database from an earlier run is present
    QString renamedField{};  // a schema line changed so the dumps no longer fit
    // Parts of the expected message, passed to checkFailedStart together with the Critical icon.
    QStringList said;
};
} // namespace

// Paths, relative to the test folder, removed before the start; the expected message lists them in
// this same order.
struct MissingConfigurationFileRow {
    const char* name;
    QStringList missing;
};

struct LanguageGroupFromSettingsRow {
    const char* name;
    // Written as the first value of setting.cfg; loadText is what gLangOther must return for
    // loadSHOW2 after the start.
    int index = 0;
    QString loadText;
};

class TestStartUpFiles : public StartUpTest {
    Q_OBJECT

private slots:
    void missingConfigurationFile_data()
    {
        // clang-format off
        test::addDataRows<MissingConfigurationFileRow>({
            {.name = "language file", .missing = QStringList{QStringLiteral("ini/language.ini")}},
            {.name = "parameter file", .missing = QStringList{QStringLiteral("ini/ParameterPLU.ini")}},
            {.name = "settings file", .missing = QStringList{QStringLiteral("ini/setting.cfg")}},
            {.name = "all three", .missing = QStringList{"ini/language.ini", "ini/ParameterPLU.ini", "ini/setting.cfg"}},
        });
        // clang-format on
    }
    // Removes each listed file, then expects a message made of a fixed first line and each removed
    // path in native separators, one per line, so "all three" gives four lines; frmLoading must
    // already be gone when that message shows.
    void missingConfigurationFile()
    {
        QFETCH(MissingConfigurationFileRow, row);
        for (const QString& f : row.missing)
            QVERIFY(QFile::remove(m_folder->file(f)));
        // Starts true so that the check at the end fails if no message ever arrives.
        bool loadingVisible = true;
        m_messages->onMessage = [&](const ui::MsgRequest&) {
            loadingVisible = test::findWindow(QStringLiteral("frmLoading")) != nullptr;
        };
        checkFailedStart(ui::MsgIcon::Exclamation, {});
        QStringList said{QStringLiteral("Some source file is not exist!")};
        for (const QString& f : row.missing)
            said << QDir::toNativeSeparators(m_folder->file(f));
        // value(0) yields an empty message when none was recorded, so the comparison fails instead
        // of reading out of range.
        QCOMPARE(m_messages->messages.value(0).text, said.join(QLatin1Char('\n')));
        QVERIFY(!loadingVisible);
    }

    void failedStart_data()
    {
        const QByteArray malformed = "[STORE]\r\nST_No,4,4\r\nST_Name,10\r\n\r\n[END]\r\n";
        // clang-format off
        test::addDataRows<FailedStartRow>({
            {.name = "settings file ends early", .file = "ini/setting.cfg", .content = " 0 \r\n 2 \r\n 0 \r\n", .said = {"setting.cfg", "line 4"}},
            {.name = "schema missing", .file = "Database/abc.txt", .said = {"abc.txt does not exist"}},
            {.name = "schema missing, database left behind", .file = "Database/abc.txt", .leftBehind = true, .said = {"abc.txt does not exist"}},
            {.name = "schema malformed", .file = "Database/abc.txt", .content = malformed, .said = {"abc.txt is malformed at line 3"}},
            {.name = "schema malformed, database left behind", .file = "Database/abc.txt", .content = malformed, .leftBehind = true, .said = {"abc.txt is malformed at line 3"}},
            {.name = "schema without end line", .file = "Database/abc.txt", .content = "[STORE]\r\nST_No,4,4\r\n\r\n", .said = {"malformed at line"}},
            {.name = "schema lacks a dumped field", .file = "AccessData/tempstore.txt", .content = storeDump("Main"), .renamedField = "ST_Name", .said = {"no field ST_Name"}},
        });
        // clang-format on
    }
    void failedStart()
    {
        QFETCH(FailedStartRow, row);
        // A null content removes the file; any other content, even an empty one, is written over
        // it.
        if (row.content.isNull())
            QVERIFY(QFile::remove(file(row.file)));
        else
            QVERIFY(writeFile(file(row.file), row.content));
        // The same message is expected whether or not a working database is already present.
        if (row.leftBehind)
            QVERIFY(writeFile(file(WorkingDb), "a database left behind"));
        if (!row.renamedField.isEmpty()) {
            // Matching from the line break to the comma hits the field name only at a line's
            // start, never a longer name that merely begins with it.
            const QByteArray line = "\r\n" + row.renamedField.toLatin1() + ",";
            QByteArray schema = test::readFile(file("Database/abc.txt"));
            // Without this check a missing line would leave the schema unchanged, and the start
            // would then fail, or not, for some other reason.
            QVERIFY(schema.contains(line));
            // mid(2) drops the leading line break, so "\r\nST_Name," becomes
            // "\r\nRenamed_ST_Name,".
            QVERIFY(writeFile(file("Database/abc.txt"), schema.replace(line, "\r\nRenamed_" + line.mid(2))));
        }
        checkFailedStart(ui::MsgIcon::Critical, row.said);
    }

    // A language file that cannot be read is named at the end of start-up, and the program runs on.
    void damagedLanguageFile()
    {
        // The file is emptied rather than removed, so the start goes on instead of stopping as in
        // the missing-file test.
        QVERIFY(writeFile(file("ini/language.ini"), QByteArray()));
        startRunning();
        QCOMPARE(m_messages->messages.size(), 1);
        // Unlike the missing-file message, the path here is compared as file() returns it, without
        // native separators.
        QCOMPARE(m_messages->messages[0].text,
                 gLangMsg.text(QStringLiteral("langFileErr")) + QLatin1Char('\n') + file("ini/language.ini"));
        closeOrderly();
    }

    void emptyDumpFolder()
    {
        // A leftover file of a cut-short build must neither stop the start nor survive the exit.
        QVERIFY(writeFile(file("Database/Orvo2005_New_.mdb"), "left by a build that was cut short"));
        startRunning();
        QVERIFY(test::findWindow(QStringLiteral("frmMain"))->isEnabled());
        QCOMPARE(m_messages->messages.size(), 0);
        const QStringList tables = gDBConnection.tables();
        // With no dumps to load, every table still exists and holds no row.
        QVERIFY(tables.size() >= 33);
        for (const QString& t : tables)
            QCOMPARE(gDBConnection.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)).toInt(), 0);
        // The lock exists while the program runs and is checked to be gone after the exit.
        QVERIFY(QFile::exists(file(InstanceLockFile)));

        closeOrderly();
        // Each dump file is written at exit even for an empty table, with size 0.
        for (const TableDump& d : tableDumps()) {
            QFileInfo fi(dumpFolder() + QLatin1Char('/') + d.file);
            QVERIFY2(fi.isFile() && fi.size() == 0, qPrintable(d.file));
        }
        QVERIFY(!QFileInfo::exists(newDumpFolder()));
        QVERIFY(!QFileInfo::exists(oldDumpFolder()));
        QVERIFY(!QFileInfo::exists(file(InstanceLockFile)));
        QVERIFY(!QFileInfo::exists(file("Database/Orvo2005_New_.mdb")));
        QCOMPARE(visibleWindows(), QStringList());
        QCOMPARE(m_messages->messages.size(), 0);
        QCOMPARE(gLangOther.count(), 0); // released
    }

    void languageGroupFromSettings_data()
    {
        test::addDataRows<LanguageGroupFromSettingsRow>({
            {.name = "Standard", .loadText = "Loading language texts ..."},
            {.name = "Chinese", .index = 1, .loadText = QString::fromUtf8("正在加载语言文字……")},
            {.name = "Other", .index = 2, .loadText = "Translated loading text"},
            {.name = "outside the groups", .index = 3, .loadText = "loadSHOW2"},
        });
    }
    void languageGroupFromSettings()
    {
        QFETCH(LanguageGroupFromSettingsRow, row);
        // Tell the Other block from the Standard block.
        QStringList lines;
        // The file is read and written back in GB18030 so its Chinese texts are kept.
        QVERIFY(text::readLines(file("ini/language.ini"), text::Encoding::Gb18030, &lines));
        // Only lines from the <Other> marker on are changed, so the Standard block's loadSHOW2
        // keeps its text; other > 0 also proves the marker exists and is not the first line.
        const qsizetype other = lines.indexOf(QStringLiteral("<Other>"));
        QVERIFY(other > 0);
        for (qsizetype i = other; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("loadSHOW2=")))
                lines[i] = QStringLiteral("loadSHOW2=Translated loading text");
        QVERIFY(text::writeLines(file("ini/language.ini"), lines, text::Encoding::Gb18030));
        // The group index is the first of the settings values; the rest are written the same for
        // every row.
        QVERIFY(writeFile(file("ini/setting.cfg"),
                          " " + QByteArray::number(row.index)
                              + " \r\n 2 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\nRoot\r\n"));
        startRunning();
        // Index 3 matches no group, so the key itself comes back, as the last data row expects.
        QCOMPARE(gLangOther.text(QStringLiteral("loadSHOW2")), row.loadText);
        closeOrderly();
    }
};

QTEST_MAIN(TestStartUpFiles)
#include "tst_startupfiles.moc"
