#include "WindowKeys.h"

#include "PanelButtons.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace horde {
namespace {

template <class T>
bool Carries(const Object& o) {
    const T* c = o.GetComponent<T>();
    return c && c->isActiveAndEnabled();
}

bool OpensPanelOfKind(const Object& o, enumOpenPanel kind) {
    const UI_OpenPanel* c = o.GetComponent<UI_OpenPanel>();
    return c && c->isActiveAndEnabled() && c->en_OpenPanelType == kind;
}

// The button of the pause panel, the options or the help that leaves it.
bool LeavesPanel(const Object& o) {
    return Carries<UI_ClosePanel>(o) || OpensPanelOfKind(o, PANEL_SELECT_AN_PAUSE) ||
           OpensPanelOfKind(o, PANEL_START_HELPFUL);
}

bool Pauses(const Object& o) {
    return OpensPanelOfKind(o, PANEL_SELECT_PAUSE);
}

// Clicks the frontmost shown interactive widget whose object `wanted` accepts; true when the
// click reached it (a covered button lets its cover take the click, and that is false).
template <class Pred>
bool ClickFrontmost(Scene& scene, Pred wanted) {
    UiSystem* ui = scene.FindSystem<UiSystem>();
    if (!ui)
        return false;
    ui->Layout();
    Widget* best = nullptr;
    for (Widget* w : ui->widgets())
        if (w->interactive && w->visible() && wanted(w->gameObject()) &&
            (!best || UiSystem::InFront(*w, *best)))
            best = w;
    return best && ui->ClickCentre(*best);
}

}  // namespace

bool PressEscape(Scene& scene) {
    return ClickFrontmost(scene, LeavesPanel) || ClickFrontmost(scene, Pauses);
}

bool PauseFromWindow(Scene& scene) {
    return ClickFrontmost(scene, Pauses);
}

}  // namespace horde
