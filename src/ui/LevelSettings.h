#pragma once
// A scene's own settings: its music and ambience at the run's volumes (followed when they
// change), a scatter of random ambient one-shots, the help or main menu at scene start, an
// optional start delay that releases the game, and, set to GAME_START, a loader that opens the
// level the profile is at.
//
// The one-shots' timing is drawn from a generator of its own: ambience is decoration, and a
// draw from the game's seeded generator would change how every later run of the same seed
// plays.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "profile/ProfileEnums.h"

namespace horde {

class AudioSource;

class LevelSettings : public Component {
  public:
    AudioClipRef a_LevelMusic;                             // looped, optional
    AudioClipRef a_LevelAmbient;                           // looped, optional
    enumMainMenuState en_MainMenuState = GAME_START_MENU;  // GAME_START: a loader scene
    Ref<AudioSource> m_LevelMusicSource;                   // at the music volume
    Ref<AudioSource> m_LevelAmbientSource;                 // at the effect volume
    Ref<AudioSource> m_LevelSoundFxSource;                 // the one-shots
    std::vector<AudioClipRef> SoundClip;                   // the one-shot pool
    bool b_UseLevelSoundSfx = false;
    int i_Leinght = 0;             // clips in SoundClip
    float f_NextSoundSfxTime = 0;  // seconds to the next one-shot
    float f_MusicVolume = 0;       // volumes last applied
    float f_SoundVolume = 0;
    bool b_UseStartDelay = false;
    float f_StartDelay = 0.5f;  // seconds before the game is released

    void Start() override;
    void Update() override;

  private:
    // A whole number from 0 to `top`, both included.
    int Draw(int top);
    uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

// Loads the scene of the level-list entry at the profile's level, through
// GameParameter.s_NextLevel; false (logged) when there is no list or it is empty.
bool LoadCurrentLevel();

}  // namespace horde
