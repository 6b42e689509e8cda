#pragma once

#include "platform/TableCheck.h"

#include <QtGlobal>

#include <cstddef>
#include <iterator>
#include <string_view>

// The tables whose rows leave the working database, one row each, naming its files: the text dump the exit writes
// and the start reloads (app/TableDumps), the dump of its scale records (ScaleRecordDumpList), the data file a send
// gives a scale (datafiles/DataFileWriters), and whether the other-files window edits it (otherfiles/OtherFileKinds).
// The record dumps are built from it; the other lists keep their own columns and are checked against it as they
// compile (checkTableList below), a fault failing the build with the table's name.
namespace quorvane::records {

struct StoredTable {
    const char* table;
    const char* textDump = nullptr;   // in the dump folder; nullptr: none
    const char* recordDump = nullptr; // in the dump folder; nullptr: none
    const char* dataFile = nullptr;   // in the temp folder; nullptr: none
    bool otherFile = false;           // a kind of the other-files window
};

// In the order the dumps are written and reloaded.
// clang-format off
inline constexpr StoredTable kStoredTables[] = {
    {.table = "STORE",  .textDump = "tempstore.txt"},
    {.table = "SECT",   .textDump = "tempsect.txt"},
    {.table = "SCALE",  .textDump = "tempscale.txt"},
    {.table = "KVB_20", .textDump = "tempdept.txt",           .recordDump = "tempdeptkvb.txt",           .dataFile = "DEP0UALL.csv"},
    {.table = "KVB_23", .textDump = "tempmg.txt",             .recordDump = "tempmgkvb.txt",             .dataFile = "MGP0UALL.csv"},
    {.table = "KVB_14", .textDump = "tempflexibarcode.txt",   .recordDump = "tempflexibarcodekvb.txt",   .dataFile = "FLB0UALL.csv"},
    {.table = "KVB_25", .textDump = "tempplu.txt",            .recordDump = "tempplukvb.txt",            .dataFile = "PLU0UALL.csv"},
    {.table = "SEARCH", .textDump = "tempsearch.txt"},
    {.table = "KVB_41", .textDump = "temppresetkey.txt",      .recordDump = "temppesetkeykvb.txt",       .dataFile = "KAS0UALL.csv"},
    {.table = "KVB_44", .textDump = "tempclerk.txt",          .recordDump = "tempclerkkvb.txt",          .dataFile = "OPE0UALL.csv", .otherFile = true},
    {.table = "KVB_3F", .textDump = "tempscrollmsg.txt",                                                 .dataFile = "SCM0UALL.csv"},
    {.table = "KVB_40", .textDump = "tempscrollseq.txt",                                                 .dataFile = "SCS0UALL.csv"},
    {.table = "KVB_3A", .textDump = "tempingfile.txt",        .recordDump = "tempingfilekvb.txt",        .dataFile = "ING0UALL.csv", .otherFile = true},
    {.table = "KVB_3B", .textDump = "tempsmsgfile.txt",       .recordDump = "tempsmsgfilekvb.txt",       .dataFile = "SPM0UALL.csv", .otherFile = true},
    {.table = "KVB_3C", .textDump = "tempadvfile.txt",        .recordDump = "tempadvfilekvb.txt",        .dataFile = "ADV0UALL.csv", .otherFile = true},
    {.table = "KVB_3D", .textDump = "tempsnamefile.txt",      .recordDump = "tempsnamefilekvb.txt",      .dataFile = "SHP0UALL.csv", .otherFile = true},
    {.table = "KVB_A8", .textDump = "temptaxratefile.txt",    .recordDump = "temptaxratefilekvb.txt",    .dataFile = "TAX0UALL.csv", .otherFile = true},
    {.table = "KVB_AA", .textDump = "tempdiscschefile.txt",   .recordDump = "tempdiscschefilekvb.txt",   .dataFile = "SCH0UALL.csv", .otherFile = true},
    {.table = "KVB_AB", .textDump = "temppriceschefile.txt",  .recordDump = "temppriceschefilekvb.txt",  .dataFile = "PCS0UALL.csv", .otherFile = true},
    {.table = "KVB_AC", .textDump = "tempstockfnkeyfile.txt", .recordDump = "tempstockfnkeyfilekvb.txt", .dataFile = "SFK0UALL.csv", .otherFile = true},
    {.table = "KVB_AD", .textDump = "temppaymentkeyfile.txt", .recordDump = "temppaymentkeyfilekvb.txt", .dataFile = "PAK0UALL.csv", .otherFile = true},
    {.table = "KVB_4E",                                                                                  .dataFile = "DAT0UALL.csv"},
    {.table = "KVB_B5",                                                                                  .dataFile = "BAR0UALL.csv"},
};
// clang-format on

// The place of a table in the catalogue (exact comparison); -1 for a table the catalogue lacks. Places, not
// pointers, for the checks below: a sanitizing compiler cannot compare a pointer with null as it compiles.
constexpr std::ptrdiff_t storedTableIndex(std::string_view table)
{
    for (size_t i = 0; i < std::size(kStoredTables); ++i)
        if (kStoredTables[i].table == table)
            return std::ptrdiff_t(i);
    return -1;
}

// The row of a table; nullptr for a table the catalogue lacks.
constexpr const StoredTable* storedTable(std::string_view table)
{
    const std::ptrdiff_t i = storedTableIndex(table);
    return i < 0 ? nullptr : &kStoredTables[i];
}

// What makes the catalogue one its lists cannot follow.
enum class StoredTableFault : quint8 {
    None,
    RecordDumpWithoutText, // a table whose records are dumped is dumped as text too: the start reloads its rows first
    OtherFileWithoutFiles, // an other-files kind has both dumps and a data file
    FileTwice,             // a file an earlier row names
    TableTwice,
};

// The first faulty row (from 1), its table and its fault.
consteval TableCheck<RowName, StoredTableFault> checkStoredTables()
{
    using enum StoredTableFault;
    const auto same = [](const char* a, const char* b) { return a && b && std::string_view(a) == b; };
    for (size_t i = 0; i < std::size(kStoredTables); ++i) {
        const StoredTable& t = kStoredTables[i];
        const auto fault = [&](StoredTableFault why) {
            return TableCheck<RowName, StoredTableFault>{int(i + 1), RowName(t.table), why};
        };
        if (t.recordDump && !t.textDump)
            return fault(RecordDumpWithoutText);
        if (t.otherFile && !(t.recordDump && t.dataFile))
            return fault(OtherFileWithoutFiles);
        for (size_t k = 0; k < i; ++k) {
            const StoredTable& u = kStoredTables[k];
            for (const char* file : {t.textDump, t.recordDump, t.dataFile})
                if (same(file, u.textDump) || same(file, u.recordDump) || same(file, u.dataFile))
                    return fault(FileTwice);
            if (same(t.table, u.table))
                return fault(TableTwice);
        }
    }
    return {};
}
inline constexpr auto kStoredTablesCheck = checkStoredTables();
static_assert(TableFaultAt<kStoredTablesCheck.row, kStoredTablesCheck.name, kStoredTablesCheck.fault>::none);

// What makes a list of tables (each row with a `table`) other than the catalogue's list of a role.
enum class TableListFault : quint8 {
    None,
    NotInCatalogue, // the row's table is not in the catalogue
    NotItsRole,     // the catalogue does not give the table the role (a text dump, a data file …)
    OutOfOrder,     // the list keeps the catalogue's order, and the row stands before an earlier table of it
    Twice,          // another row names the table too
    Missing,        // the catalogue gives the table the role, and no row names it (row 0)
};

// The first row (from 1) of `rows` that fails to name exactly the tables the catalogue gives the role `has` picks,
// each once and, with `inOrder`, in the catalogue's order; its table and the fault. Its caller fails the build on a
// fault: static_assert(TableFaultAt<check.row, check.name, check.fault>::none).
template<class Rows, class Has>
consteval TableCheck<RowName, TableListFault> checkTableList(const Rows& rows, Has has, bool inOrder)
{
    using enum TableListFault;
    std::ptrdiff_t last = -1;
    for (size_t r = 0; r < std::size(rows); ++r) {
        const auto fault = [&](TableListFault why) {
            return TableCheck<RowName, TableListFault>{int(r + 1), RowName(rows[r].table), why};
        };
        const std::ptrdiff_t i = storedTableIndex(rows[r].table);
        if (i < 0)
            return fault(NotInCatalogue);
        if (!has(kStoredTables[i]))
            return fault(NotItsRole);
        if (inOrder && i <= last)
            return fault(OutOfOrder);
        for (size_t o = 0; o < r; ++o)
            if (std::string_view(rows[o].table) == rows[r].table)
                return fault(Twice);
        last = i;
    }
    for (const StoredTable& t : kStoredTables) {
        bool named = false;
        for (size_t r = 0; r < std::size(rows); ++r)
            named = named || std::string_view(rows[r].table) == t.table;
        if (has(t) && !named)
            return {0, RowName(t.table), Missing};
    }
    return {};
}

} // namespace quorvane::records
