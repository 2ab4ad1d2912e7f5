#pragma once
// A tiny scene for the ads service: a listener that writes down every callback together with
// how deep the test was inside a call to the service when it came, and helpers to run frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/services/Ads.h"
#include "platform/ui/Ui.h"

namespace horde::testing {

// Above 0 while the test is inside a call to the service (see Call).
inline int gInCall = 0;

// Runs one call to the service with gInCall raised, so a callback delivered inside it shows.
template <class F>
auto Call(F f) {
    ++gInCall;
    auto r = f();
    --gInCall;
    return r;
}

struct Heard {
    std::string text;  // "ready p", "started p", "error <message>", "finished p skipped"
    int depth;         // gInCall when it came
    int frame;         // Time::frameCount when it came
};

struct Recorder : Component, AdsListener {
    std::vector<Heard> heard;

    void OnAdsReady(const std::string& p) override { Note("ready " + p); }
    void OnAdsStarted(const std::string& p) override { Note("started " + p); }
    void OnAdsError(const std::string& m) override { Note("error " + m); }
    void OnAdsFinished(const std::string& p, AdsResult r) override {
        Note("finished " + p + " " + std::string(ToString(r)));
    }

    // What it heard, in order, without the depths and frames.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            out.push_back(h.text);
        return out;
    }
    // How many of the heard begin with `prefix` ("error", "started", ...).
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const Heard& h : heard)
            n += h.text.rfind(prefix, 0) == 0;
        return n;
    }

  private:
    void Note(std::string text) { heard.push_back({std::move(text), gInCall, Time::frameCount}); }
};

// Counts clicks that reach a game button.
struct Clicked : Component {
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

// Short, round timings, so a test reads in whole frames of 0.1 s.
inline AdsSettings Timings(float ready, float reload, float video, float skip = 1) {
    AdsSettings s;
    s.readySeconds = ready;
    s.reloadSeconds = reload;
    s.videoSeconds = video;
    s.skipSeconds = skip;
    return s;
}

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterAdsTypes();
    }

    Recorder& Listen(const std::string& name = "Listener") {
        Recorder& r = current_->CreateObject(name).AddComponent<Recorder>();
        Ads::AddListener(r);
        return r;
    }
    // Frames of `dt` unscaled seconds.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            current_->Frame(dt);
    }
    void RunFor(float seconds, float dt = 0.1f) {
        Frames(static_cast<int>(std::lround(seconds / dt)), dt);
    }
    // A service started at the current time with these timings.
    void Start(const AdsSettings& s, bool testMode = false) {
        Ads::Configure(s);
        ASSERT_TRUE(Ads::Initialize("1234567", testMode));
    }
    UiSystem& ui() { return current_->GetSystem<UiSystem>(); }

    Scene scene;
    // Where the helpers work: the fixture's scene, or one a table case makes for itself.
    Scene* current_ = &scene;
};

}  // namespace horde::testing
