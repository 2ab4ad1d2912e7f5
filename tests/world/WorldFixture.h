#pragma once
// A tiny level for the walls, breakables, pickups and props: the run's parameters, a sound
// manager with a pool of one, a log of the game events posted (there is no interface), and
// objects that touch with a given tag.
#include "platform/services/Haptics.h"
#include "support/EventLog.h"
#include "support/GameFixture.h"
#include "world/World.h"

namespace horde::test {

class WorldTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gp = &Params();
        events = &Make("Events", {}).AddComponent<EventLog>();
        Object& o = Make("SoundManager", {});
        sound = &o.AddComponent<SoundManager>();
        sound->SoundClip.resize(kSoundTypeCount);
        sound->a_SfxSound.emplace_back(&scene.CreateObject("Sfx", &o).AddComponent<AudioSource>());
    }
    // Something with a collider and a tag, to touch trigger volumes with.
    Collider& Toucher(const std::string& tag, Vec3 at = {}) {
        return Make(tag + "Toucher", at, tag).AddComponent<CapsuleCollider>();
    }
    // The sound played since the last call; -1 for none.
    int Heard() {
        const int s = sound->iCurentSound;
        sound->iCurentSound = -1;
        return s;
    }
    // A piece held still and out of the physics world, as pieces wait in content.
    Rigidbody& HeldPiece(Object& parent, const std::string& name, Vec3 local) {
        Object& p = scene.CreateObject(name, &parent);
        p.transform().localPosition = local;
        p.AddComponent<BoxCollider>().SetEnabled(false);
        Rigidbody& body = p.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.detectCollisions = false;
        body.useGravity = false;
        return body;
    }
    size_t Pulses(HapticPattern p) const {
        size_t n = 0;
        for (const HapticEvent& e : Haptics::played())
            n += e.pattern == p;
        return n;
    }
    GameParameter* gp = nullptr;
    SoundManager* sound = nullptr;
    EventLog* events = nullptr;
};

}  // namespace horde::test
