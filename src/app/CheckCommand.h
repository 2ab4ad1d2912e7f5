#pragma once
// `horde check [--content DIR]`: validates every scene and template of a content folder.
#include <filesystem>
#include <ostream>

namespace horde {

// Lists every error (`file: /json/pointer: message`) on `err` and a summary on `out`; 0 when
// the content is sound, 1 with errors, 2 without a content folder.
int RunCheck(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace horde
