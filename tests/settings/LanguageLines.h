#pragma once

// The small language files the translation editor's tests write, shared by its core and window tests.

#include "platform/text/Ansi.h"

#include <QStringList>

namespace quorvane::test {

// The lines as the file holds them: GB18030, CR LF after each.
inline QByteArray crlf(const QStringList& lines)
{
    return text::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), text::Encoding::Gb18030);
}

// Two blocks of five lines, each ending in an empty line, then the same four lines again without it. The
// standard text "Al" is shorter than half its translation.
inline QStringList fourteenLines()
{
    return {"<Standard>", "[frm_Test]", "a=Al", "b=Beta = B", "",           "<Chinese>", "[frm_Test]",
            "a=甲",       "b=乙",       "",     "<Other>",    "[frm_Test]", "a=Alpha",   "b=Beta = B"};
}

} // namespace quorvane::test
