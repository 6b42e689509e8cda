#pragma once

#include "records/PluRow.h"

namespace quorvane::records {

// The PLU's yes/no fields and the flag bytes the scale record carries, on a row's values. A Null flag packs as 0.
void packStat1(PluRow& row);   // Stat1_ flags into Stat1_Byte1 .. Stat1_Byte4
void packStat2(PluRow& row);   // Stat2_ presence flags into Stat2_Byte1 .. Stat2_Byte16
void unpackStat1(PluRow& row); // Stat1_Byte1 into the Stat1_ flags
void unpackStat2(PluRow& row); // Stat2_Byte1 .. Stat2_Byte3 into the Stat2_ presence flags

} // namespace quorvane::records
