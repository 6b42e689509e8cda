#pragma once

#include <QDateEdit>
#include <QTimeEdit>

namespace quorvane::ui {

// A date picker that reads a text of numbers whole, by its display format, so that it may name a day its month
// lacks while it is typed (typeBySection): Qt would make it the month's last day as soon as the day and the month
// stand, before the year that has the day is typed. A text with a section left empty names no date, where Qt would
// read the sections that remain as a date. It may show no date (showNoValue).
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    using QDateEdit::QDateEdit;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
};

// A time picker that may show no time (showNoValue).
class TimePicker : public QTimeEdit {
    Q_OBJECT
public:
    using QTimeEdit::QTimeEdit;

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
};

// A date or time picker edited by sections, as every picker a control table makes is: a click into its text selects
// the section under the mouse, Home and End the first and the last section. Digits typed fill the selected section,
// which moves on to the next once it is full or no further digit fits; a separator typed moves on too, except
// right after a full section moved on; BackSpace and Delete empty the section. The picker holds the date or time its
// whole text names; while the text names none (a month of 00, and, shown red, a section left empty or a day its month
// lacks) it holds what it held when the typing began, and shows that again once it is left or Enter is pressed: a
// date that does not exist or is not whole is never made another.
// The wheel turns the picker only while it has the focus; otherwise it goes on to what lies under it, as for closed
// lists (ComboBox), and the picker does not take the focus.
void typeBySection(QDateTimeEdit* picker);

// No value: the picker shows its sections empty, the separators alone, as for a stored date or time of 0, and never
// what another record left in it. Unseen, it holds today (a date picker) or 00:00 (a time picker), where the arrows,
// the wheel and the calendar begin; showsNoValue() is true until a date or time is typed whole or chosen, that one
// too, or set by code (endNoValue). Digits typed into it fill their sections as ever, red while they name no date or
// time; leaving it, or Enter, shows no value again. Nothing runs a handler. A picker the kit did not make (a
// DatePicker or TimePicker typed by section) is a fault of the program's wiring.
void showNoValue(QDateTimeEdit* picker);
bool showsNoValue(const QDateTimeEdit* picker);
// Shows what the picker holds, if it showed no value; the value setters call it first (ValueSetters.h), so that a
// value set is shown even where it is the one the picker held unseen.
void endNoValue(QDateTimeEdit* picker);

} // namespace quorvane::ui
