#pragma once
// Run-wide state (singletons, static "created" flags, the log, the random generator)
// registers how to return to its fresh state, so a test can start over in-process. Time is
// reset first. A registration lives in the .cpp of its class, so it is linked whenever the
// class is used.
#include <functional>

namespace horde {

class ProcessState {
  public:
    // Returns true so it can initialise a static: `static const bool r = RegisterReset(...)`.
    static bool RegisterReset(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

}  // namespace horde
