#pragma once
// `horde bake [--content DIR] [--check]`: the navmesh each scene builds when it loads, written
// into the content (content/navmesh/<scene>.json) so that a fresh process loads it instead of
// building it. The files are part of the content and kept with it; run the bake again after
// changing a scene's ground, or `--check` says which files are out of date.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace horde {

struct BakedFile {
    std::string name;  // "Level_01.json", in the content's navmesh folder
    std::string text;
};

// Loads every scene of the content in a fresh session of its own (as a new process would
// start it, on a scratch profile) with no baked navmeshes, so that its navmesh is built, and
// gives the file of each scene that has one, in scene order. A scene that does not load is an
// error (its name and first message) and gives no file.
std::vector<BakedFile> BakeScenes(const std::filesystem::path& content,
                                  std::vector<std::string>& errors);

// Writes the files (only those whose text changed) and removes the folder's other files; with
// checkOnly, writes nothing and lists every file that is missing, out of date or left over. 0
// when done or up to date, 1 when out of date or a scene failed, 2 without a content folder.
int RunBake(const std::filesystem::path& dir, bool checkOnly, std::ostream& out, std::ostream& err);

}  // namespace horde
