#pragma once
#include <filesystem>
#include <string>

namespace horde {
// The content folder when --content is not given: $HORDE_CONTENT_DIR, else the content folder
// of the source tree the program was built from, else ./content.
std::filesystem::path DefaultContentDir();
// Points the application-data folder at dir for this process (the storage reads it).
void UseDataDir(const std::string& dir);
}  // namespace horde
