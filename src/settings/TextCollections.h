#pragma once

#include "state/LangCollection.h"
#include "state/TwoLevelReader.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

// The 22 sections of the language file, then the 11 of the parameter file: the program-wide names of the
// program state's text collections, bound when the program is loaded, before any code runs. Program state, so they
// stay in `quorvane` with src/state and no caller qualifies them.
extern LangCollection& gLangOther;
extern LangCollection& gLangMainCmd;
extern LangCollection& gLangMainMenu;
extern LangCollection& gLangMainGrid;
extern LangCollection& gLangMainTab;
extern LangCollection& gLangStringEdit;
extern LangCollection& gLangMsg;
extern LangCollection& gLangProperties;
extern LangCollection& gLangScProperties;
extern LangCollection& gLangFlexiBarcode;
extern LangCollection& gLangSearch;
extern LangCollection& gLangTranslate;
extern LangCollection& gLangPresetKey;
extern LangCollection& gLangAutoPresetKey;
extern LangCollection& gLangPutPreKey;
extern LangCollection& gLangExportReport;
extern LangCollection& gLangResetReport;
extern LangCollection& gLangImportExport;
extern LangCollection& gLangScrollMSG;
extern LangCollection& gLangAbout;
extern LangCollection& gLangOtherFiles;
extern LangCollection& gLangFTP;

extern LangCollection& gParDiscount;
extern LangCollection& gParMemdisc;
extern LangCollection& gParEANDisp;
extern LangCollection& gParEANEdit;
extern LangCollection& gParSSTabSymbol;
extern LangCollection& gParCountry;
extern LangCollection& gParImportExportItem;
extern LangCollection& gParFunctionKey;
extern LangCollection& gParPresetKey;
extern LangCollection& gParRSData;
extern LangCollection& gParReportType;

} // namespace quorvane

namespace quorvane::settings {

struct TextCollectionSource {
    LangCollection* collection;
    const char* file; // relative to the program folder
    const char* section;
};

// All 33 in loading order: frm_OTHER first, then the other language sections, then the parameter sections.
const QList<TextCollectionSource>& textCollectionSources();

// The language and parameter files read once, for loading collections from them and telling of their problems.
// Where the parameter file lacks a group, or a section of it, the built-in parameters (those the program ships, in
// its English group) stand in for it: a PLU made, fetched or sent then gets the inherited bar format and the format
// definitions, as with a whole file.
class TextFiles {
public:
    // Loads one collection from the given group of its file. The message texts that report a failure keep a
    // built-in English text where the file lacks theirs, so a failure is never told by a bare key.
    void load(const TextCollectionSource& source, const QString& group) const;
    // One line for each file that cannot be read (its path), and for each that lacks a group of `groups`, or holds
    // one without every section the program loads from it (its path, then those groups). Empty when both are whole.
    QStringList problems(const QStringList& groups) const;

private:
    // Read when first asked for.
    const TwoLevelFile& fileOf(const char* file) const;

    mutable std::optional<TwoLevelFile> m_language;
    mutable std::optional<TwoLevelFile> m_parameter;
};

// Loads every collection from the group, each file read once; returns TextFiles::problems for that group.
QStringList loadTextCollections(const QString& group);
// Empties every collection.
void releaseTextCollections();

} // namespace quorvane::settings
