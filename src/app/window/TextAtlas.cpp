/*
 * Turns UTF-8 text into textured quads. TextCache picks an atlas by rounded size and opens it on
 * first request; the atlas's Layout decodes the text, and Find renders each new character with
 * SDL_ttf, copies its alpha into a one-channel texture and remembers its quad. Quads and advances
 * are in the atlas's own pixels, so the caller scales them to the size it wants. Opening, laying
 * out and destroying atlases call OpenGL, so a context must be current.
 */
#include "TextAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>

namespace horde {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes, and -1 marks a byte
        // that cannot start a character. For C3 A9, C3 >> 5 is 6, so one byte follows: cp starts
        // as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1f)
                      : extra == 2 ? (c & 0x0f)
                                   : (c & 0x07);
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // is malformed and the loop below never reads past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Skips one byte only, so decoding picks up again at the next valid lead byte.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::unique_ptr<TextAtlas> TextAtlas::Open(const std::string& fontPath, int pixelSize,
                                           std::string& error) {
    std::unique_ptr<TextAtlas> a(new TextAtlas);
    // A point size gives a line about 1.16 times as high in DejaVu: open at the size whose
    // line is the height asked for.
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 100);
    if (!probe) {
        error = fontPath + ": " + TTF_GetError();
        return nullptr;
    }
    // Pixels of line height per point. If the probe is 116 pixels high at 100 points, this is
    // 1.16, and a 44-pixel line opens at 44 / 1.16 = 37.9, rounded to 38 points.
    const float perPoint = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
    TTF_CloseFont(probe);
    const int points =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) / perPoint)));
    a->font_ = TTF_OpenFont(fontPath.c_str(), points);
    if (!a->font_) {
        error = fontPath + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(a->font_, TTF_HINTING_LIGHT);
    a->pixelSize_ = pixelSize;
    a->ascent_ = static_cast<float>(TTF_FontAscent(a->font_));
    // SDL_ttf reports the descent as a negative number; here it is kept positive.
    a->descent_ = static_cast<float>(-TTF_FontDescent(a->font_));
    glGenTextures(1, &a->texture_);
    glBindTexture(GL_TEXTURE_2D, a->texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return a;
}

TextAtlas::~TextAtlas() {
    if (texture_)
        glDeleteTextures(1, &texture_);
    if (font_)
        TTF_CloseFont(font_);
}

void TextAtlas::Clear() {
    // A full atlas starts again: the glyphs still in use come back on their next use.
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
}

const TextAtlas::Glyph& TextAtlas::Find(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end())
        return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = static_cast<float>(advance);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = cp == ' ' ? nullptr : TTF_RenderGlyph32_Blended(font_, cp, white);
    if (rendered) {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (s && s->w > 0 && s->h > 0 && s->w < kSize - 2 && s->h < kSize - 2) {
            // Glyphs fill shelves from left to right with a free texel between neighbours, which
            // keeps linear filtering from mixing them. With penX_ at 1000, a glyph 30 wide would
            // need 1031 texels, so it opens a new shelf below the tallest glyph of this one.
            if (penX_ + s->w + 1 > kSize) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + s->h + 1 > kSize) {
                Clear();
            }
            // The glyph's coverage is its alpha.
            std::vector<unsigned char> alpha(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
                // RGBA32 fixes the byte order in memory on every platform, so the alpha is the
                // fourth byte. Rows are stepped by pitch, which may exceed the width times four.
                for (int x = 0; x < s->w; ++x)
                    alpha[static_cast<size_t>(y * s->w + x)] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(s);
            glBindTexture(GL_TEXTURE_2D, texture_);
            // Rows are tightly packed single bytes; the default alignment of 4 would misread
            // widths that are not a multiple of four.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, s->w, s->h, GL_RED, GL_UNSIGNED_BYTE,
                            alpha.data());
            // The rendered surface spans the whole line: its top is the ascent above the
            // baseline, and it starts at the pen (minx is inside it).
            const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
            g.quad.min = {0, ascent_ - h};
            g.quad.max = {w, ascent_};
            // The surface's top row is uploaded at the smaller v, while quads have y up, so uvMin
            // takes the glyph's lower edge and uvMax its upper one.
            g.quad.uvMin = {static_cast<float>(penX_) / kSize,
                            static_cast<float>(penY_ + s->h) / kSize};
            g.quad.uvMax = {static_cast<float>(penX_ + s->w) / kSize,
                            static_cast<float>(penY_) / kSize};
            g.inAtlas = true;
            penX_ += s->w + 1;
            rowHeight_ = std::max(rowHeight_, s->h);
        }
        if (s)
            SDL_FreeSurface(s);
    }
    // Characters without a picture, such as the space, are stored too: they keep their advance and
    // are not rendered again on each use.
    return glyphs_.emplace(cp, g).first->second;
}

// Appends to `out` without clearing it. The pen moves by the kerning of each pair and then by the
// glyph's advance, so a space widens the line without adding a quad.
float TextAtlas::Layout(std::string_view utf8, std::vector<GlyphQuad>& out) {
    float pen = 0;
    uint32_t previous = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (previous)
            pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, previous, cp));
        const Glyph& g = Find(cp);
        if (g.inAtlas) {
            GlyphQuad q = g.quad;
            q.min.x += pen;
            q.max.x += pen;
            out.push_back(q);
        }
        pen += g.advance;
        previous = cp;
    }
    return pen;
}

bool TextCache::Init(std::string& error) {
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) {
            path_ = p;
            break;
        }
    }
    if (path_.empty()) {
        error = "the interface font DejaVu Sans is missing (install fonts-dejavu-core)";
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    return true;
}

TextCache::~TextCache() {
    // The atlases close their fonts, which must happen before TTF_Quit; left to the member's own
    // destruction, it would come after.
    atlases_.clear();
    if (ttfStarted_)
        TTF_Quit();
}

TextAtlas* TextCache::For(float pixels) {
    // Steps of 2^(1/12), about 6 %.
    const int step = static_cast<int>(std::lround(12 * std::log2(std::max(pixels, 4.0f))));
    if (auto it = atlases_.find(step); it != atlases_.end())
        return it->second.get();
    std::string error;
    const int size = static_cast<int>(std::lround(std::exp2(step / 12.0)));
    auto atlas = TextAtlas::Open(path_, size, error);
    TextAtlas* raw = atlas.get();
    // A null atlas is stored as well, so a size that failed to open is not tried again every
    // frame.
    atlases_.emplace(step, std::move(atlas));
    return raw;
}

}  // namespace horde
