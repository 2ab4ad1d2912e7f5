#pragma once
// Writes what the window shows to a PNG file, atomically: the image goes to a temporary file
// beside the target, which is renamed over it once complete, so a reader never sees half an
// image.
#include <string>

namespace horde {

// Reads the `width` x `height` pixels of the frame just drawn (before the swap). False with
// the reason when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

// Writes top-to-bottom RGB rows as PNG through a temporary file and a rename.
bool WritePngAtomically(const std::string& path, int width, int height, const unsigned char* rgb,
                        std::string& error);

}  // namespace horde
