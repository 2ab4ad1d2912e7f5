#pragma once
// Starting another program without a shell: the arguments reach it exactly as given.
#include <string>
#include <vector>

#include <sys/types.h>

namespace horde {

// Starts argv[0] (looked up on PATH) with stdin from /dev/null. Returns its process id, or -1
// with the reason in `error`.
pid_t SpawnProcess(const std::vector<std::string>& argv, std::string& error);

// Collects the child's exit on a background thread, so no finished child lingers.
void ReapInBackground(pid_t pid);

}  // namespace horde
