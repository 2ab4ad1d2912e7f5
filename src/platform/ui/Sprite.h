#pragma once
// A shape drawn in the widget's rectangle and colour: the interface has no image files, every
// panel, button and icon is made of these.
#include "Widget.h"
#include "platform/core/EnumTable.h"

namespace horde {

enum class SpriteShape : int32_t {
    RoundedRect = 0,  // a rectangle with corners of `cornerRadius`
    Circle = 1,    // the largest circle (ellipse for a non-square rectangle) inside the rectangle
    Triangle = 2,  // pointing up: a "play" or "next" icon when rotated by `rotation`
    Cross = 3,     // an X: close buttons
    Check = 4,     // a tick: toggles
    Bar = 5,       // horizontal stripes (three): menu buttons
};
inline constexpr EnumMember<SpriteShape> kSpriteShapeMembers[] = {
    {"RoundedRect", SpriteShape::RoundedRect},
    {"Circle", SpriteShape::Circle},
    {"Triangle", SpriteShape::Triangle},
    {"Cross", SpriteShape::Cross},
    {"Check", SpriteShape::Check},
    {"Bar", SpriteShape::Bar}};
static_assert(InValueOrder(kSpriteShapeMembers));

class Sprite : public Widget {
  public:
    SpriteShape shape = SpriteShape::RoundedRect;
    bool filled = true;      // false: only the outline, `lineWidth` wide
    float cornerRadius = 0;  // canvas units (RoundedRect)
    float lineWidth = 4;     // canvas units (outlines, Cross, Check, Bar)
    float rotation = 0;      // degrees, counter-clockwise (icons)
};

}  // namespace horde
