/*
 * Simulates an ads service as timers on unscaled time plus a queue of callbacks. Calls such as
 * Show and ShowBanner change the shared state at once but only queue what listeners should hear.
 * Pump, run once a frame, moves the video on, restores a lost banner, notes placements that became
 * ready and then delivers the queue. At most one video plays at a time; it holds the time scale at
 * 0, and EndVideo is the single way out, whether it finished, was skipped or lost its overlay.
 */
#include "Ads.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "AdsView.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {

// Frame times add up in floats: a delay that ends within this of now has ended.
constexpr float kTimeSlack = 1e-4f;

// Made on first mention of an id and kept until the process reset, so indices into the list stay
// valid.
struct Placement {
    std::string id;
    float readySeconds = 0;         // from Initialize to ready: its own delay or the default
    std::optional<float> reloadAt;  // after a show: ready again at this unscaled time
    bool playing = false;
    bool announced = false;  // its ready callback went out since it last became ready
};

struct Callback {
    enum Kind { Ready, Started, Error, Finished } kind;
    std::string text;  // the placement, or the error message
    AdsResult result = AdsResult::Finished;
};

// Component and AdsListener are unrelated types, so the cast is supplied at registration, where
// the concrete class is known.
struct Listener {
    Ref<Component> component;
    AdsListener& (*cast)(Component&);
};

struct Video {
    bool running = false;
    std::string placement;
    float startedAt = 0, endsAt = 0;  // unscaled time
    float timeScaleBefore = 1;        // what the pause gives back
    Ref<Object> overlay;
};

struct AdsState {
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    float initializedAt = 0;
    AdsSettings settings;
    AdsPolicy policy = AdsPolicy::Finish;
    std::vector<Placement> placements;
    // Looked up once per call, not once per placement: a frame asks every placement.
    std::map<std::string, size_t, std::less<>> placementIndex;  // id -> placements
    std::map<std::string, float, std::less<>> ownReadySeconds;  // settings.placements by id
    std::vector<Callback> queue;
    std::vector<Listener> listeners;
    Video video;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    bool bannerShown = false;
    std::string bannerPlacement;
    Ref<Object> banner;
};

AdsState& State() {
    static AdsState s;
    return s;
}
// Time is reset before this, so a paused game is already running again.
const bool kReset = ProcessState::RegisterReset([] { State() = AdsState{}; });

