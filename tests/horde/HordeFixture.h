/*
 * Builds a fresh scene for each test and moves it only when the test asks, in steps of 1/60 s, so
 * outcomes are counted in frames. SetUp lays down the parameters, the ground and the goal first;
 * Spawn then assembles a member as an unborn object tree, hands it to the caller for changes and
 * births it. The test acts through the returned pointers, advances with Frame, Run or RunUntil,
 * and reads the state back through the same pointers.
 */
#pragma once
// A tiny level made in code: walkable ground, the object the horde runs to, the game
// parameters (damage factor 1), and members built from primitive parts with short clips and
// one sound per family, as a member template would build them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "horde/Horde.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/storage/AppData.h"
#include "profile/GameParameter.h"
#include "support/TempDir.h"

namespace horde::test {

// Clip lengths: a hit lands 0.2 s after the attack starts, well before its clip ends.
inline constexpr float kIdleLength = 1.0f;
inline constexpr float kAttackLength = 0.5f;
inline constexpr float kFarAttackLength = 0.6f;
inline constexpr float kHitLength = 0.4f;
inline constexpr float kDieLength = 0.8f;

// The curve turns "Body", the child that Spawn puts under the model, so the two names must stay
// the same.
inline AnimationClipRef MakeClip(const std::string& name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    c->AddRotationCurve("Body", {{0, {0, 0, 0}}, {length, {30, 0, 0}}});
    return c;
}

// 4410 samples over 0.1 s make 44100 a second; the length is set by hand, so change both together.
inline AudioClipRef MakeSound(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(4410, 1000);
    c->length = 0.1f;
    return c;
}

inline Npc_EnemyManager::AnimationSet Set(const char* clip, bool use = true) {
    return {clip, 1.0f, use};
}

// Plain pointers into the scene, owning nothing: they dangle once the root is destroyed and a
// frame has removed it. The manager, sounds and animation sit on the "Model" child, the rest on
// the root.
struct Member {
    Object* root = nullptr;
    Npc_AI* ai = nullptr;
    Npc_EnemyManager* manager = nullptr;
    Npc_EnemyAudioFX* fx = nullptr;
    Animation* anim = nullptr;
    NavMeshAgent* agent = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
};

class HordeTest : public testing::Test {
  protected:
    void SetUp() override {
        // Comes before any component is made, so that whatever is stored from here on lands in the
        // test's own folder.
        AppData::SetFolder(dir.path());
        params = &scene.CreateObject("GameParameter").AddComponent<GameParameter>();
        params->fAdjustment_Damage = 1;
        Object& ground = scene.CreateObject("Ground");
        auto& area = ground.AddComponent<NavMeshArea>();
        // Half a unit down with a height of 1 puts the top at y = 0. Along z it spans 30 - 60 =
        // -30 to 30 + 60 = 90, so the goal at 60 lies on it.
        area.center = {0, -0.5f, 30};
        area.size = {40, 1, 120};
        goal = &scene.CreateObject("Goal");
        goal->SetTag("MainTarget");
        goal->transform().SetPosition({0, 0, 60});
    }

