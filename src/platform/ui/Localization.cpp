/*
 * Keeps the interface's texts in one process-wide State, reached through S(), and looks them up by
 * language and key. Load replaces the texts from the content's files, Set puts in single ones, and
 * Get falls back to English while noting each miss. A change of texts or language raises a counter
 * that labels compare with the value they last read at.
 */
#include "Localization.h"

#include <algorithm>

#include "platform/content/Library.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {

struct State {
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts;
    std::string language = "EN";
    std::set<std::pair<std::string, std::string>> missing;
    // Starts at 1 because a Label's own stamp starts at 0, so a label that has read nothing yet
    // differs from it.
    uint32_t generation = 1;
};

State& S() {
    static State s;
    return s;
}

const bool registered = ProcessState::RegisterReset([] {
    // The generation keeps counting, so labels of an earlier test never look up to date.
    const uint32_t g = S().generation + 1;
    // This alone would put the generation back to 1, which a label stamped 1 would match; with g,
    // a reset at 5 gives 6.
    S() = State{};
    S().generation = g;
});

}  // namespace

const std::vector<std::string>& Localization::Languages() {
    static const std::vector<std::string> codes{"EN", "DE", "ES", "FR", "IT", "NL", "PT"};
    return codes;
}

bool Localization::IsLanguage(std::string_view code) {
    const auto& l = Languages();
    return std::find(l.begin(), l.end(), code) != l.end();
}

bool Localization::ReadLanguageFile(const ContentLibrary& content, const std::string& code,
                                    std::map<std::string, std::string>& table,
                                    ContentErrors& errors) {
    const std::string rel = "locale/" + code + ".json";
    std::error_code ec;
    if (!std::filesystem::exists(content.root() / rel, ec))
        return false;
    auto json = content.ReadJson(rel, errors);
    if (!json)
        return false;
    const std::string file = content.DisplayPath(rel);
    if (!json->is_object()) {
        errors.push_back({file, "", "a language file is an object of texts by key"});
        return false;
    }
    for (auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            errors.push_back(
                {file, PointerAppend("", key), "expected a text, got " + JsonTypeName(value)});
            // A bad value drops only its own entry and the function still returns true, so Load
            // judges success by whether `errors` grew.
            continue;
        }
        table[key] = value.get<std::string>();
    }
    return true;
}

bool Localization::Load(const ContentLibrary& content, ContentErrors& errors) {
    (void)registered;
    const size_t before = errors.size();
    S().texts.clear();
    for (const std::string& code : Languages()) {
        std::map<std::string, std::string> table;
        if (ReadLanguageFile(content, code, table, errors))
            for (auto& [key, text] : table)
                S().texts[code][key] = std::move(text);
    }
    ++S().generation;
    return errors.size() == before;
}

void Localization::Set(std::string_view code, std::string key, std::string text) {
    S().texts[std::string(code)][std::move(key)] = std::move(text);
    ++S().generation;
}

const std::string& Localization::language() {
    return S().language;
}

bool Localization::SetLanguage(std::string_view code) {
    if (!IsLanguage(code))
        return false;
    if (S().language != code) {
        S().language = std::string(code);
        ++S().generation;
    }
    return true;
}

// The pointer leads into the stored texts; Load clears them, so use it at once and do not keep it.
const std::string* Localization::Find(std::string_view code, std::string_view key) {
    auto t = S().texts.find(code);
    if (t == S().texts.end())
        return nullptr;
    auto e = t->second.find(key);
    return e == t->second.end() ? nullptr : &e->second;
}

std::string Localization::Get(std::string_view key) {
    State& s = S();
    if (const std::string* t = Find(s.language, key))
        return *t;
    // With DE current and "play" in neither language, ("DE", "play") is recorded here, ("EN",
    // "play") below, and "play" is returned. With EN current this step is skipped.
    if (s.language != "EN")
        s.missing.emplace(s.language, std::string(key));
    if (const std::string* t = Find("EN", key))
        return *t;
    s.missing.emplace("EN", std::string(key));
    return std::string(key);
}

const std::set<std::pair<std::string, std::string>>& Localization::missing() {
    return S().missing;
}

void Localization::ClearMissing() {
    S().missing.clear();
}

uint32_t Localization::generation() {
    return S().generation;
}

}  // namespace horde
