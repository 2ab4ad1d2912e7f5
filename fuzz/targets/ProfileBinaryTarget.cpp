// The binary profile decoder, over the defaults as the game loads it.
#include <span>

#include "Support.h"
#include "Targets.h"
#include "profile/ProFileFormat.h"

namespace horde::fuzz {

int FuzzProfileBinary(const uint8_t* data, size_t size) {
    structProFileData profile = DefaultProFileData();
    const ProFileDecodeResult r = DecodeProFile(std::span<const uint8_t>(data, size), profile);
    // A decode that stops short says why.
    HORDE_FUZZ_CHECK("profile_binary", r.complete || !r.problem.empty());

    // Whatever was read is a profile the encoder writes and the decoder reads back whole.
    const std::vector<uint8_t> bytes = EncodeProFile(profile);
    structProFileData again = DefaultProFileData();
    const ProFileDecodeResult r2 = DecodeProFile(bytes, again);
    HORDE_FUZZ_CHECK("profile_binary", r2.complete);
    HORDE_FUZZ_CHECK("profile_binary", EncodeProFile(again) == bytes);
    return 0;
}

}  // namespace horde::fuzz
