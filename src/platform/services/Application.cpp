/*
 * Holds the program-wide quit flag and opens web addresses outside the game. OpenURL first checks
 * the address with IsOpenableAddress, then gives it to the installed opener or, when none is set,
 * starts xdg-open through SpawnProcess. The flag and the opener share one state object, which a
 * process reset replaces as a whole.
 */
#include "Application.h"

#include <algorithm>
#include <cctype>

#include "Spawn.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

#ifndef HORDE_VERSION
#error "HORDE_VERSION comes from the project version (see CMakeLists.txt)"
#endif

namespace horde {
namespace {

bool DesktopOpen(const std::string& address) {
    std::string error;
    const pid_t pid = SpawnProcess({"xdg-open", address}, error);
    if (pid < 0) {
        Log::Writef("Application.OpenURL: could not start xdg-open: {}", error);
        return false;
    }
    // The child's exit must be collected, or it would stay in the process table as a zombie.
    ReapInBackground(pid);
    return true;
}

struct AppState {
    bool quit = false;
    Application::Opener opener;
};
AppState& State() {
    static AppState s;
    return s;
}
// A reset takes back a quit request and also drops an installed opener, so OpenURL returns to
// xdg-open.
const bool kReset = ProcessState::RegisterReset([] { State() = AppState{}; });

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               // The casts matter: tolower is undefined for a negative char.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Log lines stay one readable line whatever the address holds.
std::string Printable(std::string_view s) {
    std::string out(s.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    if (s.size() > 200)
        out += "...";
    return out;
}

}  // namespace

void Application::Quit() {
    State().quit = true;
}
bool Application::quitRequested() {
    return State().quit;
}

std::string_view Application::version() {
    return HORDE_VERSION;
}

bool Application::IsOpenableAddress(std::string_view address) {
    if (address.size() > kMaxAddressLength)
        return false;
    std::string_view rest;
    if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // The host part ends at the first slash, question mark or hash, or at the end of the address.
    // It still includes a port, so "host:80/x" gives "host:80".
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty())
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes above 0x7f pass, so an address may hold UTF-8 text.
        return u <= 0x20 || u == 0x7f;
    });
}

bool Application::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::Writef("Application.OpenURL: refused \"{}\" (only http and https addresses open)",
                    Printable(address));
        return false;
    }
    const std::string a(address);
    const auto& opener = State().opener;
    // True from the desktop opener means that xdg-open started, not that a page was shown.
    return opener ? opener(a) : DesktopOpen(a);
}

void Application::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}

}  // namespace horde
