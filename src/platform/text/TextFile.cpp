/*
 * Text-file helpers shared by the program's readers and writers: splitting joined text back into
 * lines, trimming blanks, finding and blanking control characters, opening only regular files,
 * reading and writing whole files in a code page, and the blank-padded number line of the
 * program's own files. readLines takes its raw lines from readFileLines and decodes each one
 * alone. writeLines joins the lines, encodes them once and hands the bytes to writeFileAtomically,
 * so a character the code page cannot hold fails the write before the file is touched.
 */
#include "platform/text/TextFile.h"

#include "platform/text/LineReader.h"
#include "platform/text/Paths.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::text {

QList<QStringView> splitLineViews(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\n')) {
            qsizetype end = i;
            // A CR counts only just before an LF, so "a\r\nb\n" gives "a" and "b" while a lone CR
            // stays in its line. The end > start test keeps the check from reading the previous
            // line's LF, or from reading before the text when the first line is empty.
            if (end > start && text[end - 1] == QLatin1Char('\r'))
                --end;
            lines << text.mid(start, end - start);
            start = i + 1;
        }
    }
    // Text after the last LF becomes a final line; a final LF adds no empty line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    const QList<QStringView> views = splitLineViews(text);
    lines.reserve(views.size());
    for (QStringView line : views)
        lines << line.toString();
    return lines;
}

QStringView trimBlanks(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

bool openRegularFile(QFile& file, QString* error)
{
    // Opened without waiting (a pipe without a writer would block the open itself), then judged by what was
    // opened, so nothing can be put in its place between the look and the open.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failWith(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = S_ISDIR(st.st_mode) ? QStringLiteral("Not a regular file: a folder")
                                                   : QStringLiteral("Not a regular file: a pipe or a device");
        ::close(fd);
        return failWith(error, reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The file owns the descriptor from here on, whether or not it opens.
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) || failWith(error, file.errorString());
}

bool readFile(const QString& path, QByteArray* bytes, QString* error)
{
    QFile f(path);
    QString reason;
    if (!openRegularFile(f, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(nativePath(path), reason);
        return false;
    }
    *bytes = f.readAll();
    // readAll does not report a failure by itself, so the device's error is checked after it.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(nativePath(path), f.errorString());
        return false;
    }
    return true;
}

QString controlCharacterRefusal(QStringView text)
{
    // Only the first control character is named, padded to four hex digits: ESC gives "U+001b".
    for (const QChar c : text)
        if (isControl(c))
            return QStringLiteral("a control character (U+%1)").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return {};
}

QString blankControls(QString text)
{
    for (QChar& c : text)
        if (isControl(c))
            c = QLatin1Char(' ');
    return text;
}

bool readLines(const QString& path, Encoding encoding, QStringList* lines, QString* error)
{
    QList<QByteArray> raw;
    if (!readFileLines(path, &raw, error))
        return false;
    // Line by line: neither code page uses CR or LF inside a character, and no line lends a byte to the next.
    Decoder decoder(encoding);
    lines->clear();
    lines->reserve(raw.size());
    for (const QByteArray& line : std::as_const(raw)) {
        *lines << (line.isEmpty() ? QString() : decoder.decode(line));
        decoder.resetState();
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, Encoding encoding, QString* error)
{
    QString text;
    for (const QString& line : lines) {
        // Every line, the last one included, ends with CR LF.
        text += line;
        text += QLatin1String("\r\n");
    }
    bool ok = true;
    const QByteArray bytes = encode(text, encoding, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot write %1: a character cannot be stored in code page %2.")
                         .arg(nativePath(path),
                              encoding == Encoding::Gb18030 ? QStringLiteral("GB18030") : ansiCodePage());
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

int formatNumberLine(qint64 value, char* out)
{
    char* p = out;
    if (value >= 0)
        *p++ = ' ';
    // The bound leaves one place for the closing blank. qint64's lowest value takes 20 characters
    // with its sign, and the largest takes 19 digits after the leading blank, so at most 21 of the
    // 22 places are used.
    p = std::to_chars(p, out + NumberLineMaxSize - 1, value).ptr; // 20 characters at most
    *p++ = ' ';
    // 16 gives " 16 " (length 4); -5 gives "-5 " (length 3).
    return int(p - out);
}

QString numberLine(qint64 value)
{
    char line[NumberLineMaxSize];
    // The buffer is not terminated; the returned length says how much of it to take.
    return QString::fromLatin1(line, formatNumberLine(value, line));
}

bool readNumberLine(QStringView line, qint64* value)
{
    const QStringView t = trimBlanks(line);
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (!t.isEmpty() && (negative || t[0] == QLatin1Char('+')))
        ++i;
    // A lone sign or an empty line fails. 18 digits stay at or under 999,999,999,999,999,999,
    // below qint64's limit, so n cannot overflow. Leading zeros count toward the 18.
    if (i == t.size() || t.size() - i > 18) // 18 digits cannot overflow
        return false;
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
        n = n * 10 + (t[i].unicode() - '0');
    }
    *value = negative ? -n : n;
    return true;
}

} // namespace quorvane::text
