#pragma once
// The game's test fixture: a scene built in code, a fresh process with the default profile in a
// folder of the test's own, helpers that place the level handler, members, turrets and
// obstacles, and the two ways to run it: by frames and by game time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "defenders/GunTurret_AI.h"
#include "horde/Horde.h"
#include "level/LevelHandler.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/storage/AppData.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "sfx/SoundManager.h"
#include "support/TempDir.h"
#include "world/ObstacleHandler.h"

namespace horde::test {

// A template made in code: `fill` builds the root of each copy (no hooks run while it does).
class CodeTemplate : public Template {
  public:
    CodeTemplate(std::string name, std::function<void(Object&)> fill)
        : name_(std::move(name)), fill_(std::move(fill)) {}
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& scene, Object* parent) const override {
        Object& o = scene.CreateUnborn(name_, parent);
        fill_(o);
        return {&o};
    }

  private:
    std::string name_;
    std::function<void(Object&)> fill_;
};

// A member template: a root tagged "Enemy" with the member behaviour and its designer values.
inline TemplateRef MemberTemplate(std::string name, float life = 100) {
    return std::make_shared<CodeTemplate>(std::move(name), [life](Object& o) {
        o.SetTag("Enemy");
        o.AddComponent<Npc_AI>().fLifePoints = life;
    });
}

// Gives a character clips and the animation state that plays them: a looping idle and run,
// close attacks of `attack` seconds and a burst (far attack) of `burst` seconds, played once.
inline Npc_EnemyManager& Animate(Object& o, float attack = 0.5f, float burst = 0.5f) {
    Animation& anim = o.AddComponent<Animation>();
    const std::pair<const char*, float> clips[] = {
        {"idle", 1}, {"run", 1}, {"attack", attack}, {"burst", burst}, {"death", 0.5f}};
    for (const auto& [name, length] : clips) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = length;
        const std::string n = name;
        clip->wrapMode = n == "idle" || n == "run" ? WrapMode::Loop : WrapMode::Once;
        anim.AddClip(clip);
    }
    Npc_EnemyManager& m = o.AddComponent<Npc_EnemyManager>();
    m.m_Animation = Ref<Animation>(&anim);
    m.idle_01.s_AnimationName = m.idle_02.s_AnimationName = "idle";
    m.run.s_AnimationName = "run";
    m.run.bUseCurentAnimation = true;
    m.attack_01.s_AnimationName = m.attack_02.s_AnimationName = "attack";
    m.far_attack_01.s_AnimationName = "burst";
    m.die_01.s_AnimationName = m.die_02.s_AnimationName = "death";
    return m;
}

class GameTest : public testing::Test {
  protected:
    static constexpr float kFrameTime = 1 / 60.0f;  // s, every frame of every test

    void SetUp() override { FreshProcess(); }
    // As a new start of the game: run-wide state forgotten, the default profile (five
    // drinkers, no record) loaded from the test's own folder.
    void FreshProcess() {
        ProcessState::ResetAll();
        AppData::SetFolder(dir.path());
        ProFile::Initialise();
    }

    // ---- running the scene
    void Frame() { scene.Frame(kFrameTime); }
    // Exactly `n` frames, whatever the time scale.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `seconds` of this scene's game time have passed, to the nearest frame: game
    // time is a sum of floats, so a multiple of the frame time must not gain a frame from it.
    void RunForSeconds(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // Frames until `done` holds (true) or `seconds` of game time have passed as RunForSeconds
    // counts them (false). A frozen game time is a failure of the test, not a hang.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float elapsed = 0; elapsed < seconds - kFrameTime / 2;) {
            if (done())
                return true;
            Frame();
            if (Time::deltaTime <= 0) {
                ADD_FAILURE() << "game time does not pass (time scale " << Time::timeScale << ")";
                return false;
            }
            elapsed += Time::deltaTime;
        }
        return done();
    }

    // ---- placing things
    Object& Make(std::string name, Vec3 at, std::string tag = "Untagged") {
        Object& o = scene.CreateObject(std::move(name));
        o.SetTag(std::move(tag));
        o.transform().SetPosition(at);
        return o;
    }
    // The run's parameters with a damage factor of 1.
    GameParameter& Params() {
        GameParameter& gp = Make("GameParameter", {}).AddComponent<GameParameter>();
        gp.fAdjustment_Damage = 1;
        return gp;
    }
    // A level handler whose horde is spawned from `kinds` at its first frame.
    LevelHandler& Level(std::vector<TemplateRef> kinds = {}) {
        LevelHandler& l = Make("LevelHandler", {}).AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = std::move(kinds);
        return l;
    }
    // A bare member placed by hand (not counted by the level unless it is put on its list).
    Npc_AI& Zombie(Vec3 at, float life = 100) {
        Npc_AI& z = Make("Zombie", at, "Enemy").AddComponent<Npc_AI>();
        z.fLifePoints = life;
        return z;
    }
    GunTurret_AI& Turret(Vec3 at) {
        return Make("Turret", at, "Player").AddComponent<GunTurret_AI>();
    }

    TempDir dir;
    Scene scene;
};

// ---- a corridor for whole members

// Clip lengths: a hit lands 0.2 s after the attack starts, well before its clip ends.
inline constexpr float kIdleLength = 1.0f;
inline constexpr float kAttackLength = 0.5f;
inline constexpr float kFarAttackLength = 0.6f;
inline constexpr float kHitLength = 0.4f;
inline constexpr float kDieLength = 0.8f;

inline AnimationClipRef MakeClip(const std::string& name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    c->AddRotationCurve("Body", {{0, {0, 0, 0}}, {length, {30, 0, 0}}});
    return c;
}

inline AudioClipRef MakeSound(const std::string& name) {
    auto c = std::make_shared<AudioClip>(name, 44100, std::vector<int16_t>(4410, 1000));
    return c;
}

// A member as a member template builds it, with a handle on each of its parts.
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

// Walkable ground 40 x 120 m, the object the horde runs to 60 m ahead, the game parameters
// (damage factor 1), and members built from primitive parts with short clips and one sound
// per family.
class HordeTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        params = &Params();
        Object& ground = scene.CreateObject("Ground");
        auto& area = ground.AddComponent<NavMeshArea>();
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
        m.body->isKinematic = true;
        m.capsule = &m.root->AddComponent<CapsuleCollider>();
        m.capsule->radius = 0.4f;
        m.capsule->height = 1.8f;
        m.capsule->center = {0, 0.9f, 0};
        m.ai = &m.root->AddComponent<Npc_AI>();

        Object& model = scene.CreateUnborn("Model", m.root);
        scene.CreateUnborn("Body", &model);
        m.anim = &model.AddComponent<Animation>();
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
        auto set = [](const char* clip) {
            return Npc_EnemyManager::AnimationSet{clip, 1.0f, true};
        };
        auto& s = *m.manager;
        s.idle_01 = set("idle_a");
        s.idle_02 = set("idle_b");
        s.walk = set("walk");
        s.run = set("run");
        s.attack_01 = set("attack_a");
        s.attack_02 = set("attack_b");
        s.far_attack_01 = set("shoot");
        s.get_demage_01 = set("hit_a");
        s.get_demage_02 = set("hit_b");
        s.die_01 = set("die_a");
        s.die_02 = set("die_b");
        s.dig_out = set("dig");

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

        if (setup)
            setup(m);
        scene.Birth({m.root});
        return m;
    }

    GameParameter* params = nullptr;
    Object* goal = nullptr;
};

}  // namespace horde::test