// Infinity becomes 0 too, so it means "at once" and not "never".
float Sane(float seconds) {
    return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

float ReadySecondsOf(std::string_view id) {
    const AdsState& s = State();
    const auto own = s.ownReadySeconds.find(id);
    return own != s.ownReadySeconds.end() ? own->second : s.settings.readySeconds;
}

// Returns the placement, adding it if the id is new. The reference lasts only until a later call
// adds another id, since the vector may then move its elements; the index map stores positions for
// the same reason.
Placement& Find(std::string_view id) {
    AdsState& s = State();
    if (const auto it = s.placementIndex.find(id); it != s.placementIndex.end())
        return s.placements[it->second];
    Placement p;
    p.id = std::string(id);
    p.readySeconds = ReadySecondsOf(id);
    // Must come before the push: the size is then the new element's index, and the id has not been
    // moved away yet.
    s.placementIndex.emplace(p.id, s.placements.size());
    s.placements.push_back(std::move(p));
    return s.placements.back();
}

bool Ready(const Placement& p) {
    const AdsState& s = State();
    if (!s.initialized || s.policy == AdsPolicy::NeverReady || p.playing)
        return false;
    // A reload time replaces the first delay altogether. Initialized at 2 with a delay of 3, a
    // placement is ready at 5; if its video ends at 20 with a reload of 4, it is next ready at 24.
    const float at = p.reloadAt ? *p.reloadAt : s.initializedAt + p.readySeconds;
    return Time::unscaledTime + kTimeSlack >= at;
}

// So that the frame delivers what the calls queue.
void Attach() {
    if (Scene* scene = Scene::Current())
        scene->GetSystem<AdsSystem>();
}

void Queue(Callback::Kind kind, std::string text, AdsResult result = AdsResult::Finished) {
    State().queue.push_back({kind, std::move(text), result});
}

void QueueError(std::string message) {
    Log::Writef("ads: {}", message);
    Queue(Callback::Error, std::move(message));
}

// Closes the running video whatever the reason: frees the placement, starts its reload, removes
// the overlay, lifts the pause and queues the finished callback. Callers check first that a video
// is running.
void EndVideo(AdsResult result) {
    AdsState& s = State();
    // Taken out and cleared first, so the service no longer counts as showing while the rest is
    // undone; the copy still supplies the placement, overlay and time scale.
    Video v = std::move(s.video);
    s.video = Video{};
    Placement& p = Find(v.placement);
    p.playing = false;
    // Cleared so that the next ready callback goes out even when the reload takes no time and Pump
    // never sees the placement unready.
    p.announced = false;
    p.reloadAt = Time::unscaledTime + s.settings.reloadSeconds;
    if (Object* o = v.overlay.get()) {
        o->SetActive(false);  // gone from the interface now, destroyed at the end of the frame
        o->scene().Destroy(*o);
    }
    // A time scale someone set while the video played is what they want afterwards.
    if (Time::timeScale == 0)
        Time::timeScale = v.timeScaleBefore;
    Queue(Callback::Finished, v.placement, result);
}

void AdvanceVideo() {
    AdsState& s = State();
    if (!s.video.running)
        return;
    if (!s.video.overlay.get()) {
        EndVideo(AdsResult::Failed);  // the overlay was taken away (its scene went)
        return;
    }
    // The video is modal: a resume from elsewhere is kept for afterwards, not applied now.
    if (Time::timeScale != 0) {
        // Done before the end checks, so a video ending in this very frame gives back the newer
        // value. If play ran at 1 and a script sets 0.5 during the video, the game resumes at 0.5.
        s.video.timeScaleBefore = Time::timeScale;
        Time::timeScale = 0;
    }
    const float now = Time::unscaledTime + kTimeSlack;
    // The natural end is tested before the policy's skip. A video started at 10 lasting 5 seconds,
    // with a skip at 2, ends as skipped at 12; if the skip were at 8, it would finish at 15.
    if (now >= s.video.endsAt)
        EndVideo(AdsResult::Finished);
    else if (s.policy == AdsPolicy::Skip && now >= s.video.startedAt + s.settings.skipSeconds)
        EndVideo(AdsResult::Skipped);
    else if (Object* o = s.video.overlay.get())
        SetAdsCountdown(*o, s.video.endsAt - Time::unscaledTime);
}

void Deliver(const Callback& c) {
    // The list as it stands; each one is asked again before its call, since an earlier
    // listener may remove or destroy a later one.
    const std::vector<Listener> listeners = State().listeners;
    // Walks a copy because a callback may add or remove listeners, which would invalidate
    // iterators into the live list. One added here misses this callback but hears the next, for
    // which a new copy is taken.
    for (const Listener& l : listeners) {
        Component* target = l.component.get();
        if (!target || !Ads::IsListener(*target))
            continue;
        AdsListener& to = l.cast(*target);
        switch (c.kind) {
            case Callback::Ready:
                to.OnAdsReady(c.text);
                break;
            case Callback::Started:
                to.OnAdsStarted(c.text);
                break;
            case Callback::Error:
                to.OnAdsError(c.text);
                break;
            case Callback::Finished:
                to.OnAdsFinished(c.text, c.result);
                break;
        }
    }
}

}  // namespace

std::string_view ToString(AdsResult r) {
    switch (r) {
        case AdsResult::Finished:
            return "finished";
        case AdsResult::Skipped:
            return "skipped";
        case AdsResult::Failed:
            return "failed";
    }
    return "?";
}

// ---------------------------------------------------------------- set-up

bool Ads::Initialize(std::string gameId, bool testMode) {
    // Comes before the checks so that a refusal's error callback also has a system to deliver it.
    Attach();
    AdsState& s = State();
    if (s.initialized) {
        Log::Writef("ads: already initialised as {}; {} ignored", s.gameId, gameId);
        return false;
    }
    if (gameId.empty()) {
        QueueError("no game identifier: the ads service stays off");
        return false;
    }
    s.initialized = true;
    s.testMode = testMode;
    s.gameId = std::move(gameId);
    s.initializedAt = Time::unscaledTime;
    // Creates the entries Pump walks; an id that has none gets no ready callback.
    for (const AdsPlacementDelay& d : s.settings.placements)
        Find(d.placement);  // announced when ready, even before anyone asks
    return true;
}

