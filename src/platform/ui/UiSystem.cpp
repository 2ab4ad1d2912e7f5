/*
 * Keeps the enabled widgets of a scene placed, ordered and clickable. Layout derives each
 * rectangle, scale and alpha from the nearest ancestor widget; HitTest and DrawOrder read the
 * outcome and both rank widgets with InFront. BeginFrame turns the mouse into PointerDown,
 * PointerMove and PointerUp, which call the hooks of the components on the pressed object. A hook
 * may destroy what was pressed, so whatever is needed after one is held in a Ref and looked at
 * again.
 */
#include "UiSystem.h"

#include <algorithm>

#include "Controls.h"
#include "Label.h"
#include "Localization.h"
#include "Widget.h"
#include "platform/input/Input.h"

namespace horde {
namespace {

// The chain of transforms from the root down to `t`.
void Chain(const Transform* t, std::vector<const Transform*>& out) {
    out.clear();
    for (; t; t = t->parent())
        out.push_back(t);
    std::reverse(out.begin(), out.end());
}

// Position of `t` among its siblings (or among the scene's roots).
size_t SiblingIndex(const Transform& t) {
    if (const Transform* p = t.parent()) {
        const auto& kids = p->children();
        return static_cast<size_t>(std::find(kids.begin(), kids.end(), &t) - kids.begin());
    }
    const auto& roots = t.gameObject().scene().roots();
    const Object* o = &t.gameObject();
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), o) - roots.begin());
}

// Pre-order: a parent before its children, a sibling before the later ones.
bool LaterInTree(const Object& a, const Object& b) {
    // Kept between calls so that the many comparisons of one sort reuse the same storage.
    thread_local std::vector<const Transform*> ca, cb;
    Chain(&a.transform(), ca);
    Chain(&b.transform(), cb);
    const size_t n = std::min(ca.size(), cb.size());
    // The first difference from the root decides: for /A/X and /B, A and B are compared as
    // siblings, so /B is later if B follows A, however deep X lies.
    for (size_t i = 0; i < n; ++i)
        if (ca[i] != cb[i])
            return SiblingIndex(*ca[i]) > SiblingIndex(*cb[i]);
    return ca.size() > cb.size();  // a below b is drawn after it
}

// Snapshots first: a hook may add, remove or destroy components of the object.
template <class Fn>
void ForComponents(Object& o, Fn fn) {
    std::vector<Ref<Component>> refs;
    refs.reserve(o.components().size());
    for (auto& c : o.components())
        refs.emplace_back(c.get());
    // The state is tested just before each call, so a component that an earlier hook disabled is
    // skipped.
    for (auto& r : refs)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            fn(*c);
}

}  // namespace

void UiSystem::Add(Widget& w) {
    w.systemIndex_ = static_cast<int>(widgets_.size());
    widgets_.push_back(&w);
    // Does nothing when the object already has an entry, so the widget enabled first keeps
    // standing for the object.
    byObject_.try_emplace(&w.gameObject(), &w);
    w.layoutStamp_ = 0;
}

void UiSystem::Remove(Widget& w) {
    // The index must lead back to this very widget; otherwise it is not in the list, and a second
    // removal does nothing.
    const int i = w.systemIndex_;
    if (i < 0 || static_cast<size_t>(i) >= widgets_.size() || widgets_[i] != &w)
        return;
    // Keeps the enable order: hit ties are settled by the tree, not by this list, but a
    // stable list keeps DrawOrder's input (and so any tie it leaves) the same run to run.
    widgets_.erase(widgets_.begin() + i);
    for (size_t k = static_cast<size_t>(i); k < widgets_.size(); ++k)
        widgets_[k]->systemIndex_ = static_cast<int>(k);
    w.systemIndex_ = -1;
    auto it = byObject_.find(&w.gameObject());
    if (it != byObject_.end() && it->second == &w) {
        byObject_.erase(it);
        // Another enabled widget of the same object takes its place.
        for (Widget* o : widgets_)
            if (&o->gameObject() == &w.gameObject()) {
                byObject_[&w.gameObject()] = o;
                break;
            }
    }
}

// Starts above the widget's own object, so widgets sharing an object are not each other's parent.
// Objects without an enabled widget are passed over.
Widget* UiSystem::ParentOf(const Widget& w) const {
    for (const Transform* t = w.transform().parent(); t; t = t->parent())
        if (auto it = byObject_.find(&t->gameObject()); it != byObject_.end())
            return it->second;
    return nullptr;
}

// Recurses to the parent first; the stamp stops a parent with many children from being worked out
// more than once per layout.
void UiSystem::Place(Widget& w) {
    if (w.layoutStamp_ == stamp_)
        return;
    Rect parentRect = kCanvasRect;
    Vec2 parentScale{1, 1};
    float parentAlpha = 1;
    if (Widget* p = ParentOf(w)) {
        Place(*p);
        parentRect = p->rect_;
        parentScale = p->worldScale_;
        parentAlpha = p->worldAlpha_;
    }
    w.worldScale_ = parentScale * w.scale;
    w.rect_ = PlaceInParent(w, parentRect, parentScale, w.worldScale_);
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. The clamp keeps a child from
    // being more opaque than its parent.
    w.worldAlpha_ = parentAlpha * std::clamp(w.alpha, 0.0f, 1.0f);
    w.layoutStamp_ = stamp_;
}

