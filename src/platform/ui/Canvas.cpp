/*
 * Fits the canvas into a screen and converts window pixels to canvas units.
 */
#include "Canvas.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace horde {

Letterbox Letterbox::For(int width, int height) {
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    Letterbox box;
    // The smaller ratio fits both sides: 1080 x 1280 gives min(1.5, 1) = 1 and the origin (180,
    // 0).
    box.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    box.origin = {(w - kCanvasWidth * box.scale) * 0.5f, (h - kCanvasHeight * box.scale) * 0.5f};
    return box;
}

Letterbox Letterbox::Current() {
    return For(Screen::width(), Screen::height());
}

Vec2 ScreenToCanvas(Vec2 pixel) {
    return Letterbox::Current().ToCanvas(pixel);
}

}  // namespace horde
