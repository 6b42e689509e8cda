#pragma once

#include <cstddef>

namespace quorvane {

// A row's name held as a value a template can take, so that the compiler's report of a failed table check names
// the row (a table, a control): no more than its first 39 characters.
struct RowName {
    char text[40] = {};

    constexpr RowName() = default;
    constexpr RowName(const char* name)
    {
        for (std::size_t i = 0; name && name[i] != '\0' && i + 1 < sizeof text; ++i)
            text[i] = name[i];
    }
};

// What a table's compile-time check found first: the row (from 1; 0: the table as a whole), what it is (a field, or
// a RowName), and the fault, None when there is none.
template<class Name, class Fault> struct TableCheck {
    int row = 0;
    Name name{};
    Fault fault{};
};

// Fails the build on the fault a table's compile-time check found, the row (from 1; 0: the table as a whole), what
// it is (a field, or a RowName) and the fault named in the instantiation the compiler reports:
// TableFaultAt<3, plufields::PLU_Tare, PluLayoutFault::WidthNotItsWire>, TableFaultAt<9, RowName{"KVB_3A"}, …>.
// A fault enum's first enumerator, its value-initialised one, is None.
template<int Row, auto Name, auto Fault> struct TableFaultAt {
    static_assert(Fault == decltype(Fault){}, "a table row its readers cannot follow: its place, name and fault above");
    static constexpr bool none = true;
};

} // namespace quorvane
