/*
 * Tests the text layer: splitting strings into lines, the byte-level line reader over files,
 * conversion to and from the configured ANSI code page, ASCII detection, and the writer that
 * replaces a file only once every byte is written and committed. Each test has a matching _data
 * slot that fills rows through test::addDataRows, and the test reads one row at a time with
 * QFETCH. Tests that change the code page set it back to windows-1252 at the end, so later rows
 * and tests start from the same page. Files are always written into a QTemporaryDir, so each row
 * starts from an empty folder.
 */
#include "platform/text/Ansi.h"
#include "platform/text/LineReader.h"
#include "platform/text/TextFile.h"
#include "support/DataRows.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;

namespace {

// A loaded file's bytes and the lines the one line reader gives of it.
struct LinesRow {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines{};
};

} // namespace

// One row for text::splitLines. The defaults give empty text that is expected to yield no lines.
struct SplittingRow {
    const char* name;
    QString text{};
    QStringList lines{};
};

// One row for toAnsi and fromAnsi under a code page. When ok is false, only the reported failure
// is checked and bytes is ignored.
struct CodePagesRow {
    const char* name;
    QString codePage = "windows-1252";
    QString text;
    QByteArray bytes{};
    bool ok = true;
};

// keeps is the value that ansiKeepsAscii() should return once codePage is set. It defaults to
// false for pages expected to lose plain ASCII.
struct AsciiAsItIsRow {
    const char* name;
    QString codePage;
    bool keeps = false;
};

// ascii is the value that text::isAscii should return for bytes. The empty default row expects
// true.
struct AsciiBytesRow {
    const char* name;
    QByteArray bytes{};
    bool ascii = false;
};

// The writer writes size bytes of a repeating a–z pattern. replaced means the new bytes are
// expected to be on disk and no failure text is reported.
struct WriterKeepsTheOldFileUnlessAllIsWrittenRow {
    const char* name;
    int size;
    int chunk = 0;    // 0: the whole file in one write
    qint64 limit = 0; // 0: no limit, no child
    bool commit = true;
    bool replaced = false;
};

// Qt Test runs each private slot as a test, and feeds a slot named X from the rows that X_data
// adds.
class TestText : public QObject {
    Q_OBJECT

private slots:
    void splitting_data()
    {
        // The rows show that both CR LF and a bare LF end a line, that a final line end adds no
        // empty line, and that a CR not followed by LF stays inside the line.
        test::addDataRows<SplittingRow>({
            {.name = "empty"},
            {.name = "final line end adds no line", .text = "a\r\nb\r\n", .lines = QStringList{"a", "b"}},
            {.name = "no final line end", .text = "a\r\nb", .lines = QStringList{"a", "b"}},
            {.name = "empty lines kept", .text = "a\r\n\r\n", .lines = QStringList{"a", ""}},
            {.name = "only a line end", .text = "\r\n", .lines = QStringList{""}},
            {.name = "LF", .text = "a\nb\n", .lines = QStringList{"a", "b"}},
            {.name = "lone CR stays in the line", .text = "a\rb\r\n", .lines = QStringList{"a\rb"}},
        });
    }

    void splitting()
    {
        QFETCH(SplittingRow, row);
        // The rows are compared as a whole list, so the test catches an extra or missing empty
        // line as well as a wrong one.
        QCOMPARE(text::splitLines(row.text), row.lines);
    }

    // Whatever wrote a file the program loads, each line comes back whole and alone.
    void lineReader_data()
    {
        // The 65535 x bytes put the next byte at offset 65535, the last byte of a 64 KiB block.
        // The rows show that a run of CRs ending in LF counts as one line end, while CRs not
        // followed by LF each end a line. For example, "c\r\rd" gives c, "" and d.
        const QByteArray full(64 * 1024 - 1, 'x'); // its CR ends the first block, its LF begins the next
        // clang-format off
        test::addDataRows<LinesRow>({
            {.name = "CR LF",                    .bytes = "a\r\nb\r\n",           .lines = {"a", "b"}},
            {.name = "LF",                       .bytes = "a\nb\n",               .lines = {"a", "b"}},
            {.name = "lone CR",                  .bytes = "a,1\rb,2\r",           .lines = {"a,1", "b,2"}},
            {.name = "mixed, no final line end", .bytes = "a\rb\r\nc\nd",         .lines = {"a", "b", "c", "d"}},
            {.name = "empty lines",              .bytes = "a\r\n\rb\n\n\r",       .lines = {"a", "", "b", "", ""}},
            {.name = "CRs before an LF end one", .bytes = "a\r\r\nb\r\r\r\nc\r\rd", .lines = {"a", "b", "c", "", "d"}},
            {.name = "CR CR LF across blocks",   .bytes = full + "\r\r\nb\r\r",     .lines = {full, "b", ""}},
            {.name = "an empty last line",       .bytes = "a\r\n\r\n",            .lines = {"a", ""}},
            {.name = "a byte-order mark",        .bytes = "\xEF\xBB\xBF" "a\r\n",  .lines = {"a"}},
            {.name = "only a byte-order mark",   .bytes = "\xEF\xBB\xBF"},
            {.name = "the mark elsewhere kept",  .bytes = "a\xEF\xBB\xBF\n\xEF\xBB\xBF", .lines = {"a\xEF\xBB\xBF", "\xEF\xBB\xBF"}},
            {.name = "CR LF across two blocks",  .bytes = full + "\r\nb",        .lines = {full, "b"}},
        });
        // clang-format on
    }

