#pragma once
// The fuzz targets: one function per input format. The libFuzzer executables call them with
// generated inputs; the replay test calls them with every kept input. A target returns
// normally for any input it handles well; a fault shows as a sanitizer report, an exception
// that escapes or a broken promise (FuzzCheck), so it ends the process either way.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace horde::fuzz {

// A scene with up to two templates, in one text: the parts are separated by a line holding
// only "----". The first part is scenes/Fuzz.json, the next prefabs/a.json and prefabs/b.json
// of a fresh content folder. The folder is checked as `horde check` does, then the scene is
// loaded into a Scene as the game does and, when the check found nothing, plays a few frames.
int FuzzContent(const uint8_t* data, size_t size);

// An audio recipe (content/audio/<name>.txt). A recipe that parses is rendered too, when it is
// short enough to stay fast.
int FuzzRecipe(const uint8_t* data, size_t size);

// The bytes of a binary profile file, decoded over the defaults.
int FuzzProfileBinary(const uint8_t* data, size_t size);

// A key-value store, encoded as records (see ProfileKeyValueTarget.cpp): it is written as the
// store's SQLite database, then the profile is loaded from it, saved and loaded again.
int FuzzProfileKeyValue(const uint8_t* data, size_t size);

// An interface panel (ui/Fuzz.json: widgets, bindings, tweens, tips) placed in a scene of its
// own; when the check passes it plays a few frames with taps over the canvas and an Escape.
int FuzzInterface(const uint8_t* data, size_t size);

// English and one translation (locale/EN.json, then locale/DE.json after a line holding only
// "----"), loaded as the game loads them and checked as `horde check` checks them.
int FuzzLanguages(const uint8_t* data, size_t size);

// The fields of an AdsConfig component, in a scene of its own: checked, loaded, and the
// service run with its timings, showing what becomes ready, under three policies.
int FuzzAdsConfig(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;  // the folder of its corpus and regressions
    int (*run)(const uint8_t*, size_t);
};

// Every target, for the replay test and the fuzzing script.
std::span<const Target> Targets();

}  // namespace horde::fuzz
