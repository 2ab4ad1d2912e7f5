/*
 * Starts a program with posix_spawnp and collects its exit later. The process id that SpawnProcess
 * returns has to be waited for, or the finished child stays a zombie; ReapInBackground does that
 * on a detached thread.
 */
#include "Spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace horde {

pid_t SpawnProcess(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to start";
        return -1;
    }
#ifdef __EMSCRIPTEN__
    error = "a browser page starts no programs";
    return -1;
#endif
    std::vector<char*> args;
    // The pointers borrow the strings of `argv`, which must stay alive until posix_spawnp returns.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child must never read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        error = std::strerror(rc);
        return -1;
    }
    return pid;
}

void ReapInBackground(pid_t pid) {
    std::thread([pid] {
        // Only a wait cut short by a signal is repeated; another failure, such as no such child,
        // ends the thread.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace horde
