#pragma once
// The scene's interface: lays the widgets out, finds what the pointer hits and tells it.
// Widgets join it when they are enabled (scene.GetSystem<UiSystem>() is made on first use).
//
// Pointer. A press hits the topmost widget under the pointer that is interactive and visible
// (active, enabled, alpha above 0; an inactive or transparent parent hides its children):
// the highest depth, then the latest in tree order. Widgets that are not interactive (labels,
// decoration) let presses through; a modal panel blocks what lies behind it with an
// interactive backdrop. The pressed object's components get OnPress(true); at the release,
// OnPress(false), and OnClick too when the release is over the same widget. A slider on the
// pressed object follows the pointer while it is held. An open popup list takes the next
// press: on one of its items it chooses it, anywhere else it only closes.
//
// Each frame, BeginFrame reads the primary mouse button of Input (window pixels, mapped into
// the canvas through the letterbox of the current Screen; a press on a bar hits nothing) and
// Update, after the scripts' Update, lays everything out again. Headless bots and tests call
// the pointer functions directly; every one of them lays out first, so they see the present.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Canvas.h"
#include "Controls.h"
#include "platform/core/Core.h"

namespace horde {

class UiSystem : public SceneSystem {
  public:
    static constexpr int kOrder = -900;  // right after input (InputSystem::kOrder is -1000)
    int order() const override { return kOrder; }
    void BeginFrame() override;
    void Update(float) override { Layout(); }

    // Recomputes every enabled widget's rectangle, scale and alpha (each once, parents first);
    // labels re-read their keys when the language changed.
    void Layout();

    // The widget a press at a canvas point would hit, as of the last layout; null for none.
    Widget* HitTest(Vec2 canvasPoint) const;

    // ---- the pointer, in canvas units; what the window's pointer and the bots go through
    // True when the press hit a widget (or chose or closed an open popup list).
    bool PointerDown(Vec2 canvasPoint);
    void PointerMove(Vec2 canvasPoint);
    // True when the release clicked the pressed widget.
    bool PointerUp(Vec2 canvasPoint);

    // ---- headless bots: a press and a release at once, through the same hit test
    // True when the click hit something (and so clicked it).
    bool ClickAt(Vec2 canvasPoint);
    // Clicks the centre of the widget; true only when that reached this very widget (false,
    // clicking nothing, for one that is not visible; a covered one lets its cover be clicked).
    bool ClickCentre(const Widget& w);
    // The widget of the object at a scene path ("/Menu/Play"); false when there is none.
    bool ClickPath(std::string_view objectPath);

    // The widget a press is holding (until its release); null for none.
    Widget* pressed() const { return pressed_.get(); }
    // True in the frame whose press of the primary button the interface took (it hit a
    // widget, or chose or closed an open popup list): scripts that act on presses in the world
    // leave that one alone.
    bool pressTaken() const { return pressTaken_; }
    PopupList* openPopup() const { return openPopup_.get(); }
    // Opens `p`, closing any other open list (PopupList::Open calls it).
    void SetOpenPopup(PopupList& p);

    // Every enabled widget, in the order they were enabled.
    const std::vector<Widget*>& widgets() const { return widgets_; }
    // The visible widgets back to front: the order a window draws them in.
    std::vector<Widget*> DrawOrder() const;
    // True when `a` is drawn in front of `b` (higher depth, then later in the tree).
    static bool InFront(const Widget& a, const Widget& b);

  private:
    friend class Widget;
    void Add(Widget& w);
    void Remove(Widget& w);
    void Place(Widget& w);
    Widget* ParentOf(const Widget& w) const;

    // Kept in step by the widgets' OnEnable and OnDisable, which also run before a
    // destruction, so no entry outlives its widget.
    std::vector<Widget*> widgets_;
    std::unordered_map<const Object*, Widget*> byObject_;  // the first enabled widget of each
    uint32_t stamp_ = 0;
    uint32_t language_ = 0;
    Ref<Widget> pressed_;
    Ref<PopupList> openPopup_;
    bool pressTaken_ = false;
};

}  // namespace horde
