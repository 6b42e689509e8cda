#include "state/ProgramFolder.h"

#include "state/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorvane {

namespace {
QString& folder() { return programState().programFolder; }

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// A folder with an entry, a file with a byte, a link: what a copy or a run has put there.
bool holdsSomething(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isDir())
        return !QDir(path).isEmpty(kEveryEntry);
    return entry.size() > 0 || entry.isSymLink();
}

// One spelling of a part: the entries so named whatever their case, and those that begin so and go on with a dot (the
// set of dumps an exit left beside its folder while renaming it).
struct Spelling {
    QString name;
    bool named = false;  // an entry is spelled so exactly
    QStringList holding; // the paths of those entries that hold something
};

// The spellings of `name` in `parent`, its own first, then as the folder lists them.
QList<Spelling> spellingsIn(const QString& parent, const QString& name)
{
    QList<Spelling> found{{name, false, {}}};
    for (const QString& entry : QDir(parent).entryList(kEveryEntry, QDir::Name)) {
        const bool whole = entry.size() == name.size();
        if ((!whole && (entry.size() < name.size() || entry[name.size()] != QLatin1Char('.')))
            || QStringView(entry).left(name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString spelling = entry.left(name.size());
        auto it = std::find_if(found.begin(), found.end(), [&](const Spelling& s) { return s.name == spelling; });
        if (it == found.end())
            it = found.insert(found.end(), Spelling{spelling, false, {}});
        it->named = it->named || whole;
        if (const QString path = parent + QLatin1Char('/') + entry; !whole || holdsSomething(path))
            it->holding << path;
    }
    return found;
}

// The spelling a path takes: the first that holds something, its own first, so that data copied in beside an empty
// folder of the ready program folder are found; else an entry so named, its own first; else its own.
qsizetype takenSpelling(const QList<Spelling>& spellings)
{
    const auto holds = std::find_if(spellings.begin(), spellings.end(),
                                    [](const Spelling& s) { return !s.holding.isEmpty(); });
    if (holds != spellings.end())
        return holds - spellings.begin();
    const auto named = std::find_if(spellings.begin(), spellings.end(), [](const Spelling& s) { return s.named; });
    return named == spellings.end() ? 0 : named - spellings.begin();
}

QString spellingIn(const QString& parent, const QString& name)
{
    const QString path = parent + QLatin1Char('/') + name;
    if (holdsSomething(path)) // spelled as asked, and no empty stand-in
        return name;
    const QList<Spelling> spellings = spellingsIn(parent, name);
    return spellings[takenSpelling(spellings)].name;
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

QStringList programPathsPassedOver(const QString& relative)
{
    QStringList passedOver;
    QString path = programFolder();
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QList<Spelling> spellings = spellingsIn(path, part);
        const qsizetype taken = takenSpelling(spellings);
        for (qsizetype i = 0; i < spellings.size(); ++i)
            if (i != taken) // what holds something there, as the one taken does
                passedOver << spellings[i].holding;
        path += QLatin1Char('/') + spellings[taken].name;
    }
    return passedOver;
}

} // namespace quorvane