    // Runs the byte reader over a file holding exactly the row's bytes. Each line comes back
    // without its line end.
    void lineReader()
    {
        QFETCH(LinesRow, row);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PLU0UALL.csv"));
        // The bytes go to disk unchanged, so the reader sees any byte-order mark and every mix of
        // line ends exactly as the row spells them.
        QVERIFY(text::writeFileAtomically(path, row.bytes));
        QList<QByteArray> lines;
        // The rows show that readFileLines drops a UTF-8 byte-order mark only at the very start of
        // the file. The same three bytes later in the file stay in the line.
        QVERIFY(text::readFileLines(path, &lines));
        QCOMPARE(lines, row.lines);
    }

    // In the windows-1252 rows, the euro sign maps to 0x80. The bytes 0x81, 0x8D, 0x8F, 0x90 and
    // 0x9D round-trip as the C1 characters with the same numbers. Any character the page cannot
    // hold makes toAnsi report failure.
    void codePages_data()
    {
        // clang-format off
        test::addDataRows<CodePagesRow>({
            {.name = "1252 latin", .text = QStringLiteral("Caf\u00E9 \u20AC5"), .bytes = QByteArray("Caf\xE9 \x80" "5")},
            {.name = "1252 bytes without a character", .text = QStringLiteral("\u0081\u008D\u008F\u0090\u009D"), .bytes = "\x81\x8D\x8F\x90\x9D"},
            {.name = "1252 refuses Chinese", .text = QStringLiteral("\u4E2D"), .ok = false},
            {.name = "GBK Chinese", .codePage = "GBK", .text = QStringLiteral("\u4E2D\u6587A"), .bytes = QByteArray("\xD6\xD0\xCE\xC4" "A")},
            {.name = "GBK refuses Hebrew", .codePage = "GBK", .text = QStringLiteral("\u05D0"), .ok = false},
        });
        // clang-format on
    }

    void codePages()
    {
        QFETCH(CodePagesRow, row);
        text::setAnsiCodePage(row.codePage);
        bool encoded = false;
        // encoded tells whether every character had a byte in the page. The output is compared
        // only when that is expected.
        const QByteArray out = text::toAnsi(row.text, &encoded);
        QCOMPARE(encoded, row.ok);
        if (row.ok) {
            QCOMPARE(out, row.bytes);
            // Decoding the encoded bytes must give back the original text, which proves the
            // conversion round-trips for the page.
            QCOMPARE(text::fromAnsi(out), row.text);
        }
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }

    // Text in ASCII goes to and from the code page as it is, without a conversion, only where the code page keeps it.
    void asciiAsItIs_data()
    {
        // Both single-byte windows-1252 and multi-byte GBK are expected to keep ASCII bytes as
        // they are. UTF-16LE and a name with no codec are expected not to.
        test::addDataRows<AsciiAsItIsRow>({
            {.name = "windows-1252", .codePage = "windows-1252", .keeps = true},
            {.name = "GBK", .codePage = "GBK", .keeps = true},
            {.name = "UTF-16", .codePage = "UTF-16LE"},
            {.name = "unknown", .codePage = "no-such-code-page"},
        });
    }

    void asciiAsItIs()
    {
        QFETCH(AsciiAsItIsRow, row);
        text::setAnsiCodePage(row.codePage);
        QCOMPARE(text::ansiKeepsAscii(), row.keeps);
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }

    // The "controls and DEL" row gives its length explicitly, so the embedded NUL stays in the
    // array. The last two rows put a high byte at index 0 of an 8-byte group, and at index 8, just
    // past a full group of eight.
    void asciiBytes_data()
    {
        // clang-format off
        test::addDataRows<AsciiBytesRow>({
            {.name = "empty", .ascii = true},
            {.name = "controls and DEL", .bytes = QByteArray("a\0\r\n\x1b\x7f z", 8), .ascii = true},
            {.name = "first of eight bytes", .bytes = QByteArray("\x80" "bcdefgh")},
            {.name = "after the whole words", .bytes = QByteArray("abcdefgh" "\xe9")},
        });
        // clang-format on
    }

    void asciiBytes()
    {
        QFETCH(AsciiBytesRow, row);
        QCOMPARE(text::isAscii(row.bytes), row.ascii);
    }

