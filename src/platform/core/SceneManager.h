#pragma once
// Scene loading as scripts see it: by plain name, taking effect at the end of the frame, on
// the scene the frame loop runs.
#include <string>
#include <string_view>

namespace horde {

class SceneManager {
  public:
    // False (and nothing changes) for a name that is not a plain name or when no scene runs.
    static bool LoadScene(std::string_view name);
    static std::string GetActiveSceneName();
};

}  // namespace horde
