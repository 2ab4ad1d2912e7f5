/*
 * Reads the back buffer, turns it upright and passes it to WritePngAtomically.
 */
#include "Screenshot.h"

#include "Gl.h"

#include <cstring>
#include <vector>

#include "PngFile.h"

namespace horde {

bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // The default alignment of 4 would pad rows: 5 pixels take 15 bytes but would be stored as 16,
    // overrunning the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top, a PNG's top to bottom.
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> flipped(pixels.size());
    // With height 3, row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    pixels.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return WritePngAtomically(path, width, height, flipped.data(), error);
}

}  // namespace horde
