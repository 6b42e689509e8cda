/*
 * Tests for reading a two-level text file, where groups in angle brackets hold sections in square
 * brackets, read as GB18030. The collections slot writes each data row's text to a temporary file,
 * loads one group's section into a LangCollection that already holds a stale entry, and compares
 * the entries joined by "|". readGroupSection checks the raw text of a section and the default
 * given when none is found. The last two slots check a missing file and the collection's
 * case-blind lookup, which keeps the order of entries.
 */
#include "support/DataRows.h"
#include "support/TestSupport.h"

#include "platform/text/Ansi.h"
#include "state/TwoLevelReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;

// One case: the file's text, the group and section asked for (by default "G" and "S"), and the
// expected entries as "key=value" joined by "|", or empty when nothing is read.
struct CollectionsRow {
    const char* name;
    QString file;
    QString group = "G";
    QString section = "S";
    QString expected;
};

class TestTwoLevelReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call rewrites the same path, so each read sees only the text just written; GB18030
    // encoding lets the Chinese row's text round-trip.
    QString writeFile(const QString& body)
    {
        const QString path = m_dir.filePath(QStringLiteral("two-level.ini"));
        test::writeFile(path, text::encode(body, text::Encoding::Gb18030));
        return path;
    }

    // Positions in a LangCollection run from 1 to count, so the loop starts at 1; entries k=1 and
    // z=3 give "k=1|z=3".
    static QString entries(const LangCollection& c)
    {
        QStringList out;
        for (int i = 1; i <= c.count(); ++i)
            out << c.keyAt(i) + QLatin1Char('=') + c.at(i);
        return out.join(QLatin1Char('|'));
    }

