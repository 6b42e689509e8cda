// The limited edit: the byte and character limits, the digit, decimal and day filters, the code page's refusals,
// for typed, pasted and dropped text.

#include "support/DataRows.h"
#include "support/ProgramFolderFixture.h"

#include "platform/text/Ansi.h"
#include "platform/ui/LimitedEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ValueSetters.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::ui;

namespace {

// Types as the operator does: one key event per character, whatever its script.
void type(QWidget* w, const QString& text)
{
    // Sends one event per QChar, with key code 0 and the character as its text. Each character
    // used in the rows fits in a single QChar.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

} // namespace

// In row "decimal: the sign beside the digits", chars 4 with "123,456" typed gives "123,4",
// because the separator does not count toward the limit. In a GBK row, bytes 5 takes two-byte,
// one-byte, then two-byte characters, filling all 5 bytes and refusing the final "b".
struct LimitedEditRow {
    const char* name;
    QString codePage = "windows-1252";
    int chars = 0;
    int bytes = 0;
    QString filter = "any"; // and after ", " the leading zeros the box's handler drops
    QString start;          // set by code before the limit
    int cursor = -1;        // where the operator types; -1 at the end
    QString typed = "";
    QString pasted = "";
    bool dropped = false; // the pasted text dropped at the end instead
    QString expected;
    // The number of message boxes the recorder must have seen.
    int messages = 0;
};

class TestLimitedEdit : public QObject {
    Q_OBJECT

private slots:
    void limitedEdit_data()
    {
        // Both are single CJK characters, each two bytes in GBK and absent from windows-1252.
        const QString zhong = QStringLiteral("\u4E2D"), wen = QStringLiteral("\u6587");
        // clang-format off
        test::addDataRows<LimitedEditRow>({
            {.name = "digits typed", .chars = 6, .filter = "digits", .start = "", .typed = "12a3", .expected = "123"},
            {.name = "digits: a paste with a letter changes nothing", .chars = 6, .filter = "digits", .start = "12", .pasted = "3x4", .expected = "12"},
            {.name = "digits pasted", .chars = 6, .filter = "digits", .start = "12", .pasted = "345", .expected = "12345"},
            {.name = "characters: typing stops at the limit", .chars = 4, .start = "", .typed = "abcdef", .expected = "abcd"},
            {.name = "characters: a paste is cut", .chars = 4, .start = "ab", .pasted = "cdef", .expected = "abcd"},
            {.name = "a limit leaves a longer text whole", .chars = 6, .filter = "digits", .start = "1234567890", .typed = "1", .expected = "1234567890"},
            {.name = "decimal: one sign", .filter = "decimal", .start = "", .typed = "1,2,3", .expected = "1,23"},
            {.name = "decimal: the sign beside the digits", .chars = 4, .filter = "decimal", .start = "", .typed = "123,456", .expected = "123,4"},
            {.name = "decimal: a paste with a second sign changes nothing", .chars = 4, .filter = "decimal", .start = "1,2", .pasted = "3,4", .expected = "1,2"},
            {.name = "decimal: a drop loses the digits that do not fit", .chars = 4, .filter = "decimal", .start = "1,2", .pasted = "3456", .dropped = true, .expected = "1,234"},
            {.name = "decimal: a drop with a letter changes nothing", .chars = 4, .filter = "decimal", .start = "1,2", .pasted = "3a", .dropped = true, .expected = "1,2"},
            {.name = "days of the week", .chars = 7, .filter = "binary", .start = "", .typed = "0120", .expected = "010"},
            {.name = "GBK bytes: a double-byte character counts 2", .codePage = "GBK", .bytes = 5, .start = "", .typed = zhong + "a" + wen + "b", .expected = zhong + "a" + wen},
            {.name = "GBK bytes: a paste loses its end", .codePage = "GBK", .bytes = 4, .start = "ab", .pasted = zhong + wen, .expected = "ab" + zhong},
            {.name = "bytes: a key that does not fit is refused", .bytes = 4, .start = "abcd", .cursor = 1, .typed = "X", .expected = "abcd"},
            {.name = "bytes: a paste inside loses its own end", .bytes = 4, .start = "ab", .cursor = 1, .pasted = "XYZ", .expected = "aXYb"},
            {.name = "1252 refuses a Chinese key, once", .start = "", .typed = "a" + zhong + "b", .expected = "ab", .messages = 1},
            {.name = "1252 refuses a paste holding Chinese", .start = "ab", .pasted = "x" + zhong, .expected = "ab", .messages = 1},
            {.name = "control characters dropped from a drop", .start = "ab", .pasted = "c\td\r\ne" + QString(QChar(0)) + "\x1b\x7f", .dropped = true, .expected = "abcde"},
            {.name = "text set by code is not refused", .start = "a" + zhong, .expected = "a" + zhong},
            {.name = "whole number: a key after the 0 it drops fits", .chars = 1, .filter = "digits, whole number", .start = "0", .typed = "7", .expected = "7"},
            {.name = "decimal: the 0 before the sign counts", .chars = 1, .filter = "decimal, decimal", .start = "0,", .typed = "5", .expected = "0,"},
            {.name = "no comma: a typed comma refused, once", .filter = "any no comma", .start = "", .typed = "T,X", .expected = "TX", .messages = 1},
            {.name = "no comma: a paste holding one changes nothing", .filter = "any no comma", .start = "ab", .pasted = "c,d", .expected = "ab", .messages = 1},
            {.name = "no comma: a stored comma stays and can be typed after", .filter = "any no comma", .start = "a,b", .typed = "c", .expected = "a,bc"},
        });
        // clang-format on
    }
    void limitedEdit()
    {
        QFETCH(LimitedEditRow, row);
        auto& [rowName, codePage, chars, bytes, filter, start, cursor, typed, pasted, dropped, expected,
               messages] = row;
        text::setAnsiCodePage(codePage);
        // Captures message boxes into a list instead of showing them.
        test::MessageRecorder recorder;
        QWidget w;
        auto* box = new QLineEdit(&w);
        // The refusal prefix is followed by a blank and the refused character, as in the message
        // expected below.
        EditLimit limit = EditLimit().chars(chars).bytes(bytes).refusal(QStringLiteral("Refused:"));
        if (filter.startsWith(QLatin1String("digits")))
            limit.digits();
        else if (filter.startsWith(QLatin1String("decimal")))
            limit.decimal(QLatin1Char(','));
        else if (filter == QLatin1String("binary"))
            limit.binary();
        if (filter.endsWith(QLatin1String("no comma")))
            limit.noComma(MsgText{QStringLiteral("commaRefused"), QStringLiteral("No comma.")});
        // "digits, whole number" yields "whole number", and a filter without ", " yields an empty
        // string and thus ChangeForm::None.
        const QString zeros = filter.section(QStringLiteral(", "), 1);
        const ChangeForm form = zeros == QLatin1String("whole number") ? ChangeForm::WholeNumber
            : zeros == QLatin1String("decimal")                        ? ChangeForm::Decimal
                                                                       : ChangeForm::None;
        limit.leadingZero(form);
        // Strips leading zeros after each edit, like the box's own handler. With chars 1, typing
        // "7" after "0" gives "07" and then "7", which fits. leadingZero tells the limit to expect
        // this.
        QObject::connect(box, &QLineEdit::textEdited, box,
                         [box, form] { box->setText(withoutLeadingZeros(box->text(), form, QStringLiteral(","))); });
        // Text set before limitEdit stays even when too long or not encodable, as the next
        // comparison checks.
        setText(box, start);
        limitEdit(box, limit);
        QCOMPARE(box->text(), start);
        // A cursor of -1 places the caret at the end of the text.
        box->setCursorPosition(cursor < 0 ? int(box->text().size()) : cursor);
        type(box, typed);
        if (dropped) {
            QMimeData data;
            data.setText(pasted);
            // Right edge and middle height, so the drop lands at the end of the text.
            const QPoint end(box->width() - 1, box->height() / 2);
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &enter); // the desktop enters before it drops
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &drop);
        } else if (!pasted.isEmpty()) {
            // Pasting goes through the system clipboard, which needs the application object
            // created by QTEST_MAIN.
            QGuiApplication::clipboard()->setText(pasted);
            box->paste();
        }
        QCOMPARE(box->text(), expected);
        QCOMPARE(recorder.messages.size(), messages);
        // Only the first message is checked: the comma text for no-comma rows, otherwise the
        // prefix with the refused character.
        if (messages)
            QCOMPARE(recorder.messages[0].text,
                     filter.endsWith(QLatin1String("no comma")) ? QStringLiteral("No comma.")
                                                                : QStringLiteral("Refused: \u4E2D"));
        // Runs only when every comparison above passed.
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }
};

// QTEST_MAIN creates a full application object, which the widgets and the clipboard need.
QTEST_MAIN(TestLimitedEdit)
#include "tst_limitededit.moc"
