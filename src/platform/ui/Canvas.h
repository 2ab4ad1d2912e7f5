#pragma once
// The interface's virtual canvas: a portrait sheet of 720 x 1280 canvas units, (0, 0) at the
// bottom-left corner and y up, like the window's pixels. Every widget is laid out in canvas
// units; the window shows the canvas letterboxed: scaled as large as it fits, centred, with
// bars on the two sides that are too long.
#include "platform/core/Math.h"

namespace horde {

inline constexpr float kCanvasWidth = 720;    // canvas units
inline constexpr float kCanvasHeight = 1280;  // canvas units

// An axis-aligned rectangle: x, y of its bottom-left corner, w, h its size (canvas units).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect kCanvasRect{0, 0, kCanvasWidth, kCanvasHeight};

// How the canvas sits in a screen of a given size.
struct Letterbox {
    float scale = 1;    // pixels per canvas unit
    Vec2 origin{0, 0};  // pixel of canvas point (0, 0)

    // For a screen of `width` x `height` pixels; sizes below 1 count as 1.
    static Letterbox For(int width, int height);
    // For the current Screen size.
    static Letterbox Current();

    Vec2 ToCanvas(Vec2 pixel) const { return (pixel - origin) / scale; }
    Vec2 ToPixel(Vec2 canvas) const { return origin + canvas * scale; }
    // False for a pixel on one of the bars (outside the canvas).
    bool OnCanvas(Vec2 pixel) const { return kCanvasRect.Contains(ToCanvas(pixel)); }
};

// The canvas point under a window pixel (pixels from the bottom-left, y up) of the current
// Screen; a point on a bar lies outside kCanvasRect and hits nothing.
Vec2 ScreenToCanvas(Vec2 pixel);

}  // namespace horde
