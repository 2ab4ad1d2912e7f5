#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <set>

#include "platform/animation/Animation.h"
#include "platform/core/Core.h"
#include "platform/core/WorkerPool.h"

using namespace horde;

namespace {

constexpr float kFrame = 1 / 60.0f;

AnimationClipRef MakeClip(std::string name, float length, WrapMode wrap,
                          const std::function<void(AnimationClip&)>& curves) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrapMode = wrap;
    curves(*c);
    return c;
}

// A constant pose: one key.
AnimationClipRef HoldPosition(std::string name, std::string path, Vec3 p, float length = 1,
                              WrapMode wrap = WrapMode::Loop) {
    return MakeClip(std::move(name), length, wrap, [&](AnimationClip& c) {
        c.AddPositionCurve(path, {{0, p}});
    });
}

// A small character: Zombie / Body / ArmL, with an Animation on the root.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = &scene.CreateObject("Zombie");
        body = &scene.CreateObject("Body", root);
        arm = &scene.CreateObject("ArmL", body);
        arm->transform().localPosition = {0.3f, 0.5f, 0};
        anim = &root->AddComponent<Animation>();
    }
    void Step(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            scene.Frame(kFrame);
    }
    Vec3 ArmPosition() const { return arm->transform().localPosition; }
    Quat ArmRotation() const { return arm->transform().localRotation; }

    Scene scene;
    Object* root = nullptr;
    Object* body = nullptr;
    Object* arm = nullptr;
    Animation* anim = nullptr;
};

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(AnimationTest, LoopClipCountsRepeatsAndPassesNinetyFivePercentEveryPass) {
    // Swinging arm: -60 degrees halfway, back at the end of each pass.
    anim->AddClip(MakeClip("walk", 0.8f, WrapMode::Loop, [](AnimationClip& c) {
        c.AddRotationCurve("Body/ArmL", {{0, {0, 0, 0}}, {0.4f, {-60, 0, 0}}, {0.8f, {0, 0, 0}}});
    }));
    ASSERT_TRUE(anim->Play("walk"));
    AnimationState* walk = (*anim)["walk"];
    ASSERT_NE(walk, nullptr);
    std::set<int> passesSeenNearTheirEnd;
    float previous = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        scene.Frame(kFrame);
        const float n = walk->normalizedTime();
        ASSERT_NEAR(n, frame * kFrame / 0.8f, 1e-4f) << "frame " << frame;
        ASSERT_GT(n, previous);
        previous = n;
        if (n - std::floor(n) >= 0.95f)
            passesSeenNearTheirEnd.insert(static_cast<int>(std::floor(n)));
        // The pose wraps: at any pass it is the pose of the time within the pass.
        const float inPass = std::fmod(frame * kFrame, 0.8f);
        const float degrees = inPass < 0.4f ? -60 * inPass / 0.4f : -60 * (0.8f - inPass) / 0.4f;
        ASSERT_LT(Angle(ArmRotation(), FromEuler({degrees, 0, 0})), 0.05f) << "frame " << frame;
    }
    EXPECT_NEAR(walk->normalizedTime(), 200 * kFrame / 0.8f, 1e-3f);  // 4.17: in the fifth pass
    EXPECT_EQ(passesSeenNearTheirEnd, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(anim->IsPlaying("walk"));

    // Backwards: the time runs below zero and the pose wraps the other way.
    anim->Play("walk");
    walk->time = 0;
    walk->speed = -1;
    Step(0.2f);
    EXPECT_NEAR(walk->normalizedTime(), -0.25f, 1e-4f);
    EXPECT_LT(Angle(ArmRotation(), FromEuler({-30, 0, 0})), 0.05f);  // the pose of 0.6 s
}

