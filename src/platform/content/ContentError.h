#pragma once
// Content errors always say where: the file and the JSON pointer inside it.
#include <string>
#include <vector>

namespace horde {

struct ContentError {
    std::string file;     // "content/scenes/Level_03.json"
    std::string pointer;  // "/objects/12/components/0/fLifePoints"
    std::string message;  // "expected a number"
    std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

// Appends "/" + escaped token to a JSON pointer.
std::string PointerAppend(const std::string& pointer, const std::string& token);
inline std::string PointerAppend(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace horde
