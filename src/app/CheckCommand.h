#pragma once
// `horde check [--content DIR]`: validates every scene and template of a content folder.
#include <filesystem>
#include <ostream>

#include "platform/content/Library.h"

namespace horde {

// Every check of a content folder: its scenes and templates (ContentLibrary::CheckAll, with the
// interface's scene checks), the levels of its level lists (CheckLevelLists) and its texts
// (every label key in every language). A broken template's error is listed once, at its source,
// with the number of places that use it (CountTemplateUses).
ContentErrors CheckContent(const ContentLibrary& lib);
// Templates of both kinds: world templates (prefabs/) and interface panels (ui/).
size_t TemplateCount(const ContentLibrary& lib);

// Lists every error (`file: /json/pointer: message`) on `err` and a summary on `out`; 0 when
// the content is sound, 1 with errors, 2 without a content folder.
int RunCheck(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace horde