TEST_F(AnimationTest, OnceClipEndsHoldingItsLastPose) {
    anim->AddClip(MakeClip("die", 0.5f, WrapMode::Once, [](AnimationClip& c) {
        c.AddRotationCurve("Body/ArmL", {{0, {0, 0, 0}}, {0.5f, {-80, 0, 0}}});
        c.AddPositionCurve("Body", {{0, {0, 0, 0}}, {0.5f, {0, -1, 0}}});
    }));
    ASSERT_TRUE(anim->CrossFade("die", 0.1f));
    AnimationState* die = anim->State("die");
    // A watcher waiting for 95 % sees the clip reach it just once it is that far in.
    float firstPastWatch = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        scene.Frame(kFrame);
        if (firstPastWatch < 0 && die->normalizedTime() > 0.95f)
            firstPastWatch = frame * kFrame;
    }
    EXPECT_NEAR(firstPastWatch, 0.95f * 0.5f, kFrame);
    EXPECT_GE(die->normalizedTime(), 1.0f);
    EXPECT_TRUE(die->finished());
    EXPECT_FALSE(anim->IsPlaying("die"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(die->enabled()) << "it still holds the pose";
    Step(1);
    EXPECT_LT(Angle(ArmRotation(), FromEuler({-80, 0, 0})), 0.01f);
    ExpectVec(body->transform().localPosition, {0, -1, 0});
    EXPECT_GE(die->normalizedTime(), 1.0f);

    // Playing it again starts it over.
    ASSERT_TRUE(anim->Play("die"));
    scene.Frame(kFrame);
    EXPECT_NEAR(die->normalizedTime(), kFrame / 0.5f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("die"));
}

TEST_F(AnimationTest, CrossFadeBlendsPosesAndSpeedScalesTheNewClip) {
    anim->AddClip(HoldPosition("walk", "Body/ArmL", {1, 0, 0}, 1.0f));
    anim->AddClip(HoldPosition("run", "Body/ArmL", {0, 1, 0}, 0.8f));
    anim->Play("walk");
    Step(0.5f);
    // What the game does: cross-fade, then give the clip its speed.
    ASSERT_TRUE(anim->CrossFade("run", 0.3f));
    (*anim)["run"]->speed = 2;
    AnimationState* walk = anim->State("walk");
    AnimationState* run = anim->State("run");

    Step(0.15f);
    EXPECT_NEAR(walk->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(run->weight, 0.5f, 1e-4f);
    ExpectVec(ArmPosition(), {0.5f, 0.5f, 0});
    EXPECT_NEAR(walk->normalizedTime(), 0.65f, 1e-4f) << "the clip fading out keeps running";
    EXPECT_NEAR(run->normalizedTime(), 0.15f * 2 / 0.8f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("walk"));

    Step(0.15f);  // the fade is over
    EXPECT_FALSE(anim->IsPlaying("walk"));
    EXPECT_FALSE(walk->enabled());
    EXPECT_EQ(walk->time, 0) << "a clip that faded out is rewound";
    EXPECT_FLOAT_EQ(run->weight, 1);
    ExpectVec(ArmPosition(), {0, 1, 0});
    EXPECT_NEAR(run->normalizedTime(), 0.75f, 1e-4f);

    run->speed = 0.5f;
    Step(0.8f);
    EXPECT_NEAR(run->normalizedTime(), 0.75f + 0.8f * 0.5f / 0.8f, 1e-3f);
    Step(1.6f);
    EXPECT_NEAR(run->normalizedTime(), 2.25f, 1e-3f) << "counts repeats";
}

TEST_F(AnimationTest, FadesFillWithTheRestPoseAndReturnToIt) {
    anim->AddClip(MakeClip("raise", 1, WrapMode::Loop, [](AnimationClip& c) {
        c.AddRotationCurve("Body/ArmL", {{0, {-90, 0, 0}}});
        c.AddPositionCurve("Body", {{0, {0, 1, 0}}});
    }));
    anim->AddClip(MakeClip("wave", 1, WrapMode::Loop, [](AnimationClip& c) {
        c.AddRotationCurve("Body/ArmL", {{0, {0, 0, -90}}});
    }));
    // 270 degrees of yaw is the quaternion on the far side of the rest rotation.
    anim->AddClip(MakeClip("turn", 1, WrapMode::Loop, [](AnimationClip& c) {
        c.AddRotationCurve("", {{0, {0, 270, 0}}});
    }));

    // From nothing, the pose blends from the rest pose (arm straight, body at 0).
    anim->CrossFade("raise", 0.2f);
    Step(0.1f);
    EXPECT_LT(Angle(ArmRotation(), FromEuler({-45, 0, 0})), 0.05f);
    ExpectVec(body->transform().localPosition, {0, 0.5f, 0});
    ExpectVec(ArmPosition(), {0.3f, 0.5f, 0});  // nothing animates the arm's position
    Step(0.1f);
    EXPECT_LT(Angle(ArmRotation(), FromEuler({-90, 0, 0})), 0.01f);

    // Towards a clip that leaves the body alone: the body goes back to rest as "raise" fades.
    anim->CrossFade("wave", 0.2f);
    Step(0.1f);
    ExpectVec(body->transform().localPosition, {0, 0.5f, 0});
    EXPECT_NEAR(Angle(ArmRotation(), FromEuler({-90, 0, 0})),
                Angle(ArmRotation(), FromEuler({0, 0, -90})), 0.1f);
    EXPECT_GT(Angle(ArmRotation(), FromEuler({-90, 0, 0})), 30);
    Step(0.1f);
    ExpectVec(body->transform().localPosition, {0, 0, 0}, 1e-6f);
    EXPECT_LT(Angle(ArmRotation(), FromEuler({0, 0, -90})), 0.01f);
    EXPECT_FALSE(anim->IsPlaying("raise"));

    // Blending takes the short way round: halfway to -90 degrees is -45, not 135.
    anim->CrossFade("turn", 0.2f);
    Step(0.1f);
    EXPECT_LT(Angle(root->transform().localRotation, FromEuler({0, -45, 0})), 0.05f);
}

TEST_F(AnimationTest, AskingAgainContinuesOnlyTheClipThatRuns) {
    anim->AddClip(HoldPosition("idle", "Body/ArmL", {0, 0, 0}));
    anim->AddClip(HoldPosition("attack", "Body/ArmL", {0, 0, 1}, 0.5f, WrapMode::Once));
    AnimationState* idle = anim->State("idle");
    AnimationState* attack = anim->State("attack");

    anim->CrossFade("idle", 0.2f);
    Step(0.5f);
    anim->CrossFade("idle", 0.2f);  // state machines ask for the same clip again and again
    EXPECT_NEAR(idle->normalizedTime(), 0.5f, 1e-4f);

    // An attack started while the previous one still fades out begins at its start, so its
    // completion watcher does not fire at once.
    anim->CrossFade("attack", 0.2f);
    Step(0.6f);
    EXPECT_TRUE(attack->finished());
    anim->CrossFade("idle", 0.2f);
    Step(0.1f);
    EXPECT_TRUE(attack->enabled()) << "still fading out";
    anim->CrossFade("attack", 0.2f);
    EXPECT_EQ(attack->normalizedTime(), 0);
    scene.Frame(kFrame);
    EXPECT_LT(attack->normalizedTime(), 0.95f);
    EXPECT_TRUE(anim->IsPlaying("attack"));

    // The idle was fading out: asked for again, it starts over too.
    anim->CrossFade("idle", 0.2f);
    EXPECT_EQ(idle->normalizedTime(), 0);
}

TEST_F(AnimationTest, StopLeavesThePoseAndEndsPlayback) {
    anim->AddClip(HoldPosition("walk", "Body/ArmL", {1, 2, 3}));
    anim->AddClip(HoldPosition("run", "Body", {0, 0, 1}));
    anim->Play("walk");
    Step(0.25f);
    EXPECT_TRUE(anim->Stop("walk"));
    EXPECT_FALSE(anim->IsPlaying("walk"));
    EXPECT_EQ(anim->State("walk")->time, 0);
    Step(0.25f);
    ExpectVec(ArmPosition(), {1, 2, 3});

    anim->Play("walk");
    anim->CrossFade("run", 0.5f);
    Step(0.1f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    const Vec3 bodyAtStop = body->transform().localPosition;
    Step(0.5f);
    ExpectVec(body->transform().localPosition, bodyAtStop);
}

TEST_F(AnimationTest, UnknownClipNamesAreIgnored) {
    anim->AddClip(HoldPosition("walk", "Body/ArmL", {1, 0, 0}));
    anim->Play("walk");
    Step(0.1f);
    EXPECT_FALSE(anim->Play("nope"));
    EXPECT_FALSE(anim->CrossFade("nope", 0.2f));
    EXPECT_FALSE(anim->CrossFade("", 0));
    EXPECT_FALSE(anim->Stop("nope"));
    EXPECT_FALSE(anim->IsPlaying("nope"));
    EXPECT_EQ(anim->State("nope"), nullptr);
    EXPECT_EQ((*anim)["nope"], nullptr);
    EXPECT_EQ(anim->GetClip("nope"), nullptr);
    EXPECT_TRUE(anim->IsPlaying("walk")) << "the running clip is untouched";
    EXPECT_NEAR(anim->State("walk")->normalizedTime(), 0.1f, 1e-4f);

    Animation& empty = body->AddComponent<Animation>();
    EXPECT_FALSE(empty.Play()) << "no default clip";
    empty.Stop();
    EXPECT_FALSE(empty.isPlaying());
}

// Plays a clip from its Update and notes the arm's pose in LateUpdate.
struct Player : Component {
    Ref<Animation> anim;
    Ref<Transform> arm;
    Vec3 seenInLateUpdate{-1};
    void Update() override {
        if (auto* a = anim.get(); a && !a->IsPlaying("reach"))
            a->Play("reach");
    }
    void LateUpdate() override {
        if (auto* t = arm.get())
            seenInLateUpdate = t->localPosition;
    }
};

TEST_F(AnimationTest, RunsAfterUpdateOnGameTime) {
    anim->AddClip(MakeClip("reach", 1, WrapMode::Loop, [](AnimationClip& c) {
        c.AddPositionCurve("Body/ArmL", {{0, {0, 0, 0}}, {1, {0, 0, 1}}});
    }));
    auto& player = scene.CreateObject("Player").AddComponent<Player>();
    player.anim = Ref<Animation>(anim);
    player.arm = Ref<Transform>(&arm->transform());

    scene.Frame(kFrame);
    ExpectVec(player.seenInLateUpdate, {0, 0, kFrame});  // posed in the frame it was started
    Step(0.5f);
    const float before = anim->State("reach")->time;
    Time::timeScale = 0;
    Step(0.5f);
    EXPECT_EQ(anim->State("reach")->time, before) << "paused";
    Time::timeScale = 2;
    Step(0.1f);
    EXPECT_NEAR(anim->State("reach")->time, before + 0.2f, 1e-4f);
    Time::timeScale = 1;

    // A disabled component holds its clips where they are.
    anim->SetEnabled(false);
    Step(0.2f);
    EXPECT_NEAR(anim->State("reach")->time, before + 0.2f, 1e-4f);
    anim->SetEnabled(true);
    scene.Frame(kFrame);
    EXPECT_NEAR(anim->State("reach")->time, before + 0.2f + kFrame, 1e-4f);
}

TEST_F(AnimationTest, PlaysTheDefaultClipWhenItStarts) {
    Object& other = scene.CreateObject("Other");
    Object& part = scene.CreateObject("Part", &other);
    auto& a = other.AddComponent<Animation>();
    a.clip = HoldPosition("idle", "Part", {0, 3, 0});
    scene.Frame(kFrame);
    EXPECT_TRUE(a.IsPlaying("idle"));
    ExpectVec(part.transform().localPosition, {0, 3, 0});

    // Deactivated and back: the default clip plays again.
    a.Stop();
    other.SetActive(false);
    other.SetActive(true);
    EXPECT_TRUE(a.IsPlaying("idle"));

    a.playAutomatically = false;
    a.Stop();
    other.SetActive(false);
    other.SetActive(true);
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationTest, DestroyedPartsAreSkippedAndSwappedPartsPickedUp) {
    anim->AddClip(MakeClip("walk", 1, WrapMode::Loop, [](AnimationClip& c) {
        c.AddPositionCurve("Body/ArmL", {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
        c.AddPositionCurve("Body", {{0, {0, 0, 0}}, {1, {0, 1, 0}}});
        c.AddPositionCurve("Body/Hat", {{0, {5, 5, 5}}});
    }));
    anim->Play("walk");
    Step(0.25f);

    // Paths are looked up once; a part added later is driven after Rebind.
    Object& hat = scene.CreateObject("Hat", body);
    Step(0.1f);
    EXPECT_EQ(hat.transform().localPosition, Vec3(0));
    anim->Rebind();
    scene.Frame(kFrame);
    ExpectVec(hat.transform().localPosition, {5, 5, 5});

    // A part swapped for a new one of the same name (in one frame) is found again.
    scene.Destroy(*arm);
    Object& newArm = scene.CreateObject("ArmL", body);
    Step(0.25f);
    EXPECT_NEAR(newArm.transform().localPosition.x, std::fmod(0.35f + kFrame + 0.25f, 1.0f), 1e-4f);

    // A part destroyed for good is skipped; the rest keeps moving.
    scene.Destroy(newArm);
    const Vec3 before = body->transform().localPosition;
    Step(0.25f);
    EXPECT_NEAR(body->transform().localPosition.y, before.y + 0.25f, 1e-4f);
}

TEST_F(AnimationTest, ReplacingAClipKeepsItsStateAndRebinds) {
    anim->AddClip(HoldPosition("walk", "Body/ArmL", {1, 0, 0}));
    anim->Play("walk");
    anim->State("walk")->speed = 3;
    Step(0.1f);
    anim->AddClip(HoldPosition("walk", "Body", {0, 2, 0}, 2));
    EXPECT_EQ(anim->clipCount(), 1);
    EXPECT_EQ(anim->clips.size(), 1u);
    EXPECT_FLOAT_EQ(anim->State("walk")->length(), 2);
    EXPECT_FLOAT_EQ(anim->State("walk")->speed, 3);
    scene.Frame(kFrame);
    ExpectVec(body->transform().localPosition, {0, 2, 0});

    // A clip pushed into the designer list after creation is found by name.
    anim->clips.push_back(HoldPosition("late", "Body", {0, 0, 4}));
    EXPECT_TRUE(anim->Play("late"));
}

// Sampling a rotation reads arcs worked out from the keys; it must give the slerp along the
// shorter arc for any pair of keys, also when the keys were edited by hand afterwards.
TEST(AnimationCurveTest, RotationSamplesAreTheShorterSlerpWithOrWithoutPreparedArcs) {
    const Quat x90 = FromEuler({90, 0, 0});
    struct Case {
        const char* what;
        Quat a, b;
    };
    const Case cases[] = {
        {"a quarter turn", Identity(), x90},
        {"nearly half a turn", Identity(), FromEuler({0, 170, 0})},
        {"the far side of the same keys", FromEuler({0, 30, 0}), -FromEuler({0, 80, 20})},
        {"keys too close for a sine", x90, FromEuler({90.0001f, 0, 0})},
        {"equal keys", x90, x90},
    };
    for (const Case& c : cases) {
        AnimationCurve curve;
        curve.property = AnimatedProperty::Rotation;
        curve.times = {1, 3};
        curve.values = {{c.a.x, c.a.y, c.a.z, c.a.w}, {c.b.x, c.b.y, c.b.z, c.b.w}};
        for (const bool prepared : {true, false}) {
            if (prepared)
                curve.Prepare();
            else
                curve.arcs.clear();
            for (const float t : {0.0f, 1.0f, 1.5f, 2.0f, 2.9f, 3.0f, 4.0f}) {
                const float u = std::clamp((t - 1) / 2, 0.0f, 1.0f);
                const Quat expected = glm::normalize(glm::slerp(c.a, c.b, u));
                const Quat q = curve.SampleRotation(t);
                EXPECT_NEAR(glm::length(q), 1, 1e-5f) << c.what;
                EXPECT_LT(Angle(q, expected), 0.01f)
                    << c.what << (prepared ? ", prepared" : ", by hand") << ", t " << t;
            }
        }
    }

    // Keys changed by hand and prepared again.
    AnimationClip clip;
    clip.AddRotationCurve("", {{0, {0, 0, 0}}, {1, {80, 0, 0}}});
    AnimationCurve& curve = clip.curves.front();
    const Quat y60 = FromEuler({0, 60, 0});
    curve.values[1] = {y60.x, y60.y, y60.z, y60.w};
    curve.Prepare();
    EXPECT_LT(Angle(curve.SampleRotation(0.5f), FromEuler({0, 30, 0})), 0.01f);
}

TEST_F(AnimationTest, TwoCurvesOnOnePropertyOfAClipAverage) {
    anim->AddClip(MakeClip("both", 1, WrapMode::Loop, [](AnimationClip& c) {
        c.AddPositionCurve("Body/ArmL", {{0, {1, 0, 0}}});
        c.AddPositionCurve("Body/ArmL", {{0, {0, 3, 0}}});
        c.AddRotationCurve("Body/ArmL", {{0, {-40, 0, 0}}});
        c.AddRotationCurve("Body/ArmL", {{0, {-80, 0, 0}}});
    }));
    anim->Play("both");
    scene.Frame(kFrame);
    ExpectVec(ArmPosition(), {0.5f, 1.5f, 0});
    EXPECT_LT(Angle(ArmRotation(), FromEuler({-60, 0, 0})), 0.05f);
}

}  // namespace

namespace {

// Counts the clip events that reach it, in the order they are called (across the horde).
class StepCounter : public Component {
  public:
    void Hit() { order->push_back(index); }
    std::vector<int>* order = nullptr;
    int index = 0;
};

// A horde of small characters running a loop with an event and cross-fading to a once-clip
// and back, some of them out of step; every part's pose after every frame, as bits, and the
// order the events were called in.
std::pair<std::vector<uint32_t>, std::vector<int>> RunHorde(int threads) {
    Scene scene;
    auto& system = scene.GetSystem<AnimationSystem>();
    system.threads = threads;
    system.minToThread = 1;
    AnimationClipRef run = MakeClip("run", 0.6f, WrapMode::Loop, [](AnimationClip& c) {
        c.AddPositionCurve("Body", {{0, {0, 1, 0}}, {0.3f, {0, 1.1f, 0}}, {0.6f, {0, 1, 0}}});
        c.AddRotationCurve("Body/ArmL", {{0, {40, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.6f, {40, 0, 0}}});
        AnimationEvent step;
        step.time = 0.25f;
        step.path = "Body";
        step.component = "StepCounter";
        step.type = typeid(StepCounter);
        step.call = [](Component& c) { static_cast<StepCounter&>(c).Hit(); };
        c.events.push_back(step);
    });
    AnimationClipRef attack = MakeClip("attack", 0.5f, WrapMode::Once, [](AnimationClip& c) {
        c.AddRotationCurve("Body", {{0, {0, 0, 0}}, {0.2f, {20, 0, 0}}, {0.5f, {0, 0, 0}}});
        c.AddRotationCurve("Body/ArmL", {{0, {0, 0, 0}}, {0.2f, {-120, 0, 0}}, {0.5f, {0, 0, 0}}});
    });
    constexpr int kCharacters = 1500;
    std::vector<int> order;
    std::vector<Animation*> horde;
    std::vector<Transform*> parts;
    for (int i = 0; i < kCharacters; ++i) {
        Object& root = scene.CreateObject("Zombie");
        Object& body = scene.CreateObject("Body", &root);
        Object& arm = scene.CreateObject("ArmL", &body);
        auto& counter = static_cast<StepCounter&>(
            body.AddComponent(std::make_unique<StepCounter>(), 0, "StepCounter"));
        counter.order = &order;
        counter.index = i;
        auto& a = root.AddComponent<Animation>();
        a.AddClip(run);
        a.AddClip(attack);
        a.Play("run");
        a.State("run")->time = 0.01f * float(i % 60);
        horde.push_back(&a);
        parts.push_back(&body.transform());
        parts.push_back(&arm.transform());
    }
    std::vector<uint32_t> bits;
    for (int frame = 0; frame < 200; ++frame) {
        for (int i = frame % 30; i < kCharacters; i += 30)  // attack, run, attack...
            horde[i]->CrossFade((frame + i) / 30 % 2 ? "run" : "attack", 0.2f);
        scene.Frame(kFrame);
        for (const Transform* t : parts) {
            const Vec3 p = t->localPosition;
            const Quat q = t->localRotation;
            for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                bits.push_back(std::bit_cast<uint32_t>(f));
        }
    }
    return {bits, order};
}

TEST(AnimationThreads, AHordeIsPosedTheSameToTheBitOnOneThreadAndOnSeveral) {
    if (WorkerPool::Shared().threads() < 2)
        GTEST_SKIP() << "this machine reports a single core";
    const auto alone = RunHorde(1);
    const uint64_t before = WorkerPool::Shared().loopsShared();
    const auto wide = RunHorde(0);
    EXPECT_GT(WorkerPool::Shared().loopsShared(), before) << "the second run went wide";
    ASSERT_EQ(alone.first.size(), wide.first.size());
    for (size_t i = 0; i < alone.first.size(); ++i)
        ASSERT_EQ(alone.first[i], wide.first[i]) << "value " << i;
    EXPECT_GT(alone.second.size(), 1500u * 3) << "every character steps on most of its runs";
    EXPECT_EQ(alone.second, wide.second) << "events are called in the same order";
}

TEST(AnimationThreads, AnAnimatedObjectUnderAnotherKeepsTheHordeOnOneThread) {
    if (WorkerPool::Shared().threads() < 2)
        GTEST_SKIP() << "this machine reports a single core";
    // A prop with clips of its own held by an animated character: the two might drive the
    // same transform, and the one later in the list must win, as on one thread.
    Scene scene;
    auto& system = scene.GetSystem<AnimationSystem>();
    system.minToThread = 1;
    Object& holder = scene.CreateObject("Holder");
    Object& prop = scene.CreateObject("Prop", &holder);
    scene.CreateObject("Blade", &prop);
    auto& outer = holder.AddComponent<Animation>();
    outer.AddClip(HoldPosition("hold", "Prop/Blade", {1, 0, 0}));
    outer.Play("hold");
    auto& inner = prop.AddComponent<Animation>();
    inner.AddClip(HoldPosition("swing", "Blade", {2, 0, 0}));
    inner.Play("swing");
    const uint64_t before = WorkerPool::Shared().loopsShared();
    scene.Frame(kFrame);
    EXPECT_EQ(WorkerPool::Shared().loopsShared(), before);
}

}  // namespace
