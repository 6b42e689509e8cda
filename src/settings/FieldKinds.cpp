/*
 * Converts field values between their stored integer form and what the editing controls show, by
 * field kind and the number format of the current settings. shownValue and storedValue are the two
 * directions. Dates, times and weekday masks have packed forms with matching pairs of helpers. An
 * entry that cannot be read throws FieldError with the inputErr text.
 */
#include "settings/FieldKinds.h"

#include "settings/FixedDecimal.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/SettingsState.h"

#include <limits>

namespace quorvane::fields {

namespace {

FieldError notANumber(const QString& text)
{
    return FieldError(gLangMsg.text(QStringLiteral("inputErr")),
                      QStringLiteral("\"%1\" is not a whole number its field can hold.").arg(text));
}

// Reads the text as binary digits from the left, so "0000101" gives 5, the inverse of dayMaskText.
// A value past qint32's maximum throws.
qint64 maskValue(const QString& text)
{
    qint64 v = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || v > std::numeric_limits<qint32>::max() / 2)
            throw notANumber(text);
        v = v * 2 + c.digitValue();
    }
    if (v > std::numeric_limits<qint32>::max())
        throw notANumber(text);
    return v;
}

} // namespace

Format currentFormat()
{
    const SettingsRecord& s = gSettings();
    Format f;
    f.decimalSign = settings::decimalSign();
    f.priceDecimals = s.gPricePoint;
    f.weightDecimals = s.gWeightPoint;
    // Only the six date orders, 0 to 5, have a format. Any other code keeps Format's default.
    if (s.gDateType >= 0 && s.gDateType <= 5)
        f.dateFormat = settings::dateFormatFor(s.gDateType);
    return f;
}

QDate dateOf(qint64 ddmmyy)
{
    if (ddmmyy <= 0)
        return QDate();
    // The packed day-month-year splits from the right, so 150324 is 15 March 2024. Zero or less is
    // no date.
    return QDate(2000 + int(ddmmyy % 100), int(ddmmyy % 10000 / 100), int(ddmmyy / 10000));
}

QTime timeOf(qint64 hhmm, ZeroShown zero)
{
    // 1430 becomes 14:30. Zero shows as midnight unless the field is short, where it shows as no
    // time.
    if (hhmm < 0 || (hhmm == 0 && zero == ZeroShown::Short))
        return QTime();
    return QTime(int(hhmm / 100), int(hhmm % 100));
}

qint64 ddmmyyOf(const QDate& d) { return d.isValid() ? d.day() * 10000 + d.month() * 100 + d.year() % 100 : 0; }

qint64 hhmmOf(const QTime& t) { return t.isValid() ? t.hour() * 100 + t.minute() : 0; }

QString dayMaskText(qint64 mask, ZeroShown zero)
{
    if (mask == 0 && zero == ZeroShown::Short)
        return QStringLiteral("0");
    QString s;
    // The first character is bit 6 and the last is bit 0, so a mask of 5 reads "0000101". Zero in
    // a short field is the single "0".
    for (int k = 1; k <= 7; ++k)
        s += (mask >> (7 - k)) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

Shown shownValue(Kind kind, int decimals, const QVariant& stored, const Format& format, ZeroShown zero)
{
    // A null stored value counts as 0 for every numeric kind.
    const qint64 n = stored.isNull() ? 0 : stored.toLongLong();
    switch (kind) {
    case Kind::Text:
    case Kind::ItemCode:
        return stored.toString();
    case Kind::Whole:
        return QString::number(n);
    case Kind::Amount:
        return settings::FormatFixedDecimal(qint32(n), qint16(format.decimalsOf(decimals)), format.decimalSign);
    case Kind::Date:
        return dateOf(n);
    case Kind::Time:
        return timeOf(n, zero);
    case Kind::DayMask:
        return dayMaskText(n, zero);
    case Kind::ListPosition:
        return int(n);
    case Kind::StatusBit:
        return n == 1;
    // NegatedBit is true where the stored value is 0, and storedValue writes true back as 0.
    case Kind::NegatedBit:
        return n == 0;
    }
    return QVariant();
}

std::optional<qint64> storedValue(Kind kind, int /*decimals*/, const Shown& shown, Write write, const Format& format)
{
    switch (kind) {
    case Kind::Text:
    case Kind::ItemCode:
        return std::nullopt; // a text field is no number: its table's caller writes it
    case Kind::Whole:
    case Kind::Amount: {
        const QString text = shown.toString();
        // An empty entry in a NotEmpty write leaves the field as it is.
        if (text.isEmpty() && write == Write::NotEmpty)
            return std::nullopt;
        qint32 v = 0;
        // A Whole field is read with no decimal sign, and an Amount with the format's sign.
        if (!settings::ReadFixedDecimal(text, kind == Kind::Amount ? format.decimalSign : QString(), &v))
            throw notANumber(text);
        return v;
    }
    case Kind::Date:
        return ddmmyyOf(shown.toDate());
    case Kind::Time:
        return hhmmOf(shown.toTime());
    case Kind::DayMask:
        return maskValue(shown.toString());
    case Kind::ListPosition: {
        const int index = shown.toInt();
        return index >= 0 ? std::optional<qint64>(index) : std::nullopt; // no entry chosen leaves the field
    }
    case Kind::StatusBit:
        return shown.toBool() ? 1 : 0;
    case Kind::NegatedBit:
        return shown.toBool() ? 0 : 1;
    }
    return std::nullopt;
}

} // namespace quorvane::fields