bool Ads::isInitialized() {
    return State().initialized;
}
bool Ads::testMode() {
    return State().testMode;
}
const std::string& Ads::gameId() {
    return State().gameId;
}

void Ads::Configure(const AdsSettings& settings) {
    AdsSettings& s = State().settings;
    s = settings;
    s.readySeconds = Sane(s.readySeconds);
    for (AdsPlacementDelay& d : s.placements)
        d.readySeconds = Sane(d.readySeconds);
    s.reloadSeconds = Sane(s.reloadSeconds);
    s.videoSeconds = Sane(s.videoSeconds);
    s.skipSeconds = Sane(s.skipSeconds);
    // The first delay of an id counts, as AdsSettings::ReadySeconds reads them.
    State().ownReadySeconds.clear();
    // emplace leaves an existing key alone, which is what makes the first delay win.
    for (const AdsPlacementDelay& d : s.placements)
        State().ownReadySeconds.emplace(d.placement, d.readySeconds);
    // Placements copied their delay when they were made, so it is refreshed here. Reloads already
    // counting and a video already playing keep the times they were given.
    for (Placement& p : State().placements)
        p.readySeconds = ReadySecondsOf(p.id);
    if (State().initialized)
        for (const AdsPlacementDelay& d : s.placements)
            Find(d.placement);
}

const AdsSettings& Ads::settings() {
    return State().settings;
}

void Ads::SetPolicy(AdsPolicy policy) {
    State().policy = policy;
}
AdsPolicy Ads::policy() {
    return State().policy;
}

// ---------------------------------------------------------------- placements and videos

bool Ads::IsReady(std::string_view placement) {
    Attach();
    // Asking also creates the placement, so Pump will announce it from then on. Its delay still
    // counts from Initialize: an unknown id first asked about late can be ready immediately.
    return Ready(Find(placement));
}

bool Ads::Show(std::string_view placement) {
    Attach();
    AdsState& s = State();
    const std::string id(placement);
    if (!s.initialized) {
        QueueError("the ads service is not initialised: " + id + " not shown");
        return false;
    }
    if (s.video.running) {
        QueueError("a video is already playing (" + s.video.placement + "): " + id + " not shown");
        return false;
    }
    // The reference holds through the rest of the call, as no other placement is looked up before
    // its last use.
    Placement& p = Find(placement);
    if (!Ready(p)) {
        QueueError("placement " + id + " is not ready");
        return false;
    }
    Scene* scene = Scene::Current();
    if (!scene) {
        QueueError("no scene to show " + id + " in");
        return false;
    }
    p.announced = false;
    if (s.policy == AdsPolicy::Fail) {
        // With no video to wait for, the reload starts now. The placement is never marked as
        // playing and the time scale is left alone.
        p.reloadAt = Time::unscaledTime + s.settings.reloadSeconds;
        Queue(Callback::Finished, id, AdsResult::Failed);
        return true;
    }
    p.playing = true;
    s.video.running = true;
    s.video.placement = id;
    s.video.startedAt = Time::unscaledTime;
    s.video.endsAt = Time::unscaledTime + s.settings.videoSeconds;
    // Saved before the next line overwrites it. If the game was already paused this is 0, and it
    // stays paused afterwards.
    s.video.timeScaleBefore = Time::timeScale;
    Time::timeScale = 0;
    s.video.overlay = Ref<Object>(&BuildAdsVideo(*scene, s.testMode, s.settings.videoSeconds));
    Queue(Callback::Started, id);
    return true;
}

bool Ads::isShowing() {
    return State().video.running;
}
const std::string& Ads::showingPlacement() {
    return State().video.placement;
}
float Ads::remainingSeconds() {
    const Video& v = State().video;
    return v.running ? std::max(0.0f, v.endsAt - Time::unscaledTime) : 0.0f;
}

bool Ads::Skip() {
    if (!State().video.running)
        return false;
    EndVideo(AdsResult::Skipped);
    return true;
}

