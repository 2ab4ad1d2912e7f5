#pragma once
// A folder that lives as long as the object: the default run keeps its throw-away profile in
// one, so the player's own profile is never touched.
#include <filesystem>

namespace horde {

class ScratchFolder {
  public:
    // A new private folder under the system's temporary folder; throws std::system_error when
    // none can be made.
    ScratchFolder();
    ~ScratchFolder();  // removes the folder and everything in it
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace horde
