#pragma once
// A widget: a rectangle of the interface on its object, laid out relative to the nearest
// parent object that has a widget (or to the canvas for a widget without one). Widgets are
// scene objects, so panels are content and show, hide and die like any object.
//
// Layout. In the parent's rectangle P, the point `anchor` (0..1 of P, from its bottom-left)
// plus `offset` (canvas units, scaled with the parent) is where the widget's own `pivot`
// (0..1 of its rectangle) sits; the rectangle is `size` x the scale (own x parents'). The
// scale grows the rectangle around its pivot, so a pop tween swells a card in place.
//
// Drawing order and hits: a higher `depth` is in front; at equal depth, later in the object
// tree (a later sibling, a child after its parent) is in front. Alpha multiplies down the
// tree; what is drawn is `color` with alpha `color.a x worldAlpha()`.
//
// The scene's UiSystem lays every widget out once a frame (after the scripts' Update, so
// tweens are seen) and again before every pointer event; worldRect() is that last layout,
// ComputeWorldRect() works it out now from the chain of parents.
#include <cstdint>

#include "Canvas.h"
#include "platform/core/Core.h"

namespace horde {

class UiSystem;

class Widget : public Component {
  public:
    // Designer fields.
    Vec2 anchor{0.5f, 0.5f};   // 0..1 of the parent's rectangle, from its bottom-left
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of the own rectangle
    Vec2 size{100, 100};       // canvas units, before scaling
    Vec2 offset{0, 0};         // canvas units, from the anchor point (the position tween moves it)
    Vec2 scale{1, 1};          // multiplies the size, and everything below (the scale tween)
    int depth = 0;             // higher is in front
    Color color;               // the tint drawn; its alpha counts towards what is drawn
    float alpha = 1;           // 0..1, multiplies down the tree (the alpha tween)
    bool interactive = false;  // takes pointer presses (buttons, sliders, blockers of a modal)

    // ---- as of the last layout (see above)
    const Rect& worldRect() const { return rect_; }
    float worldAlpha() const { return worldAlpha_; }
    Vec2 worldScale() const { return worldScale_; }
    // Active and enabled, and something of it would be drawn (alpha above 0).
    bool visible() const { return isActiveAndEnabled() && worldAlpha_ * color.a > 0; }

    // Works the rectangle out now, from this widget and its parents' current fields.
    Rect ComputeWorldRect() const;
    // The widget on the nearest parent object; null at the top of the interface.
    Widget* parentWidget() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    Rect rect_;
    Vec2 worldScale_{1, 1};
    float worldAlpha_ = 1;
    uint32_t layoutStamp_ = 0;  // the UiSystem layout that computed rect_
    int systemIndex_ = -1;      // place in the UiSystem's list while enabled
    UiSystem* system_ = nullptr;
};

// The rectangle of a widget inside a parent rectangle, for the given scales.
Rect PlaceInParent(const Widget& w, const Rect& parent, Vec2 parentScale, Vec2 ownScale);

}  // namespace horde
