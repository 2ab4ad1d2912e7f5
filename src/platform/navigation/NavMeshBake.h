#pragma once
// Navmeshes baked into the content: what each scene builds when it loads, written by `horde
// bake` to content/navmesh/<scene>.json, so that a fresh process loads them instead of
// voxelising its ground again (a level's ground costs 10-15 ms a build in a release build).
//
// An entry is found by the key of the ground it came from (the boxes bit for bit, the build
// settings, the builder's version and this file's format, hashed), so an entry for ground that
// has changed since is simply never found. It carries a check of its own bytes: an entry whose
// bytes do not match it is refused when the file is read, as Detour refuses data it cannot
// load, and the navmesh is then built as if there were no entry.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "NavMeshBuilder.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonReader.h"

namespace horde {

class ContentLibrary;

// The layout of a baked file; a file of another format is refused whole.
constexpr int kNavMeshBakeFormat = 1;
// Where the baked files live in a content folder.
inline constexpr const char* kNavMeshBakeFolder = "navmesh";

// 64-bit FNV-1a over the bytes of the boxes and the settings, the builder's version and the
// bake format.
uint64_t GroundKey(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& settings);
// 64-bit FNV-1a over Detour's data.
uint64_t DataCheck(const std::vector<unsigned char>& data);

struct BakedNavMesh {
    uint64_t ground = 0;              // GroundKey of the ground it was built from
    std::vector<unsigned char> data;  // what BuildNavMeshData made of it
};

// The baked navmeshes of a content folder, by ground key.
class BakedNavMeshes {
  public:
    void Add(BakedNavMesh m) { byGround_[m.ground] = std::move(m.data); }
    // The data baked for ground of this key, or null.
    const std::vector<unsigned char>* Find(uint64_t ground) const;
    size_t size() const { return byGround_.size(); }

  private:
    std::unordered_map<uint64_t, std::vector<unsigned char>> byGround_;
};

// The text of one scene's file, the same for the same navmeshes (keys and bytes in hex).
std::string BakeFileText(const std::string& scene, const std::vector<BakedNavMesh>& meshes);
// The navmeshes of one file, `file` naming it in errors. An entry that is malformed or does
// not match its check is reported (with its JSON pointer) and left out; the others are kept.
std::vector<BakedNavMesh> ReadBakeFile(const Json& json, const std::string& file,
                                       ContentErrors& errors);
// Every file of the content's navmesh folder (none is no error).
BakedNavMeshes LoadBakedNavMeshes(const ContentLibrary& lib, ContentErrors& errors);

// The baked navmeshes the navigation of every scene made from now on looks up (null: none),
// for the whole run, as a run plays one content folder. Cleared by ProcessState::ResetAll.
void UseBakedNavMeshes(std::shared_ptr<const BakedNavMeshes> baked);
std::shared_ptr<const BakedNavMeshes> RunBakedNavMeshes();

}  // namespace horde
