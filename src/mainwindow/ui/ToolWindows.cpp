#include "mainwindow/ui/ToolWindows.h"

#include "otherfiles/ui/frmOtherFile.h"
#include "otherfiles/ui/frmScrollMSG.h"
#include "platform/StateReset.h"
#include "presetkeys/ui/frmFlexiBarcode.h"
#include "presetkeys/ui/frmPresetKey.h"
#include "reports/ui/frmExportReportData.h"
#include "reports/ui/frmImportOrExport.h"
#include "reports/ui/frmResetReportData.h"
#include "settings/ui/frmTranslate.h"

#include <QHash>

namespace quorvane::mainwindow {

namespace {

struct ToolWindow {
    const char* entry;
    void (*open)(const QString& caption);
};

// The Tool menu's entries and their windows.
const ToolWindow kToolWindows[] = {
    {"menuLanguageTranslate", &openToolWindow<settings::frmTranslate>},
    {"menuEditFlexiBarcode", &openToolWindow<presetkeys::frmFlexiBarcode>},
    {"menuEditPresetKey", &openToolWindow<presetkeys::frmPresetKey>},
    {"menuImportOrExport", &openToolWindow<reports::frmImportOrExport>},
    {"menuExportReport", &openToolWindow<reports::frmExportReportData>},
    {"menuResetReport", &openToolWindow<reports::frmResetReportData>},
    {"menuScrollMSG", &openToolWindow<otherfiles::frmScrollMSG>},
    {"menuEditOtherFiles", &openToolWindow<otherfiles::frmOtherFile>},
};

// Test stand-ins, by entry; none after a reset of the program state.
QHash<QString, ToolOpener> gStandIns;
const ResetWithState kResetStandIns([] { gStandIns.clear(); });

} // namespace

ToolOpener toolWindowOpener(const QString& entry)
{
    // A missing key gives a default, empty std::function, which tests false, so the lookup falls
    // through to the table.
    if (const ToolOpener standIn = gStandIns.value(entry))
        return standIn;
    // A linear scan in table order: with a duplicate entry, the first row wins.
    for (const ToolWindow& tool : kToolWindows)
        if (entry == QLatin1String(tool.entry))
            return tool.open;
    return {};
}

QStringList toolWindowEntries()
{
    QStringList entries;
    for (const ToolWindow& tool : kToolWindows)
        entries << QLatin1String(tool.entry);
    return entries;
}

void setToolWindowOpener(const QString& entry, ToolOpener opener)
{
    // Removing rather than storing an empty opener lets later lookups reach the table again.
    if (opener)
        gStandIns.insert(entry, std::move(opener));
    else
        gStandIns.remove(entry);
}

} // namespace quorvane::mainwindow
