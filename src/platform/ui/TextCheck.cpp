// Localization::CheckTexts: the label keys of a content folder against its language files.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Localization.h"
#include "platform/content/Library.h"

namespace horde {
namespace {

struct KeyUse {
    std::string key, file, pointer;
};

bool IsLabelOverride(const std::string& name) {
    return name == "Label" || (name.size() > 6 && name.compare(name.size() - 6, 6, ":Label") == 0);
}

// Every label key of one content file: a component {"type": "Label", "key": ...} anywhere, or
// an override {"Label": {"key": ...}} / {"child/path:Label": {...}}.
void FindKeys(const Json& j, const std::string& pointer, const std::string& file,
              std::vector<KeyUse>& out) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            FindKeys(j[i], PointerAppend(pointer, i), file, out);
        return;
    }
    if (!j.is_object())
        return;
    if (auto t = j.find("type"); t != j.end() && *t == "Label")
        if (auto k = j.find("key");
            k != j.end() && k->is_string() && !k->get<std::string>().empty())
            out.push_back({k->get<std::string>(), file, PointerAppend(pointer, "key")});
    for (auto& [name, value] : j.items()) {
        const std::string at = PointerAppend(pointer, name);
        if (name == "override" && value.is_object()) {
            for (auto& [target, fields] : value.items())
                if (IsLabelOverride(target) && fields.is_object())
                    if (auto k = fields.find("key"); k != fields.end() && k->is_string())
                        out.push_back({k->get<std::string>(), file,
                                       PointerAppend(PointerAppend(at, target), "key")});
            continue;
        }
        FindKeys(value, at, file, out);
    }
}

}  // namespace

void Localization::CheckTexts(const ContentLibrary& content, ContentErrors& errors) {
    // The texts of each language that has a file, and the files that do not read at all: a
    // truncated file is one error at the file, not one at every label.
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::set<std::string> unread;
    for (const std::string& code : Languages()) {
        std::error_code ec;
        const bool present =
            std::filesystem::exists(content.root() / ("locale/" + code + ".json"), ec);
        if (!ReadLanguageFile(content, code, texts[code], errors) && present)
            unread.insert(code);
    }

    std::vector<KeyUse> uses;
    for (const char* folder : {"scenes", "prefabs", "ui"})
        for (const std::string& name : content.List(folder, ".json")) {
            const std::string rel = std::string(folder) + "/" + name + ".json";
            ContentErrors ignored;  // a file that does not parse is reported by its load
            if (auto j = content.ReadJson(rel, ignored))
                FindKeys(*j, "", content.DisplayPath(rel), uses);
        }
    for (const KeyUse& u : uses) {
        std::string lacking;
        for (const std::string& code : Languages())
            if (!unread.count(code) && !texts[code].count(u.key))
                lacking += (lacking.empty() ? "" : ", ") + code;
        if (!lacking.empty())
            errors.push_back({u.file, u.pointer, "no text for \"" + u.key + "\" in " + lacking});
    }

    const auto& english = texts["EN"];
    for (const std::string& code : Languages()) {
        if (code == "EN" || unread.count("EN"))
            continue;
        for (const auto& [key, text] : texts[code])
            if (!english.count(key))
                errors.push_back({content.DisplayPath("locale/" + code + ".json"),
                                  PointerAppend("", key), "a text English does not have"});
    }
}

}  // namespace horde
