/*
 * Carries out the step strings of the window tests on live Qt widgets. runSteps() splits a script
 * on "|", takes the verb before the first ":", and splits the rest into a name and a value at the
 * first "="; notedSteps() handles its own key: and note: steps and passes every other step to
 * runSteps(). Controls are found with control(), which ends the run on a missing name. shownAs()
 * and the notes read values through valueOf(), which picks the reading by widget type. fail: steps
 * keep their FailingWrites in a static list until endSteps() empties it. addTableRows() and
 * storedRows() turn table text into rows and back.
 */
#include "support/WindowSteps.h"

#include "support/CodecTestDb.h"
#include "support/FieldValues.h"

#include "platform/StateReset.h"
#include "platform/ui/CellEdit.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ValueSetters.h"
#include "state/SharedData.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <list>

namespace quorvane::test {

namespace {

// What fail: steps hold in force until the test is over.
std::list<FailingWrites>& stepFailures()
{
    // std::list never moves an element once emplaced, so each FailingWrites stays where it was
    // built until clear().
    static std::list<FailingWrites> failures;
    return failures;
}
// Registers endSteps() with the program-state reset through a static object, so a reset also
// clears the fail: steps.
const ResetWithState kEndSteps(&endSteps);

// "grid(3)": the grid and the row, when the window has no control of that very name.
QTableWidget* gridRow(const QWidget* window, const QString& name, int* row)
{
    // "MSFG(3)" captures "MSFG" and "3"; when there is no match or a literal control of that name
    // exists, null is returned and *row is left as it was.
    static const QRegularExpression element(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = element.match(name);
    if (!m.hasMatch() || window->findChild<QWidget*>(name))
        return nullptr;
    *row = m.captured(2).toInt();
    return qobject_cast<QTableWidget*>(control(window, m.captured(1)));
}

// Keys as the operator types them; a character outside Latin-1 as the one key event an input method gives.
void typeKeys(QWidget* w, const QString& text)
{
    // A Latin-1 character goes through QTest::keyClick as its byte, for example 'é' (0xE9); a
    // character above 0xFF, such as 'ж', goes as one KeyPress with Key_unknown and the character
    // as its text, and no release follows.
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

QString valueOf(const QWidget* window, const QString& name)
{
    int row = 0;
    // A "grid(r)" name reads column 1 of that row through flexText().
    if (const QTableWidget* grid = gridRow(window, name, &row))
        return ui::flexText(grid, row, 1);
    const QWidget* w = control(window, name);
    // Order matters: QCheckBox is tested before QAbstractButton, because a check box is also a
    // button and would otherwise give its caption instead of 1 or 0.
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return QString::number(list->currentIndex());
    if (const auto* check = qobject_cast<const QCheckBox*>(w))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* picker = qobject_cast<const QDateTimeEdit*>(w))
        return picker->text();
    return qobject_cast<const QLabel*>(w)->text();
}

} // namespace

QWidget* control(const QWidget* window, const QString& name)
{
    // qFatal ends the whole test run, so callers never receive null.
    QWidget* found = window->findChild<QWidget*>(name);
    if (!found)
        qFatal("%s has no control %s", qPrintable(window->objectName()), qPrintable(name));
    return found;
}

void runSteps(QWidget* window, const QString& steps)
{
    // Matches "grid(r,c)" for click steps, for example "MSFG(2,3)" capturing MSFG, 2 and 3.
    static const QRegularExpression gridCell(QStringLiteral("^(\\w+)\\((\\d+),(\\d+)\\)$"));
    for (const QString& step : steps.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Steps without a colon, such as "leave", get an empty arg. The value is everything after
        // the first "=", so "set:txtName=a=b" sets txtName to "a=b".
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.mid(verb.size() + 1);
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const QString value = arg.section(QLatin1Char('='), 1);
        int row = 0;
        if (verb == QLatin1String("set")) {
            // A combo box takes the value as an index; any other control is cast to QLineEdit and
            // given the text.
            if (auto* list = qobject_cast<QComboBox*>(control(window, name)))
                ui::setListIndex(list, value.toInt());
            else
                ui::setText(qobject_cast<QLineEdit*>(control(window, name)), value);
        } else if (verb == QLatin1String("focus")) {
            control(window, arg)->setFocus(Qt::TabFocusReason);
        } else if (verb == QLatin1String("leave")) {
            control(window, QStringLiteral("cmdClose"))->setFocus(Qt::TabFocusReason);
        } else if (verb == QLatin1String("close")) {
            window->close();
        } else if (verb == QLatin1String("type")) {
            typeKeys(window->focusWidget(), arg);
        } else if (verb == QLatin1String("paste")) {
            qobject_cast<QLineEdit*>(window->focusWidget())->insert(arg);
        } else if (verb == QLatin1String("clear")) {
            qobject_cast<QLineEdit*>(window->focusWidget())->selectAll();
            QTest::keyClick(window->focusWidget(), Qt::Key_Backspace);
        } else if (const auto cell = gridCell.match(arg); verb == QLatin1String("click") && cell.hasMatch()) {
            auto* grid = qobject_cast<QTableWidget*>(control(window, cell.captured(1)));
            // Row r is 1-based and column c is used as given, so "click:MSFG(2,3)" clicks model
            // index (1,3) at the centre of its visual rectangle.
            const QModelIndex index = grid->model()->index(cell.captured(2).toInt() - 1, cell.captured(3).toInt());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        } else if (verb == QLatin1String("click")) {
            // A click at (8,8), inside the control, instead of its centre.
            QTest::mouseClick(control(window, arg), Qt::LeftButton, {}, QPoint(8, 8));
        } else if (verb == QLatin1String("choose")) {
            // QPointer turns null if the click deletes the combo box, which the check below relies
            // on.
            const QPointer<QComboBox> list = qobject_cast<QComboBox*>(control(window, name));
            QTest::mouseClick(list, Qt::LeftButton);
            // An editor that ended on the click lingers until its deferred deletion, hidden and without its name.
            if (!list || !list->isVisible() || list->objectName() != name)
                qFatal("%s closed when its popup opened", qPrintable(name));
            const QAbstractItemView* popup = list->view();
            const QRect rect = popup->visualRect(list->model()->index(value.toInt(), 0));
            const QPoint entry(rect.left() + 8, rect.center().y()); // near the left: the view may outgrow its popup
            QTest::mouseMove(popup->viewport(), entry); // the popup takes no click at once unless the mouse moved
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, entry);
        } else if (verb == QLatin1String("press")) {
            // Only the first key of the sequence is pressed, with its modifiers.
            const QKeyCombination key = QKeySequence::fromString(arg)[0];
            QTest::keyClick(window->focusWidget(), key.key(), key.keyboardModifiers());
        } else if (verb == QLatin1String("shows")) {
            QCOMPARE(shownAs(window, arg), arg);
        } else if (verb == QLatin1String("fail")) {
            // The clause is handed to a new FailingWrites, which stays in force until endSteps()
            // clears the list.
            stepFailures().emplace_back(arg);
        } else if (QTableWidget* grid = gridRow(window, name, &row)) { // cell or esc
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(row - 1, 1)).center());
            auto* box = qobject_cast<QLineEdit*>(ui::cellEditor(grid));
            box->clear();
            QTest::keyClicks(box, value);
            QTest::keyClick(box, verb == QLatin1String("esc") ? Qt::Key_Escape : Qt::Key_Return);
        } else {
            // Any verb matched by none of the cases above, sql: among them, has its arg run as SQL
            // on the working database.
            gDBConnection.exec(arg);
        }
    }
}

