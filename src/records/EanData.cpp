/*
 * Converts a PLU's item code and last byte to and from its 12-character item-code data, using the
 * bar format's item digit count. The count comes from a fixed format's definition text in
 * gParEANEdit or from a flexible barcode row of KVB_14. A PLU with format 255 first resolves the
 * inherited level through the codecs' memory. The Recordset wrappers read the row, convert it and
 * write it back, and SetBarcodeFlagControls sets the editor's boxes from the same definitions.
 */
#include "records/EanData.h"

#include "records/BarFormat.h"
#include "records/CodecState.h"
#include "records/PackedBcd.h"
#include "settings/TextCollections.h"
#include "state/SharedData.h"

#include <algorithm>

namespace quorvane::records {

using namespace plufields;

namespace {

int digitAt(const QString& s, int i)
{
    return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9') ? s[i].unicode() - '0' : -1;
}

bool allDigits(QByteArrayView s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A text field's UTF-8: the row's own, or, for a field that holds another kind of value, its text in `held`.
QByteArrayView utf8Of(const PluRow& row, Field f, QByteArray& held)
{
    // The returned view may point into held, so the caller keeps held alive for as long as it uses
    // the view.
    if (row.type(f) == PluRow::Type::Text || row.isNull(f))
        return row.view(f);
    held = row.text(f).toUtf8();
    return held;
}

struct FormatAndLastByte {
    int barFormat;
    int lastByte;
};

// An inherited bar format r gives format r mod 100 and last byte r div 100.
FormatAndLastByte resolveInherited(const PluRow& row)
{
    try {
        // Example: an inherited 120 gives format 20 and last byte 1; a missing level gives 0, so
        // format 0 and last byte 0.
        const int r = codecState().composerMemory.resolve(row.number(ST_No), row.number(PLU_MG)).barFormat;
        return {r % 100, r / 100};
    } catch (const CodecError& e) {
        // Only a CodecError gains the PLU number; a DbError passes through unchanged.
        throw CodecError(QStringLiteral("PLU %1: %2").arg(row.text(PLU_No), e.message()));
    }
}

// Uppercase only: a decoded record writes its digits so.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The number the leading digits of the text spell: "07" is 7, "1A" is 1, "A1" is 0.
int leadingNumber(QByteArrayView text)
{
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool shortLayout(int barFormat, int digits) { return barFormat != 0 && digits < 7; }

} // namespace

std::optional<BarFormatDefinition> parseBarFormatDefinition(const QString& text)
{
    // Characters 2 and 4 are not checked, whatever stands there. Example: "1,0,5," gives flag 1
    // used, flag 2 unused and 5 item digits; "1,1,10" gives 10.
    const int f1 = digitAt(text, 0), f2 = digitAt(text, 2), d1 = digitAt(text, 4);
    if (f1 < 0 || f2 < 0 || d1 < 0)
        return std::nullopt;
    int digits = d1;
    if (text.size() > 5 && text[5] != QLatin1Char(',')) {
        const int d2 = digitAt(text, 5);
        if (d2 < 0)
            return std::nullopt;
        digits = d1 * 10 + d2;
    }
    if (digits > 10)
        return std::nullopt;
    return BarFormatDefinition{f1 != 0, f2 != 0, digits};
}

std::optional<BarFormatDefinition> fixedBarFormatDefinition(int barFormat)
{
    // Format f reads entry f + 1; a list too short for it gives nothing.
    if (barFormat < 0 || barFormat > 19 || barFormat + 1 > gParEANEdit.count())
        return std::nullopt;
    return parseBarFormatDefinition(gParEANEdit.at(barFormat + 1));
}

std::optional<FlexibleBarcode> flexibleBarcode(qint64 fbarNo) { return codecState().flexibleBarcodes.find(fbarNo); }

bool isPluBarFormat(qint64 barFormat) { return (barFormat >= 0 && barFormat <= 28) || barFormat == 255; }

int itemDigitCount(int barFormat)
{
    int digits = 0;
    // Past the last flexible barcode no table names the format: it would read as a flexible barcode without its row.
    if (barFormat > 28)
        throw CodecError(QStringLiteral("Bar format %1 is in no table.").arg(barFormat));
    if (barFormat >= 20) {
        // Formats 20 to 28 name flexible barcodes 1 to 9; a missing row gives 10 digits, while a
        // row's own count is checked below.
        const auto fb = flexibleBarcode(barFormat - 19);
        digits = fb ? fb->itemDigits : 10;
    } else {
        const auto def = fixedBarFormatDefinition(barFormat);
        if (!def)
            throw CodecError(QStringLiteral("Bar format %1 has no definition.").arg(barFormat));
        digits = def->itemDigits;
    }
    if (digits < 0 || digits > 10)
        throw CodecError(
            QStringLiteral("Bar format %1 gives %2 item digits; at most 10 fit.").arg(barFormat).arg(digits));
    return digits;
}

void composeEanData(PluRow& row)
{
    int f = int(row.number(PLU_BarFormat));
    int b = 0;
    // For 255 the last byte comes from the inherited level, and PLU_EANLastByte is not read.
    if (f == 255) {
        const FormatAndLastByte r = resolveInherited(row);
        f = r.barFormat;
        b = r.lastByte;
    } else {
        b = int(row.number(PLU_EANLastByte));
    }
    if (b < 0 || b > 99)
        throw CodecError(
            QStringLiteral("The last byte %1 of PLU %2 is not two digits.").arg(b).arg(row.number(PLU_No)));
    const int d = itemDigitCount(f);
    QByteArray held;
    const QByteArrayView code = utf8Of(row, PLU_EANItemCode, held);
    if (!allDigits(code))
        throw CodecError(QStringLiteral("The item code \"%1\" of PLU %2 is not digits.")
                             .arg(QString::fromUtf8(code))
                             .arg(row.number(PLU_No)));
    // The item code right-aligned in its 6 or 10 digits, then the last byte's two.
    const int width = shortLayout(f, d) ? 6 : 10;
    char data[12];
    std::fill(data, data + 12, '0');
    // Example: a format other than 0 with 5 item digits, code "00123456" and last byte 7: the
    // first five digits "00123" are 123, so the data becomes "000123000007" and the item code is
    // rewritten to "123".
    if (code.size() > d) { // its first d digits, without leading zeros
        qint64 n = 0;
        for (int i = 0; i < d; ++i)
            n = n * 10 + (code[i] - '0');
        // With d of 0 nothing is copied and the item code is emptied.
        const QByteArray cut = d == 0 ? QByteArray("") : QByteArray::number(n);
        std::copy(cut.begin(), cut.end(), data + width - cut.size());
        row.setText(PLU_EANItemCode, cut);
    } else {
        std::copy(code.begin(), code.end(), data + width - code.size());
    }
    data[10] = char('0' + b / 10);
    data[11] = char('0' + b % 10);
    row.setText(PLU_EANData, QByteArray(data, 12));
}

void deriveEanItemCode(PluRow& row)
{
    QByteArray held;
    const QByteArrayView data = utf8Of(row, PLU_EANData, held);
    if (data.isEmpty())
        return;
    if (data.size() != 12 || !std::all_of(data.begin(), data.end(), isHexDigit))
        throw CodecError(QStringLiteral("The item-code data \"%1\" of PLU %2 is not 12 digits.")
                             .arg(QString::fromUtf8(data))
                             .arg(row.number(PLU_No)));
    // The last byte read from the data is kept only for a PLU's own format; 255 takes the
    // inherited one.
    int b = leadingNumber(data.sliced(10));
    int f = int(row.number(PLU_BarFormat));
    if (f == 255) {
        const FormatAndLastByte r = resolveInherited(row);
        f = r.barFormat;
        b = r.lastByte;
    }
    const int d = itemDigitCount(f);
    // The item code is the last d characters of the 6- or 10-character field, kept as they stand.
    // Example: "000123000007" with 5 item digits gives "00123" and last byte 7.
    row.setText(PLU_EANItemCode, data.sliced(shortLayout(f, d) ? 6 - d : 10 - d, d).toByteArray());
    row.setNumber(PLU_EANLastByte, b);
}

void ComposeEANData(db::Recordset& pluRow)
{
    PluRow row = readPluRow(pluRow);
    // A throw leaves writePluRow uncalled, so the recordset keeps its values.
    composeEanData(row);
    writePluRow(pluRow, row);
}

void DeriveEANItemCode(db::Recordset& pluRow)
{
    PluRow row = readPluRow(pluRow);
    deriveEanItemCode(row);
    writePluRow(pluRow, row);
}

void ClearEANDataCache() { codecState().composerMemory.clear(); }

BarcodeControls SetBarcodeFlagControls(int listPosition, int editMode, const db::Recordset& pluRow,
                                       const BarcodeControls& current)
{
    BarcodeControls out = current;
    const bool editing = editMode == 1;
    out.flagCode1.enabled = out.flagCode2.enabled = out.itemCode.enabled = editing;
    out.barcodeFormatEnabled = out.rsDataEnabled = editing;
    // Outside edit mode all five controls are disabled and their texts are left untouched.
    if (!editing)
        return out;
    // An "F" left by an earlier choice is reset to "0" here, before the inherit entry or format 0
    // may set it again.
    for (BarcodeBox* box : {&out.flagCode1, &out.flagCode2})
        if (box->text == QLatin1String("F"))
            box->text = QStringLiteral("0");

    const int i = listPosition;
    if (i == 0) {
        BarFormatLevel level; // format 0 and flags 0, also for a PLU without a row
        // Resolved directly rather than through the composer's memory, and only when the recordset
        // is open and on a row.
        if (pluRow.isOpen() && !pluRow.bof() && !pluRow.eof())
            level = resolveBarFormatLevel(pluRow.intValue(QStringLiteral("ST_No")),
                                          pluRow.intValue(QStringLiteral("PLU_MG")));
        // Example: flags 1 and 2 give 12, shown as "1" and "2"; a total of 100 or more shows "F"
        // in both.
        const int r2 = level.flags();
        out.flagCode1.text = r2 >= 100 ? QStringLiteral("F") : QString::number(r2 / 10);
        out.flagCode2.text = r2 >= 100 ? QStringLiteral("F") : QString::number(r2 % 10);
        out.flagCode1.enabled = out.flagCode2.enabled = false;
        // The digits the composer will use: an inherited flexible barcode counts as one chosen. Only a format
        // without a definition leaves nothing to type.
        try {
            // The inherited format is taken modulo 100, so 120 asks for flexible barcode 1.
            out.itemCode.maxLength = itemDigitCount(level.barFormat % 100);
        } catch (const CodecError&) {
            out.itemCode.maxLength = 0;
            out.itemCode.enabled = false;
        }
        return out;
    }

    int d = 0;
    // Positions 1 to 20 are fixed formats 0 to 19; a flag box its definition uses keeps its
    // enabled state and text.
    if (i >= 1 && i <= 20) {
        const auto def = fixedBarFormatDefinition(i - 1);
        if (def) {
            if (!def->flag1Used) {
                out.flagCode1.text = QStringLiteral("0");
                out.flagCode1.enabled = false;
            }
            if (!def->flag2Used) {
                out.flagCode2.text = QStringLiteral("0");
                out.flagCode2.enabled = false;
            }
            d = def->itemDigits;
        } else {
            // Without a definition the flag boxes keep their texts and d stays 0, so the item box
            // is disabled and its text emptied.
            out.flagCode1.enabled = out.flagCode2.enabled = false;
        }
        out.itemCode.enabled = d != 0;
    } else {
        // A position above 20 is flexible barcode position - 20; a negative position also reaches
        // here and disables all three.
        const auto fb = i > 20 ? flexibleBarcode(i - 20) : std::nullopt;
        if (fb) {
            if (fb->type == 0 || fb->type == 2)
                out.flagCode1.enabled = false;
            if (fb->type == 2)
                out.flagCode2.enabled = false;
            d = qMax(fb->itemDigits, 0);
        } else {
            out.flagCode1.enabled = out.flagCode2.enabled = out.itemCode.enabled = false;
        }
    }
    // Format 0 shows "F" in both flag boxes, disabled, whatever its definition says.
    if (i == 1) {
        out.flagCode1.text = out.flagCode2.text = QStringLiteral("F");
        out.flagCode1.enabled = out.flagCode2.enabled = false;
    }
    out.itemCode.maxLength = d;
    if (out.itemCode.text.size() > d)
        out.itemCode.text.truncate(d);
    return out;
}

} // namespace quorvane::records
