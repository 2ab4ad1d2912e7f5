#pragma once
// A tiny level built in code for the game's tests: a scene, a profile in a folder of the
// test's own, and helpers that place the level handler, members, turrets and obstacles.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "defenders/GunTurret_AI.h"
#include "horde/Npc_AI.h"
#include "horde/Npc_EnemyManager.h"
#include "level/LevelHandler.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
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
    void SetUp() override { FreshProcess(); }
    // As a new start of the game: run-wide state forgotten, the default profile (five
    // drinkers, no record) loaded from the test's own folder.
    void FreshProcess() {
        ProcessState::ResetAll();
        AppData::SetFolder(dir.path());
        ProFile::Initialise();
    }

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
    // A member placed by hand (not counted by the level unless it is put on its list).
    Npc_AI& Zombie(Vec3 at, float life = 100) {
        Npc_AI& z = Make("Zombie", at, "Enemy").AddComponent<Npc_AI>();
        z.fLifePoints = life;
        return z;
    }
    GunTurret_AI& Turret(Vec3 at) {
        return Make("Turret", at, "Player").AddComponent<GunTurret_AI>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1 / 60.0f);
    }
    // Frames until `done` holds (true) or `seconds` of game time ran out (false).
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = Time::time + seconds;
        while (Time::time < end) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    TempDir dir;
    Scene scene;
};

}  // namespace horde::test
