#pragma once
// The shipped content copied into a folder, with one object of its interface changed, as a
// designer might change it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/Paths.h"
#include "platform/content/JsonReader.h"

namespace horde::test {

// The object at `path` ("Interface/Fader/FadeOut") of an interface file, or null.
inline Json* FindInterfaceObject(Json& root, const std::string& path) {
    Json* at = &root;
    std::stringstream names(path);
    std::string name;
    std::getline(names, name, '/');
    if (root.value("name", "") != name)
        return nullptr;
    while (std::getline(names, name, '/')) {
        Json* child = nullptr;
        for (Json& c : (*at)["children"])
            if (c.value("name", "") == name)
                child = &c;
        if (!child)
            return nullptr;
        at = child;
    }
    return at;
}

// Copies the shipped content to `folder` and hands `edit` the interface's object at `path`;
// false (with a test failure) when there is no such object.
inline bool CopyContentEditing(const std::string& folder, const std::string& path,
                               const std::function<void(Json&)>& edit) {
    std::filesystem::copy(DefaultContentDir(), folder, std::filesystem::copy_options::recursive);
    const std::string file = folder + "/ui/Interface.json";
    Json j = Json::parse(std::ifstream(file));
    Json* object = FindInterfaceObject(j, path);
    EXPECT_TRUE(object) << "no " << path << " in the interface";
    if (!object)
        return false;
    edit(*object);
    std::ofstream(file) << j.dump(1);
    return true;
}

}  // namespace horde::test