Object* Ads::overlay() {
    return State().video.overlay.get();
}

// ---------------------------------------------------------------- banner

void Ads::SetBannerPosition(BannerPosition position) {
    AdsState& s = State();
    s.bannerPosition = position;
    // The position is stored even when no strip exists, and the next one is built there.
    if (Object* b = s.banner.get())
        PlaceAdsBanner(*b, position);
}

BannerPosition Ads::bannerPosition() {
    return State().bannerPosition;
}

bool Ads::ShowBanner(std::string_view placement) {
    Attach();
    AdsState& s = State();
    const std::string id(placement);
    if (!s.initialized) {
        QueueError("the ads service is not initialised: banner " + id + " not shown");
        return false;
    }
    // Only readiness is checked; no reload starts, so the same placement can be shown again
    // straight away.
    if (!Ready(Find(placement))) {
        QueueError("banner placement " + id + " is not ready");
        return false;
    }
    Object* b = s.banner.get();
    if (!b) {
        Scene* scene = Scene::Current();
        if (!scene) {
            QueueError("no scene to show banner " + id + " in");
            return false;
        }
        b = &BuildAdsBanner(*scene, s.testMode, s.bannerPosition);
        s.banner = Ref<Object>(b);
    }
    // A strip left over from HideBanner is reused and needs switching on again.
    b->SetActive(true);
    s.bannerShown = true;
    s.bannerPlacement = id;
    return true;
}

void Ads::HideBanner() {
    AdsState& s = State();
    // Also stops Pump from rebuilding the strip if its object goes away while hidden.
    s.bannerShown = false;
    if (Object* b = s.banner.get())
        b->SetActive(false);
}

bool Ads::bannerShown() {
    return State().bannerShown;
}
const std::string& Ads::bannerPlacement() {
    return State().bannerPlacement;
}
Object* Ads::banner() {
    return State().banner.get();
}

// ---------------------------------------------------------------- listeners

bool Ads::AddListener(Component& c, ListenerCast cast) {
    Attach();
    // Keeps a component to one entry, so it hears each callback once.
    if (IsListener(c))
        return false;
    State().listeners.push_back({Ref<Component>(&c), cast});
    return true;
}

bool Ads::RemoveListener(Component& listener) {
    return std::erase_if(State().listeners,
                         [&](const Listener& l) { return l.component.get() == &listener; }) > 0;
}

bool Ads::IsListener(const Component& listener) {
    const auto& ls = State().listeners;
    return std::any_of(ls.begin(), ls.end(),
                       [&](const Listener& l) { return l.component.get() == &listener; });
}

size_t Ads::listenerCount() {
    const auto& ls = State().listeners;
    // Dead entries stay in the list until the next Pump, so they are left out of the count here.
    return static_cast<size_t>(
        std::count_if(ls.begin(), ls.end(), [](const Listener& l) { return l.component.get(); }));
}

// ---------------------------------------------------------------- the frame

void Ads::Pump() {
    AdsState& s = State();
    // Runs before the readiness loop, so a finished callback is queued ahead of the ready callback
    // of the same placement when its reload is 0.
    AdvanceVideo();

    // A banner shown in a scene that has since gone comes back in the one that runs now.
    if (s.bannerShown && !s.banner.get())
        if (Scene* scene = Scene::Current())
            s.banner = Ref<Object>(&BuildAdsBanner(*scene, s.testMode, s.bannerPosition));

    for (Placement& p : s.placements) {
        const bool ready = Ready(p);
        if (ready && !p.announced)
            Queue(Callback::Ready, p.id);
        // Follows readiness both ways: a placement that stops being ready, for example under
        // NeverReady, is announced again when it comes back.
        p.announced = ready;
    }

    std::erase_if(s.listeners, [](const Listener& l) { return !l.component.get(); });
    std::vector<Callback> due;
    // Swapping empties the live queue before delivery. A listener that calls Show from its
    // callback therefore queues the started callback for the next frame, and the loop below runs
    // over a list nobody else changes.
    due.swap(s.queue);
    for (const Callback& c : due)
        Deliver(c);
}

size_t Ads::pendingCallbacks() {
    // During delivery this counts only what listeners have queued for the next frame.
    return State().queue.size();
}

}  // namespace horde
