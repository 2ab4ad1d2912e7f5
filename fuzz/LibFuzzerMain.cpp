// One libFuzzer executable per target: HORDE_FUZZ_TARGET names the function it drives.
#include <cstddef>
#include <cstdint>

#include "targets/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return horde::fuzz::HORDE_FUZZ_TARGET(data, size);
}

// A reference to a dead error list is a use after return; AddressSanitizer looks for those only
// when asked.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}
