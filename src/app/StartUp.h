#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane::app {

enum class MessageIcon { Information, Exclamation, Critical };

// What the loading window does for the start-up sequence, which itself needs no widget.
class StartUpView {
public:
    virtual ~StartUpView() = default;
    virtual void setProgressText(const QString& text) = 0;
    virtual void showLoadingWindow() = 0;
    // `key`: the language key of the text's first line, when it comes from one.
    virtual void showMessage(const QString& text, MessageIcon icon, const QString& key = QString()) = 0;
    // A question with Yes and No, taken from the language key `key`: true for Yes; nothing when it was not answered
    // (its box closed by a quit, a close-all or the window manager).
    virtual std::optional<bool> askYesNo(const QString& key, const QString& text) = 0;
    // Whether a quit event (what a session's logout delivers) has come since the start began.
    virtual bool quitRequested() const = 0;
    virtual void showMainWindow() = 0;
};

// True when the language file, the parameter file and the settings file all exist; `missing` gets the path of
// each that does not.
bool CheckSourceFiles(QStringList* missing = nullptr);

enum class StartUpResult {
    Started, // the main window is up
    Failed,  // the program has to end: the message has been shown
    Ended,   // a quit came, or the question asked was not answered: the program ends without a word
};

// The start-up sequence: configuration check, settings, the 33 text collections, the working database
// built and opened, the dumps reloaded, the main window shown. Unless started, no dump, configuration file or
// earlier working database has been changed.
// A database with the work of an earlier run that no dumps hold (a run ended without its exit, or an exit that could
// not save: app/WorkingDatabase.h) is offered back once, saying when it was last written, what it holds and which of
// its texts the code page cannot hold (no exit could save them), after it is checked as a working database; one that
// fails the check is named and left where it is, and an offer left unanswered (a quit, its box closed) ends the start
// with nothing changed. Of several, the newest is offered and the others are named in its box, each offered at a
// later start. A part of the program folder passed over for another spelling, both holding files, is named at the
// end.
StartUpResult RunStartUp(StartUpView& view);

struct ShutdownResult {
    bool saved = false;   // the new dumps are in place and the working database is deleted
    QString error;        // the message for the operator when not saved
    QStringList warnings; // to show in one message
};

// The shutdown: every table dumped as one new set that replaces the old one, the database closed, the
// text collections released, the working database deleted (kept when the dumps failed), the instance
// lock released.
ShutdownResult EndProgram();

} // namespace quorvane::app
