/*
 * Implements the controls as plain values with bindings to call. The setters decide whether
 * listeners hear of a change, while the Update methods copy the value into a child widget, so a
 * value written directly still shows but notifies nobody. Pointer positions are turned into values
 * or items through the widget's world rectangle.
 */
#include "Controls.h"

#include <algorithm>

#include "UiSound.h"
#include "UiSystem.h"

namespace horde {

void Button::OnClick() {
    UiSound::Play(scene(), clickSound);
    InvokeAll(onClick);
}

// ---------------------------------------------------------------- Slider

void Slider::SetValue(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so dragging further past an end does not call the listeners again.
    if (v == value)
        return;
    value = v;
    if (notify)
        InvokeAll(onChange);
}

void Slider::Update() {
    Widget* f = fill.get();
    const Widget* w = GetComponent<Widget>();
    if (!f || !w)
        return;
    f->anchor = {0, 0.5f};
    f->pivot = {0, 0.5f};
    f->size.x = value * w->size.x;
}

float Slider::ValueAt(Vec2 p) const {
    const Widget* w = GetComponent<Widget>();
    // A rectangle without width would mean dividing by zero; the present value is kept instead.
    if (!w || w->worldRect().w <= 0)
        return value;
    const Rect& r = w->worldRect();
    // With x 100 and width 400, a point at 200 gives 0.25 and one at 50 gives 0.
    return std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- Toggle

void Toggle::Set(bool on, bool notify) {
    value = on;
    if (notify)
        InvokeAll(onChange);
}

void Toggle::Update() {
    if (Widget* k = knob.get())
        k->anchor.x = value ? 0.75f : 0.25f;
}

void Toggle::OnClick() {
    Set(!value);
}

// ---------------------------------------------------------------- PopupList

void PopupList::Open() {
    if (!owner() || !isActiveAndEnabled())
        return;
    open_ = true;
    scene().GetSystem<UiSystem>().SetOpenPopup(*this);
}

void PopupList::OnClick() {
    if (!open_)
        Open();
}

int PopupList::selectedIndex() const {
    auto it = std::find(items.begin(), items.end(), value);
    // The choice is kept as text, so among equal items the first one's index is returned.
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

bool PopupList::Select(int i, bool notify) {
    if (i < 0 || static_cast<size_t>(i) >= items.size())
        return false;
    // Must be worked out before the next line overwrites the old choice.
    const bool changed = value != items[static_cast<size_t>(i)];
    value = items[static_cast<size_t>(i)];
    if (changed && notify)
        InvokeAll(onChange);
    return true;
}

bool PopupList::SetValue(const std::string& text, bool notify) {
    auto it = std::find(items.begin(), items.end(), text);
    return it != items.end() && Select(static_cast<int>(it - items.begin()), notify);
}

Rect PopupList::ItemRect(int i) const {
    const Widget* w = GetComponent<Widget>();
    if (!w)
        return {};
    const Rect& r = w->worldRect();
    // y points up, so items go downwards: with r.y 500 and height 60, item 0 spans 440 to 500 and
    // item 1 380 to 440.
    return Rect{r.x, r.y - itemHeight * static_cast<float>(i + 1), r.w, itemHeight};
}

int PopupList::ItemAt(Vec2 p) const {
    if (!open_)
        return -1;
    // Contains includes the edges, so a point on a shared border goes to the upper item.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (ItemRect(i).Contains(p))
            return i;
    return -1;
}

// ---------------------------------------------------------------- ProgressBar

Rect ProgressBar::FillRect() const {
    const Widget* w = GetComponent<Widget>();
    if (!w)
        return {};
    Rect r = w->worldRect();
    r.w *= std::clamp(value, 0.0f, 1.0f);
    return r;
}

}  // namespace horde
