#pragma once
// Content errors always say where: the file and the JSON pointer inside it.
#include <string>
#include <utility>
#include <vector>

namespace horde {

struct ContentError {
    ContentError() = default;
    ContentError(std::string file, std::string pointer, std::string message)
        : file(std::move(file)), pointer(std::move(pointer)), message(std::move(message)) {}
    ContentError(std::string file, std::string pointer, std::string message, std::string object,
                 std::string component)
        : file(std::move(file)),
          pointer(std::move(pointer)),
          message(std::move(message)),
          object(std::move(object)),
          component(std::move(component)) {}
    std::string file;     // "content/scenes/Level_03.json"
    std::string pointer;  // "/objects/12/components/0/fLifePoints"
    std::string message;  // "expected a number"
    // What the value belongs to, when it belongs to an object: the object's path ("/Obstacles/
    // Crate_03" in a scene, "crate/Lid" from a template's root) and the component's type.
    std::string object;
    std::string component;
    // "file: pointer: message [Crate on /Obstacles/Crate_03]"
    std::string ToString() const;
};

// Where a value was written, and what it belongs to (as in ContentError).
struct ContentPlace {
    std::string file;
    std::string pointer;
    std::string object;
    std::string component;
};

using ContentErrors = std::vector<ContentError>;

// Appends "/" + escaped token to a JSON pointer.
std::string PointerAppend(const std::string& pointer, const std::string& token);
inline std::string PointerAppend(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace horde
