#pragma once
// The binary profile file: the options, then every slot, little-endian, with no header.
//
//   offset  0: 6 x int32   the option integers
//   offset 24: 8 x float64 the option reals
//   offset 88: per slot: the name (length as an unsigned 7-bit-group number, low group first,
//              then the UTF-8 bytes), then 47 x int32 in stored order
//
// The horde counters are not part of the file. The default profile is 285 bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ProFileRecords.h"

namespace horde {

std::vector<uint8_t> EncodeProFile(const structProFileData& profile);

struct ProFileDecodeResult {
    bool complete = false;  // every field was read
    // Empty for a sound file; else where the bytes ran out, what was malformed, or how many
    // bytes follow the last field (then `complete` may still be true).
    std::string problem;
};

// Reads the fields in stored order into `profile`. At the first field the bytes do not hold
// whole, it stops: that field and every later one keep the values they had. Bytes after the
// last slot are not read, only reported in `problem`.
ProFileDecodeResult DecodeProFile(std::span<const uint8_t> bytes, structProFileData& profile);

}  // namespace horde
