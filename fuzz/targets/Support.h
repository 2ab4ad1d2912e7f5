#pragma once
// What every target shares: a scratch folder of its own and a way to say that a promise of
// the code under test was broken.
#include <filesystem>
#include <string_view>

namespace horde::fuzz {

// Prints the broken promise and aborts: libFuzzer keeps the input, the replay test fails.
[[noreturn]] void Broken(std::string_view target, std::string_view what);

#define HORDE_FUZZ_CHECK(target, cond) ((cond) ? (void)0 : ::horde::fuzz::Broken(target, #cond))

// A fresh folder under the system's temporary folder for one target, made at the first call
// and removed with everything in it when the process ends normally.
const std::filesystem::path& ScratchFolder(std::string_view target);

// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Fresh run-wide state (singletons, the profile, the default store, log sinks), with the log
// kept off the terminal unless HORDE_LOG asks for it: a target starts and ends with one.
void FreshProcess();

}  // namespace horde::fuzz
