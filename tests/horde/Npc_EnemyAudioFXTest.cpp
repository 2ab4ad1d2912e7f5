/*
 * Drives a member's sound component and reads the voices back from the audio output, so the checks
 * rest on what really sounds. A play call picks one clip of its family, leaves the index in
 * iCurentSound and starts a voice beside those already on the source; an empty family starts none.
 * The test runs a frame after spawning before it reads the counts.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/GameFixture.h"

namespace horde::test {
namespace {

class AudioFXTest : public HordeTest {
  protected:
    static std::vector<VoiceInfo> Voices(const Ref<AudioSource>& s) {
        return AudioOutput::Get().Voices(*s.get());
    }
};

TEST_F(AudioFXTest, PlaysOneClipOfTheFamilyAsOverlappingOneShotsAtTheEffectVolume) {
    params->fSoundVolume = 0.5f;
    Member m = Spawn({0, 0, 0}, [](Member& s) {
        s.fx->s_Hit_FX = {MakeSound("hit_a"), MakeSound("hit_b"), MakeSound("hit_c")};
    });
    Frame();
    Npc_EnemyAudioFX& fx = *m.fx;
    EXPECT_EQ(fx.iNumHitFx, 3);
    EXPECT_EQ(fx.iNumFooStepsFx, 1);
    EXPECT_EQ(fx.iNumIdleFx, 0);

    fx.PlayFootSteps_FX();
    EXPECT_EQ(fx.iCurentSound, 0) << "a family of one always plays its clip";
    fx.PlayHit_FX();
    const int picked = fx.iCurentSound;
    const auto voices = Voices(fx.Enemy_Hit_FX);
    ASSERT_EQ(voices.size(), 2u) << "the hit does not cut off the footstep";
    EXPECT_EQ(voices[0].clip->name, "step");
    EXPECT_EQ(voices[1].clip.get(), fx.s_Hit_FX[picked].get());
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_FLOAT_EQ(fx.Enemy_Hit_FX.get()->volume, 0.5f);

    fx.PlayIdleSound_FX();  // an empty family
    EXPECT_TRUE(Voices(fx.Enemy_Activity_FX).empty());
    fx.PlayDeat_FX();
    fx.PlayAtack_FX();
    EXPECT_EQ(Voices(fx.Enemy_Activity_FX).size(), 2u) << "the attack does not cut off the death";

    // Every clip of a family gets its turn.
    std::set<int> seen;
    // Sixty draws make a false failure very unlikely: with three equally likely clips, one stays
    // unseen with a chance of about 3 * (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        fx.PlayHit_FX();
        seen.insert(fx.iCurentSound);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

}  // namespace
}  // namespace horde::test
