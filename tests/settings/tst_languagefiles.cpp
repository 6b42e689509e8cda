/*
 * Checks the shipped language and parameter files against the sources that look texts up and the
 * loader that reads them. layout checks each file's form. Two tests scan the source tree for
 * literal text keys and for control and menu table captions, and require each key in every group.
 * filesMatchTheirTables runs the generator in check mode. damagedFiles and
 * standInsSayWhatTheShippedFileSays put damaged files, or none, in a temporary folder and check
 * what is reported and which texts remain. The program folder is the data folder, and each test
 * that moves it restores it through a scope guard, even when a check returns early.
 */
#include "support/DataRows.h"
#include "support/LanguageFileLayout.h"
#include "support/TestSupport.h"

#include "app/ui/frmEnd.h"
#include "app/ui/frmLoading.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/frmProperties.h"
#include "mainwindow/ui/frmScProperties.h"
#include "mainwindow/ui/frmSearch.h"
#include "otherfiles/ui/frmOtherFile.h"
#include "otherfiles/ui/frmScrollMSG.h"
#include "platform/text/Ansi.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/MenuTable.h"
#include "plu/ui/frmStringEdit.h"
#include "plu/ui/frmUpload.h"
#include "presetkeys/ui/frmAutoPresetKey.h"
#include "presetkeys/ui/frmFlexiBarcode.h"
#include "presetkeys/ui/frmPresetKey.h"
#include "presetkeys/ui/frmPutPreKey.h"
#include "reports/ui/frmExportReportData.h"
#include "reports/ui/frmImportOrExport.h"
#include "reports/ui/frmResetReportData.h"
#include "settings/TextCollections.h"
#include "settings/ui/frmAbout.h"
#include "settings/ui/frmScale.h"
#include "settings/ui/frmTranslate.h"
#include "state/ProgramFolder.h"
#include "state/TwoLevelReader.h"
#include "transfer/ui/frmDownLoad.h"
#include "transfer/ui/frmFTPDataTrans.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;

namespace {

// Both come from the build's data folder. The scanning tests read the src folder beside it.
const QString DataDir = QStringLiteral(QUORVANE_SOURCE_DATA_DIR);
const QString SourceDir = QStringLiteral(QUORVANE_SOURCE_DATA_DIR "/../src");
// The groups every key must be present in, passed in this order to problems.
const QStringList Groups{QStringLiteral("Standard"), QStringLiteral("Chinese"), QStringLiteral("Other")};

// collection is a collection variable such as gLangMsg, or a section for table captions. where is
// file:line in the sources, or a table's name, and is printed when the key is missing.
struct Lookup {
    QString collection;
    QString key;
    QString where;
};

// Every control table and menu table of the program, by the name it is defined under. A window's table is added
// here when the window is written; the test fails while one is missing.
struct Tables {
    // Each key must be the Class::member text that the definition pattern captures from the
    // sources, because the sorted comparison needs both lists to match exactly.
    QMap<QString, const ui::ControlTable*> controls{
        {QStringLiteral("frmFTPDataTrans::kControls"), &transfer::frmFTPDataTrans::kControls},
        {QStringLiteral("frmLoading::kControls"), &app::frmLoading::kControls},
        {QStringLiteral("frmEnd::kControls"), &app::frmEnd::kControls},
        {QStringLiteral("frmMain::kControls"), &mainwindow::frmMain::kControls},
        {QStringLiteral("frmMain::kPluEditor"), &mainwindow::frmMain::kPluEditor},
        {QStringLiteral("frmPresetKey::kControls"), &presetkeys::frmPresetKey::kControls},
        {QStringLiteral("frmScale::kControls"), &settings::frmScale::kControls},
        {QStringLiteral("frmAbout::kControls"), &settings::frmAbout::kControls},
        {QStringLiteral("frmTranslate::kControls"), &settings::frmTranslate::kControls},
        {QStringLiteral("frmExportReportData::kControls"), &reports::frmExportReportData::kControls},
        {QStringLiteral("frmExportReportData::kFileButtons"), &reports::frmExportReportData::kFileButtons},
        {QStringLiteral("frmResetReportData::kControls"), &reports::frmResetReportData::kControls},
        {QStringLiteral("frmImportOrExport::kControls"), &reports::frmImportOrExport::kControls},
        {QStringLiteral("frmProperties::kControls"), &mainwindow::frmProperties::kControls},
        {QStringLiteral("frmScProperties::kControls"), &mainwindow::frmScProperties::kControls},
        {QStringLiteral("frmSearch::kControls"), &mainwindow::frmSearch::kControls},
        {QStringLiteral("frmDownLoad::kControls"), &transfer::frmDownLoad::kControls},
        {QStringLiteral("frmPutPreKey::kControls"), &presetkeys::frmPutPreKey::kControls},
        {QStringLiteral("frmAutoPresetKey::kControls"), &presetkeys::frmAutoPresetKey::kControls},
        {QStringLiteral("frmFlexiBarcode::kControls"), &presetkeys::frmFlexiBarcode::kControls},
        {QStringLiteral("frmStringEdit::kControls"), &plu::frmStringEdit::kControls},
        {QStringLiteral("frmUpload::kControls"), &plu::frmUpload::kControls},
        {QStringLiteral("frmUpload::kRecordView"), &plu::frmUpload::kRecordView},
        {QStringLiteral("frmScrollMSG::kControls"), &otherfiles::frmScrollMSG::kControls},
        {QStringLiteral("frmOtherFile::kControls"), &otherfiles::frmOtherFile::kControls},
        {QStringLiteral("frmOtherFile::kScheduleLabels"), &otherfiles::frmOtherFile::kScheduleLabels},
    };
    // Menu tables are kept apart because their captions come from MenuEntry items in entries, not
    // from controls.
    QMap<QString, const ui::MenuTable*> menus{
        {QStringLiteral("frmMain::kMenus"), &mainwindow::frmMain::kMenus},
    };
};

// A language or parameter file damaged as a copy, an editor or a disk can leave it.
struct DamagedFile {
    const char* name;
    // The default damaged file is the language file; a row naming ParameterPLU.ini damages that
    // one instead.
    const char* file = "ini/language.ini";
    const char* as = nullptr; // the name it is written under; nullptr: `file`
    // The default returns the bytes as shipped, so a row without damage checks undamaged files.
    QByteArray (*damage)(const QByteArray& shipped) = [](const QByteArray& shipped) { return shipped; };
    QStringList said = {};     // by TextFiles::problems, each relative to the program folder
    const char* writeErr = ""; // msgbox's fileWriteErr after loading the Chinese group; empty: not checked
};

} // namespace

