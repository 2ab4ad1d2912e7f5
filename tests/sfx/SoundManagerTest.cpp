/*
 * Drives a SoundManager in a small scene and checks what is heard by reading the voices of the
 * audio output, not just the manager's own fields. Manager() builds the object with its clip table
 * and source pool; the frame that follows lets it size the pool, and before that frame
 * PlaySfxSound() stays silent. Playing() turns the voices into clip names per source, so a test
 * can compare the whole pool with a literal.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "sfx/SoundManager.h"

using namespace horde;

namespace {

AudioClipRef Clip(const std::string& name) {
    // One second, so effects overlap.
    return std::make_shared<AudioClip>(name, 44100, std::vector<int16_t>(44100, 0));
}

class SoundManagerTest : public testing::Test {
  protected:
    // A manager with a pool of `sources` and one clip per identifier ("clip0".."clip26").
    SoundManager& Manager(int sources) {
        Object& o = scene.CreateObject("SoundManager");
        SoundManager& m = o.AddComponent<SoundManager>();
        // A clip's place in the table is its identifier, so the number in a clip name is the
        // identifier that plays it: "clip14" belongs to NEW_RECORDS.
        for (int i = 0; i < kSoundTypeCount; ++i)
            m.SoundClip.push_back(Clip("clip" + std::to_string(i)));
        for (int i = 0; i < sources; ++i) {
            AudioSource& s =
                scene.CreateObject("Sfx" + std::to_string(i), &o).AddComponent<AudioSource>();
            s.playOnAwake = false;
            m.a_SfxSound.emplace_back(&s);
        }
        return m;
    }
    // The clips each pool source is sounding, by source.
    std::vector<std::vector<std::string>> Playing(const SoundManager& m) {
        std::vector<std::vector<std::string>> out;
        for (const Ref<AudioSource>& s : m.a_SfxSound) {
            // A silent source still adds its empty list, so index i of the result is always source
            // i of the pool.
            out.emplace_back();
            for (const VoiceInfo& v : AudioOutput::Get().Voices(*s.get()))
                out.back().push_back(v.clip->name);
        }
        return out;
    }
    Scene scene;
};

using Sounding = std::vector<std::vector<std::string>>;

TEST_F(SoundManagerTest, EffectsGoRoundThePoolAndTheFourthCutsOffTheFirst) {
    SoundManager& m = Manager(3);
    scene.Frame(1 / 60.0f);
    ASSERT_EQ(m.i_SfxSoundNum, 3);
    m.PlaySfxSound(IMPACT_WOOD_01);
    m.PlaySfxSound(IMPACT_WOOD_02);
    m.PlaySfxSound(IMPACT_WOOD_03);
    EXPECT_EQ(Playing(m), (Sounding{{"clip1"}, {"clip2"}, {"clip3"}}));
    m.PlaySfxSound(NEW_RECORDS);
    // No frame has passed since the first effect, so "clip1" is missing because it was cut off,
    // not because it ran out.
    EXPECT_EQ(Playing(m), (Sounding{{"clip14"}, {"clip2"}, {"clip3"}}));
    EXPECT_EQ(m.iCurentSound, NEW_RECORDS);
    // The source the next effect will take: four effects on three sources leave the ring at 4 mod
    // 3 = 1.
    EXPECT_EQ(m.i_LastSfxSound, 1);
}

TEST_F(SoundManagerTest, NothingPlaysWithoutAPool) {
    SoundManager& m = Manager(0);
    scene.Frame(1 / 60.0f);
    m.PlaySfxSound(LOOT_COIN);
    EXPECT_EQ(AudioOutput::Get().Voices().size(), 0u);
    EXPECT_EQ(m.iCurentSound, 0);
}

TEST_F(SoundManagerTest, NothingPlaysBeforeThePoolIsSizedOrForAnIdentifierOffTheTable) {
    SoundManager& m = Manager(1);
    m.SoundClip.resize(2);  // a table shorter than the identifiers
    m.PlaySfxSound(SOUND_MENU_TOGLE);
    EXPECT_EQ(AudioOutput::Get().Voices().size(), 0u);
    scene.Frame(1 / 60.0f);
    // With two clips left only 0 and 1 are valid; 2 is the first identifier past the end.
    for (int id : {-1, 2, kSoundTypeCount, 1000})
        m.PlaySfxSound(static_cast<enumSoundType>(id));
    EXPECT_EQ(AudioOutput::Get().Voices().size(), 0u);
    EXPECT_EQ(m.iCurentSound, 0);
    // The last valid identifier still sounds, so the silence above came from the refused
    // identifiers and not from a manager unable to play.
    m.PlaySfxSound(IMPACT_WOOD_01);
    EXPECT_EQ(Playing(m), (Sounding{{"clip1"}}));
}

TEST_F(SoundManagerTest, AVolumeChangeReachesEverySourceAlsoThePlayingOnes) {
    SoundManager& m = Manager(3);
    scene.Frame(1 / 60.0f);
    m.PlaySfxSound(IMPACT_METAL_01);
    m.ChangeSoundVolume(0.25f);
    for (const Ref<AudioSource>& s : m.a_SfxSound)
        EXPECT_FLOAT_EQ(s.get()->volume, 0.25f);
    // The voice already sounding is checked too, since it could keep its old volume while the
    // source's field changes.
    const auto voices = AudioOutput::Get().Voices(*m.a_SfxSound[0].get());
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(m.fVolume, 0.25f);
}

TEST_F(SoundManagerTest, AManagerInALaterSceneGivesWayToTheFirst) {
    SoundManager& first = Manager(2);
    scene.Frame(1 / 60.0f);
    first.PlaySfxSound(LOOT_COIN);
    ASSERT_EQ(SoundManager::instance.get(), &first);

    // The copy that a later scene brings along.
    Object& copy = scene.CreateObject("SoundManager");
    copy.AddComponent<SoundManager>();
    // Taken before the frame because the copy is destroyed during it; afterwards only this handle
    // may be tested, not the plain reference.
    const Ref<Object> second(&copy);
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(SoundManager::instance.get(), &first);
    EXPECT_FALSE(second);
    first.PlaySfxSound(LOOT_COIN);
    // Two effects on two sources bring the ring back to 0; had the copy restarted it, this would
    // be 1.
    EXPECT_EQ(first.i_LastSfxSound, 0);  // the ring went on where it was
}

}  // namespace
