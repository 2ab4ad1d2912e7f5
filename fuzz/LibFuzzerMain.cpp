// One libFuzzer executable per target: HORDE_FUZZ_TARGET names the function it drives.
#include <cstddef>
#include <cstdint>

#include "targets/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return horde::fuzz::HORDE_FUZZ_TARGET(data, size);
}
