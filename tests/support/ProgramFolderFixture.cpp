/*
 * Prepares a copy of the program folder for tests, records message boxes, and helps with windows,
 * texts and tables. The fixture sets the ANSI code page and copies the source data folder into its
 * temporary directory. It then adds the AccessData, temp and Database folders, supplies
 * Database/abc.txt from the source schema if the copy lacks it, and makes the copy the program
 * folder. Any failed step makes m_valid false. MessageRecorder handles every message box while it
 * lives.
 */
#include "ProgramFolderFixture.h"

#include "platform/db/Connection.h"
#include "platform/text/Ansi.h"
#include "settings/TextCollections.h"
#include "state/ProgramFolder.h"
#include "state/SharedData.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace quorvane::test {

QString schemaSource() { return QStringLiteral(QUORVANE_SOURCE_DATA_DIR "/Database/abc.txt"); }

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir src(from);
    for (const QFileInfo& fi : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        // Stops at the first failure; a file already at the target is not overwritten, so its copy
        // fails.
        if (fi.isDir() ? !copyFolder(fi.filePath(), target) : !QFile::copy(fi.filePath(), target))
            return false;
    }
    return true;
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

ProgramFolderFixture::ProgramFolderFixture()
{
    text::setAnsiCodePage(QStringLiteral("windows-1252"));
    m_valid = m_dir.isValid() && copyFolder(QStringLiteral(QUORVANE_SOURCE_DATA_DIR), m_dir.path())
        && QDir().mkpath(file(QStringLiteral("AccessData"))) && QDir().mkpath(file(QStringLiteral("temp")))
        && QDir().mkpath(file(QStringLiteral("Database")));
    // The schema file is copied only when the copied data does not already hold one.
    if (m_valid && !QFileInfo::exists(file(QStringLiteral("Database/abc.txt"))))
        m_valid = QFile::copy(schemaSource(), file(QStringLiteral("Database/abc.txt")));
    // Called even when m_valid is false.
    setProgramFolder(m_dir.path());
}

MessageRecorder::MessageRecorder()
{
    // Each request is recorded, then passed to onMessage. Yes/No and Yes/No/Cancel boxes get the
    // answer in yesNo, and every other box gets MsgOk.
    ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
        messages << r;
        if (onMessage)
            onMessage(r);
        switch (r.buttons) {
        case ui::MsgButtons::YesNo:
        case ui::MsgButtons::YesNoCancel:
            return int(yesNo);
        default:
            return int(ui::MsgOk);
        }
    });
}

// The handler captures this, so the destructor removes it before the recorder goes.
MessageRecorder::~MessageRecorder() { ui::setMsgBoxHandler(nullptr); }

QWidget* findWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

void closeMainWindow()
{
    if (QWidget* w = findWindow(QStringLiteral("frmMain")))
        w->close();
    // Deletes any widget queued with deleteLater right away, such as a window closed with
    // delete-on-close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void loadTexts(const QString& group) { settings::loadTextCollections(group); }

void emptyTables(std::initializer_list<const char*> tables)
{
    // All the deletes run in one transaction that is committed at the end.
    db::Transaction tx(gDBConnection);
    for (const char* table : tables)
        gDBConnection.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    tx.commit();
}

} // namespace quorvane::test