void endSteps() { stepFailures().clear(); }

void moveInGrid(QTableWidget* g, const QString& steps)
{
    // A row is 1-based and points at the centre of its item in column index 2; "click:3" clicks
    // item (2,2).
    const auto at = [g](const QString& row) { return g->visualItemRect(g->item(row.toInt() - 1, 2)).center(); };
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        const QString how = step.section(QLatin1Char(':'), 0, 0), what = step.section(QLatin1Char(':'), 1);
        // From is the text before the first "-" and to the text after the last one; for "click:3"
        // both are "3".
        const QString from = what.section(QLatin1Char('-'), 0, 0), to = what.section(QLatin1Char('-'), -1);
        if (how == QLatin1String("click") || how == QLatin1String("right")) {
            QTest::mouseClick(g->viewport(), how == QLatin1String("click") ? Qt::LeftButton : Qt::RightButton, {},
                              at(what));
        } else if (how == QLatin1String("drag") || how == QLatin1String("slip")) {
            // Drag and slip both press at from and release at to; only drag moves the mouse in
            // between.
            QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at(from));
            if (how == QLatin1String("drag"))
                QTest::mouseMove(g->viewport(), at(to));
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at(to));
        } else if (how == QLatin1String("key")) {
            const QKeyCombination key = QKeySequence::fromString(what)[0];
            QTest::keyClick(g, key.key(), key.keyboardModifiers());
        } else {
            // Any other kind of step types its text into the grid.
            QTest::keyClicks(g, what);
        }
    }
}

