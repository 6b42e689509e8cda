#include "platform/ui/Pickers.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvane::ui {

namespace {

// A section of a picker's display format that the keys type as digits.
struct NumberSection {
    char letter = 0; // d, M, y, H, h, m or s
    int width = 2;   // digits shown
    int max = 0;
};

// A display format as runs of one character: a section's letters, or a separator.
struct FormatRun {
    QChar c;
    qsizetype n = 1;
};
QList<FormatRun> formatRuns(const QString& format)
{
    QList<FormatRun> runs;
    for (const QChar c : format) {
        if (!runs.isEmpty() && runs.last().c == c)
            ++runs.last().n;
        else
            runs << FormatRun{c};
    }
    return runs;
}

// The sections of a display format, in order; none when one of them is not a number (a day or month name, AM/PM, a
// time zone, quoted text): such a picker is typed as Qt types it.
QList<NumberSection> numberSections(const QString& format)
{
    QList<NumberSection> sections;
    for (const auto& [c, n] : formatRuns(format)) {
        if (!c.isLetter() && c != QLatin1Char('\''))
            continue; // a separator
        const char letter = c.toLatin1();
        const bool year = letter == 'y';
        if (std::string_view("dMyHhms").find(letter) == std::string_view::npos || (!year && n > 2)
            || (year && n != 2 && n != 4))
            return {};
        const int max = letter == 'd'        ? 31
            : letter == 'M'                  ? 12
            : year                           ? (n == 2 ? 99 : 9999)
            : letter == 'm' || letter == 's' ? 59
                                             : 23;
        sections << NumberSection{letter, year ? int(n) : 2, max};
    }
    return sections;
}

// The text of a picker that shows no value: the format's separators alone, every section empty; empty for a format
// whose sections are not all numbers.
QString emptiedText(const QString& format)
{
    if (numberSections(format).isEmpty())
        return QString();
    QString text;
    for (const auto& [c, n] : formatRuns(format))
        if (!c.isLetter())
            text += QString(n, c);
    return text;
}

// Where a section stands in a picker's text; a section left empty has no digits.
struct Span {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

// The sections of a picker's text, read by its display format: each a run of digits between the format's separators,
// none or all of them erased; nothing when the text does not follow the format, or when two sections stand without a
// separator between them (the digits alone would not tell where one ends).
QList<Span> sectionSpans(const QString& format, const QString& text)
{
    QList<Span> spans;
    int at = 0;
    bool afterSection = false;
    for (const auto& [c, n] : formatRuns(format)) {
        if (c.isLetter()) {
            if (afterSection)
                return {};
            Span span{at, 0};
            while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
                ++at;
            span.length = at - span.start;
            spans << span;
            afterSection = true;
            continue;
        }
        for (qsizetype k = 0; k < n; ++k, ++at)
            if (at >= text.size() || text[at] != c)
                return {};
        afterSection = false;
    }
    return at == text.size() ? spans : QList<Span>();
}

// A picker's text read by its display format, when every section is a number: the date and time it names, if it
// names one the picker takes, and whether it is refused (shown red): a section left empty, or a day that its month
// lacks. A section the format lacks keeps the picker's; a two-digit year is of the century of the picker's date, as
// Qt reads it.
struct TypedValue {
    bool read = false;
    std::optional<QDateTime> value;
    bool refused = false;
};
TypedValue readTyped(const QDateTimeEdit* picker, const QString& text)
{
    const QList<NumberSection> sections = numberSections(picker->displayFormat());
    const QList<Span> spans = sectionSpans(picker->displayFormat(), text);
    if (sections.isEmpty() || spans.size() != sections.size())
        return {};
    TypedValue typed;
    typed.read = true;
    if (std::any_of(spans.cbegin(), spans.cend(), [](const Span& s) { return s.length == 0; })) {
        typed.refused = true; // no date, whatever the other sections say
        return typed;
    }
    const QDate date = picker->date();
    const QTime time = picker->time();
    int day = date.day(), month = date.month(), year = date.year();
    int hour = time.hour(), minute = time.minute(), second = time.second();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const int v = text.mid(spans[i].start, spans[i].length).toInt();
        switch (sections[i].letter) {
        case 'd':
            day = v;
            break;
        case 'M':
            month = v;
            break;
        case 'y':
            year = sections[i].width == 2 ? year / 100 * 100 + v : v;
            break;
        case 'm':
            minute = v;
            break;
        case 's':
            second = v;
            break;
        default:
            hour = v;
        }
    }
    const QDateTime value(QDate(year, month, day), QTime(hour, minute, second));
    if (value.isValid() && value >= picker->minimumDateTime() && value <= picker->maximumDateTime())
        typed.value = value;
    typed.refused = !value.date().isValid() && day >= 1 && day <= 31 && QDate(year, month, 1).isValid();
    return typed;
}

// Kept as a child of the picker, watching its text box and its keys. Qt's own typing reads each section as it is
// typed against the others as they stand (the day against the month and year shown before the year is typed, so
// that a leap day became the 28th), lets a separator typed after a full section skip the next one, and places a caret
// inside a section where a digit makes a value the picker refuses without a word; a caret moved to another section
// makes it read the text again, the same way. Here a section is always selected whole, the digits fill it, and what
// the picker holds is the whole text read at once. A format with a section that is no number is left to Qt, but for
// the click and Home and End, which select a section there too.
// It also keeps whether the picker shows no value (showNoValue): the value it then holds unseen, which its
// textFromDateTime shows as the emptied text, so every way Qt shows its value again (the focus, Enter, a format)
// shows no value while it holds that one.
class SectionTyping : public QObject {
    Q_OBJECT
public:
    SectionTyping(QDateTimeEdit* picker, QLineEdit* box) : QObject(picker), m_picker(picker), m_box(box)
    {
        picker->setFocusPolicy(Qt::StrongFocus); // the wheel alone does not make it the focus
        box->installEventFilter(this);           // the mouse
        picker->installEventFilter(this);        // the keys, the focus and the wheel, which reach the picker
        // A value Qt shows on its own (the arrows, the wheel, the calendar) is a whole date: no longer red, and
        // shown, where the picker showed none.
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (m_noneAt && m_picker->dateTime() != *m_noneAt)
                m_noneAt.reset();
            markRefused(readTyped(m_picker, m_box->text()).refused);
        });
        // A whole value that Qt took from the box (a paste) is shown, even the one held unseen.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (m_noneAt && m_box->hasAcceptableInput() && m_box->text() != emptiedText(m_picker->displayFormat()))
                m_noneAt.reset();
        });
    }

    void setNoValue()
    {
        resetRun();
        QDateTime unseen = m_picker->dateTime();
        if (m_picker->displayedSections() & QDateTimeEdit::DateSections_Mask)
            unseen.setDate(QDate::currentDate());
        else
            unseen.setTime(QTime(0, 0));
        {
            const QSignalBlocker quiet(m_picker); // no value is no value set: no handler runs
            m_picker->setDateTime(unseen);
            m_noneAt = m_picker->dateTime();  // within the picker's range
            m_picker->setDateTime(*m_noneAt); // shown again, now as no value
        }
        if (m_picker->calendarPopup() && !m_calendarWatched) {
            // A day chosen in the calendar is shown, even the one the picker holds unseen.
            QCalendarWidget* calendar = m_picker->calendarWidget();
            for (auto chosen : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
                connect(calendar, chosen, this, &SectionTyping::endNoValue);
            m_calendarWatched = true;
        }
    }

    void endNoValue()
    {
        m_runNone = false;
        if (!m_noneAt)
            return;
        m_noneAt.reset();
        m_picker->setDateTime(m_picker->dateTime()); // shows what it holds
    }

    bool showsNoValue() const { return m_noneAt && m_picker->dateTime() == *m_noneAt; }

    // The text Qt shows for a value, where it is not Qt's own: the text typed while the typing leaves the picker
    // holding that value (Qt shows the value again as the caret moves on into an empty section), and the emptied text
    // while it is the value held unseen.
    std::optional<QString> textOf(const QDateTime& value) const
    {
        if (m_runShown && value == m_runShown->value)
            return m_runShown->text;
        if (m_noneAt && value == *m_noneAt)
            return emptiedText(m_picker->displayFormat());
        return std::nullopt;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_picker) {
            switch (event->type()) {
            case QEvent::Wheel:
                if (m_picker->hasFocus())
                    break;
                event->ignore(); // on to what lies under it
                return true;
            case QEvent::KeyPress:
                return keyPressed(static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                endRun(); // leaving shows what the picker holds
                break;
            default:
                break;
            }
            return QObject::eventFilter(watched, event); // the picker's arrows and calendar button work as ever
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            selectAt(m_box->cursorPositionAt(mouse->position().toPoint()));
            m_pressed = true;
            return true; // the box would start a drag or a selection of its own
        }
        case QEvent::MouseMove:
            // A hand that moves while it clicks keeps the section: dragging selects nothing in a picker.
            if (m_pressed && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int sectionCount() const { return int(numberSections(m_picker->displayFormat()).size()); }

    // The sections of the text as it stands; none when the keys are left to Qt.
    QList<Span> spans() const
    {
        const int count = sectionCount();
        const QList<Span> found = count > 0 ? sectionSpans(m_picker->displayFormat(), m_box->text()) : QList<Span>();
        return found.size() == count ? found : QList<Span>();
    }

    // The section at a position of the text: the one it stands in or at the end of, else the next one.
    void selectAt(int position)
    {
        const QList<Span> at = spans();
        if (at.isEmpty()) {
            m_box->setCursorPosition(position);
            m_picker->setSelectedSection(m_picker->currentSection());
            return;
        }
        // Every section empty (no value) leaves the separators alone, too narrow to aim at: the typing begins at the
        // first section, wherever the click fell.
        const bool allEmpty = std::all_of(at.cbegin(), at.cend(), [](const Span& s) { return s.length == 0; });
        int index = 0;
        while (!allEmpty && index + 1 < at.size() && at[index].end() < position)
            ++index;
        select(index);
    }

    // Selected whole, cursor first as Qt selects a section: a caret alone would make Qt read the text again. A
    // section left empty takes the caret, unseen by Qt, which would move it to where the section stands in the text
    // Qt last read whole.
    void select(int index)
    {
        const QList<Span> at = spans();
        if (at.isEmpty()) {
            m_picker->setSelectedSection(m_picker->sectionAt(index));
            return;
        }
        if (at[index].length == 0) {
            const QSignalBlocker quiet(m_box);
            m_box->setCursorPosition(at[index].start);
        } else {
            m_box->setSelection(at[index].end(), -at[index].length);
        }
        m_typed.clear();
        m_section = index;
    }

    // The section of the selection or the caret; -1 for none.
    int currentIndex() const
    {
        const int at = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        const QList<Span> sections = spans();
        for (qsizetype i = 0; i < sections.size(); ++i)
            if (at >= sections[i].start && at <= sections[i].end())
                return int(i);
        return -1;
    }

    bool keyPressed(const QKeyEvent* key)
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const QString text = key->text();
        const bool moved = std::exchange(m_movedOn, false);
        const int count = sectionCount();
        const int last = (count > 0 ? count : m_picker->sectionCount()) - 1;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            endRun(); // Qt then takes the text as it stands
        if (modifiers == Qt::NoModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            if (last >= 0)
                select(key->key() == Qt::Key_Home ? 0 : last);
            return true;
        }
        const int index = currentIndex();
        if (index >= 0 && !m_picker->isReadOnly() && modifiers == Qt::NoModifier) {
            if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
                select(qBound(0, index + (key->key() == Qt::Key_Left ? -1 : 1), last));
                return true;
            }
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
                erase(index);
                return true;
            }
            if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
                typeDigit(index, text[0]);
                return true;
            }
        }
        const bool separator = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1
            && !text[0].isLetterOrNumber() && !text[0].isSpace() && m_picker->displayFormat().contains(text[0]);
        if (index >= 0 && !m_picker->isReadOnly() && separator) {
            // Right after a full section moved on the operator is where the separator leads.
            if (!moved)
                select(qMin(index + 1, last));
            return true;
        }
        m_typed.clear(); // Qt's own keys change the section as they will
        return false;
    }

    void typeDigit(int index, QChar digit)
    {
        const NumberSection section = numberSections(m_picker->displayFormat()).at(index);
        if (index != m_section)
            m_typed.clear();
        beginRun();
        QString typed = m_typed + digit;
        if (typed.toInt() > section.max) // past the section's range: the digit begins it again
            typed = digit;
        const bool full = typed.size() >= section.width || typed.toInt() * 10 > section.max;
        show(index, typed.rightJustified(section.width, QLatin1Char('0')));
        m_movedOn = full && index + 1 < sectionCount();
        select(m_movedOn ? index + 1 : index);
        m_typed = full ? QString() : typed;
    }

    // The section's digits gone: the text names no date or time until the section is typed again.
    void erase(int index)
    {
        beginRun();
        show(index, QString());
        select(index);
    }

    void beginRun()
    {
        if (!m_running) {
            m_running = true;
            m_runStart = m_picker->dateTime();
            m_runNone = showsNoValue();
        }
    }

    // The section's text replaced, and what the picker holds: the date or time the text names, else what it held
    // when the typing began. A section left empty and a day its month lacks show red, and once the picker is left
    // what it holds shows again.
    void show(int index, const QString& digits)
    {
        const Span span = spans().at(index);
        const QString text = m_box->text().replace(span.start, span.length, digits);
        const TypedValue typed = readTyped(m_picker, text);
        // A value typed whole is shown, even the one held unseen; else the picker holds what it held, none too.
        if (typed.value)
            m_noneAt.reset();
        else if (m_runNone)
            m_noneAt = m_runStart;
        m_runShown = RunShown{typed.value.value_or(m_runStart), text};
        m_picker->setDateTime(m_runShown->value);
        {
            const QSignalBlocker quiet(m_box); // Qt would read it section by section
            m_box->setText(text);
        }
        // Every section emptied again is the no value the typing began from, not a refused one.
        markRefused(typed.refused && !(showsNoValue() && text == emptiedText(m_picker->displayFormat())));
    }

    void markRefused(bool refused)
    {
        QPalette palette = m_picker->palette();
        if (refused)
            palette.setColor(QPalette::Text, Qt::red);
        m_box->setPalette(palette);
    }

    void endRun()
    {
        // What it holds shown again, and Qt's memory of a day typed before dropped with its cache: Qt would put that
        // day into the next text it reads.
        resetRun();
        m_picker->setDateTime(m_picker->dateTime());
    }

    void resetRun()
    {
        m_running = false;
        m_runShown.reset();
        m_typed.clear();
        m_section = -1;
        m_movedOn = false;
        markRefused(false);
    }

    QDateTimeEdit* m_picker;
    QLineEdit* m_box;
    bool m_pressed = false;
    QString m_typed; // the digits typed into the section m_section so far, while it is not full
    int m_section = -1;
    bool m_movedOn = false; // the last digit filled its section and moved on
    bool m_running = false; // digits typed or erased since the picker got the focus, or since Enter
    QDateTime m_runStart;   // what the picker held before them
    bool m_runNone = false; // and whether it showed no value
    struct RunShown {
        QDateTime value;
        QString text;
    };
    std::optional<RunShown> m_runShown; // the text typed, and what the picker holds while it stands
    std::optional<QDateTime> m_noneAt;  // the value held unseen while the picker shows no value
    bool m_calendarWatched = false;
};

