#include "ProcessState.h"

#include <vector>

#include "Time.h"

namespace horde {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;  // built on first use: no init-order trap
    return resets;
}
}  // namespace

bool ProcessState::RegisterReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::ResetAll() {
    // Called directly: nothing else may pull Time.cpp out of the static library, and a
    // registration that is never linked never runs.
    Time::Reset();
    for (auto& r : Resets())
        r();
}

}  // namespace horde
