#include "Widget.h"

#include <algorithm>

#include "Label.h"
#include "Localization.h"
#include "UiSystem.h"

namespace horde {

Rect PlaceInParent(const Widget& w, const Rect& parent, Vec2 parentScale, Vec2 ownScale) {
    const Vec2 at =
        Vec2{parent.x, parent.y} + w.anchor * Vec2{parent.w, parent.h} + w.offset * parentScale;
    // A negative scale still gives a positive size: 100 at scale -0.5 is 50 wide.
    const Vec2 size = glm::abs(w.size * ownScale);
    return Rect{at.x - w.pivot.x * size.x, at.y - w.pivot.y * size.y, size.x, size.y};
}

Widget* Widget::parentWidget() const {
    if (!owner())
        return nullptr;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* w = t->gameObject().GetComponent<Widget>())
            return w;
    return nullptr;
}

Rect Widget::ComputeWorldRect() const {
    if (!owner())
        return PlaceInParent(*this, kCanvasRect, {1, 1}, scale);
    // Parents first: gather the chain, then place each inside the one before.
    std::vector<const Widget*> chain{this};
    for (const Widget* p = parentWidget(); p; p = p->parentWidget())
        chain.push_back(p);
    Rect r = kCanvasRect;
    Vec2 s{1, 1};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Vec2 own = s * (*it)->scale;
        // The offset takes the parents' scale s, not own, so a widget's own scale never moves its
        // pivot point.
        r = PlaceInParent(**it, r, s, own);
        s = own;
    }
    return r;
}

void Widget::OnEnable() {
    system_ = &scene().GetSystem<UiSystem>();
    system_->Add(*this);
}

void Widget::OnDisable() {
    if (system_)
        system_->Remove(*this);
    system_ = nullptr;
}

// ---------------------------------------------------------------- Label

void Label::SetText(std::string s) {
    key.clear();
    text = std::move(s);
    number_.reset();
    drawnSet_ = false;
}

void Label::SetNumber(long long n) {
    // What is drawn stays until a ticking figure on the object takes the new one up, so the
    // window never shows the new figure for one frame and then the way to it.
    key.clear();
    text = std::to_string(n);
    number_ = n;
}

void Label::SetDrawnText(std::string s) {
    drawn_ = std::move(s);
    drawnSet_ = true;
}

void Label::SetKey(std::string k) {
    key = std::move(k);
    number_.reset();
    drawnSet_ = false;
    Refresh();
}

void Label::Refresh() {
    language_ = Localization::generation();
    if (!key.empty())
        text = Localization::Get(key);
}

void Label::OnEnable() {
    Widget::OnEnable();
    if (!key.empty() && language_ != Localization::generation())
        Refresh();
}

}  // namespace horde
