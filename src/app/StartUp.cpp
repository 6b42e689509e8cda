#include "app/StartUp.h"

#include "app/DumpSet.h"
#include "app/SingleInstance.h"
#include "app/TableDumps.h"
#include "app/WorkingDatabase.h"
#include "platform/events/DoEvents.h"
#include "platform/text/Ansi.h"
#include "platform/text/Paths.h"
#include "presetkeys/PresetKeyTable.h"
#include "records/ScaleRecordDumps.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace quorvane::app {

namespace {

QStringList& tablesNotApplied() { return programState().tablesNotApplied; }

bool readSettings(QString* error)
{
    const QString path = programPath(QLatin1String(paths::SettingsFile));
    gSettings() = SettingsRecord{};
    settings::SettingsFileError e;
    if (settings::readSettingsFile(path, &gSettings(), &e))
        return true;
    *error = e.line > 0 ? QStringLiteral("Quorvane cannot start: the settings file %1 cannot be read at line %2: %3.")
                              .arg(text::nativePath(path))
                              .arg(e.line)
                              .arg(e.message)
                        : QStringLiteral("Quorvane cannot start: %1").arg(e.message);
    return false;
}

// The PLUs whose store, or section other than 0 ("Not Used"), no row holds, so that the tree shows them under no
// store or no section: "PLU 5 (store 7)", "PLU 9 (store 1, section 4)". Read from the rows the reload held, as
// reading the PLU table back would cost a tenth of the start.
QStringList plusWithoutTheirNode(const records::HeldPluRows& plus)
{
    namespace f = records::plufields;
    const qsizetype width = plus.fields.size(), number = plus.fields.indexOf(f::PLU_No),
                    store = plus.fields.indexOf(f::ST_No), section = plus.fields.indexOf(f::SECT_No);
    if (number < 0 || store < 0)
        return {};
    QSet<qint64> stores;
    QSet<QPair<qint64, qint64>> sections;
    for (db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT ST_No FROM STORE")); st.step();)
        stores.insert(st.columnInt(0));
    for (db::Statement st = gDBConnection.prepare(QStringLiteral("SELECT ST_No, SECT_No FROM SECT")); st.step();)
        sections.insert({st.columnInt(0), st.columnInt(1)});
    constexpr int listedAtMost = 20;
    QStringList named;
    qint64 more = 0;
    for (qsizetype i = 0; i < plus.rowCount(); ++i) {
        const QVariant* row = plus.values.constData() + i * width;
        const qint64 st = row[store].toLongLong(), sect = section < 0 ? 0 : row[section].toLongLong();
        const bool storeExists = stores.contains(st);
        if (storeExists && (sect == 0 || sections.contains({st, sect})))
            continue;
        if (named.size() == listedAtMost) {
            ++more;
            continue;
        }
        const QString no = QString::number(row[number].toLongLong());
        named << (storeExists ? QStringLiteral("PLU %1 (store %2, section %3)").arg(no).arg(st).arg(sect)
                              : QStringLiteral("PLU %1 (store %2)").arg(no).arg(st));
    }
    if (more > 0)
        named << QStringLiteral("and %1 more").arg(more);
    return named;
}

// The text dumps, the record dumps and the decoded records land together or not at all. A text dump not loaded as
// the file holds it is said, by table, in `shortOf`.
bool reloadDumps(QStringList* messages, QHash<QString, QString>* shortOf, QStringList* homeless, QString* error)
{
    const QString folder = dumpFolder();
    QList<TextDumpDamage> damages;
    records::HeldPluRows plus; // written once each, whole, by the record reload
    try {
        db::Transaction tx(gDBConnection);
        if (!LoadTablesFromText(folder, error, dumpRowCounts(folder), &damages, &plus)
            || !records::LoadBinDataFromFiles(folder, messages, error, &tablesNotApplied(), &plus))
            return false;
        finishTextReload(damages);
        *homeless = plusWithoutTheirNode(plus);
        for (const TextDumpDamage& d : std::as_const(damages)) {
            tablesNotApplied() << d.table;
            shortOf->insert(d.table, damageText(d));
        }
        tablesNotApplied().removeDuplicates();
        for (const char* table : {"KVB_20", "KVB_23", "KVB_14"})
            if (!records::DecodeKVBRecords(QLatin1String(table), error))
                return false;
        tx.commit();
    } catch (const db::DbError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

QString keptOfferKey(const KeptDatabase& kept)
{
    return kept.leftBehind ? QStringLiteral("crashDbOffer")
        : kept.namedBefore ? QStringLiteral("keptDbOfferAgain")
                           : QStringLiteral("keptDbOffer");
}

// When a database of an earlier run was last written, what it holds and where it is, each on a line of its own.
QString whenWhatWhere(const KeptDatabase& kept)
{
    return QLatin1Char('\n') + kept.lastWritten.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\n')
        + kept.holds + QLatin1Char('\n') + text::nativePath(kept.path);
}

// The offer of a database with the work of an earlier run, naming the texts in it that the code page cannot hold, as
// no exit of a run that takes it back can save them; then the others kept beside it, each offered at a start of its
// own.
QString keptOffer(const KeptDatabase& kept, const QStringList& notHeld, const QList<KeptDatabase>& others)
{
    QString offer = (kept.leftBehind        ? gLangMsg.text(QStringLiteral("crashDbOffer"))
                         : kept.namedBefore ? gLangMsg.text(QStringLiteral("keptDbOfferAgain"))
                                            : gLangMsg.text(QStringLiteral("keptDbOffer")))
        + whenWhatWhere(kept);
    if (!notHeld.isEmpty())
        offer += QStringLiteral("\n\n") + gLangMsg.text(QStringLiteral("keptDbNotInCodePage")) + QLatin1Char('\n')
            + text::ansiCodePage() + QLatin1Char('\n') + notHeld.join(QLatin1Char('\n'));
    if (!others.isEmpty())
        offer += QStringLiteral("\n\n") + gLangMsg.text(QStringLiteral("keptDbAlsoKept"));
    for (const KeptDatabase& other : others)
        offer += whenWhatWhere(other);
    return offer;
}

// What the program folder holds under another spelling of a part the program reads, beside the one it takes.
QStringList partsSpelledOtherwise()
{
    QStringList named;
    for (const char* part : {paths::DumpFolder, paths::WorkingDatabase, paths::SchemaFile, paths::LanguageFile,
                             paths::ParameterFile, paths::PresetKeyFile, paths::SettingsFile, paths::TempFolder})
        for (const QString& other : programPathsPassedOver(QLatin1String(part)))
            if (!named.contains(text::nativePath(other)))
                named << text::nativePath(other);
    return named;
}

// Names the dump files that are not as their set was saved, or all of a set without a marker or with one that does
// not read whole, and counts their
// tables as not applied, so the next exit keeps their dumps as they are. Returns those tables.
QStringList sayDumpSetCheck(const DumpSetCheck& check, QStringList* messages)
{
    QStringList files, tables;
    for (const DumpFileDamage& d : check.damaged) {
        files << (d.why.isEmpty() ? d.file : QStringLiteral("%1: %2").arg(d.file, d.why));
        for (const TableDump& t : tableDumps())
            if (dumpFilesOf(t.table).contains(d.file) && !tables.contains(t.table))
                tables << t.table;
    }
    if (files.isEmpty())
        return tables;
    if (check.unmarked)
        *messages << gLangMsg.text(QStringLiteral("dumpSetUnmarked")) + QLatin1Char('\n')
                + files.join(QStringLiteral(", "));
    else if (!check.markerDamage.isEmpty())
        *messages << gLangMsg.text(QStringLiteral("dumpMarkerDamaged")) + QLatin1Char('\n')
                + QLatin1String(DumpSetCompleteMarker) + QStringLiteral(": ") + check.markerDamage + QLatin1Char('\n')
                + files.join(QStringLiteral(", "));
    else
        *messages << gLangMsg.text(QStringLiteral("dumpFilesChanged")) + QLatin1Char('\n')
                + files.join(QLatin1Char('\n'));
    tablesNotApplied() << tables;
    return tables;
}

// What becomes of a table whose dumps were not applied whole, for the message at the end of start-up, after
// `said`; without it a text dump that is missing or empty, and so gave its records no rows, is named.
QString keptAtNextExit(const QString& table, QString said)
{
    const QStringList files = dumpFilesOf(table); // the text dump first
    QStringList kept;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QFileInfo info(dumpFolder() + QLatin1Char('/') + files[i]);
        if (info.isFile())
            kept << files[i];
        if (i == 0 && said.isEmpty() && (!info.isFile() || info.size() == 0))
            said = QStringLiteral("%1 is %2. ")
                       .arg(files[i], info.isFile() ? QStringLiteral("empty") : QStringLiteral("missing"));
    }
    if (kept.isEmpty())
        return said.trimmed();
    return said
        + (kept.size() == 1
               ? QStringLiteral("The next exit keeps %1 as it is now, with \".bak\" added to its name.")
               : QStringLiteral("The next exit keeps %1 as they are now, with \".bak\" added to their names."))
              .arg(kept.join(QStringLiteral(" and ")));
}

// The records the record dumps cannot build themselves: a preset key's needs the keys per page of its layout,
// read once from the preset-key file for the whole exit. A layout the file lacks declines the row.
records::RecordEncoders exitEncoders(presetkeys::LayoutKeyCounts& layouts)
{
    return {{QStringLiteral("KVB_41"), [&layouts](const db::Recordset& row, QStringList*) {
                 return presetkeys::presetKeyRecordOfRow(row, layouts);
             }}};
}

// The groups of the language menu, and the one the settings name when it is none of them.
QStringList languageGroups()
{
    QStringList groups;
    for (int index = 0; !settings::languageNameFor(index).isEmpty(); ++index)
        groups << settings::languageNameFor(index);
    if (const QString current = gSettings().gLanguageName; !current.isEmpty() && !groups.contains(current))
        groups << current;
    return groups;
}

QStringList filesNotApplied()
{
    QStringList files;
    for (const QString& table : std::as_const(tablesNotApplied()))
        files << dumpFilesOf(table);
    return files;
}

// How a step of the start ends: none, the start goes on to the next step.
using StepEnd = std::optional<StartUpResult>;

// The steps of one start, in the order RunStartUp takes them. Unless the start ends in the main window, no dump,
// configuration file or earlier working database is left changed.
class StartUpSteps {
public:
    explicit StartUpSteps(StartUpView& view) : m_view(view) { }

    // The configuration files and the settings, then the loading window.
    StepEnd readConfiguration();
    // The text collections; a damaged language or parameter file is said at the end.
    StepEnd loadTexts();
    // The work of an earlier run that no dumps hold, offered back and taken when the operator wants it.
    StepEnd offerEarlierWork();
    // The working database built afresh and opened, unless one was taken back.
    StepEnd buildDatabase();
    // The dump set recovered, then checked and loaded into a database built afresh; what of it is not applied is said
    // at the end.
    StepEnd loadSavedData();
    // The database noted as the run's, then the main window with what the start has to say.
    StartUpResult startTheRun();

private:
    // From the build on, a failure removes the working database it built, or puts the database taken back where it
    // was kept, to be offered again: nothing is left changed.
    void undo();
    StartUpResult abandon(const QString& message, MessageIcon icon);

    StartUpView& m_view;
    QStringList m_messages;              // said together once the main window is up
    std::optional<KeptDatabase> m_taken; // the database of an earlier run taken back as the working one
    QList<KeptDatabase> m_kept;          // the databases failed exits kept, found at this start
    QList<KeptDatabase> m_others;        // those named beside the offer, to be offered at the next start
    bool m_leftBehindAgain = false;      // the database left behind is one of them
    QString m_movedAside;                // where a database left behind was moved to make room
    QString m_leftBehindFault;           // why the database left behind was not offered back
};

StepEnd StartUpSteps::readConfiguration()
{
    m_view.setProgressText(QStringLiteral("Loading Setting ..."));
    if (QStringList missing; !CheckSourceFiles(&missing)) {
        m_view.showMessage(QStringLiteral("Some source file is not exist!") + QLatin1Char('\n')
                               + missing.join(QLatin1Char('\n')),
                           MessageIcon::Exclamation);
        return StartUpResult::Failed;
    }
    if (QString error; !readSettings(&error)) {
        m_view.showMessage(error, MessageIcon::Critical);
        return StartUpResult::Failed;
    }
    m_view.showLoadingWindow();
    events::DoEvents();
    return {};
}

StepEnd StartUpSteps::loadTexts()
{
    const QList<settings::TextCollectionSource>& sources = settings::textCollectionSources();
    const settings::TextFiles textFiles;                        // each file read once
    textFiles.load(sources.first(), gSettings().gLanguageName); // frm_OTHER: the texts of this window
    m_view.setProgressText(gLangOther.text(QStringLiteral("loadSHOW2")));
    events::DoEvents();
    for (qsizetype i = 1; i < sources.size(); ++i)
        textFiles.load(sources[i], gSettings().gLanguageName);
    m_view.setProgressText(gLangOther.text(QStringLiteral("loadSHOW3")));
    events::DoEvents();
    if (m_view.quitRequested())
        return StartUpResult::Ended; // nothing has been touched yet
    // The program goes on with the texts it has.
    if (const QStringList problems = textFiles.problems(languageGroups()); !problems.isEmpty())
        m_messages << gLangMsg.text(QStringLiteral("langFileErr")) + QLatin1Char('\n')
                + problems.join(QLatin1Char('\n'));
    if (const QStringList others = partsSpelledOtherwise(); !others.isEmpty())
        m_messages << gLangMsg.text(QStringLiteral("spelledOtherwise")) + QLatin1Char('\n')
                + others.join(QLatin1Char('\n'));
    return {};
}

// Before a database is built: the newest database that is a whole working database, the others named beside it. One
// that is not is named and left where it is.
StepEnd StartUpSteps::offerEarlierWork()
{
    std::optional<KeptDatabase> kept;
    for (const KeptDatabase& d : databasesToOfferBack()) {
        if (!d.leftBehind)
            m_kept << d;
        if (d.fault.isEmpty()) {
            if (kept)
                m_others << d;
            else
                kept = d;
        } else if (d.leftBehind) {
            m_leftBehindFault = d.fault; // said once the build has moved that database aside
        } else {
            m_view.showMessage(gLangMsg.text(QStringLiteral("keptDbUnusable")) + QLatin1Char('\n')
                                   + text::nativePath(d.path) + QLatin1Char('\n') + d.fault,
                               MessageIcon::Exclamation, QStringLiteral("keptDbUnusable"));
        }
    }
    if (!kept)
        return {};
    m_leftBehindAgain = std::any_of(m_others.cbegin(), m_others.cend(),
                                    [](const KeptDatabase& d) { return d.leftBehind; });
    const std::optional<bool> yes = m_view.askYesNo(keptOfferKey(*kept),
                                                    keptOffer(*kept, textsNotInCodePage(kept->path), m_others));
    if (!yes || m_view.quitRequested())
        return StartUpResult::Ended; // no answer is no choice: nothing is changed, and the next start asks again
    if (!*yes)
        return {};
    // A database a run left behind is taken where it is.
    QString error;
    bool taken = kept->leftBehind || adoptKeptDatabase(*kept, m_leftBehindAgain, &m_movedAside, &error);
    if (taken && !OpenDatabase(&error)) {
        CloseDatabase();
        if (!kept->leftBehind)
            giveBackKeptDatabase(*kept);
        taken = false;
    }
    if (taken)
        m_taken = kept;
    else
        m_view.showMessage(gLangMsg.text(QStringLiteral("keptDbUnusable")) + QLatin1Char('\n')
                               + text::nativePath(kept->path) + QLatin1Char('\n') + error,
                           MessageIcon::Exclamation, QStringLiteral("keptDbUnusable"));
    return {};
}

StepEnd StartUpSteps::buildDatabase()
{
    if (m_taken)
        return {};
    if (QString error; !BuildWorkingDatabase(m_leftBehindAgain, &m_movedAside, &error)) {
        m_view.showMessage(error, MessageIcon::Critical);
        return StartUpResult::Failed;
    }
    if (!OpenDatabase())
        return abandon(gLangMsg.text(QStringLiteral("linkADO")), MessageIcon::Critical);
    return {};
}

StepEnd StartUpSteps::loadSavedData()
{
    QString error;
    RecoveredSet recovered = RecoveredSet::AsItWas;
    if (!recoverDumpSet(&m_messages, &error, &recovered))
        return abandon(
            QStringLiteral("Quorvane cannot start: the folder of the saved data cannot be restored: %1").arg(error),
            MessageIcon::Critical);
    // Which data are loaded depends on how far the exit of that run came. (A database left beside a kept one is
    // from a start cut short, so it holds no work; taking the kept one moves it aside.)
    if (!m_movedAside.isEmpty() && !m_taken) {
        const bool saved = recovered == RecoveredSet::CutShortExit;
        const QString key = saved ? QStringLiteral("crashAfterSaving") : QStringLiteral("crashKeptDb");
        QString said = (saved ? gLangMsg.text(QStringLiteral("crashAfterSaving"))
                              : gLangMsg.text(QStringLiteral("crashKeptDb")))
            + QLatin1Char('\n') + text::nativePath(m_movedAside);
        if (!m_leftBehindFault.isEmpty())
            said += QLatin1Char('\n')
                + QStringLiteral("It is not offered back, as it is no whole working database: %1")
                      .arg(m_leftBehindFault);
        m_view.showMessage(said, MessageIcon::Information, key);
    }
    tablesNotApplied().clear();
    QHash<QString, QString> shortOf;
    QStringList covered; // tables whose files the check of the set has named
    QStringList homeless;
    if (!m_taken) {
        covered = sayDumpSetCheck(checkDumpSet(dumpFolder()), &m_messages);
        if (!reloadDumps(&m_messages, &shortOf, &homeless, &error))
            return abandon(QStringLiteral("Quorvane cannot start: the saved data cannot be loaded.\n%1\nThe saved "
                                          "data have not been changed.")
                               .arg(error),
                           MessageIcon::Critical);
    }
    if (m_view.quitRequested()) { // it came while the dumps were loaded: the run has done nothing yet
        undo();
        return StartUpResult::Ended;
    }
    for (const QString& table : std::as_const(tablesNotApplied()))
        if (!covered.contains(table) || shortOf.contains(table))
            m_messages << keptAtNextExit(table, shortOf.value(table));
    if (!homeless.isEmpty())
        m_messages << gLangMsg.text(QStringLiteral("pluNodeMissing")) + QLatin1Char('\n')
                + homeless.join(QStringLiteral(", "));
    return {};
}

StartUpResult StartUpSteps::startTheRun()
{
    // A database taken back holds work from the start; one loaded from the dumps once the run writes to it.
    if (!m_taken)
        noteUnsavedWorkAtFirstWrite();
    else if (QString error; !noteUnsavedWork(true, &error))
        return abandon(QStringLiteral("Quorvane cannot start: the working database cannot be written: %1").arg(error),
                       MessageIcon::Critical);
    // Asked once: a database not taken stays where it is, named in the question; one named beside it is offered next.
    for (const KeptDatabase& d : std::as_const(m_kept))
        settleKeptDatabase(d, std::any_of(m_others.cbegin(), m_others.cend(), [&](const KeptDatabase& o) {
                               return o.path == d.path;
                           }));
    m_view.showMainWindow();
    if (!m_messages.isEmpty())
        m_view.showMessage(m_messages.join(QLatin1Char('\n')), MessageIcon::Exclamation);
    return StartUpResult::Started;
}

void StartUpSteps::undo()
{
    CloseDatabase();
    QString ignored;
    if (!m_taken)
        DeleteWorkingDatabase(&ignored);
    else if (!m_taken->leftBehind)
        giveBackKeptDatabase(*m_taken);
}

StartUpResult StartUpSteps::abandon(const QString& message, MessageIcon icon)
{
    undo();
    m_view.showMessage(message, icon);
    return StartUpResult::Failed;
}

} // namespace

bool CheckSourceFiles(QStringList* missing)
{
    QStringList absent;
    for (const char* file : {paths::LanguageFile, paths::ParameterFile, paths::SettingsFile})
        if (const QString path = programPath(QLatin1String(file)); !QFileInfo(path).isFile())
            absent << text::nativePath(path);
    if (missing)
        *missing = absent;
    return absent.isEmpty();
}

StartUpResult RunStartUp(StartUpView& view)
{
    StartUpSteps start(view);
    for (const auto step : {&StartUpSteps::readConfiguration, &StartUpSteps::loadTexts, &StartUpSteps::offerEarlierWork,
                            &StartUpSteps::buildDatabase, &StartUpSteps::loadSavedData})
        if (const StepEnd end = (start.*step)())
            return *end;
    return start.startTheRun();
}

ShutdownResult EndProgram()
{
    ShutdownResult r;
    QString error;
    const QString target = newDumpFolder();
    SwapResult swap = SwapResult::NotSwapped;
    presetkeys::LayoutKeyCounts layouts;
    DumpRowCounts rows;
    DumpSeals seals;
    bool noted = false; // that the database holds no unsaved work
    try {
        if (prepareNewDumpSet(&r.warnings, &error) && SaveTablesToText(target, &error, &rows, sealInto(&seals))
            && records::SaveBinDataToFiles(target, dumpFolder(), &r.warnings, &error, exitEncoders(layouts),
                                           sealInto(&seals))
            && keepPreviousFiles(filesNotApplied(), &error)) {
            const QList<UncopiedEntry> uncopied = carryOtherEntries();
            if (markDumpSetComplete(target, rows, seals, &error)) {
                // The set holds the run's work from here: a database this exit leaves behind is not offered back.
                // (Should the note fail, one that is offered holds no more than the set.)
                noted = noteUnsavedWork(false);
                swap = swapInNewDumpSet(&r.warnings, &error, uncopied);
            }
        }
    } catch (const db::DbError& e) {
        error = e.message();
    }
    if (swap == SwapResult::NotSwapped) {
        discardNewDumpSet();
        if (noted)
            noteUnsavedWork(true); // its work is in no dumps after all
    } else
        tablesNotApplied().clear(); // their files are kept in the new set
    CloseDatabase();
    const QString offered = gLangMsg.text(QStringLiteral("keptDbNextStart"));
    settings::releaseTextCollections();
    switch (swap) {
    case SwapResult::Swapped:
        if (!DeleteWorkingDatabase(&error))
            r.warnings << error;
        break;
    case SwapResult::NotSwapped: {
        // The work of the run is offered back at the next start.
        const QString kept = keepWorkingDatabase();
        r.error = QStringLiteral("The data cannot be saved: %1\nThe data saved at the last exit are unchanged, and the "
                                 "working database has been kept as %2.")
                      .arg(error, text::nativePath(kept));
        if (kept != workingDatabasePath())
            r.error += QLatin1Char(' ') + offered;
        break;
    }
    case SwapResult::OldSetLeft:
        // The working database holds nothing the new set lacks.
        r.error = QStringLiteral("The data have been saved in %1, but the data saved at the exit before cannot be "
                                 "cleared away: %2\nDelete it while Quorvane is not running, or the next exit cannot "
                                 "save.")
                      .arg(text::nativePath(dumpFolder()), error);
        if (QString why; !DeleteWorkingDatabase(&why))
            r.warnings << why;
        break;
    }
    releaseInstanceLock();
    r.saved = swap == SwapResult::Swapped;
    return r;
}

} // namespace quorvane::app
