#pragma once
// The files of baked navmeshes (content/navmesh/<scene>.json): written by `horde bake`, read
// once by a run. Text like all content: each entry's ground key, byte count, check and Detour's
// data, in hex.
#include <string>
#include <vector>

#include "NavMeshBake.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonReader.h"

namespace horde {

class ContentLibrary;

// Where the baked files live in a content folder.
inline constexpr const char* kNavMeshBakeFolder = "navmesh";

// The text of one scene's file, the same for the same navmeshes (keys and bytes in hex).
std::string BakeFileText(const std::string& scene, const std::vector<BakedNavMesh>& meshes);
// The navmeshes of one file, `file` naming it in errors. An entry that is malformed or does
// not match its check is reported (with its JSON pointer) and left out; the others are kept.
std::vector<BakedNavMesh> ReadBakeFile(const Json& json, const std::string& file,
                                       ContentErrors& errors);
// Every file of the content's navmesh folder (none is no error).
BakedNavMeshes LoadBakedNavMeshes(const ContentLibrary& lib, ContentErrors& errors);

}  // namespace horde
