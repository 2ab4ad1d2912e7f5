#pragma once
// `horde scene`: runs one scene headless on fixed frames and reports the state asked for.
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/Library.h"
#include "platform/services/AdsSettings.h"

namespace horde {

struct SceneRunOptions {
    std::string scene;
    std::filesystem::path content;
    std::string dataDir;
    uint32_t seed = 1;
    AdsPolicy ads = AdsPolicy::Finish;  // who answers the videos
    float seconds = -1;                 // < 0: not given
    int frames = -1;                    // < 0: not given; with neither, one frame runs
    float frameTime = 1 / 60.0f;
    std::vector<std::string> sets;      // PATH:Component.field=VALUE
    std::vector<std::string> clicks;    // PATH@T: a press and release at the widget's centre
    std::vector<std::string> pointers;  // X,Y@T: a press and release at a canvas point
    std::string until;                  // PATH:Component.field==VALUE
    std::vector<std::string> dumps;     // PATH[:Component[.field]]
};

struct SceneRunResult {
    int exitCode = 0;  // 0 ran, 1 the scene does not load, 2 bad arguments
    Json dump = Json::object();
    int framesRun = 0;
    bool untilMet = false;
    std::string error;               // what went wrong, for exit codes 1 and 2
    std::vector<std::string> notes;  // what did not happen as asked (a click on a hidden button)
    std::string sceneName;           // the scene the run ended in
    std::string saveFailure;         // why the player's data was not saved, however it went
};

// Runs the scene, following the scene loads it makes: paths are looked up in the scene that
// runs at the moment they are used (a dump at the end, in the scene the run ended in).
SceneRunResult RunScene(const SceneRunOptions& options);

// A click as a player makes it: a press and a release at the centre of the widget of the object
// at `path`, through the interface's hit test. Empty when it clicked that widget; otherwise
// why nothing was clicked (no widget, hidden, not interactive, covered by another widget).
std::string ClickWidget(Scene& scene, const std::string& path);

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