void UiSystem::Layout() {
    if (++stamp_ == 0)
        stamp_ = 1;  // 0 marks "never laid out"
    if (language_ != Localization::generation()) {
        language_ = Localization::generation();
        for (Widget* w : widgets_)
            if (auto* l = dynamic_cast<Label*>(w))
                l->Refresh();
    }
    for (Widget* w : widgets_)
        Place(*w);
}

bool UiSystem::InFront(const Widget& a, const Widget& b) {
    if (a.depth != b.depth)
        return a.depth > b.depth;
    // Neither of two widgets on one object is in front at equal depth. HitTest then keeps the one
    // enabled first, and DrawOrder leaves them in enable order.
    if (&a.gameObject() == &b.gameObject())
        return false;
    return LaterInTree(a.gameObject(), b.gameObject());
}

Widget* UiSystem::HitTest(Vec2 p) const {
    Widget* best = nullptr;
    for (Widget* w : widgets_) {
        if (!w->interactive || !w->visible() || !w->rect_.Contains(p))
            continue;
        if (!best || InFront(*w, *best))
            best = w;
    }
    return best;
}

std::vector<Widget*> UiSystem::DrawOrder() const {
    std::vector<Widget*> out;
    for (Widget* w : widgets_)
        if (w->visible())
            out.push_back(w);
    // The arguments are swapped to sort back to front.
    std::stable_sort(out.begin(), out.end(),
                     [](const Widget* a, const Widget* b) { return InFront(*b, *a); });
    return out;
}

void UiSystem::SetOpenPopup(PopupList& p) {
    if (PopupList* other = openPopup_.get(); other && other != &p)
        other->Close();
    // Set after the other list has closed, so nothing done by that Close can replace `p`.
    openPopup_ = Ref<PopupList>(&p);
}

bool UiSystem::PointerDown(Vec2 p) {
    Layout();
    if (PopupList* popup = openPopup_.get()) {
        // Cleared before Close and Select, so a list opened during either call stays recorded. The
        // item is read while the list is still open.
        openPopup_.reset();
        if (popup->isOpen()) {
            const int item = popup->ItemAt(p);
            popup->Close();
            if (item >= 0)
                popup->Select(item);
            return true;
        }
    }
    Widget* w = HitTest(p);
    pressed_ = Ref<Widget>(w);
    if (!w)
        return false;
    // Holds the object and not the widget, because the slider is looked up on it after the hooks
    // have run.
    Ref<Object> target(&w->gameObject());
    ForComponents(w->gameObject(), [](Component& c) { c.OnPress(true); });
    if (Object* o = target.get())
        if (auto* s = o->GetComponent<Slider>(); s && s->isActiveAndEnabled())
            s->DragTo(p);
    return true;
}

void UiSystem::PointerMove(Vec2 p) {
    Widget* w = pressed_.get();
    if (!w)
        return;
    if (auto* s = w->GetComponent<Slider>(); s && s->isActiveAndEnabled()) {
        Layout();
        s->DragTo(p);
    }
}

bool UiSystem::PointerUp(Vec2 p) {
    Widget* w = pressed_.get();
    // Cleared before the hooks, so a hook sees no pressed widget and a second release does
    // nothing.
    pressed_.reset();
    if (!w)
        return false;
    Layout();
    Ref<Widget> held(w);
    ForComponents(w->gameObject(), [](Component& c) { c.OnPress(false); });
    w = held.get();
    // No click if OnPress(false) destroyed the widget, hid it or made it non-interactive, or if
    // the release is over another one.
    if (!w || HitTest(p) != w)
        return false;
    ForComponents(w->gameObject(), [](Component& c) { c.OnClick(); });
    return true;
}

bool UiSystem::ClickAt(Vec2 p) {
    const bool hit = PointerDown(p);
    PointerUp(p);
    return hit;
}

bool UiSystem::ClickCentre(const Widget& w) {
    if (w.destroyed() || w.system_ != this)
        return false;
    Layout();
    if (!w.visible())
        return false;
    const Vec2 c = w.worldRect().center();
    // Worked out before the click, since the click itself may hide or destroy the widget. An open
    // popup list would take the press instead.
    const bool reaches = !openPopup_ && HitTest(c) == &w;
    ClickAt(c);
    return reaches;
}

bool UiSystem::ClickPath(std::string_view path) {
    Object* o = scene_->FindByPath(path);
    if (!o || !o->activeInHierarchy())
        return false;
    Widget* w = o->GetComponent<Widget>();
    return w && ClickCentre(*w);
}

void UiSystem::BeginFrame() {
    if (scene_ != Scene::Current())
        return;  // Input belongs to the scene the frame loop runs
    pressTaken_ = false;
    const Vec2 pixel = Input::mousePosition();
    const Letterbox box = Letterbox::Current();
    const Vec2 p = box.ToCanvas(pixel);
    // A press on a letterbox bar drops any held widget, so its release clicks nothing.
    if (Input::GetMouseButtonDown(0)) {
        if (box.OnCanvas(pixel))
            pressTaken_ = PointerDown(p);
        else
            pressed_.reset();
    } else if (Input::GetMouseButton(0)) {
        PointerMove(p);
    }
    // Tested apart from the press, so a press and release within one frame still make a click.
    if (Input::GetMouseButtonUp(0))
        PointerUp(p);
}

}  // namespace horde