    // A member at `at`; `setup` sets designer values before it wakes. It starts (and picks
    // its first state) on the next frame.
    Member Spawn(Vec3 at, const std::function<void(Member&)>& setup = {}) {
        Member m;
        m.root = &scene.CreateUnborn("Zombie", nullptr);
        m.root->SetTag("Enemy");
        m.root->transform().SetPosition(at);
        m.agent = &m.root->AddComponent<NavMeshAgent>();
        m.agent->radius = 0.4f;
        m.agent->stoppingDistance = 0.1f;
        m.body = &m.root->AddComponent<Rigidbody>();
        // Kinematic, so gravity does not pull the member down and its movement is left to the
        // agent.
        m.body->isKinematic = true;
        m.capsule = &m.root->AddComponent<CapsuleCollider>();
        m.capsule->radius = 0.4f;
        m.capsule->height = 1.8f;
        // Half the height of 1.8, which puts the capsule's foot at the root's own y.
        m.capsule->center = {0, 0.9f, 0};
        m.ai = &m.root->AddComponent<Npc_AI>();

        Object& model = scene.CreateUnborn("Model", m.root);
        scene.CreateUnborn("Body", &model);
        m.anim = &model.AddComponent<Animation>();
        // No clip starts by itself; what plays is what the member's own code asked for.
        m.anim->playAutomatically = false;
        for (auto& c :
             {MakeClip("idle_a", kIdleLength, WrapMode::Once),
              MakeClip("idle_b", kIdleLength, WrapMode::Once),
              MakeClip("walk", 0.8f, WrapMode::Loop), MakeClip("run", 0.5f, WrapMode::Loop),
              MakeClip("attack_a", kAttackLength, WrapMode::Once),
              MakeClip("attack_b", kAttackLength, WrapMode::Once),
              MakeClip("shoot", kFarAttackLength, WrapMode::Once),
              MakeClip("hit_a", kHitLength, WrapMode::Once),
              MakeClip("hit_b", kHitLength, WrapMode::Once),
              MakeClip("die_a", kDieLength, WrapMode::Once),
              MakeClip("die_b", kDieLength, WrapMode::Once), MakeClip("dig", 1.0f, WrapMode::Once)})
            m.anim->AddClip(c);
        m.manager = &model.AddComponent<Npc_EnemyManager>();
        auto& s = *m.manager;
        // Clips are referred to by name, so each string here must match one added above.
        s.idle_01 = Set("idle_a");
        s.idle_02 = Set("idle_b");
        s.walk = Set("walk");
        s.run = Set("run");
        s.attack_01 = Set("attack_a");
        s.attack_02 = Set("attack_b");
        s.far_attack_01 = Set("shoot");
        s.get_demage_01 = Set("hit_a");
        s.get_demage_02 = Set("hit_b");
        s.die_01 = Set("die_a");
        s.die_02 = Set("die_b");
        s.dig_out = Set("dig");

        m.fx = &model.AddComponent<Npc_EnemyAudioFX>();
        Object& steps = scene.CreateUnborn("Steps", &model);
        Object& voice = scene.CreateUnborn("Voice", &model);
        m.fx->Enemy_Hit_FX = Ref<AudioSource>(&steps.AddComponent<AudioSource>());
        m.fx->Enemy_Activity_FX = Ref<AudioSource>(&voice.AddComponent<AudioSource>());
        m.fx->s_Hit_FX = {MakeSound("hit")};
        m.fx->s_FootSteps_FX = {MakeSound("step")};
        m.fx->s_Attack_FX = {MakeSound("attack")};
        m.fx->s_FarShot_FX = {MakeSound("shot")};
        m.fx->s_Death_FX = {MakeSound("death")};
        m.fx->s_DigOut_FX = {MakeSound("dig")};

        // Runs after every default is set and every pointer filled, so it can override anything;
        // an empty function is skipped.
        if (setup)
            setup(m);
        scene.Birth({m.root});
        return m;
    }

    void Frame() { scene.Frame(1 / 60.0f); }
    void Run(float seconds) {
        // Rounds to the nearest whole frame: 0.25 s gives 15, 0.12 s gives 7.2 and so 7.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            Frame();
    }
    // Runs frames until `done` holds, at most `seconds`; whether it came true.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // Tests before each frame, so a condition that already holds costs no frame, and once more
        // after the last one. `done` is called repeatedly and should change nothing.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    // Declared before the scene and so destroyed after it: the folder outlasts every object.
    TempDir dir;
    Scene scene;
    // Null until SetUp has run; a fixture that overrides SetUp must call this one first.
    GameParameter* params = nullptr;
    Object* goal = nullptr;
};

}  // namespace horde::test
