/*
 * Copies a field's shown value into its widget and back, choosing the branch by the widget's
 * class: line edit text, combo box position, check box state, or a date or time picker. showField
 * writes through the value setters; fieldShown reads the widget directly.
 */
#include "platform/ui/FieldCopy.h"

#include "platform/ui/Pickers.h"
#include "platform/ui/ValueSetters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace quorvane::ui {

namespace {

bool isTimePicker(const QDateTimeEdit* picker)
{
    // A picker with no date section shown, only time sections, counts as a time picker.
    return !(picker->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

} // namespace

void showField(QWidget* widget, const QVariant& shown, const fields::Format& format)
{
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        setText(box, shown.toString());
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        setListIndex(list, shown.toInt());
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        setChecked(check, shown.toBool());
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(widget)) {
        // A QTime value takes the time branch even on a picker showing date sections.
        const bool time = shown.metaType().id() == QMetaType::QTime || isTimePicker(picker);
        const QString& display = time ? format.timeFormat : format.dateFormat;
        if (!display.isEmpty())
            picker->setDisplayFormat(display);
        const bool valid = time ? shown.toTime().isValid() : shown.toDate().isValid();
        // An invalid date or time empties the picker's sections instead of showing a default.
        if (!valid)
            showNoValue(picker);
        else if (time)
            setTime(picker, shown.toTime());
        else
            setDate(picker, shown.toDate());
    }
}

QVariant fieldShown(const QWidget* widget)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(widget))
        return box->text();
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentIndex();
    if (const auto* check = qobject_cast<const QCheckBox*>(widget))
        return check->isChecked();
    if (const auto* picker = qobject_cast<const QDateTimeEdit*>(widget)) {
        const bool time = isTimePicker(picker);
        // An emptied picker answers an invalid QDate or QTime, as showField was given.
        if (showsNoValue(picker))
            return time ? QVariant(QTime()) : QVariant(QDate());
        return time ? QVariant(picker->time()) : QVariant(picker->date());
    }
    // Any other widget answers a null QVariant; showField leaves it untouched.
    return QVariant();
}

} // namespace quorvane::ui
