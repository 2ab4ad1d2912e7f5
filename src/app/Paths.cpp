/*
 * Settles where content is read from and where application data goes.
 */
#include "Paths.h"

#include <cstdlib>

#include "platform/storage/AppData.h"

namespace horde {

std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("HORDE_CONTENT_DIR"); env && *env)
        return env;
#ifdef HORDE_SOURCE_DIR
    std::filesystem::path built = std::filesystem::path(HORDE_SOURCE_DIR) / "content";
    // The built-in path counts only while that folder exists; the environment's path is taken
    // unchecked.
    if (std::filesystem::is_directory(built))
        return built;
#endif
    return "content";
}

void UseDataDir(const std::string& dir) {
    if (!dir.empty())
        AppData::SetFolder(dir);
}

}  // namespace horde
