#include "state/ProgramFolder.h"

#include "state/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorvane {

namespace {
QString& folder() { return programState().programFolder; }

// The spelling under which `name` stands in `parent`: its own when an entry is so spelled; else that of the entry
// spelled so in another case; else that of entries which begin with it in another case and a dot (the set of
// dumps an exit left beside its folder while renaming it); else its own.
QString spellingIn(const QString& parent, const QString& name)
{
    const QString path = parent + QLatin1Char('/') + name;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return name;
    const QStringList entries = QDir(parent).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    for (const QString& entry : entries)
        if (entry.size() > name.size() && entry[name.size()] == QLatin1Char('.')
            && QStringView(entry).left(name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return entry.left(name.size());
    return name;
}
} // namespace

QString programFolder()
{
    if (folder().isEmpty() && QCoreApplication::instance())
        folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void setProgramFolder(const QString& f) { folder() = QDir::cleanPath(f); }

QString programPath(const QString& relative)
{
    QString path = programFolder();
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QLatin1Char('/') + spellingIn(path, part);
    return path;
}

} // namespace quorvane
