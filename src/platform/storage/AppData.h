#pragma once
// The per-user application-data folder: where the key-value store and the game's own files
// live. Resolved on first use, in this order: the folder set with SetFolder (the program's
// --data-dir), $HORDE_DATA_DIR, $XDG_DATA_HOME/horde, ~/.local/share/horde. It is created
// when first asked for; a folder that cannot be created is still returned (with a log line),
// so the writes that follow fail and say so instead of landing somewhere unexpected.
#include <string>

namespace horde {

class AppData {
  public:
    // The folder, without a trailing separator.
    static const std::string& Folder();
    // Overrides the environment; takes effect at the next Folder() call. Releases the lock
    // on the folder before it, if this process held one.
    static void SetFolder(std::string folder);

    // Takes the folder for this process: every process that reads and saves the player's data
    // keeps its own copy of it in memory, so two on one folder would each write back their
    // own and lose the other's. The lock (the file "horde.lock" in the folder, which names
    // the holder's process) is held until the process ends or the folder changes; taking it
    // again is free. False, with `error` saying who holds it, when another process does. A
    // folder in which the lock file cannot be made is not locked (nothing can be saved in
    // it either, and the saves say so).
    static bool Lock(std::string& error);
};

}  // namespace horde
