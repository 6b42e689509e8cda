/*
 * Moves the PLU's status flags between their one-per-field values and the packed Stat1_ and Stat2_
 * status bytes. The bit tables that drive this are built at compile time from the catalogue.
 * Packing rebuilds all the bytes of a kind from the flags, and unpacking sets each flag to 0 or 1
 * from its bit.
 */
#include "records/PluFlags.h"

#include <algorithm>
#include <array>

namespace quorvane::records {

namespace {

using namespace plufields;

struct FlagBit {
    Field flag;
    Field byte;
    int bit;
};

// The status flags the bytes from First to Last hold, as the catalogue places them.
template<Field First, Field Last> consteval auto flagBitsIn()
{
    constexpr auto in = [](const FieldEntry& e) { return e.packed.byte >= First && e.packed.byte <= Last; };
    // count_if sizes the array at compile time; entries keep catalogue order.
    std::array<FlagBit, std::ranges::count_if(kCatalogue, in)> bits{};
    auto at = bits.begin();
    for (const FieldEntry& e : kCatalogue)
        if (in(e))
            *at++ = {e.field, e.packed.byte, e.packed.bit};
    return bits;
}

constexpr auto kStat1 = flagBitsIn<Stat1_Byte1, Stat1_Byte4>();
constexpr auto kStat2 = flagBitsIn<Stat2_Byte1, Stat2_Byte16>();

template<size_t N> void pack(PluRow& row, const std::array<FlagBit, N>& bits, Field firstByte, int byteCount)
{
    int acc[16] = {};
    for (const FlagBit& b : bits)
        if (row.number(b.flag) != 0)
            acc[b.byte - firstByte] |= 1 << b.bit;
    // Every byte is overwritten from acc, so a bit that no catalogue flag owns is cleared.
    for (int i = 0; i < byteCount; ++i)
        row.setNumber(Field(firstByte + i), acc[i]);
}

template<size_t N> void unpack(PluRow& row, const std::array<FlagBit, N>& bits)
{
    for (const FlagBit& b : bits)
        row.setNumber(b.flag, (row.number(b.byte) >> b.bit) & 1);
}

} // namespace

void packStat1(PluRow& row) { pack(row, kStat1, Stat1_Byte1, 4); }
void packStat2(PluRow& row) { pack(row, kStat2, Stat2_Byte1, 16); }
void unpackStat1(PluRow& row) { unpack(row, kStat1); }
void unpackStat2(PluRow& row) { unpack(row, kStat2); }

} // namespace quorvane::records
