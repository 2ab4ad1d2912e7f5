#pragma once
// The profile's fields as tables, so that storage and printing walk one list instead of
// repeating 61 assignments each. Each field carries its name and the key it is stored under.
//
// The stored order is shared by the key-value entries and the binary file. For the options it
// is also the declared order; the player record is stored in an order of its own.
#include <array>
#include <cstdint>
#include <span>

#include "ProFileRecords.h"

namespace horde {

template <class Record, class T>
struct ProFileField {
    const char* name;  // as declared in the record
    const char* key;   // in the key-value store
    T Record::*member;
};

using OptionInt = ProFileField<structProFileData, int32_t>;
using OptionReal = ProFileField<structProFileData, double>;
using PlayerInt = ProFileField<structPlayerData, int32_t>;

std::span<const OptionInt> OptionInts();    // 6, stored first
std::span<const OptionReal> OptionReals();  // 8, after the integers
// The name of a slot goes first, under this key; then the 47 integers.
inline constexpr const char* kPlayerNameKey = "Ad_sPlayerName";
std::span<const PlayerInt> PlayerIntsStored();    // 47, in stored order
std::span<const PlayerInt> PlayerIntsDeclared();  // the same 47, in declared order

}  // namespace horde
