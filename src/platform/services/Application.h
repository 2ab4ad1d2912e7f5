#pragma once
// The program as the game sees it (process-wide): asking it to quit, its version, and opening
// a web address in the desktop's browser.
#include <functional>
#include <string>
#include <string_view>

namespace horde {

class Application {
  public:
    // Asks the program to end: its frame loop checks quitRequested() after each frame.
    static void Quit();
    static bool quitRequested();

    // The project version, "0.1.0".
    static std::string_view version();

    // Opens an http or https address with the desktop opener (xdg-open), passed as one
    // argument without a shell. Anything else is refused with a log line. False when refused
    // or when the opener could not be started.
    static bool OpenURL(std::string_view address);
    // http:// or https:// (any case), a host, no spaces or control characters, at most
    // kMaxAddressLength bytes.
    static bool IsOpenableAddress(std::string_view address);
    static constexpr size_t kMaxAddressLength = 2048;

    // Replaces what OpenURL runs for an accepted address (tests: nothing is launched).
    // Null restores the desktop opener.
    using Opener = std::function<bool(const std::string& address)>;
    static void SetOpener(Opener opener);
};

}  // namespace horde
