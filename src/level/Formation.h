#pragma once
// The grid the horde stands in at the start of a level: rows of a fixed number of columns
// centred on x = 0, row 0 at the start line and later rows behind it (towards -z).
#include <cstdint>

namespace horde {

// Columns either side of x = 0 for a horde of n: 1 up to 20 members (3 columns), 2 up to 50,
// 3 up to 100, 4 beyond (9 columns).
constexpr int FormationHalfWidth(int64_t n) {
    return n <= 20 ? 1 : n <= 50 ? 2 : n <= 100 ? 3 : 4;
}

// No horde is deeper than this, whatever the profile holds.
inline constexpr int kMaxFormationRows = 1000;

}  // namespace horde
