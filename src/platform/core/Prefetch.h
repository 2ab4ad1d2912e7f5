#pragma once
// Hints for the sweeps over thousands of characters, whose data no longer fits in the caches:
// asking for memory a few items ahead of use lets the waits overlap. A hint reads nothing and
// is harmless on any address.
#include <cstddef>

namespace horde {

// The `lines` cache lines from `p` on.
inline void Prefetch(const void* p, int lines = 1) {
    const char* at = static_cast<const char*>(p);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(at + 64 * static_cast<ptrdiff_t>(i));
}

}  // namespace horde
