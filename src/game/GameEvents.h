#pragma once
// What play tells the interface without knowing that it is there. The horde, the world, the
// defenders, the level and the rewarded button post game events to their scene's queue; the
// interface (the HUD controller, the tips) listens. A scene without an interface (a small
// world in a test, a headless check) plays the same, and nobody hears.
//
// Delivery is at once: Post returns when every listener has heard the event, so a floating
// number, a tip or the results panel appear at the same point of the frame as a direct call
// made them, and a sim or a test sees no difference. An event posted while another is being
// heard (a listener that posts) waits until that one has reached every listener: listeners
// hear events in the order they were posted, never one inside another.
//
// The queue belongs to its scene (a per-scene system, made on first use): two scenes of one
// test never hear each other. A listener is tied to a component and is gone with it; one
// that survives scene loads (the run-wide interface) keeps listening across them, and
// nothing else of a scene left behind is heard or kept.
#include <cstddef>
#include <deque>
#include <functional>
#include <type_traits>
#include <variant>

#include "Helpful.h"
#include "platform/core/Core.h"

namespace horde {

// Coins or horde counters changed: the HUD redraws its counters on its next frame. Walls and
// complex breakables pay without it: their coins show at the next refresh something else asks.
struct HudRefresh {};
// A payout's floating "+amount" (every payout shows one, 0 included).
struct PopUpNumber {
    int amount = 0;
};
// Play reached the moment of a tip.
struct TipReached {
    enum_Helpful tip = HELPFUL_01;
};
// A level scene started: the help panel for a player who has finished no level yet (`help`),
// otherwise the main menu's level-start switch.
struct LevelOpened {
    bool help = false;
};
// The horde is spawned and its counters set: the HUD shows them now, not on its next frame.
struct HordeSpawned {};
// A new best distance, celebrated with its number.
struct NewRecord {
    int distance = 0;
};
// The level's finish delay ran out: the results panel that fits the level's end.
struct ResultsDue {};
// A results button answered (the rewarded one): bank the level's coins `times` over, step the
// level list (past its end to entry `wrapTo`), close `panel`, go on to the main menu or to play.
struct ResultsAnswered {
    int times = 1;
    int wrapTo = 0;
    Ref<Object> panel;
    bool toMainMenu = false;
};
// A rewarded video paid `coins` (more than 0) into the profile.
struct VideoBonus {
    int coins = 0;
};
// A rewarded video granted a recovery: the failed level goes on in the HUD.
struct RecoveryGranted {};

using GameEvent = std::variant<HudRefresh, PopUpNumber, TipReached, LevelOpened, HordeSpawned,
                               NewRecord, ResultsDue, ResultsAnswered, VideoBonus, RecoveryGranted>;

// For a listener's std::visit: one lambda per kind it answers, `[](const auto&) {}` for the rest.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without aggregate deduction (the browser build's).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

class GameEvents : public SceneSystem {
  public:
    // The queue of the scene (made on first use).
    static GameEvents& Of(Scene& scene) { return scene.GetSystem<GameEvents>(); }
    static GameEvents& Of(const Component& c) { return Of(c.scene()); }

    // `owner` hears every event posted from now on through its member `hear`, until it is
    // destroyed. The queue holds the owner by Ref: a destroyed listener is never called.
    template <class T>
    void Listen(T& owner, void (T::*hear)(const GameEvent&)) {
        static_assert(std::is_base_of_v<Component, T>);
        listeners_.push_back({Ref<Component>(&owner), [hear](Component& c, const GameEvent& e) {
                                  (static_cast<T&>(c).*hear)(e);
                              }});
    }
    // Every live listener hears `event`, in the order they began to listen; one that begins
    // to listen meanwhile hears the events posted after it.
    void Post(GameEvent event);
    // Listeners whose owner is still alive.
    size_t listenerCount() const;

  private:
    struct Listener {
        Ref<Component> owner;
        std::function<void(Component&, const GameEvent&)> hear;  // holds no scene pointer
    };
    void Deliver(const GameEvent& event);

    // A deque: a listener that begins to listen while another hears must not move the one
    // being called.
    std::deque<Listener> listeners_;
    std::deque<GameEvent> waiting_;  // posted while an event was being heard
    bool delivering_ = false;
};

}  // namespace horde
