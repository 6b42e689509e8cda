/*
 * Binds the program-wide text collection names to the program state and loads them from the
 * language and parameter files. textCollectionSources lists each collection with its file and
 * section. loadTextCollections walks that list with one TextFiles, which reads each file at most
 * once and serves every section from it. A parameter section that a group lacks comes from the
 * Standard group of the built-in parameter file. The message collection gains built-in English
 * texts for the failure messages the file lacks. After loading, the same read files are checked
 * for being unreadable or for groups that lack sections.
 */
#include "settings/TextCollections.h"

#include "platform/text/Paths.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/TwoLevelReader.h"

#include <QFile>

namespace quorvane {

// Each name is a reference bound by constinit to a member of the program state. It is therefore
// set during constant initialization, before any dynamic initializer runs, and keeps referring to
// the same member even when that member's contents are replaced.
constinit LangCollection& gLangOther = detail::gProgramState.texts.gLangOther;
constinit LangCollection& gLangMainCmd = detail::gProgramState.texts.gLangMainCmd;
constinit LangCollection& gLangMainMenu = detail::gProgramState.texts.gLangMainMenu;
constinit LangCollection& gLangMainGrid = detail::gProgramState.texts.gLangMainGrid;
constinit LangCollection& gLangMainTab = detail::gProgramState.texts.gLangMainTab;
constinit LangCollection& gLangStringEdit = detail::gProgramState.texts.gLangStringEdit;
constinit LangCollection& gLangMsg = detail::gProgramState.texts.gLangMsg;
constinit LangCollection& gLangProperties = detail::gProgramState.texts.gLangProperties;
constinit LangCollection& gLangScProperties = detail::gProgramState.texts.gLangScProperties;
constinit LangCollection& gLangFlexiBarcode = detail::gProgramState.texts.gLangFlexiBarcode;
constinit LangCollection& gLangSearch = detail::gProgramState.texts.gLangSearch;
constinit LangCollection& gLangTranslate = detail::gProgramState.texts.gLangTranslate;
constinit LangCollection& gLangPresetKey = detail::gProgramState.texts.gLangPresetKey;
constinit LangCollection& gLangAutoPresetKey = detail::gProgramState.texts.gLangAutoPresetKey;
constinit LangCollection& gLangPutPreKey = detail::gProgramState.texts.gLangPutPreKey;
constinit LangCollection& gLangExportReport = detail::gProgramState.texts.gLangExportReport;
constinit LangCollection& gLangResetReport = detail::gProgramState.texts.gLangResetReport;
constinit LangCollection& gLangImportExport = detail::gProgramState.texts.gLangImportExport;
constinit LangCollection& gLangScrollMSG = detail::gProgramState.texts.gLangScrollMSG;
constinit LangCollection& gLangAbout = detail::gProgramState.texts.gLangAbout;
constinit LangCollection& gLangOtherFiles = detail::gProgramState.texts.gLangOtherFiles;
constinit LangCollection& gLangFTP = detail::gProgramState.texts.gLangFTP;
constinit LangCollection& gParDiscount = detail::gProgramState.texts.gParDiscount;
constinit LangCollection& gParMemdisc = detail::gProgramState.texts.gParMemdisc;
constinit LangCollection& gParEANDisp = detail::gProgramState.texts.gParEANDisp;
constinit LangCollection& gParEANEdit = detail::gProgramState.texts.gParEANEdit;
constinit LangCollection& gParSSTabSymbol = detail::gProgramState.texts.gParSSTabSymbol;
constinit LangCollection& gParCountry = detail::gProgramState.texts.gParCountry;
constinit LangCollection& gParImportExportItem = detail::gProgramState.texts.gParImportExportItem;
constinit LangCollection& gParFunctionKey = detail::gProgramState.texts.gParFunctionKey;
constinit LangCollection& gParPresetKey = detail::gProgramState.texts.gParPresetKey;
constinit LangCollection& gParRSData = detail::gProgramState.texts.gParRSData;
constinit LangCollection& gParReportType = detail::gProgramState.texts.gParReportType;

} // namespace quorvane