// A file to check, relative to the program folder.
struct LayoutRow {
    const char* name;
    QString file;
};

class TestLanguageFiles : public QObject {
    Q_OBJECT

private slots:
    // Every test reads the shipped files through programPath, so this is the folder unless a test
    // moves it.
    void initTestCase() { setProgramFolder(DataDir); }

    void layout_data()
    {
        test::addDataRows<LayoutRow>({
            {.name = "language.ini", .file = QString::fromLatin1(paths::LanguageFile)},
            {.name = "ParameterPLU.ini", .file = QString::fromLatin1(paths::ParameterFile)},
        });
    }

    void layout()
    {
        QFETCH(LayoutRow, row);
        // An empty fault text means the layout holds; any other text becomes the failure message.
        // The sections come from test::textSectionsOf for the same file.
        const QString fault = test::languageFileLayoutFault(test::readFile(programPath(row.file)),
                                                            test::textSectionsOf(row.file), true);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void everyKeyLookedUpIsInEveryGroup()
    {
        // Collection variables in loading order, as the collection table names them.
        const QString table = QString::fromUtf8(
            test::readFile(SourceDir + QStringLiteral("/settings/TextCollections.cpp")));
        // Matches entries shaped like {&gLangMsg, x, "y"}: group 1 is the variable and group 2 the
        // section. The index-th match must name the index-th runtime source's section, so the
        // source text and textCollectionSources() keep their entries in the same order.
        static const QRegularExpression entry(QStringLiteral("\\{&(g\\w+),\\s*\\w+,\\s*\"(\\w+)\"\\}"));
        QHash<QString, settings::TextCollectionSource> byName;
        qsizetype index = 0;
        for (auto it = entry.globalMatch(table); it.hasNext(); ++index) {
            const auto m = it.next();
            // Checks the index before it is used, so more matches than runtime sources fail here
            // rather than read out of range.
            QVERIFY(index < settings::textCollectionSources().size());
            const settings::TextCollectionSource& s = settings::textCollectionSources()[index];
            QCOMPARE(m.captured(2), QLatin1String(s.section));
            byName.insert(m.captured(1), s);
        }
        // Too few matches, or one variable matched twice and collapsed in the hash, leave byName
        // smaller than the runtime list.
        QCOMPARE(byName.size(), settings::textCollectionSources().size());

        // langMsg(key) is gLangMsg's text of the key; the helper's own lookup is checked at its callers.
        static const QRegularExpression call(
            QStringLiteral("\\b(?:(g(?:Lang|Par)\\w+)\\s*\\.\\s*(?:text|value)|langMsg)\\s*\\(\\s*"
                           "(QStringLiteral\\s*\\(\\s*\"([^\"]*)\"\\s*\\))?"));
        // In the lookup pattern, group 1 is the collection (empty for a langMsg call), group 2 the
        // whole QStringLiteral argument (empty when the key is no literal) and group 3 the key.
        // gLangMsg.text(QStringLiteral("fileWriteErr")) gives gLangMsg and fileWriteErr.
        const QString langMsgHelper = QStringLiteral("settings/ui/LangMsg");
        QList<Lookup> lookups;
        QStringList nonLiteral;
        QDirIterator files(SourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(langMsgHelper))
                continue;
            const QString source = QString::fromUtf8(test::readFile(path));
            for (auto it = call.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                // The path relative to src and the 1-based line of the match, counted as the
                // newlines before it plus one.
                const QString where = QStringLiteral("%1:%2")
                                          .arg(QDir(SourceDir).relativeFilePath(path))
                                          .arg(source.left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
                // A key that is no literal cannot be checked against the files, so it is listed
                // and fails the test instead of being skipped.
                if (m.captured(2).isEmpty())
                    nonLiteral << where;
                else
                    lookups << Lookup{m.captured(1).isEmpty() ? QStringLiteral("gLangMsg") : m.captured(1),
                                      m.captured(3), where};
            }
        }
        QVERIFY2(nonLiteral.isEmpty(),
                 qPrintable(QStringLiteral("texts must be looked up by a QStringLiteral key: ")
                            + nonLiteral.join(QLatin1Char(' '))));
        // At least four lookups must be found, so a pattern that stopped matching cannot pass with
        // nothing checked.
        QVERIFY(lookups.size() >= 4);

        QStringList missing;
        for (const Lookup& l : std::as_const(lookups)) {
            // A lookup through a variable missing from the collection table fails here, with its
            // location.
            QVERIFY2(byName.contains(l.collection), qPrintable(l.where));
            const settings::TextCollectionSource& s = byName[l.collection];
            for (const QString& group : Groups) {
                LangCollection c;
                // Each group loads into its own fresh collection, so a key present only in another
                // group counts as missing in this one. All misses are gathered first so that one
                // run reports every one of them.
                TwoLevelFile(programPath(QLatin1String(s.file))).loadSection(group, QLatin1String(s.section), c);
                if (!c.contains(l.key))
                    missing << QStringLiteral("%1 [%2] <%3> (%4)").arg(l.key, QLatin1String(s.section), group, l.where);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    // The caption keys of the control and menu tables are looked up as the literal keys above are.
    void everyTableCaptionIsInEveryGroup()
    {
        const Tables tables;
        // Each table defined in the sources is listed.
        static const QRegularExpression definition(
            QStringLiteral("\\bconst\\s+(?:ui::)?(?:ControlTable|MenuTable)\\s+(\\w+::\\w+)\\s*[{=]"));
        // Only .cpp files are scanned. A definition such as const ui::ControlTable
        // frmMain::kControls{ gives frmMain::kControls.
        QStringList defined;
        QDirIterator files(SourceDir, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = QString::fromUtf8(test::readFile(files.next()));
            for (auto it = definition.globalMatch(source); it.hasNext();)
                defined << it.next().captured(1);
        }
        QStringList listed = tables.controls.keys() + tables.menus.keys();
        defined.sort();
        listed.sort();
        // Sorting makes order irrelevant. A table defined twice, or listed without a definition,
        // still makes the lists differ.
        QCOMPARE(defined, listed);

        QList<Lookup> lookups; // collection here: the section
        for (auto it = tables.controls.constBegin(); it != tables.controls.constEnd(); ++it) {
            const ui::ControlTable& t = *it.value();
            QStringList keys;
            // title may be null, and a null title adds no key. Controls and menu entries with an
            // empty caption key have nothing to look up.
            if (t.title)
                keys << QLatin1String(t.title);
            for (const ui::Control& c : t.controls)
                if (!c.captionKey().isEmpty())
                    keys << c.captionKey();
            for (const QString& key : std::as_const(keys))
                lookups << Lookup{QLatin1String(t.section), key, it.key()};
        }
        for (auto it = tables.menus.constBegin(); it != tables.menus.constEnd(); ++it)
            for (const ui::MenuEntry& e : it.value()->entries)
                if (!e.captionKey().isEmpty())
                    lookups << Lookup{QLatin1String(it.value()->section), e.captionKey(), it.key()};
        // An empty list would mean nothing was checked.
        QVERIFY(!lookups.isEmpty());

        const QStringList sections = test::textSectionsOf(QLatin1String(paths::LanguageFile));
        QStringList missing;
        for (const Lookup& l : std::as_const(lookups)) {
            // Captions are looked up only in the language file. The table's section must exist
            // there before its keys are checked in each group.
            QVERIFY2(sections.contains(l.collection),
                     qPrintable(l.where + QStringLiteral(": no language section ") + l.collection));
            for (const QString& group : Groups) {
                LangCollection c;
                TwoLevelFile(programPath(QLatin1String(paths::LanguageFile))).loadSection(group, l.collection, c);
                if (!c.contains(l.key))
                    missing << QStringLiteral("%1 [%2] <%3> (%4)").arg(l.key, l.collection, group, l.where);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    // The committed files are what the generator makes of its tables.
    void filesMatchTheirTables()
    {
        QProcess gen;
        // Needs /usr/bin/python3 at that path. The test fails if the script has not finished
        // within 30 seconds, crashed or exited non-zero, and shows its standard error as the
        // message.
        gen.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(QUORVANE_SOURCE_DATA_DIR "/../scripts/gen_ini.py"), QStringLiteral("--check")});
        QVERIFY(gen.waitForFinished(30000));
        QVERIFY2(gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0,
                 gen.readAllStandardError().constData());
    }

    // Start-up names each file it cannot read and each group it lacks; the texts that report failures are there
    // all the same.
    void damagedFiles_data()
    {
        // clang-format off
        test::addDataRows<DamagedFile>({
            {.name = "shipped", .writeErr = "无法写入文件："},
            {.name = "empty", .damage = [](const QByteArray&) { return QByteArray(); }, .said = {"ini/language.ini"}, .writeErr = "The file could not be written:"},
            {.name = "cut in half", .damage = [](const QByteArray& b) { return b.left(b.indexOf("\r\n", b.size() / 2) + 2); }, .said = {"ini/language.ini: <Chinese>, <Other>"}},
            {.name = "UTF-16", .damage = [](const QByteArray& b) { const QString t = text::decode(b, text::Encoding::Gb18030); return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2); }, .said = {"ini/language.ini"}},
            {.name = "random bytes", .file = "ini/ParameterPLU.ini", .damage = [](const QByteArray&) { QByteArray b(4096, 0); QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(b.data()), b.size() / 4); return b; }, .said = {"ini/ParameterPLU.ini"}},
            {.name = "a group missing", .file = "ini/ParameterPLU.ini", .damage = [](const QByteArray& b) { return QByteArray(b).replace("<Other>", "<Others>"); }, .said = {"ini/ParameterPLU.ini: <Other>"}},
            {.name = "a group without EAN_EDIT", .file = "ini/ParameterPLU.ini", .damage = [](const QByteArray& b) { return QByteArray(b).replace(b.indexOf("[EAN_EDIT]", b.indexOf("<Other>")), 10, "[EAN_LIST]"); }, .said = {"ini/ParameterPLU.ini: <Other>"}},
            {.name = "byte-order mark, 4 million empty lines, CR alone", .damage = [](const QByteArray& b) { return "\xEF\xBB\xBF" + QByteArray(4'000'000, '\r') + QByteArray(b).replace("\r\n", "\r"); }, .writeErr = "无法写入文件："},
            {.name = "a name in another case", .as = "ini/Language.INI", .writeErr = "无法写入文件："},
        });
        // clang-format on
    }
    // The cut-in-half row keeps the bytes up to and including the first CR LF past the middle, so
    // only <Chinese> and <Other> are reported. The random-bytes row seeds its generator with 7 and
    // fills 4096 bytes as 1024 quint32 values, so every run writes the same bytes.
    void damagedFiles()
    {
        QFETCH(DamagedFile, row);
        QTemporaryDir folder;
        // Both files are copied from the data folder into a fresh temporary folder. Only the row's
        // file goes through damage and, if as is set, is written under that name.
        for (const char* file : {"ini/language.ini", "ini/ParameterPLU.ini"}) {
            const QByteArray shipped = test::readFile(DataDir + QLatin1Char('/') + QLatin1String(file));
            const bool damaged = qstrcmp(file, row.file) == 0;
            QVERIFY(test::writeFile(folder.filePath(QLatin1String(damaged && row.as ? row.as : file)),
                                    damaged ? row.damage(shipped) : shipped));
        }
        setProgramFolder(folder.path());
        // Restores the data folder whenever the test returns, including after a failed compare.
        const auto restore = qScopeGuard([] { setProgramFolder(DataDir); });
        QStringList said;
        // The rows give paths relative to the folder, and problems reports them joined to it, so
        // they are joined here too.
        for (const QString& line : std::as_const(row.said))
            said << folder.filePath(line);
        // problems must report exactly these lines in this order. Rows without said expect no
        // report.
        QCOMPARE(settings::TextFiles().problems(Groups), said);
        // Only gLangMsg's source is loaded for Chinese. Its fileWriteErr text shows whether the
        // file's Chinese text or another text was used, and langFileErr must exist whatever the
        // damage.
        for (const settings::TextCollectionSource& source : settings::textCollectionSources())
            if (source.collection == &gLangMsg)
                settings::TextFiles().load(source, QStringLiteral("Chinese"));
        if (*row.writeErr)
            QCOMPARE(gLangMsg.text(QStringLiteral("fileWriteErr")), QString::fromUtf8(row.writeErr));
        QVERIFY(gLangMsg.contains(QStringLiteral("langFileErr")));
        // The parameters of a group the file cannot give are the built-in ones: a new PLU inherits its bar format.
        for (const settings::TextCollectionSource& source : settings::textCollectionSources())
            if (source.collection == &gParEANDisp || source.collection == &gParEANEdit)
                settings::TextFiles().load(source, QStringLiteral("Other"));
        // Whatever the damage, REF shows the built-in text and the edit collection holds 20
        // entries after loading Other.
        QCOMPARE(gParEANDisp.text(QStringLiteral("REF")), QStringLiteral("-- Inherited"));
        QCOMPARE(gParEANEdit.count(), 20);
    }

    // A language file that cannot be read shows the failures in the words the English group gives them.
    void standInsSayWhatTheShippedFileSays()
    {
        QTemporaryDir folder;
        // The empty temporary folder holds neither file, so loading Standard into gLangMsg gives
        // its built-in texts. shipped is read straight from the data folder's file to compare
        // against.
        setProgramFolder(folder.path());
        const auto restore = qScopeGuard([] { setProgramFolder(DataDir); });
        LangCollection shipped;
        for (const settings::TextCollectionSource& source : settings::textCollectionSources())
            if (source.collection == &gLangMsg) {
                settings::TextFiles().load(source, QStringLiteral("Standard"));
                TwoLevelFile(DataDir + QStringLiteral("/ini/language.ini"))
                    .loadSection(QStringLiteral("Standard"), QLatin1String(source.section), shipped);
            }
        // More than ten texts, so the comparison cannot pass on a nearly empty collection.
        QVERIFY(gLangMsg.count() > 10);
        // The loop runs over gLangMsg's keys, so every built-in text must equal the shipped one,
        // while keys found only in the file go unchecked.
        for (const QString& key : gLangMsg.keys())
            QCOMPARE(gLangMsg.text(key), shipped.text(key));
    }

    void missingKeyAndSectionDoNotStop()
    {
        LangCollection c;
        // An unknown section loads nothing and stops nothing. A key the collection lacks returns
        // the key itself as its text.
        TwoLevelFile(programPath(QLatin1String(paths::LanguageFile)))
            .loadSection(QStringLiteral("Standard"), QStringLiteral("no_such_section"), c);
        QCOMPARE(c.count(), 0);
        QCOMPARE(c.text(QStringLiteral("anyKey")), QStringLiteral("anyKey"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
