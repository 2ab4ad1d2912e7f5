#pragma once
// Text for the interface: glyphs of DejaVu Sans rendered by SDL2_ttf into one texture atlas
// per pixel size, each glyph once, on first use, so a label costs nothing to draw after its
// first frame. Sizes are rounded to steps of about 6 % (a scale tween passes through a few
// atlases, not one per frame), and the quads are scaled to the exact size asked for.
#include "Gl.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace horde {

struct GlyphQuad {
    Vec2 min, max;      // pixels, y up, relative to the pen on the baseline
    Vec2 uvMin, uvMax;  // in the atlas
};

class TextAtlas {
  public:
    static constexpr int kSize = 1024;  // texels per side

    // Opens the font for one pixel size (the height of a line); null with the reason when the
    // font cannot be opened.
    static std::unique_ptr<TextAtlas> Open(const std::string& fontPath, int pixelSize,
                                           std::string& error);
    ~TextAtlas();

    int pixelSize() const { return pixelSize_; }
    GLuint texture() const { return texture_; }
    float ascent() const { return ascent_; }    // pixels above the baseline
    float descent() const { return descent_; }  // pixels below it (positive)

    // The quads of a line of UTF-8 text from a pen at (0, 0); returns the advance (width).
    // A character the font lacks draws as the font's missing-glyph box.
    float Layout(std::string_view utf8, std::vector<GlyphQuad>& out);

  private:
    struct Glyph {
        bool inAtlas = false;
        GlyphQuad quad;
        float advance = 0;
    };
    TextAtlas() = default;
    const Glyph& Find(uint32_t codepoint);
    void Clear();

    TTF_Font* font_ = nullptr;
    int pixelSize_ = 0;
    float ascent_ = 0, descent_ = 0;
    GLuint texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // packing: shelves from the top
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

// The atlases by size, for the font found on this machine.
class TextCache {
  public:
    // DejaVu Sans from fonts-dejavu-core; false, with the reason, when it is missing.
    bool Init(std::string& error);
    ~TextCache();
    // The atlas for text `pixels` high (rounded to the nearest step); null when none opens.
    TextAtlas* For(float pixels);
    const std::string& fontPath() const { return path_; }

  private:
    std::string path_;
    std::map<int, std::unique_ptr<TextAtlas>> atlases_;
    bool ttfStarted_ = false;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace horde
