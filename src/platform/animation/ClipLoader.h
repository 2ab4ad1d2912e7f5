#pragma once
// Animation clips as content: content/animations/<name>.json, named by the file.
//
//   {"length": 1.0, "wrap": "loop",
//    "curves": [{"path": "ArmL", "property": "rotation",
//                "keys": [[0, 0, 0, 0], [0.5, -60, 0, 0], [1, 0, 0, 0]]}]}
//
// length: seconds of one pass (positive). wrap: "loop" (default) or "once". Each curve:
// path below the animated object ("" or absent: the object itself; no ".."), property
// "position", "rotation" (Euler degrees) or "scale", keys [time, x, y, z] in time order within
// the clip. "events" (optional): [{"time": seconds, "path": "Hips/Head/Jaw", "component":
// "Type", "method": "Name", "args": [...]}], calls made when playback passes the time (see
// Animation.h), checked like bindings. Every error names the clip file and the JSON pointer.
#include <memory>
#include <string>

#include "AnimationClip.h"
#include "platform/content/Registry.h"

namespace horde {

// Compiles a parsed clip file; null when it has errors (reported to ctx, whose file names
// the clip file).
std::shared_ptr<const AnimationClip> ParseAnimationClip(const Json& j, const std::string& name,
                                                        const CompileContext& ctx);

// The asset loader behind {"clip": "name"} fields: reads animations/<name>.json of the
// library. Errors of the file name the file; a missing file is reported where it is named.
std::shared_ptr<const AnimationClip> LoadAnimationClip(const ContentLibrary& library,
                                                       const std::string& name,
                                                       const CompileContext& ctx);

}  // namespace horde