QString shownAs(const QWidget* window, const QString& expected)
{
    QStringList shown;
    for (const QString& pair : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QString value;
        // Only an expected "off" is compared as on/off. For example "cmdOK=off" yields "cmdOK=on"
        // when cmdOK is enabled and not hidden, so the comparison fails. isHidden() is the
        // widget's own hidden state, so a control inside a hidden parent still counts as on.
        if (pair.section(QLatin1Char('='), 1) == QLatin1String("off")) {
            const QWidget* w = control(window, name);
            value = !w->isEnabled() || w->isHidden() ? QStringLiteral("off") : QStringLiteral("on");
        } else {
            value = valueOf(window, name);
        }
        shown << name + QLatin1Char('=') + value;
    }
    return shown.join(QLatin1Char(';'));
}

QString gridCells(const QWidget* window, const QString& grid, const QList<int>& columns, QChar cellSep, QChar rowSep)
{
    const auto* table = qobject_cast<const QTableWidget*>(control(window, grid));
    QStringList rows;
    // Row 0 is skipped; rows run from 1 up to flexRows() less one.
    for (int r = 1; r < ui::flexRows(table); ++r) {
        QStringList cells;
        for (const int c : columns)
            cells << ui::flexText(table, r, c);
        rows << cells.join(cellSep);
    }
    return rows.join(rowSep);
}

QString notedSteps(QWidget* window, const QString& steps)
{
    QStringList notes;
    for (const QString& step : steps.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The arg is everything after the first colon.
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("key:"))) {
            const QKeyCombination key = QKeySequence::fromString(arg)[0];
            QTest::keyClick(window->focusWidget(), key.key(), key.keyboardModifiers());
        } else if (step == QLatin1String("note:focus")) {
            // With no focus widget the note is an empty entry.
            notes << (window->focusWidget() ? window->focusWidget()->objectName() : QString());
        } else if (step.startsWith(QLatin1String("note:"))) {
            QStringList shown;
            for (const QString& name : arg.split(QLatin1Char(','))) {
                const auto* box = qobject_cast<const QLineEdit*>(control(window, name));
                // A "*" is added only to a read-only QLineEdit; other controls are not line edits,
                // so they never get one.
                shown << valueOf(window, name) + (box && box->isReadOnly() ? QStringLiteral("*") : QString());
            }
            notes << shown.join(QLatin1Char(','));
        } else {
            // Every other step goes to runSteps() alone, so notes fall exactly between the steps.
            runSteps(window, step);
        }
    }
    return notes.join(QStringLiteral(" | "));
}

void addTableRows(const QString& rows)
{
    for (const QString& row : rows.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString table = row.section(QLatin1Char(':'), 0, 0);
        QVariantMap values = fieldValues(row.section(QLatin1Char(':'), 1));
        // In tables whose name starts with KVB_3, a non-null Name is stored as Latin-1 bytes
        // instead of text.
        if (!values.value(QStringLiteral("Name")).isNull() && table.startsWith(QLatin1String("KVB_3")))
            values[QStringLiteral("Name")] = values.value(QStringLiteral("Name")).toString().toLatin1();
        addRow(table, values);
    }
}

QString storedRows(const QString& tableAndFields)
{
    const QString table = tableAndFields.section(QLatin1Char(':'), 0, 0);
    const QStringList fields = tableAndFields.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
    QStringList rows;
    // Rows follow the order rowIds() gives; each row writes the listed fields comma-joined, and
    // the rows are joined by spaces.
    for (const qint64 id : rowIds(table)) {
        const QVariantMap values = rowValues(table, id);
        QStringList row;
        for (const QString& field : fields)
            row << values.value(field).toString();
        rows << row.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace quorvane::test
