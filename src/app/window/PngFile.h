#pragma once
// A PNG file written whole: a reader never sees half an image, and the write never follows a
// link planted beside the target (see ReplaceFile).
#include <string>

namespace horde {

// Writes top-to-bottom RGB rows as PNG through a new temporary file and a rename. False with
// the reason when the file cannot be written.
bool WritePngAtomically(const std::string& path, int width, int height, const unsigned char* rgb,
                        std::string& error);

}  // namespace horde
