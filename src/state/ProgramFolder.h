#pragma once

#include <QString>
#include <QStringList>

namespace quorvane {

// Every path of the program is built from the program folder (by default the executable's folder).
QString programFolder();
void setProgramFolder(const QString& folder);
// The path of a file or folder of the program folder. Each part of it is found whatever its letter case (a folder
// copied from a system that ignores case may spell "AccessData" as "accessdata"). Where two spellings stand side by
// side, the first that holds something is taken, the spelling given first: the operator's data copied in as
// "accessdata" are found beside the empty "AccessData" the ready program folder ships, and of two that hold data
// the one spelled as shipped is taken, as whichever the program took before; neither is ever written by the other's
// run. A part not found keeps the spelling given, so what is made there is made so.
QString programPath(const QString& relative);
// The entries that hold something under another spelling of a part of that path than the one taken, beside one that
// holds something too: what the program does not read, for the operator to sort out.
QStringList programPathsPassedOver(const QString& relative);

namespace paths {
inline constexpr const char* LanguageFile = "ini/language.ini";
inline constexpr const char* ParameterFile = "ini/ParameterPLU.ini";
inline constexpr const char* PresetKeyFile = "ini/PresetKey.ini";
inline constexpr const char* SettingsFile = "ini/setting.cfg";
inline constexpr const char* SchemaFile = "Database/abc.txt";
inline constexpr const char* WorkingDatabase = "Database/Orvo2005_New.mdb";
inline constexpr const char* DumpFolder = "AccessData";
inline constexpr const char* TempFolder = "temp";
} // namespace paths

} // namespace quorvane
