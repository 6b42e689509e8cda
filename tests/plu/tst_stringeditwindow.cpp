// The text editor's window driven as an operator drives it: typing into the box laid over a line's text cell,
// choosing a font from the list laid over its font cell, Esc, and OK with a save step that fails.

#include "platform/Error.h"
#include "platform/text/Ansi.h"
#include "platform/ui/MessageBox.h"
#include "plu/ui/frmStringEdit.h"
#include "state/SettingsState.h"
#include "state/TextBuffer.h"
#include "support/DataRows.h"
#include "support/ProgramFolderFixture.h"
#include "support/TextLines.h"
#include "support/WindowSteps.h"

#include <QLineEdit>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::plu;

namespace {

// One window scenario, run through test::runSteps and checked on the grid, the messages, the
// display box and the buffer.
struct WindowRow {
    const char* name;
    int mode = EditDescription;
    QString buffer{};       // "code:text|..." (Latin-1)
    QString steps;          // as test::runSteps() takes them
    QString lines;          // the grid's lines after the steps, "font:text|..."
    QString box{};          // the display box after OK; "-" when the window stayed open
    QString message{};      // the key of the one message shown, if any
    bool saveFails = false; // the save step of modes 13 to 16 throws
};

} // namespace

class TestStringEditWindow : public QObject {
    Q_OBJECT

    test::ProgramFolderFixture m_folder;
    // Filled by the handler installed in initTestCase. That handler answers OK to every message,
    // so no box blocks a step.
    QStringList m_messages;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        test::loadTexts();
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            m_messages << r.key;
            return int(ui::MsgOk);
        });
    }

    void window_data()
    {
        // Typing 33 x's at G1 keeps 32. In mode EditIngredient a line in G2 keeps 16 of 20 typed.
        const QString x32(32, QLatin1Char('x')), x20(20, QLatin1Char('x')), x16(16, QLatin1Char('x'));
        const QString font = QStringLiteral("click:gridString(1,2)|");
        // clang-format off
        test::addDataRows<WindowRow>({
            {.name = "33rd byte at G1", .steps = "type:" + x32 + "x|click:cmdOK", .lines = "G1:" + x32, .box = x32},
            {.name = "no code page room", .steps = "type:a|type:中|click:cmdOK", .lines = "G1:a", .box = "a", .message = "charRefused"},
            {.name = "own font's limit", .mode = EditIngredient, .buffer = "1:a|2:b", .steps = font + "press:Return|click:gridString(2,1)|type:" + x20 + "|press:Return", .lines = "G1:a|G2:" + x16, .box = "-"},
            {.name = "font changed", .mode = EditIngredient, .buffer = "1:a", .steps = font + "set:CobFont=1|press:Return|click:gridString(1,1)|type:" + x20 + "|press:Return", .lines = "G2:" + x16, .box = "-"},
            {.name = "Esc in the box", .buffer = "1:a", .steps = "shows:txtGrid=a|type:zz|press:Esc|click:cmdOK", .lines = "G1:a", .box = "a"},
            {.name = "font by mouse", .buffer = "1:a", .steps = font + "choose:CobFont=2|shows:CobFont=2|press:Return|click:cmdOK", .lines = "G3:a", .box = "a"},
            {.name = "refused by mouse", .buffer = "1:" + x20, .steps = font + "choose:CobFont=1|shows:CobFont=0|choose:CobFont=2|press:Return|click:cmdOK", .lines = "G3:" + x20, .box = x20},
            {.name = "Esc in the list", .buffer = "1:a", .steps = font + "set:CobFont=2|press:Esc|click:cmdOK", .lines = "G1:a", .box = "a"},
            {.name = "append, delete", .mode = EditAdvert, .buffer = "1:a", .steps = "click:cmdAppend|type:b|click:cmdInsert|type:c|click:gridString(2,1)|click:cmdDelete", .lines = "G1:a|G1:b", .box = "-"},
            {.name = "save step fails", .mode = EditSpecialMsg, .buffer = "1:a", .steps = "type:b|click:cmdOK", .lines = "G1:b", .box = "-", .message = "dbWriteErr", .saveFails = true},
        });
        // clang-format on
    }
    void window()
    {
        QFETCH(WindowRow, row);
        // Country 0 gives the G1 to G6 fonts named in the expected lines.
        gSettings().gSysCountry = 0;
        m_messages.clear();
        TextBuffer& buffer = stringEditBuffer(row.mode);
        // The changed flag is 0 for an empty buffer and 1 otherwise.
        buffer = TextBuffer{records::BuildTextBytes(test::textLinesOf(row.buffer)),
                            quint8(row.buffer.isEmpty() ? 0 : 1)};
        // This copy is kept to prove the buffer untouched when the window stays open.
        const TextBuffer before = buffer;
        QLineEdit display(QStringLiteral("shown"));
        int saved = 0;
        // The step counts its calls and throws only in the failing row.
        TextSaveStep step = [&](const QByteArray&, const QString&) {
            ++saved;
            if (row.saveFails)
                throw Error(QStringLiteral("disk full"));
        };
        frmStringEdit w(nullptr, row.mode, &display, step);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        test::runSteps(&w, row.steps);
        // A failed step would leave later comparisons meaningless.
        if (QTest::currentTestFailed())
            return;
        // Cells are read in column order 2, 1, giving each line as "font:text".
        QCOMPARE(test::gridCells(&w, QStringLiteral("gridString"), {2, 1}, u':', u'|'), row.lines);
        QCOMPARE(m_messages, row.message.isEmpty() ? QStringList() : QStringList{row.message});
        // "-" means OK did not close the window, so the display box and the buffer must still hold
        // their old contents.
        if (row.box == QLatin1String("-")) {
            QVERIFY(w.isVisible());
            QCOMPARE(display.text(), QStringLiteral("shown"));
            QCOMPARE(buffer.bytes, before.bytes);
        } else {
            QVERIFY(!w.isVisible());
            QCOMPARE(display.text(), row.box);
            QCOMPARE(text::toAnsi(display.text()), records::ParseTextBytes(buffer.bytes, 1).value(0).bytes);
        }
        // Only the failing row expects the save step to be called; every other row expects it
        // never called.
        QCOMPARE(saved, row.saveFails ? 1 : 0);
    }
};

QTEST_MAIN(TestStringEditWindow)
#include "tst_stringeditwindow.moc"
