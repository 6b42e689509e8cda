#pragma once

#include "platform/TableCheck.h"

#include <QStringView>
#include <QtGlobal>

#include <iterator>
#include <optional>

// The PLU's fields, one catalogue: each field's name, its type in the schema, the Stat2_ flag under which a scale
// record carries it and, for a status flag, its bit in the status bytes. The wire table (PluLayout.h), the packing of
// the status bytes (PluFlags.cpp), the PLU editor's rows (plu/PluFieldTable.h) and the import's ranges
// (plu/PluFieldRanges.cpp) take these from here; a row out of place fails the build.
namespace quorvane::records::plufields {

// The fields of a PLU row (KVB_25, and RC_25 in the same order).
enum Field : int {
    PLU_No,
    ST_No,
    SECT_No,
    PLU_MG,
    PLU_UPrice,
    PLU_Tare,
    PLU_Cost,
    PLU_MemPrice,
    PLU_CoupledPLUNo,
    PLU_TaxNo,
    PLU_Tax2No,
    PLU_SPMessageNo,
    PLU_IngredientNo,
    PLU_DiscScheNo,
    PLU_PriScheNo,
    PLU_RSData,
    PLU_Disc_SDate,
    PLU_Disc_STime,
    PLU_Disc_EDate,
    PLU_Disc_ETime,
    PLU_Disc_1stLim,
    PLU_Disc_Within1stL,
    PLU_Disc_2ndLim,
    PLU_Disc_Within2ndL,
    PLU_Disc_Type,
    PLU_DisDayOfWeek,
    PLU_MemDisc1,
    PLU_MemDisc2,
    PLU_MemDisc3,
    PLU_MemDisc4,
    PLU_BarFormat,
    PLU_EANFlags,
    PLU_EANLastByte,
    PLU_EANItemCode,
    PLU_EANData,
    PLU_Commodity,
    PLU_Description,
    PLU_CommodityFirst,
    Stat1_Unit,
    Stat1_PBPreUnit,
    Stat1_UPriceOV,
    Stat1_PricePriority,
    Stat1_MemPriceType,
    Stat1_NegativePLU,
    Stat1_Byte1,
    Stat1_Byte2,
    Stat1_Byte3,
    Stat1_Byte4,
    Stat2_MGCode,
    Stat2_PLUTare,
    Stat2_ItemCode,
    Stat2_TaxNo,
    Stat2_Tax2No,
    Stat2_Discount,
    Stat2_SPMessageNo,
    Stat2_IngredientNo,
    Stat2_DiscScheNo,
    Stat2_PriScheNo,
    Stat2_CoupledPLU,
    Stat2_Commodity,
    Stat2_Description,
    Stat2_MemPrice,
    Stat2_MemDisc,
    Stat2_PLUCost,
    Stat2_RSData,
    Stat2_Byte1,
    Stat2_Byte2,
    Stat2_Byte3,
    Stat2_Byte4,
    Stat2_Byte5,
    Stat2_Byte6,
    Stat2_Byte7,
    Stat2_Byte8,
    Stat2_Byte9,
    Stat2_Byte10,
    Stat2_Byte11,
    Stat2_Byte12,
    Stat2_Byte13,
    Stat2_Byte14,
    Stat2_Byte15,
    Stat2_Byte16,
    KVBBinData,
    Is_Selected,
    Count
};

// A field's type in the schema file (Database/abc.txt), by its type code: a 32-bit whole number, a text, bytes.
enum class SchemaType : quint8 { Long = 4, Text = 10, Bytes = 11 };

// Where the status bytes hold a status flag: the Stat1_Byte or Stat2_Byte field and the bit in it.
struct PackedBit {
    Field byte = Count; // Count: the field is no status flag
    int bit = 0;
};

struct FieldEntry {
    Field field;
    const char* name;
    SchemaType type = SchemaType::Long;
    std::optional<Field> flag = std::nullopt; // the Stat2_ flag whose bit says that a scale record carries the field
    PackedBit packed{};
};

// clang-format off
// The name is the enumerator's own spelling, so the two cannot drift apart.
#define QUORVANE_PLU_FIELD(f, ...) FieldEntry{.field = f, .name = #f __VA_OPT__(,) __VA_ARGS__}
inline constexpr FieldEntry kCatalogue[] = {
    QUORVANE_PLU_FIELD(PLU_No),
    QUORVANE_PLU_FIELD(ST_No),
    QUORVANE_PLU_FIELD(SECT_No),
    QUORVANE_PLU_FIELD(PLU_MG,              .flag = Stat2_MGCode),
    QUORVANE_PLU_FIELD(PLU_UPrice),
    QUORVANE_PLU_FIELD(PLU_Tare,            .flag = Stat2_PLUTare),
    QUORVANE_PLU_FIELD(PLU_Cost,            .flag = Stat2_PLUCost),
    QUORVANE_PLU_FIELD(PLU_MemPrice,        .flag = Stat2_MemPrice),
    QUORVANE_PLU_FIELD(PLU_CoupledPLUNo,    .flag = Stat2_CoupledPLU),
    QUORVANE_PLU_FIELD(PLU_TaxNo,           .flag = Stat2_TaxNo),
    QUORVANE_PLU_FIELD(PLU_Tax2No,          .flag = Stat2_Tax2No),
    QUORVANE_PLU_FIELD(PLU_SPMessageNo,     .flag = Stat2_SPMessageNo),
    QUORVANE_PLU_FIELD(PLU_IngredientNo,    .flag = Stat2_IngredientNo),
    QUORVANE_PLU_FIELD(PLU_DiscScheNo,      .flag = Stat2_DiscScheNo),
    QUORVANE_PLU_FIELD(PLU_PriScheNo,       .flag = Stat2_PriScheNo),
    QUORVANE_PLU_FIELD(PLU_RSData,          .flag = Stat2_RSData),
    QUORVANE_PLU_FIELD(PLU_Disc_SDate,      .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_STime,      .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_EDate,      .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_ETime,      .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_1stLim,     .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_Within1stL, .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_2ndLim,     .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_Within2ndL, .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_Disc_Type,       .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_DisDayOfWeek,    .flag = Stat2_Discount),
    QUORVANE_PLU_FIELD(PLU_MemDisc1,        .flag = Stat2_MemDisc),
    QUORVANE_PLU_FIELD(PLU_MemDisc2,        .flag = Stat2_MemDisc),
    QUORVANE_PLU_FIELD(PLU_MemDisc3,        .flag = Stat2_MemDisc),
    QUORVANE_PLU_FIELD(PLU_MemDisc4,        .flag = Stat2_MemDisc),
    QUORVANE_PLU_FIELD(PLU_BarFormat),
    QUORVANE_PLU_FIELD(PLU_EANFlags),
    QUORVANE_PLU_FIELD(PLU_EANLastByte,     .flag = Stat2_ItemCode), // in PLU_EANData
    QUORVANE_PLU_FIELD(PLU_EANItemCode,     .type = SchemaType::Text, .flag = Stat2_ItemCode), // in PLU_EANData
    QUORVANE_PLU_FIELD(PLU_EANData,         .type = SchemaType::Text, .flag = Stat2_ItemCode),
    QUORVANE_PLU_FIELD(PLU_Commodity,       .type = SchemaType::Bytes, .flag = Stat2_Commodity),
    QUORVANE_PLU_FIELD(PLU_Description,     .type = SchemaType::Bytes, .flag = Stat2_Description),
    QUORVANE_PLU_FIELD(PLU_CommodityFirst,  .type = SchemaType::Text),
    QUORVANE_PLU_FIELD(Stat1_Unit,          .packed = {Stat1_Byte1, 0}),
    QUORVANE_PLU_FIELD(Stat1_PBPreUnit,     .packed = {Stat1_Byte1, 1}),
    QUORVANE_PLU_FIELD(Stat1_UPriceOV,      .packed = {Stat1_Byte1, 2}),
    QUORVANE_PLU_FIELD(Stat1_PricePriority, .packed = {Stat1_Byte1, 3}),
    QUORVANE_PLU_FIELD(Stat1_MemPriceType,  .packed = {Stat1_Byte1, 4}),
    QUORVANE_PLU_FIELD(Stat1_NegativePLU,   .packed = {Stat1_Byte1, 7}),
    QUORVANE_PLU_FIELD(Stat1_Byte1),
    QUORVANE_PLU_FIELD(Stat1_Byte2),
    QUORVANE_PLU_FIELD(Stat1_Byte3),
    QUORVANE_PLU_FIELD(Stat1_Byte4),
    QUORVANE_PLU_FIELD(Stat2_MGCode,        .packed = {Stat2_Byte1, 0}),
    QUORVANE_PLU_FIELD(Stat2_PLUTare,       .packed = {Stat2_Byte1, 1}),
    QUORVANE_PLU_FIELD(Stat2_ItemCode,      .packed = {Stat2_Byte1, 2}),
    QUORVANE_PLU_FIELD(Stat2_TaxNo,         .packed = {Stat2_Byte1, 3}),
    QUORVANE_PLU_FIELD(Stat2_Tax2No,        .packed = {Stat2_Byte2, 4}),
    QUORVANE_PLU_FIELD(Stat2_Discount,      .packed = {Stat2_Byte1, 4}),
    QUORVANE_PLU_FIELD(Stat2_SPMessageNo,   .packed = {Stat2_Byte1, 5}),
    QUORVANE_PLU_FIELD(Stat2_IngredientNo,  .packed = {Stat2_Byte1, 6}),
    QUORVANE_PLU_FIELD(Stat2_DiscScheNo,    .packed = {Stat2_Byte2, 1}),
    QUORVANE_PLU_FIELD(Stat2_PriScheNo,     .packed = {Stat2_Byte2, 2}),
    QUORVANE_PLU_FIELD(Stat2_CoupledPLU,    .packed = {Stat2_Byte2, 3}),
    QUORVANE_PLU_FIELD(Stat2_Commodity,     .packed = {Stat2_Byte1, 7}),
    QUORVANE_PLU_FIELD(Stat2_Description,   .packed = {Stat2_Byte2, 5}),
    QUORVANE_PLU_FIELD(Stat2_MemPrice,      .packed = {Stat2_Byte2, 0}),
    QUORVANE_PLU_FIELD(Stat2_MemDisc,       .packed = {Stat2_Byte2, 6}),
    QUORVANE_PLU_FIELD(Stat2_PLUCost,       .packed = {Stat2_Byte2, 7}),
    QUORVANE_PLU_FIELD(Stat2_RSData,        .packed = {Stat2_Byte3, 0}),
    QUORVANE_PLU_FIELD(Stat2_Byte1),
    QUORVANE_PLU_FIELD(Stat2_Byte2),
    QUORVANE_PLU_FIELD(Stat2_Byte3),
    QUORVANE_PLU_FIELD(Stat2_Byte4),
    QUORVANE_PLU_FIELD(Stat2_Byte5),
    QUORVANE_PLU_FIELD(Stat2_Byte6),
    QUORVANE_PLU_FIELD(Stat2_Byte7),
    QUORVANE_PLU_FIELD(Stat2_Byte8),
    QUORVANE_PLU_FIELD(Stat2_Byte9),
    QUORVANE_PLU_FIELD(Stat2_Byte10),
    QUORVANE_PLU_FIELD(Stat2_Byte11),
    QUORVANE_PLU_FIELD(Stat2_Byte12),
    QUORVANE_PLU_FIELD(Stat2_Byte13),
    QUORVANE_PLU_FIELD(Stat2_Byte14),
    QUORVANE_PLU_FIELD(Stat2_Byte15),
    QUORVANE_PLU_FIELD(Stat2_Byte16),
    QUORVANE_PLU_FIELD(KVBBinData,          .type = SchemaType::Bytes),
    QUORVANE_PLU_FIELD(Is_Selected),
};
// clang-format on
#undef QUORVANE_PLU_FIELD

constexpr bool isStat2Flag(Field f) { return f >= Stat2_MGCode && f <= Stat2_RSData; }

// What makes a row of the catalogue one its readers cannot follow.
enum class CatalogueFault : quint8 {
    None,
    OutOfOrder,    // the row stands elsewhere than its field in the enum
    FlagNotStat2,  // its flag is no Stat2_ presence flag
    BitOutOfPlace, // a status flag without its bit, 0 to 7, in a status byte of its kind, or another field with one
    BitTaken,      // its bit is an earlier row's
};

// The first faulty row (from 1), its field and its fault: each row in the enum's order; each flag a Stat2_ presence
// flag; each status flag a bit of its own in the bytes of its kind, and only they.
consteval TableCheck<Field, CatalogueFault> checkCatalogue()
{
    using enum CatalogueFault;
    for (int i = 0; i < Count; ++i) {
        const FieldEntry& e = kCatalogue[i];
        const auto fault = [&](CatalogueFault why) { return TableCheck<Field, CatalogueFault>{i + 1, e.field, why}; };
        const bool stat1 = e.field >= Stat1_Unit && e.field <= Stat1_NegativePLU;
        const bool byteOfItsKind = stat1 ? e.packed.byte >= Stat1_Byte1 && e.packed.byte <= Stat1_Byte4
                                         : e.packed.byte >= Stat2_Byte1 && e.packed.byte <= Stat2_Byte16;
        if (e.field != i)
            return fault(OutOfOrder);
        if (e.flag && !isStat2Flag(*e.flag))
            return fault(FlagNotStat2);
        if ((stat1 || isStat2Flag(e.field)) != byteOfItsKind || e.packed.bit < 0 || e.packed.bit > 7)
            return fault(BitOutOfPlace);
        for (int k = 0; k < i; ++k)
            if (e.packed.byte != Count && kCatalogue[k].packed.byte == e.packed.byte
                && kCatalogue[k].packed.bit == e.packed.bit)
                return fault(BitTaken);
    }
    return {};
}
static_assert(std::size(kCatalogue) == Count, "a PLU field without its catalogue row, or a row without its field");
inline constexpr auto kCatalogueCheck = checkCatalogue();
static_assert(TableFaultAt<kCatalogueCheck.row, kCatalogueCheck.name, kCatalogueCheck.fault>::none);

constexpr const char* name(Field f) { return kCatalogue[f].name; }
// The Stat2_ flag under which a scale record carries the field; none for a field every record carries.
constexpr std::optional<Field> flagOf(Field f) { return kCatalogue[f].flag; }
constexpr SchemaType schemaTypeOf(Field f) { return kCatalogue[f].type; }
// The field of that name, whatever its letter case.
std::optional<Field> fieldNamed(QStringView name);

} // namespace quorvane::records::plufields
