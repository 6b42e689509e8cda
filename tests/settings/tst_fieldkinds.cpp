// The field kinds: each kind's stored value shown and read back, under either window's display rule of a zero.

#include "platform/ui/FieldCopy.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/ValueSetters.h"
#include "settings/FieldKinds.h"
#include "support/DataRows.h"

#include <QtTest>

using namespace quorvane;

// A stored value and its shown value by a kind, with the window's display rule.
struct FieldKindsRow {
    const char* name;
    fields::Kind kind;
    int decimals = 0;
    QVariant stored, shown;
    fields::ZeroShown zero = fields::ZeroShown::Short;
};

class TestFieldKinds : public QObject {
    Q_OBJECT

private slots:
    void fieldKinds_data()
    {
        using enum fields::Kind;
        constexpr auto Full = fields::ZeroShown::Full; // the other files' rule; the PLU editor's is the rows' default
        // clang-format off
        test::addDataRows<FieldKindsRow>({
            {.name = "whole", .kind = Whole, .stored = 42, .shown = "42"},
            {.name = "amount, price decimals, comma", .kind = Amount, .decimals = fields::PriceDecimals, .stored = 12345, .shown = "123,45"},
            {.name = "amount, weight decimals", .kind = Amount, .decimals = fields::WeightDecimals, .stored = 1500, .shown = "1,500"},
            {.name = "date DDMMYY", .kind = Date, .stored = 311224, .shown = QDate(2024, 12, 31), .zero = Full},
            {.name = "time HHMM", .kind = Time, .stored = 2359, .shown = QTime(23, 59)},
            {.name = "time 0, PLU editor", .kind = Time, .stored = 0, .shown = QTime()},
            {.name = "time 0, other files", .kind = Time, .stored = 0, .shown = QTime(0, 0), .zero = Full},
            {.name = "day mask", .kind = DayMask, .stored = 65, .shown = "1000001", .zero = Full},
            {.name = "day mask 0, PLU editor", .kind = DayMask, .stored = 0, .shown = "0"},
            {.name = "day mask 0, other files", .kind = DayMask, .stored = 0, .shown = "0000000", .zero = Full},
            {.name = "list position", .kind = ListPosition, .stored = 3, .shown = 3},
            {.name = "status bit", .kind = StatusBit, .stored = 1, .shown = true},
            {.name = "negated status bit", .kind = NegatedBit, .stored = 0, .shown = true},
        });
        // clang-format on
    }
    void fieldKinds()
    {
        QFETCH(FieldKindsRow, row);
        const fields::Format format{.decimalSign = ",", .priceDecimals = 2, .weightDecimals = 3};
        QCOMPARE(fields::shownValue(row.kind, row.decimals, row.stored, format, row.zero), row.shown);
        QCOMPARE(fields::storedValue(row.kind, row.decimals, row.shown, fields::Write::Always, format),
                 row.stored.toLongLong());
    }

    // Stored values that are no date or time show as none (the picker shows no value);
    // an empty box of a field written only when not empty writes nothing.
    void fieldKindEdges()
    {
        QVERIFY(!fields::dateOf(310205).isValid());
        QVERIFY(!fields::timeOf(2460, fields::ZeroShown::Full).isValid());
        QCOMPARE(fields::storedValue(fields::Kind::Whole, 0, QString(), fields::Write::NotEmpty, {}), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(fields::FieldError,
                                 fields::storedValue(fields::Kind::Whole, 0, "x1", fields::Write::Always, {}));
        // A picker given no date shows none and answers none until a date is set or chosen.
        ui::DatePicker picker;
        ui::typeBySection(&picker);
        picker.setDate(QDate(2026, 3, 15));
        ui::showField(&picker, fields::dateOf(310205), {});
        QCOMPARE(ui::fieldShown(&picker), QVariant(QDate()));
        ui::setDate(&picker, QDate(2026, 3, 16));
        QCOMPARE(ui::fieldShown(&picker), QVariant(QDate(2026, 3, 16)));
    }
};

QTEST_MAIN(TestFieldKinds)
#include "tst_fieldkinds.moc"