    // The text is written in the ANSI page and read back. Under windows-1252, é becomes the single
    // byte 0xE9.
    void writeAndReadLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        QVERIFY(
            text::writeLines(path, {QStringLiteral("one"), QString(), QStringLiteral("\u00E9")}, text::Encoding::Ansi));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every line ends in CR LF, the last one included, and the empty string becomes an empty
        // line between two line ends.
        QCOMPARE(f.readAll(), QByteArray("one\r\n\r\n\xE9\r\n"));
        QStringList lines;
        QVERIFY(text::readLines(path, text::Encoding::Ansi, &lines));
        QCOMPARE(lines, (QStringList{"one", "", "\u00E9"}));
    }

    // Checks that three different failures each report an error and none of them touch the file
    // already on disk.
    void failedWritesLeaveTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.txt"));
        QVERIFY(text::writeFileAtomically(path, "old"));
        QString err;
        // U+4E2D has no byte in windows-1252, so the write fails before replacing anything. The
        // error text names the code page.
        QVERIFY(!text::writeLines(path, {QStringLiteral("\u4E2D")}, text::Encoding::Ansi, &err));
        QVERIFY(err.contains(QLatin1String("code page")));
        // The parent folders do not exist, so this atomic write fails as well and fills err.
        QVERIFY(!text::writeFileAtomically(dir.filePath(QStringLiteral("missing/dir/x.txt")), "x", &err));
        QByteArray back;
        QVERIFY(text::readFile(path, &back));
        QCOMPARE(back, QByteArray("old"));
        // Reading a file that does not exist returns false and fills err.
        QVERIFY(!text::readFile(dir.filePath(QStringLiteral("nothing.txt")), &back, &err));
    }

    // The one writer, whole or a chunk at a time: a disk that refuses bytes (a size limit in a child
    // process) or a write never committed leaves the old file and no temporary file.
    void writerKeepsTheOldFileUnlessAllIsWritten_data()
    {
        // The limited rows set a limit below size, for example 12000 bytes against a 4096-byte
        // limit, so the disk refuses part of the file. The abandoned row writes every chunk but
        // never commits.
        test::addDataRows<WriterKeepsTheOldFileUnlessAllIsWrittenRow>({
            {.name = "whole", .size = 3000, .replaced = true},
            {.name = "in chunks", .size = 100000, .chunk = 4096, .replaced = true},
            {.name = "small file, beyond the limit", .size = 3000, .limit = 1000},
            {.name = "whole, beyond the limit", .size = 12000, .limit = 4096},
            {.name = "in chunks, beyond the limit", .size = 100000, .chunk = 4096, .limit = 50000},
            {.name = "abandoned before commit", .size = 3000, .chunk = 512, .commit = false},
            {.name = "whole, several blocks", .size = 200000, .replaced = true},
            {.name = "in chunks larger than a block", .size = 200000, .chunk = 70000, .replaced = true},
            {.name = "whole, several blocks, beyond the limit", .size = 200000, .limit = 100000},
        });
    }

    void writerKeepsTheOldFileUnlessAllIsWritten()
    {
        QFETCH(WriterKeepsTheOldFileUnlessAllIsWrittenRow, row);
        // The structured binding names the row's fields in declaration order, so it must follow
        // the struct's layout.
        const auto& [rowName, size, chunk, limit, commit, replaced] = row;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PLU0UALL.csv"));
        QVERIFY(text::writeFileAtomically(path, "old"));
        // The a–z pattern repeats every 26 bytes, so a lost or repeated chunk changes the content
        // read back.
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        // Opens the writer, writes the bytes, then commits. It returns an empty string on success,
        // otherwise the writer's failure text, or "not committed" when the writer gave none.
        auto write = [&] {
            text::FileWriter file(path);
            bool ok = file.open();
            // A chunk of 0 steps by the whole size, which makes one write. For size 100000 with
            // chunk 4096, this makes 25 writes, the last of them 1696 bytes. The loop stops at the
            // first write that returns a negative value.
            for (int at = 0; ok && at < size; at += chunk ? chunk : size)
                ok = file.write(bytes.mid(at, chunk ? chunk : size)) >= 0;
            // commit() is called only when every write succeeded and the row wants a commit.
            // Short-circuiting skips it otherwise.
            if (!ok || !commit || !file.commit())
                return file.failure().isEmpty() ? QStringLiteral("not committed") : file.failure();
            return QString();
        };
        // Under a limit, the lambda runs in a child process, and its result comes back as an
        // optional. An empty optional fails the QVERIFY below.
        const std::optional<QString> said = limit ? test::runUnderFileSizeLimit(limit, write) : write();
        QVERIFY(said);
        QCOMPARE(said->isEmpty(), replaced);
        // The failure caused by the size limit must name the target file.
        if (limit)
            QVERIFY2(said->contains(QLatin1String("PLU0UALL.csv")), qPrintable(*said));
        QByteArray back;
        QVERIFY(text::readFile(path, &back));
        QCOMPARE(back, replaced ? bytes : QByteArray("old"));
        // Listing hidden files as well ensures that no temporary file from the writer, dot-named
        // or not, is left beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PLU0UALL.csv"});
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
