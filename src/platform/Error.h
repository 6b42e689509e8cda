#pragma once

#include <QString>

#include <stdexcept>

namespace quorvane {

// Errors follow three conventions, each where it belongs:
// - Exceptions for the program's work. Core code (database, records, data files, field rules, imports) throws this
//   base or a subclass with a message fit for the operator and, apart, the technical reason; a window catches it at
//   its boundary with one helper, ui::tryStep (platform/ui/MessageBox.h), which shows both.
// - A result with an error text where a failure is an expected outcome the caller acts on, not the fault of one
//   command: the FTP layer's ftp::Result (a session shows it on the scale's row and goes on or stops), the text-file
//   readers and writers and the connection's open and create (a bool with a `QString* error`, through failWith
//   below), and the start-up and shutdown steps (RunStartUp, ShutdownResult, BuildDatabaseFromSchema's codes),
//   which run before or after any window can catch.
// - qFatal for a fault in the program's own tables and their wiring (a control, panel or menu table, a handler bound
//   to a window of another class, a PLU box without its rule, a table the data-file catalogue lacks): the program
//   stops at once, naming the row, in every build, as no Q_ASSERT would, and the test that opens the window or reads
//   the table fails there. A table that can be checked as the program compiles is checked so instead, the compiler
//   naming the row (a static_assert on a consteval check, TableCheck.h: the PLU field catalogue, the PLU layout table
//   with the data file's own columns, the PLU editor's field table with its import rules and review, the table
//   catalogue's lists).
// No error is swallowed, and none is reported as success.
//
// The one exception base of the program. Core code throws it (or a subclass) with a message fit for the
// operator and, apart, the technical reason; a window catches it at its boundary and shows both.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& reason = QString())
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_reason(reason)
    {
    }

    QString message() const { return m_message; }
    QString reason() const { return m_reason; }
    // The message followed by the reason on a line of its own, when there is one.
    QString fullText() const { return m_reason.isEmpty() ? m_message : m_message + QLatin1Char('\n') + m_reason; }

private:
    QString m_message;
    QString m_reason;
};

// The one way a function with an optional `QString* error` reports a failure: the text goes where the caller
// asked for it (nowhere when it passed nullptr), and the result is false, to return as it stands.
inline bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace quorvane