namespace quorvane::settings {

// Built once, on the first call. The order is the loading order. problems() groups the sections by
// file from the `file` column, so a new collection needs only a row here with its file and
// section.
const QList<TextCollectionSource>& textCollectionSources()
{
    using namespace paths;
    static const QList<TextCollectionSource> sources{
        {&gLangOther, LanguageFile, "frm_OTHER"},
        {&gLangMainCmd, LanguageFile, "frmMain_cmd"},
        {&gLangMainMenu, LanguageFile, "frmMain_Menu"},
        {&gLangMainGrid, LanguageFile, "frmMain_flexgrid"},
        {&gLangMainTab, LanguageFile, "frmMain_sstab"},
        {&gLangStringEdit, LanguageFile, "frmStringEdit"},
        {&gLangMsg, LanguageFile, "msgbox"},
        {&gLangProperties, LanguageFile, "frm_Properties"},
        {&gLangScProperties, LanguageFile, "frm_ScProperties"},
        {&gLangFlexiBarcode, LanguageFile, "frm_FlexiBarcode"},
        {&gLangSearch, LanguageFile, "frm_Search"},
        {&gLangTranslate, LanguageFile, "frm_Translate"},
        {&gLangPresetKey, LanguageFile, "frm_PresetKey"},
        {&gLangAutoPresetKey, LanguageFile, "frm_AutoPresetKey"},
        {&gLangPutPreKey, LanguageFile, "frm_PutPreKey"},
        {&gLangExportReport, LanguageFile, "frm_ExportReportData"},
        {&gLangResetReport, LanguageFile, "frm_ResetReportData"},
        {&gLangImportExport, LanguageFile, "frm_ImportOrExport"},
        {&gLangScrollMSG, LanguageFile, "frm_ScrollMSG"},
        {&gLangAbout, LanguageFile, "frm_About"},
        {&gLangOtherFiles, LanguageFile, "frm_OtherFiles"},
        {&gLangFTP, LanguageFile, "frm_FTPDataTrans"},
        {&gParDiscount, ParameterFile, "discount"},
        {&gParMemdisc, ParameterFile, "Memdisc"},
        {&gParEANDisp, ParameterFile, "EAN_DISP"},
        {&gParEANEdit, ParameterFile, "EAN_EDIT"},
        {&gParSSTabSymbol, ParameterFile, "SSTab_Symbol"},
        {&gParCountry, ParameterFile, "SYS_Country"},
        {&gParImportExportItem, ParameterFile, "ImportOrExportItem"},
        {&gParFunctionKey, ParameterFile, "FunctionKey"},
        {&gParPresetKey, ParameterFile, "PresetKey"},
        {&gParRSData, ParameterFile, "RSData"},
        {&gParReportType, ParameterFile, "ReportType"},
    };
    return sources;
}

namespace {

// The message texts that report failures, as the English block has them.
constexpr std::pair<const char*, const char*> kMessageStandIns[] = {
    {"linkADO", "Cannot connect to the database!"},
    {"ftpPrepareError", "The transfer could not be prepared:"},
    {"translateFileInvalid",
     "The language file cannot be translated here: its language blocks do not run line for "
     "line in parallel, or it is too long."},
    {"fileReadErr", "The file could not be read:"},
    {"presetKeyFileErr", "The preset-key file cannot be used:"},
    {"printErr", "The key sheet could not be printed."},
    {"dbWriteErr", "The data could not be saved in the database:"},
    {"fileWriteErr", "The file could not be written:"},
    {"charRefused", "This character cannot be stored in the code page of the system:"},
    {"commaRefused", "A comma cannot be stored here: the scale would read it as the end of the field."},
    {"dbReadErr", "The data could not be read from the database:"},
    {"treeSkipped", "These records cannot be shown in the tree and were left out:"},
    {"treeNoParent", "the node it belongs under is missing"},
    {"treeTwice", "a node with the same numbers is shown already"},
    {"helpOpenErr", "The help file cannot be opened:"},
    {"pluRecordKept", "These PLUs could not be encoded and keep their previous scale records:"},
    {"langFileErr",
     "These language or parameter files cannot be read, or lack the language groups named after "
     "them; the windows show the names of the texts they lack:"},
    {"dumpFilesChanged",
     "These saved files are not as the last exit wrote them. What could be read of them has been loaded; the next exit "
     "keeps the files of their tables as they are now, with \".bak\" added to their names:"},
    {"dumpSetUnmarked",
     "The saved data carry no mark that the exit which wrote them ended, so whether these files are whole cannot be "
     "told. What could be read of them has been loaded; the next exit keeps them as they are now, with \".bak\" added "
     "to their names:"},
    {"dumpMarkerDamaged",
     "The mark that the exit which wrote the saved data ended does not read whole or fails its own check, so whether "
     "these files are whole cannot be told. What could be read of them has been loaded; the next exit keeps them as "
     "they are now, with \".bak\" added to their names:"},
    {"pluNodeMissing",
     "These PLUs belong to a store or section that does not exist, so the store tree does not show them where they "
     "belong:"},
    {"crashKeptDb",
     "The last run of Quorvane did not end normally; the data saved at the last orderly exit have been loaded. The "
     "working database of that run has been kept as:"},
    {"crashAfterSaving",
     "The last exit of Quorvane did not finish, but it had saved the data: those data have been loaded. The working "
     "database of that run has been kept as:"},
    {"keptDbOffer",
     "The last exit could not save the data and kept the working database with the work of that run. Load it? Yes: go "
     "on with that work. No: load the data saved at the exit before; the kept database stays where it is. When it "
     "was last written, what it holds and where it is:"},
    {"keptDbUnusable",
     "The kept working database cannot be used; it stays where it is, and the data saved at the exit before are "
     "loaded:"},
    {"keptDbNextStart", "The next start offers to load it."},
    {"keptDbNotInCodePage",
     "It holds texts that the code page of this run cannot hold, which no exit can save: taken back, the working "
     "database is kept again at every exit until they are renamed. Take it back and rename them, or close this box by "
     "its title bar without answering and start Quorvane with the code page that wrote them (GBK under a Chinese "
     "locale, for example LANG=zh_CN.UTF-8; windows-1252 under any other): it is offered again then. The code page "
     "and the texts:"},
};

} // namespace

namespace {

// The parameters the program ships, compiled in from data/ini.
const TwoLevelFile& builtInParameters()
{
    // Initialized once, when the first parameter section is missing from a group. The file is a Qt
    // resource compiled into the program, and if it is absent, qFatal stops the program.
    static const TwoLevelFile file = [] {
        QFile shipped(QStringLiteral(":/defaults/ParameterPLU.ini"));
        if (!shipped.open(QIODevice::ReadOnly))
            qFatal("The built-in parameter file is missing");
        return TwoLevelFile::fromBytes(shipped.readAll());
    }();
    return file;
}
// The group read from the built-in file, whatever group was asked for.
const QString kBuiltInGroup = QStringLiteral("Standard");

} // namespace

const TwoLevelFile& TextFiles::fileOf(const char* file) const
{
    // Chosen by comparing the text, not the pointer: any name equal to the parameter file's goes
    // to m_parameter, and every other name to m_language. The const methods fill these mutable
    // members, so one TextFiles reads each file once, and the references it returns stay valid
    // while it lives.
    std::optional<TwoLevelFile>& read = qstrcmp(file, paths::ParameterFile) == 0 ? m_parameter : m_language;
    if (!read)
        read.emplace(programPath(QLatin1String(file)));
    return *read;
}

void TextFiles::load(const TextCollectionSource& source, const QString& group) const
{
    const TwoLevelFile& file = fileOf(source.file);
    // The fallback is decided per section. A group that has other parameter sections but not this
    // one still takes this section from the built-in file. Language sections have no fallback and
    // load from the file as it stands.
    const QString section = QLatin1String(source.section);
    // A group without one of its sections lacks it as much as a missing group does: an empty EAN_EDIT would leave
    // every fixed bar format without its definition.
    if (qstrcmp(source.file, paths::ParameterFile) == 0 && !file.hasSections(group, {section}))
        builtInParameters().loadSection(kBuiltInGroup, section, *source.collection);
    else
        file.loadSection(group, section, *source.collection);
    // Added after the file's section has loaded, so the file's texts for these keys win. Only the
    // message collection gets these texts.
    if (source.collection == &gLangMsg)
        for (const auto& [key, text] : kMessageStandIns)
            gLangMsg.add(QLatin1String(key), QLatin1String(text)); // a key the file has keeps its text
}

QStringList TextFiles::problems(const QStringList& groups) const
{
    QStringList problems;
    // Sections are gathered per file from textCollectionSources, so the check asks for exactly the
    // sections that load() reads.
    for (const char* name : {paths::LanguageFile, paths::ParameterFile}) {
        QStringList sections;
        for (const TextCollectionSource& source : textCollectionSources())
            if (qstrcmp(source.file, name) == 0)
                sections << QLatin1String(source.section);
        const QString path = text::nativePath(programPath(QLatin1String(name)));
        const TwoLevelFile& file = fileOf(name);
        // An unreadable file is reported by its path alone, and its groups are not checked.
        if (!file.isWhole()) {
            problems << path;
            continue;
        }
        QStringList lacking;
        // A parameter group reported here as lacking sections was still filled from the built-in
        // file by load(), so a listed problem does not mean its collections are empty. A line
        // reads as the native path followed by, for example, ": <Standard>".
        for (const QString& group : groups)
            if (!file.hasSections(group, sections))
                lacking << QLatin1Char('<') + group + QLatin1Char('>');
        if (!lacking.isEmpty())
            problems << path + QStringLiteral(": ") + lacking.join(QStringLiteral(", "));
    }
    return problems;
}

QStringList loadTextCollections(const QString& group)
{
    // One TextFiles serves the whole pass, so each of the two files is read once for all 33 loads,
    // and problems() reuses those same reads.
    const TextFiles files;
    for (const TextCollectionSource& source : textCollectionSources())
        files.load(source, group);
    // Only the one group is checked, though problems() accepts several.
    return files.problems({group});
}

// Assigning a default-constructed TextCollections empties every collection at once, instead of
// clearing each one by name.
void releaseTextCollections() { programState().texts = TextCollections(); }

} // namespace quorvane::settings
