/*
 * Encodes RGB pixels as PNG in memory, then hands the finished bytes to ReplaceFile, so a failed
 * encode leaves the target untouched.
 */
#include "PngFile.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/storage/Files.h"

namespace horde {

bool WritePngAtomically(const std::string& path, int width, int height, const unsigned char* rgb,
                        std::string& error) {
    // Encoded in memory, so the file itself is written only by ReplaceFile.
    std::vector<uint8_t> png;
    // The encoder may deliver its output in several pieces, so each is appended.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* from = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), from, from + size);
    };
    // Three channels and a stride of width * 3: rows must be packed without padding.
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb, width * 3)) {
        error = "cannot encode the screenshot " + path;
        return false;
    }
    return ReplaceFile(path, png, error);
}

}  // namespace horde
