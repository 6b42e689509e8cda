// The field kinds: each kind's stored value shown and read back, under either window's display rule of a zero.

#include "platform/ui/FieldCopy.h"
#include "settings/FieldKinds.h"
#include "support/DataRows.h"

#include <QDateEdit>
#include <QtTest>

using namespace quorvane;

struct FieldKindsRow {
    const char* name;
    int kind;
    int decimals = 0;
    QVariant stored;
    QVariant shown;
    int zero; // the window's display rule: the PLU editor's Short, the other files' Full
};

class TestFieldKinds : public QObject {
    Q_OBJECT

private slots:
    void fieldKinds_data()
    {
        // the window's display rule: the PLU editor's Short, the other files' Full
        using K = fields::Kind;
        const int S = int(fields::ZeroShown::Short), F = int(fields::ZeroShown::Full);
        // clang-format off
        test::addDataRows<FieldKindsRow>({
            {.name = "whole", .kind = int(K::Whole), .stored = QVariant(42), .shown = QVariant("42"), .zero = S},
            {.name = "amount, price decimals, comma", .kind = int(K::Amount), .decimals = int(fields::PriceDecimals), .stored = QVariant(12345), .shown = QVariant("123,45"), .zero = S},
            {.name = "amount, weight decimals", .kind = int(K::Amount), .decimals = int(fields::WeightDecimals), .stored = QVariant(1500), .shown = QVariant("1,500"), .zero = S},
            {.name = "date DDMMYY", .kind = int(K::Date), .stored = QVariant(311224), .shown = QVariant(QDate(2024, 12, 31)), .zero = F},
            {.name = "time HHMM", .kind = int(K::Time), .stored = QVariant(2359), .shown = QVariant(QTime(23, 59)), .zero = S},
            {.name = "time 0, PLU editor", .kind = int(K::Time), .stored = QVariant(0), .shown = QVariant(QTime()), .zero = S},
            {.name = "time 0, other files", .kind = int(K::Time), .stored = QVariant(0), .shown = QVariant(QTime(0, 0)), .zero = F},
            {.name = "day mask", .kind = int(K::DayMask), .stored = QVariant(65), .shown = QVariant("1000001"), .zero = F},
            {.name = "day mask 0, PLU editor", .kind = int(K::DayMask), .stored = QVariant(0), .shown = QVariant("0"), .zero = S},
            {.name = "day mask 0, other files", .kind = int(K::DayMask), .stored = QVariant(0), .shown = QVariant("0000000"), .zero = F},
            {.name = "list position", .kind = int(K::ListPosition), .stored = QVariant(3), .shown = QVariant(3), .zero = S},
            {.name = "status bit", .kind = int(K::StatusBit), .stored = QVariant(1), .shown = QVariant(true), .zero = S},
            {.name = "check box, negated", .kind = int(K::CheckBox), .stored = QVariant(0), .shown = QVariant(true), .zero = S},
        });
        // clang-format on
    }
    void fieldKinds()
    {
        QFETCH(FieldKindsRow, row);
        auto& [rowName, kind, decimals, stored, shown, zero] = row;
        const fields::Format format{.decimalSign = ",", .priceDecimals = 2, .weightDecimals = 3};
        const auto k = fields::Kind(kind);
        QCOMPARE(fields::shownValue(k, decimals, stored, format, fields::ZeroShown(zero)), shown);
        QCOMPARE(fields::storedValue(k, decimals, shown, fields::Write::Always, format), stored.toLongLong());
    }

    // Stored values that are no date or time show as none (the picker keeps what it shows);
    // an empty box of a field written only when not empty writes nothing.
    void fieldKindEdges()
    {
        QVERIFY(!fields::dateOf(310205).isValid());
        QVERIFY(!fields::timeOf(2460).isValid());
        QCOMPARE(fields::storedValue(fields::Kind::Whole, 0, QString(), fields::Write::NotEmpty, {}), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(fields::FieldError,
                                 fields::storedValue(fields::Kind::Whole, 0, "x1", fields::Write::Always, {}));
        // A picker given no date keeps its own and answers none until the operator changes it.
        QDateEdit picker(QDate(2026, 3, 15));
        ui::showField(&picker, fields::dateOf(310205), {});
        QCOMPARE(ui::fieldShown(&picker), QVariant(QDate()));
        picker.setDate(QDate(2026, 3, 16));
        QCOMPARE(ui::fieldShown(&picker), QVariant(QDate(2026, 3, 16)));
    }
};

QTEST_MAIN(TestFieldKinds)
#include "tst_fieldkinds.moc"
