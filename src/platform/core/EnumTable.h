#pragma once
// An enumeration's members by name, written once, beside its declaration:
//
//   enum enum_CrashSound : int32_t { CRASH_NONE = 0, CRASH_WOOD = 1 };
//   inline constexpr EnumMember<enum_CrashSound> kCrashSoundMembers[] = {
//       {"CRASH_NONE", CRASH_NONE}, {"CRASH_WOOD", CRASH_WOOD}};
//   static_assert(InValueOrder(kCrashSoundMembers));
//
// Content names members through the table (ComponentRegistry::RegisterEnum), and a count the
// code needs is the table's size, so a member left out of the table, or listed out of place,
// fails to compile instead of silently becoming unnamed in content.
#include <cstddef>
#include <string_view>

namespace horde {

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Every member in value order from 0, none skipped: member i has value i.
template <class E, std::size_t N>
constexpr bool InValueOrder(const EnumMember<E> (&members)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<long long>(members[i].value) != static_cast<long long>(i))
            return false;
    return true;
}

}  // namespace horde