SectionTyping* typingOf(const QDateTimeEdit* picker)
{
    return picker->findChild<SectionTyping*>(QString(), Qt::FindDirectChildrenOnly);
}

std::optional<QString> textOf(const QDateTimeEdit* picker, const QDateTime& value)
{
    const SectionTyping* typing = typingOf(picker);
    return typing ? typing->textOf(value) : std::nullopt;
}

} // namespace

void typeBySection(QDateTimeEdit* picker)
{
    auto* box = picker->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (box && !typingOf(picker))
        new SectionTyping(picker, box);
}

void showNoValue(QDateTimeEdit* picker)
{
    SectionTyping* typing = typingOf(picker);
    if (!typing || !(qobject_cast<DatePicker*>(picker) || qobject_cast<TimePicker*>(picker)))
        qFatal("The picker %s cannot show no value: the kit did not make it", qPrintable(picker->objectName()));
    typing->setNoValue();
}

bool showsNoValue(const QDateTimeEdit* picker)
{
    const SectionTyping* typing = typingOf(picker);
    return typing && typing->showsNoValue();
}

void endNoValue(QDateTimeEdit* picker)
{
    if (SectionTyping* typing = typingOf(picker))
        typing->endNoValue();
}

// A text of numbers is read whole, by its format: Qt reads it section by section against the sections as they stood,
// and moves a day its month lacks to the month's last day, or a day typed before into the month now shown.
QValidator::State DatePicker::validate(QString& text, int& pos) const
{
    const TypedValue typed = readTyped(this, text);
    if (!typed.read)
        return QDateEdit::validate(text, pos);
    return typed.value ? QValidator::Acceptable : QValidator::Intermediate;
}

void DatePicker::fixup(QString& text) const
{
    if (!readTyped(this, text).read) // else left as it is: the picker then shows the date it holds again
        QDateEdit::fixup(text);
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const
{
    const TypedValue typed = readTyped(this, text);
    return typed.value ? *typed.value : QDateEdit::dateTimeFromText(text);
}

QString DatePicker::textFromDateTime(const QDateTime& dateTime) const
{
    if (const std::optional<QString> text = textOf(this, dateTime))
        return *text;
    return QDateEdit::textFromDateTime(dateTime);
}

QString TimePicker::textFromDateTime(const QDateTime& dateTime) const
{
    if (const std::optional<QString> text = textOf(this, dateTime))
        return *text;
    return QTimeEdit::textFromDateTime(dateTime);
}

} // namespace quorvane::ui

#include "Pickers.moc"
