#pragma once
// `horde scene`: runs one scene headless on fixed frames and reports the state asked for.
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/Library.h"

namespace horde {

struct SceneRunOptions {
    std::string scene;
    std::filesystem::path content;
    std::string dataDir;
    uint32_t seed = 1;
    float seconds = -1;  // < 0: not given
    int frames = -1;     // < 0: not given; with neither, one frame runs
    float frameTime = 1 / 60.0f;
    std::vector<std::string> sets;    // PATH:Component.field=VALUE
    std::vector<std::string> clicks;  // PATH@T
    std::string until;                // PATH:Component.field==VALUE
    std::vector<std::string> dumps;   // PATH[:Component[.field]]
};

struct SceneRunResult {
    int exitCode = 0;  // 0 ran, 1 the scene does not load, 2 bad arguments
    Json dump = Json::object();
    int framesRun = 0;
    bool untilMet = false;
    std::string error;  // what went wrong, for exit codes 1 and 2
};

SceneRunResult RunScene(const SceneRunOptions& options);

// Pieces of the argument grammar, shared with other commands.
struct FieldPath {
    std::string object, component, field;  // component and field may be empty
};
// "PATH[:Component[.field]]"; false with a message when malformed.
bool ParseFieldPath(const std::string& text, FieldPath& out, std::string& error);
// A command-line value: JSON when it parses as JSON, else the text as a string. False with a
// message when it is JSON that content refuses (a number past a double, too deeply nested).
bool ParseValue(const std::string& text, Json& out, std::string& error);

}  // namespace horde