private slots:
    void collections_data()
    {
        const QString two = QStringLiteral("<Standard>\r\n[S]\r\nk=en\r\n\r\n<Chinese>\r\n[S]\r\nk=cn\r\n");
        // clang-format off
        test::addDataRows<CollectionsRow>({
            {.name = "group in another case", .file = two, .group = "chinese", .expected = "k=cn"},
            {.name = "group line with blanks", .file = QStringLiteral("   <Chinese>   \r\n[S]\r\nk=cn\r\n"), .group = "Chinese", .expected = "k=cn"},
            {.name = "section line with blanks, other case", .file = QStringLiteral("<G>\r\n  [sEcT]  \r\nk=v\r\n"), .section = "Sect", .expected = "k=v"},
            {.name = "blanks around the equals sign", .file = QStringLiteral("<G>\r\n[S]\r\n  key  =  some value  \r\n"), .expected = "key=some value"},
            {.name = "nothing after the equals sign", .file = QStringLiteral("<G>\r\n[S]\r\nk=\r\n"), .expected = "k="},
            {.name = "two equals signs", .file = QStringLiteral("<G>\r\n[S]\r\nk=a=b\r\n"), .expected = "k=a=b"},
            {.name = "next section without empty line joins", .file = QStringLiteral("<G>\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n\r\n[C]\r\nc=3\r\n"), .section = "A", .expected = "a=1|b=2"},
            {.name = "line of blanks does not end the section", .file = QStringLiteral("<G>\r\n[S]\r\na=1\r\n   \r\nb=2\r\n\r\nc=3\r\n"), .expected = "a=1|b=2"},
            {.name = "section of a later group is taken", .file = QStringLiteral("<G>\r\n[X]\r\nx=1\r\n\r\n<H>\r\n[S]\r\ns=2\r\n"), .expected = "s=2"},
            {.name = "missing group", .file = two, .group = "Other", .expected = ""},
            {.name = "missing section", .file = two, .group = "Standard", .section = "T", .expected = ""},
            {.name = "remark lines carry nothing", .file = QStringLiteral("<G>\r\n[S]\r\n; remark\r\nk=v\r\n"), .expected = "k=v"},
            {.name = "duplicate key keeps the first", .file = QStringLiteral("<G>\r\n[S]\r\nk=1\r\nK=2\r\nz=3\r\n"), .expected = "k=1|z=3"},
            {.name = "empty key is passed over", .file = QStringLiteral("<G>\r\n[S]\r\n=1\r\nz=3\r\n"), .expected = "z=3"},
            {.name = "LF line ends", .file = QStringLiteral("<G>\n[S]\nk=v\n\nz=9\n"), .expected = "k=v"},
            {.name = "Chinese text in GB18030", .file = QStringLiteral("<Chinese>\r\n[S]\r\nk=\u4E2D\u6587\r\n"), .group = "Chinese", .expected = QStringLiteral("k=\u4E2D\u6587")},
        });
        // clang-format on
    }

    void collections()
    {
        QFETCH(CollectionsRow, row);
        LangCollection c;
        // Because the expected text never contains this entry, each row also checks that loading
        // first empties the collection, even when the group or section is missing and the expected
        // text is "".
        c.add(QStringLiteral("stale"), QStringLiteral("entry"));
        TwoLevelFile(writeFile(row.file)).loadSection(row.group, row.section, c);
        QCOMPARE(entries(c), row.expected);
        // Loading must leave no scratch file of this name beside the file read.
        QVERIFY(!QFileInfo::exists(QDir(m_dir.path()).filePath(QStringLiteral("$_Chartemp.txx"))));
    }

    void readGroupSection()
    {
        // The text has no final line end, so section L ends with the file; section E holds only an
        // empty line.
        const QString path = writeFile(QStringLiteral("<G>\r\n[S]\r\n  a = 1  \r\nb=2\r\n\r\n[E]\r\n\r\n[L]\r\nx=1"));
        // Blanks at the ends of each line are cut but those around "=" are kept, and every line
        // comes back ending in CR LF.
        QCOMPARE(ReadGroupSection(path, QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("dflt")),
                 QStringLiteral("a = 1\r\nb=2\r\n"));
        // An empty section gives the empty text, not the default.
        QCOMPARE(ReadGroupSection(path, QStringLiteral("G"), QStringLiteral("E"), QStringLiteral("dflt")), QString());
        // The last section may end at the end of the file.
        QCOMPARE(ReadGroupSection(path, QStringLiteral("G"), QStringLiteral("L"), QStringLiteral("dflt")),
                 QStringLiteral("x=1\r\n"));
        // A section missing from its group gives the default, as a missing file does below.
        QCOMPARE(ReadGroupSection(path, QStringLiteral("G"), QStringLiteral("none"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        QCOMPARE(ReadGroupSection(m_dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("G"),
                                  QStringLiteral("S"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
    }

    void missingFileEmptiesTheCollection()
    {
        LangCollection c;
        c.add(QStringLiteral("old"), QStringLiteral("text"));
        TwoLevelFile(m_dir.filePath(QStringLiteral("nowhere.ini")))
            .loadSection(QStringLiteral("G"), QStringLiteral("S"), c);
        // A missing file still empties the collection rather than leaving its old entries.
        QCOMPARE(c.count(), 0);
        // A missing key reads as the key itself, so the gap shows without breaking anything.
        QCOMPARE(c.text(QStringLiteral("linkADO")), QStringLiteral("linkADO"));
    }

    void lookupIgnoresCaseAndKeepsOrder()
    {
        LangCollection c;
        QVERIFY(c.add(QStringLiteral("First"), QStringLiteral("1")));
        QVERIFY(c.add(QStringLiteral("second"), QStringLiteral("2")));
        // A key already held under any case is refused with false, and the first value stays.
        QVERIFY(!c.add(QStringLiteral("FIRST"), QStringLiteral("x")));
        QCOMPARE(c.text(QStringLiteral("first")), QStringLiteral("1"));
        // at counts from 1, so 0 and any position past count give the empty string.
        QCOMPARE(c.at(2), QStringLiteral("2"));
        QCOMPARE(c.at(3), QString());
        QCOMPARE(c.at(0), QString());
    }
};

QTEST_GUILESS_MAIN(TestTwoLevelReader)
#include "tst_twolevelreader.moc"
