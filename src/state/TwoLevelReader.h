#pragma once

#include "state/LangCollection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

// A two-level file (language, parameter or preset-key file: groups "<name>", each of sections "[name]" of lines)
// read once, by the one line reader, in GB18030 whatever the system's code page, as these files hold several
// languages at once. Every look-up then costs a search of its marks, not of the file: a file of millions of empty
// lines is read once, not once per section. Groups and sections are found whatever their case and the blanks
// around them; a section is searched from its group's line on, past later groups, as the files have always been
// read, and runs to the first empty line.
class TwoLevelFile {
public:
    TwoLevelFile() = default; // no file
    explicit TwoLevelFile(const QString& path);
    // The file's text as bytes (a built-in file).
    static TwoLevelFile fromBytes(const QByteArray& bytes);

    // The file could be read.
    bool isRead() const { return m_read; }
    // A text the look-ups can rely on: read, not empty, no NUL, GB18030 throughout (a UTF-16 file or random bytes
    // are not).
    bool isWhole() const { return m_read && m_lineCount > 0 && m_exact; }

    bool hasGroup(const QString& group) const { return groupLine(group) >= 0; }
    // The lines of the section, each trimmed of blanks and followed by CR LF; nothing when the group or the section
    // is missing.
    std::optional<QString> section(const QString& group, const QString& section) const;
    // Whether the group holds every section named.
    bool hasSections(const QString& group, const QStringList& sections) const;
    // Empties the collection and fills it with the key=value entries of the section.
    void loadSection(const QString& group, const QString& section, LangCollection& collection) const;

private:
    void add(const QString& line); // the next line of the file, decoded
    qsizetype groupLine(const QString& group) const;
    qsizetype sectionLine(qsizetype groupLine, const QString& section) const;

    struct Line {
        qsizetype number; // in the file, from 0
        QString text;     // without the blanks at its ends
    };
    QList<Line> m_lines;                      // the lines that are not empty: an empty line only ends a section
    QHash<QString, QList<qsizetype>> m_marks; // each group and section line, case-folded, to its places in m_lines
    qsizetype m_lineCount = 0;
    bool m_read = false;
    bool m_exact = true;
};

// The lines of one section of one group of a two-level file, each followed by CR LF; the default when the file, the
// group or the section is missing.
QString ReadGroupSection(const QString& file, const QString& group, const QString& section, const QString& defaultText);

} // namespace quorvane
