#pragma once

#include "platform/TableCheck.h"
#include "records/PluRow.h"

#include <span>
#include <type_traits>
#include <utility>

namespace quorvane::records {

// The optional fields of a PLU, one table read by the record's encoder and decoder, the data-file writer and the
// received-PLU loader: per field (its Stat2_ flag is the catalogue's, PluCatalogue.h), how the scale record carries
// it (rows in record order, the rows of one flag together) and its column in "PLU0UALL.csv". What no row can say
// stays named code beside its reader: the item-code data's composition, the text blocks' walk. The data file's
// columns of its own between the table's are a table too (kPluOwnColumns), so that the check sees every column of
// the file. The tables are checked as they compile (checkPluLayout below).

enum class PluWire : quint8 {
    Bcd,       // packed decimal of `width` bytes
    Byte,      // one plain byte; decoded, a value above `most` reads as `most`
    ItemCode,  // PLU_EANData, composed from the item code, its 12 digits two to a byte
    TextBlock, // a text block, as long as its lines make it (width 0)
};

// How the data file writes a field, and how the loader takes it back from a fetched file.
enum class PluColumn : quint8 {
    Number, // the value while its flag is set, else 0; fetched, a value other than 0 is taken with its flag
    Kept,   // written as Number; fetched, taken whatever it is, without the flag
    Date,   // day x 10000 + month x 100 + year written YYMMDD, "000000" without the flag; fetched, turned back
    Time,   // the value, "0000" without the flag; fetched as Kept
    Days,   // seven columns "1" or "0", the bit of 64 first, all "0" without the flag; fetched, the mask they spell
    Text,   // the font code, then the first line between double quotes; "0" and an empty column without the flag
    Head,   // within the head of the line, with the fields every PLU has
    None,   // not in the data file
};

struct PluPart {
    plufields::Field field;
    quint8 width; // bytes in the record
    PluWire wire;
    quint8 most; // a Byte's greatest value
    PluColumn form;
    qint8 column;  // in the data file the program writes; -1: none
    qint8 fetched; // in a fetched data file, before the extra pieces of texts with commas; -1: not read

