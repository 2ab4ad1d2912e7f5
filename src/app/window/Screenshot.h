#pragma once
// Writes what the window shows to a PNG file, atomically (WritePngAtomically).
#include <string>

namespace horde {

// Reads the `width` x `height` pixels of the frame just drawn (before the swap). False with
// the reason when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace horde
