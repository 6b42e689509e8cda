// The date and time pickers' typing: a click selects the section under the mouse, digits fill it, a date that does
// not exist is refused; a picker showing no value shows none until a value is typed whole or chosen.

#include "platform/ui/Pickers.h"
#include "support/DataRows.h"
#include "support/KitWindow.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace quorvane;
using test::KitWindow;

struct PickerRow {
    const char* name;
    const char* picker = "DTPickerTime"; // "HH:mm" at 00:00; DTPickerStart "dd.MM.yyyy" at 15.03.2026
    int at = 0;                          // the character of the picker's text clicked; -1 its up arrow
    Qt::Key key = Qt::Key_unknown;       // pressed after the click
    const char* typed = "";
    const char* shown = "";
    const char* held = ""; // a date refused: shown red, then shown again once the picker is left; "" as shown
    bool none = false;     // the picker shows no value first, as for a stored 0: "." and ":" alone
};

class TestPickers : public QObject {
    Q_OBJECT

private slots:
    // A click selects the section under the mouse, so the digits typed replace it.
    void pickerClick_data()
    {
        // clang-format off
        test::addDataRows<PickerRow>({
            {.name = "time: the hours", .at = 1, .typed = "0830", .shown = "08:30"},
            {.name = "time: the minutes", .at = 3, .typed = "45", .shown = "00:45"},
            {.name = "time: the up arrow", .at = -1, .shown = "01:00"},
            {.name = "date: the month", .picker = "DTPickerStart", .at = 4, .typed = "07", .shown = "15.07.2026"},
            {.name = "date: Home", .picker = "DTPickerStart", .at = 7, .key = Qt::Key_Home, .typed = "0105", .shown = "01.05.2026"},
            {.name = "date: End", .picker = "DTPickerStart", .at = 0, .key = Qt::Key_End, .typed = "2030", .shown = "15.03.2030"},
            {.name = "date: a leap day", .picker = "DTPickerStart", .typed = "29022028", .shown = "29.02.2028"},
            {.name = "date: separators", .picker = "DTPickerStart", .typed = "29.02.2028", .shown = "29.02.2028"},
            {.name = "date: a digit erased", .picker = "DTPickerStart", .typed = "1\b", .shown = ".03.2026", .held = "15.03.2026"},
            {.name = "date: erased, then typed", .picker = "DTPickerStart", .typed = "1\b2", .shown = "02.03.2026"},
            {.name = "date: the month erased", .picker = "DTPickerStart", .at = 4, .typed = "\b", .shown = "15..2026", .held = "15.03.2026"},
            {.name = "time: the minutes erased", .at = 3, .typed = "4\b", .shown = "00:", .held = "00:00"},
            {.name = "date: the 31st of a 30-day month", .picker = "DTPickerStart", .typed = "31042026", .shown = "31.04.2026", .held = "15.03.2026"},
            {.name = "date: a day February lacks", .picker = "DTPickerStart", .typed = "30022028", .shown = "30.02.2028", .held = "15.03.2026"},
            {.name = "date: no value", .picker = "DTPickerStart", .shown = "..", .none = true},
            {.name = "date: no value, typed whole", .picker = "DTPickerStart", .typed = "01052026", .shown = "01.05.2026", .none = true},
            {.name = "date: no value, the month typed", .picker = "DTPickerStart", .typed = ".07", .shown = ".07.", .held = "..", .none = true},
            {.name = "date: no value, typed and erased", .picker = "DTPickerStart", .typed = "1\b", .shown = "..", .none = true},
            {.name = "time: no value, the up arrow", .at = -1, .shown = "01:00", .none = true},
            {.name = "time: no value, 00:00 typed", .typed = "0000", .shown = "00:00", .none = true},
        });
        // clang-format on
    }
    void pickerClick()
    {
        QFETCH(PickerRow, row);
        KitWindow w;
        auto* date = w.findChild<QDateEdit*>(QStringLiteral("DTPickerStart"));
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date->setDate(QDate(2026, 3, 15));
        w.findChild<QTimeEdit*>(QStringLiteral("DTPickerTime"))->setDisplayFormat(QStringLiteral("HH:mm"));
        test::showActive(&w);
        auto* picker = w.findChild<QDateTimeEdit*>(QLatin1String(row.picker));
        if (row.none)
            ui::showNoValue(picker);
        auto* box = picker->findChild<QLineEdit*>();
        box->setCursorPosition(qMax(row.at, 0));
        if (row.at < 0)
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, 4));
        else
            QTest::mouseClick(box, Qt::LeftButton, {},
                              box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(3, 0));
        if (row.key != Qt::Key_unknown)
            QTest::keyClick(picker, row.key);
        QTest::keyClicks(picker, QLatin1String(row.typed));
        QCOMPARE(box->text(), QLatin1String(row.shown));
        const QString held = *row.held ? QLatin1String(row.held) : QLatin1String(row.shown);
        QCOMPARE(box->palette().color(QPalette::Text) == Qt::red, *row.held != 0);
        w.txtName->setFocus();
        QCOMPARE(box->text(), held);
        if (ui::showsNoValue(picker))
            QCOMPARE(held, QLatin1String(picker == date ? ".." : ":"));
        else if (picker == date)
            QCOMPARE(date->date().toString(QStringLiteral("dd.MM.yyyy")), held);
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