    // The Stat2_ flag that says the record carries it, as the catalogue gives it.
    constexpr plufields::Field flag() const { return *plufields::flagOf(field); }
};

// The columns one field takes in the data file.
constexpr int pluColumnCount(PluColumn form) { return form == PluColumn::Days ? 7 : form == PluColumn::Text ? 2 : 1; }

// The data file's head: columns 0 to 8, the fields every PLU has and the item code's data, written by hand.
constexpr int kPluHeadColumns = 9;

// What a column of the data file holds that no row of the layout table writes.
enum class PluOwnValue : quint8 {
    Empty,
    Zero,
    Flag, // the status flag's number; fetched, read back into it
};
struct PluOwnColumn {
    qint8 column;
    PluOwnValue value;
    plufields::Field flag = plufields::Count; // Flag: the status flag
};

namespace detail {
using namespace plufields;
using enum PluWire;
using enum PluColumn;
// clang-format off
inline constexpr PluPart kPluParts[] = {
    // field            width wire      most form   column fetched
    {PLU_EANData,         6, ItemCode,    0, Head,    7,  7},
    {PLU_MG,              2, Bcd,         0, Number,  9,  9},
    {PLU_Tare,            2, Bcd,         0, Number, 10, 10},
    {PLU_CoupledPLUNo,    4, Bcd,         0, Number, 11, 11},
    {PLU_TaxNo,           1, Bcd,         0, Number, 12, 12},
    {PLU_Tax2No,          1, Bcd,         0, Number, 13, 13},
    {PLU_Disc_SDate,      4, Bcd,         0, Date,   14, 14},
    {PLU_Disc_STime,      2, Bcd,         0, Time,   15, 15},
    {PLU_Disc_EDate,      4, Bcd,         0, Date,   16, 16},
    {PLU_Disc_ETime,      2, Bcd,         0, Time,   17, 17},
    {PLU_Disc_1stLim,     4, Bcd,         0, Kept,   18, 18},
    {PLU_Disc_Within1stL, 4, Bcd,         0, Kept,   19, 19},
    {PLU_Disc_2ndLim,     4, Bcd,         0, Kept,   20, 20},
    {PLU_Disc_Within2ndL, 4, Bcd,         0, Kept,   21, 21},
    {PLU_Disc_Type,       1, Byte,        6, Number, 22, 22},
    {PLU_DisDayOfWeek,    1, Byte,      255, Days,   23, 23},
    {PLU_MemPrice,        4, Bcd,         0, None,   -1, -1},
    {PLU_SPMessageNo,     4, Bcd,         0, Number, 31, 31},
    {PLU_IngredientNo,    4, Bcd,         0, Number, 32, 32},
    {PLU_DiscScheNo,      4, Bcd,         0, Number, 33, 33},
    {PLU_PriScheNo,       4, Bcd,         0, Number, 34, 34},
    {PLU_Commodity,       0, TextBlock,   0, Text,   35, 35},
    {PLU_Description,     0, TextBlock,   0, Text,   37, 37},
    {PLU_MemDisc1,        4, Bcd,         0, Number, 40, 40},
    {PLU_MemDisc2,        4, Bcd,         0, Number, 41, 41},
    {PLU_MemDisc3,        4, Bcd,         0, Number, 42, 42},
    {PLU_MemDisc4,        4, Bcd,         0, Number, 43, 43},
    {PLU_Cost,            4, Bcd,         0, Number, 44, -1},
    {PLU_RSData,          1, Byte,        3, Number, 48, 53},
};
// clang-format on

// The data file's columns of its own between those of the table, in column order.
inline constexpr PluOwnColumn kPluOwnColumns[] = {
    {30, PluOwnValue::Empty}, {39, PluOwnValue::Flag, Stat1_MemPriceType}, {45, PluOwnValue::Zero},
    {46, PluOwnValue::Zero},  {47, PluOwnValue::Flag, Stat1_NegativePLU},
};
} // namespace detail
inline constexpr auto& kPluParts = detail::kPluParts;
inline constexpr int kPluPartCount = int(std::size(kPluParts));
inline constexpr auto& kPluOwnColumns = detail::kPluOwnColumns;

// The data-file column of its own that holds a status flag; -1 for none.
constexpr int pluOwnColumnOf(plufields::Field flag)
{
    for (const PluOwnColumn& own : kPluOwnColumns)
        if (own.value == PluOwnValue::Flag && own.flag == flag)
            return own.column;
    return -1;
}

// Calls `step` with each row's index, a std::integral_constant, in table order. Unrolled, so each row's case is
// chosen at compile time and a codec runs as fast as one written out field by field.
template<class Step> constexpr void forEachPluPart(Step&& step)
{
    [&]<int... I>(std::integer_sequence<int, I...>) { (step(std::integral_constant<int, I>()), ...); }
    (std::make_integer_sequence<int, kPluPartCount>());
}

// What makes the table one its readers cannot follow.
enum class PluLayoutFault : quint8 {
    None,
    NoOptionalField, // the row's field is no PLU_ field with a Stat2_ flag, or has a row before
    FlagRowsApart,   // its flag has rows before, apart from it
    FlagCarriesMore, // a text goes from a too long record by its flag, and the item code's flag also says what the
                     // data file's EAN column holds: each has its flag to itself
    WidthNotItsWire,
    FormNotItsWire,      // its data-file form does not fit its wire or its columns
    ColumnBefore,        // its data-file column stands before the end of the previous row's, or in the head
    ColumnTaken,         // its data-file columns take a column of the file's own (kPluOwnColumns)
    FetchedBefore,       // its fetched column stands before the end of the previous row's, or before its own
    FlagWithoutRow,      // no row carries the flag
    FieldWithoutRow,     // the catalogue gives the field a flag, and no row carries it nor composes it (the item code)
    OwnColumnOutOfPlace, // a column of the file's own in the head, out of order, or past the table's last column
    ColumnLeftOut,       // a column before the row's that neither a row nor the file's own columns write
};

struct PluLayoutCheck {
    int row = 0; // from 1; 0: the table as a whole
    plufields::Field field = plufields::Count;
    PluLayoutFault fault = PluLayoutFault::None;
};

namespace detail {
constexpr bool widthFits(const PluPart& p)
{
    switch (p.wire) {
    case PluWire::Bcd:
        return p.width >= 1 && p.width <= 4;
    case PluWire::Byte:
        return p.width == 1;
    case PluWire::ItemCode:
        return p.width == 6;
    case PluWire::TextBlock:
        return p.width == 0;
    }
    return false;
}

constexpr bool formFits(const PluPart& p)
{
    switch (p.form) {
    case PluColumn::Head:
        return p.wire == PluWire::ItemCode;
    case PluColumn::Text:
        return p.wire == PluWire::TextBlock;
    case PluColumn::None:
        return p.column < 0 && p.fetched < 0 && p.wire != PluWire::ItemCode && p.wire != PluWire::TextBlock;
    default:
        return p.wire == PluWire::Bcd || p.wire == PluWire::Byte;
    }
}
} // namespace detail

// The first fault of the table with the file's own columns, with its row and field.
consteval PluLayoutCheck checkPluLayout(std::span<const PluPart> parts,
                                        std::span<const PluOwnColumn> own = kPluOwnColumns)
{
    using namespace plufields;
    using enum PluLayoutFault;
    bool flagSeen[Count] = {}, fieldSeen[Count] = {};
    bool written[128 + 7] = {};                // the data-file columns the rows write: a qint8 and a Days form's
    int column = kPluHeadColumns, fetched = 0; // the first column a later row may take
    const auto isOwn = [&](int c) {
        for (const PluOwnColumn& o : own)
            if (o.column == c)
                return true;
        return false;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        const PluPart& p = parts[i];
        const auto fault = [&](PluLayoutFault why) { return PluLayoutCheck{int(i + 1), p.field, why}; };
        if (p.field < 0 || p.field >= Stat1_Unit || !flagOf(p.field) || fieldSeen[p.field])
            return fault(NoOptionalField);
        const bool sameFlag = i > 0 && parts[i - 1].flag() == p.flag();
        const bool flagShared = sameFlag || (i + 1 < parts.size() && flagOf(parts[i + 1].field) == p.flag());
        if (flagSeen[p.flag()] && !sameFlag)
            return fault(FlagRowsApart);
        if (flagShared && (p.wire == PluWire::ItemCode || p.wire == PluWire::TextBlock))
            return fault(FlagCarriesMore);
        if (!detail::widthFits(p))
            return fault(WidthNotItsWire);
        if (!detail::formFits(p))
            return fault(FormNotItsWire);
        const bool inFile = p.column >= 0 && p.form != PluColumn::Head;
        if (inFile && p.column < column)
            return fault(ColumnBefore);
        for (int c = p.column; inFile && c < p.column + pluColumnCount(p.form); ++c)
            if (isOwn(c))
                return fault(ColumnTaken);
        if (p.fetched >= 0 && (p.fetched < fetched || p.fetched < p.column))
            return fault(FetchedBefore);
        flagSeen[p.flag()] = fieldSeen[p.field] = true;
        for (int c = p.column; inFile && c < p.column + pluColumnCount(p.form); ++c)
            written[c] = true;
        if (inFile)
            column = p.column + pluColumnCount(p.form);
        if (p.fetched >= 0)
            fetched = p.fetched + pluColumnCount(p.form);
    }
    for (int f = Stat2_MGCode; f <= Stat2_RSData; ++f)
        if (!flagSeen[f])
            return {0, Field(f), FlagWithoutRow};
    const auto composed = [&](Field flag) {
        for (const PluPart& p : parts)
            if (p.flag() == flag && p.wire == PluWire::ItemCode)
                return true;
        return false;
    };
    for (int f = 0; f < Count; ++f)
        if (flagOf(Field(f)) && !fieldSeen[f] && !composed(*flagOf(Field(f))))
            return {0, Field(f), FieldWithoutRow};
    for (size_t k = 0; k < own.size(); ++k)
        if (own[k].column < kPluHeadColumns || own[k].column >= column || (k > 0 && own[k].column <= own[k - 1].column))
            return {0, own[k].flag, OwnColumnOutOfPlace};
    // Every column from the head to the table's last is written by a row or is one of the file's own; a column left
    // out is named by the row that follows it.
    for (int c = kPluHeadColumns; c < column; ++c)
        if (!written[c] && !isOwn(c))
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i].form != PluColumn::Head && parts[i].column > c)
                    return {int(i + 1), parts[i].field, ColumnLeftOut};
    return {};
}

// A faulty table fails the build, naming the row, its field and the fault:
// TableFaultAt<3, PLU_Tare, PluLayoutFault::WidthNotItsWire>.
inline constexpr PluLayoutCheck kPluLayoutCheck = checkPluLayout(kPluParts);
static_assert(TableFaultAt<kPluLayoutCheck.row, kPluLayoutCheck.field, kPluLayoutCheck.fault>::none);

} // namespace quorvane::records
