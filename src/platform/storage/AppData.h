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
    // Overrides the environment; takes effect at the next Folder() call.
    static void SetFolder(std::string folder);
};

}  // namespace horde
