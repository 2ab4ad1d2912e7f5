/*
 * Keeps the process-wide pointer and button state and turns queued feeds into per-frame edges. The
 * Feed calls and ReleaseAll only append to one queue; AdvanceFrame clears the last frame's edges,
 * then applies the queue in order, and the getters read the result. Bindings bypass the queue and
 * take effect at once. Nothing here locks, so feeding, reading and advancing must not overlap on
 * different threads.
 */
#include "Input.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {

// A named button's holders: bits 0 to 15 are feed sources, bit 16 + n is mouse button n.
constexpr int kMouseBit = Input::kSources;

struct Edges {
    uint32_t holders = 0;
    bool down = false;
    bool up = false;
    bool held() const { return holders != 0; }
    // An edge is raised only when the holders go from none to some or back, and it stays raised
    // until AdvanceFrame clears it. Source 0 down, source 1 down, source 0 up takes holders from 0
    // to 1, 3 and 2: one down edge and no up edge.
    void Set(int bit, bool on) {
        const bool was = held();
        if (on)
            holders |= 1u << bit;
        else
            holders &= ~(1u << bit);
        down = down || (!was && held());
        up = up || (was && !held());
    }
};

struct Event {
    enum Kind { Position, Mouse, Named, ReleaseAll } kind;
    Vec2 position{0, 0};
    int index = 0;  // mouse button or source
    std::string name;
    bool down = false;
};

struct InputState {
    std::vector<Event> queue;
    Vec2 position{0, 0};
    Edges mouse[Input::kMouseButtons];
    std::map<std::string, Edges, std::less<>> named;
    std::vector<std::pair<std::string, int>> bindings;
    std::set<std::string, std::less<>> warned;

    InputState() {
        for (int b = 0; b < Input::kMouseButtons; ++b) {
            const std::string name = "Fire" + std::to_string(b + 1);
            bindings.emplace_back(name, b);
            named[name];
        }
    }

    void Apply(const Event& e) {
        switch (e.kind) {
            case Event::Position:
                position = e.position;
                break;
            case Event::Mouse:
                mouse[e.index].Set(0, e.down);
                // Several names may follow one mouse button. The mouse has its own bit in each, so
                // its release leaves a key that holds the same name alone.
                for (const auto& [name, button] : bindings)
                    if (button == e.index)
                        named[name].Set(kMouseBit + button, e.down);
                break;
            case Event::Named:
                named[e.name].Set(e.index, e.down);
                break;
            case Event::ReleaseAll:
                for (Edges& m : mouse)
                    m.Set(0, false);
                // Clearing a bit that is not set changes nothing, so a name gets an up edge only
                // if something held it.
                for (auto& [name, edges] : named)
                    for (int bit = 0; bit < 32; ++bit)
                        edges.Set(bit, false);
                break;
        }
    }

    const Edges* Named(std::string_view name) {
        auto it = named.find(name);
        if (it != named.end())
            return &it->second;
        // The insert succeeds only the first time, so a script that polls a wrong name every frame
        // logs it once.
        if (warned.insert(std::string(name)).second)
            Log::Writef("Input: no button named \"{}\"", name);
        return nullptr;
    }
};

InputState& State() {
    static InputState s;
    return s;
}
// The callback replaces the whole state: queued events, holders and added bindings go, and the
// constructor binds Fire1 to Fire3 again.
const bool kReset = ProcessState::RegisterReset([] { State() = InputState{}; });

bool IsMouseButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return IsMouseButton(button) && State().mouse[button].down;
}
bool Input::GetMouseButton(int button) {
    return IsMouseButton(button) && State().mouse[button].held();
}
bool Input::GetMouseButtonUp(int button) {
    return IsMouseButton(button) && State().mouse[button].up;
}
Vec2 Input::mousePosition() {
    return State().position;
}

bool Input::GetButtonDown(std::string_view name) {
    const Edges* e = State().Named(name);
    return e && e->down;
}
bool Input::GetButton(std::string_view name) {
    const Edges* e = State().Named(name);
    return e && e->held();
}
bool Input::GetButtonUp(std::string_view name) {
    const Edges* e = State().Named(name);
    return e && e->up;
}

void Input::FeedPointerPosition(Vec2 pixel) {
    State().queue.push_back({Event::Position, pixel, 0, {}, false});
}

void Input::FeedMouseButton(int button, bool down) {
    // Apply indexes the mouse array without a check, so a bad button has to stop here.
    if (!IsMouseButton(button)) {
        Log::Writef("Input: no mouse button {}", button);
        return;
    }
    State().queue.push_back({Event::Mouse, {}, button, {}, down});
}

void Input::FeedButton(std::string_view name, bool down, int source) {
    // A source of 16 or more would land on the bits kept for mouse buttons.
    if (name.empty() || source < 0 || source >= kSources) {
        Log::Writef("Input: refused button \"{}\" from source {}", name, source);
        return;
    }
    State().queue.push_back({Event::Named, {}, source, std::string(name), down});
}

void Input::ReleaseAll() {
    State().queue.push_back({Event::ReleaseAll, {}, 0, {}, false});
}

void Input::BindButton(std::string name, int mouseButton) {
    if (name.empty() || !IsMouseButton(mouseButton)) {
        Log::Writef("Input: refused binding of \"{}\" to mouse button {}", name, mouseButton);
        return;
    }
    auto& s = State();
    // Makes the name known before its first press, so reading it is not logged. If the mouse
    // button is already down, the name is not held until that button's next event is applied.
    s.named[name];
    for (const auto& b : s.bindings)
        if (b.first == name && b.second == mouseButton)
            return;
    s.bindings.emplace_back(std::move(name), mouseButton);
}

void Input::AdvanceFrame() {
    auto& s = State();
    // Edges are cleared before the queue is applied; the other way round would wipe the new
    // frame's own.
    for (Edges& m : s.mouse)
        m.down = m.up = false;
    for (auto& [name, e] : s.named)
        e.down = e.up = false;
    // Swap out first: nothing a feed does while applying can invalidate the loop.
    std::vector<Event> queue;
    queue.swap(s.queue);
    for (const Event& e : queue)
        s.Apply(e);
}

}  // namespace horde
