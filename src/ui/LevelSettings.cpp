/*
 * Sets a scene's sound going and opens the interface over it, then each frame runs the start
 * delay, follows volume changes and plays random one-shot sounds. Start copies the volumes from
 * GameParameter, and Update compares against those copies to notice a change. LoadCurrentLevel
 * turns the profile's level index into a scene load, so GoOnFromResults must move that index on
 * before calling it.
 */
#include "LevelSettings.h"

#include <algorithm>

#include "GameBarManager.h"
#include "platform/audio/AudioSource.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "profile/QuestHandler.h"

namespace horde {

bool LoadCurrentLevel() {
    const QuestHandler* quests = QuestHandler::instance.get();
    const Quest* q = quests ? quests->GetQuest(ProFile::str_PlayerData.i_CurentLevel) : nullptr;
    if (!q) {
        Log::Write("no level list to load the next level from: staying on this scene");
        return false;
    }
    // Set before the load, so a fade to black that ends later loads this same level and not an
    // earlier one.
    if (GameParameter* gp = GameParameter::instace.get())
        gp->s_NextLevel = q->s_Level.value;
    return SceneManager::LoadScene(q->s_Level.value);
}

// Gives a whole number from 0 to `top`, both included: Draw(4) is one of 0, 1, 2, 3 or 4. A `top`
// of -1 would divide by zero, so Update draws with pool - 1 only when pool is at least 1.
int LevelSettings::Draw(int top) {
    // splitmix64: a whole period of 2^64 from any seed, and a few instructions a draw.
    random_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = random_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int>(z % static_cast<uint64_t>(top + 1));
}

void LevelSettings::Start() {
    const GameParameter* gp = GameParameter::instace.get();
    f_MusicVolume = gp ? gp->fMusicVolume : 0;
    f_SoundVolume = gp ? gp->fSoundVolume : 0;
    if (AudioSource* music = m_LevelMusicSource.get()) {
        music->volume = f_MusicVolume;
        if (a_LevelMusic) {
            music->clip = a_LevelMusic;
            music->loop = true;
            music->Play();
        }
    }
    if (AudioSource* ambient = m_LevelAmbientSource.get()) {
        ambient->volume = f_SoundVolume;
        if (a_LevelAmbient) {
            ambient->clip = a_LevelAmbient;
            ambient->loop = true;
            ambient->Play();
        }
    }
    if (AudioSource* fx = m_LevelSoundFxSource.get())
        fx->volume = f_SoundVolume;
    i_Leinght = static_cast<int>(SoundClip.size());
    if (i_Leinght >= 1)
        b_UseLevelSoundSfx = true;
    f_NextSoundSfxTime = 4.0f + static_cast<float>(Draw(4));
    if (GameBarManager* bar = GameBarManager::instance.get()) {
        // GoOnFromResults raises this count for a completed level only, so a failed one brings the
        // help up again while the count is 0 or 1.
        if (ProFile::str_PlayerData.i_TotalLevelCount < 2)
            bar->SetHelp();
        else
            bar->SetMainMenu();
    } else {
        Warn("no interface to open");
    }
}

void LevelSettings::Update() {
    GameParameter* gp = GameParameter::instace.get();
    if (b_UseStartDelay) {
        f_StartDelay -= Time::deltaTime;
        // Clearing the flag makes this happen once; a later pause is not undone by the next frame.
        if (f_StartDelay < 0) {
            b_UseStartDelay = false;
            if (gp) {
                gp->pause = false;
                gp->isPlaying = true;
            }
        }
    }
    if (en_MainMenuState == GAME_START)
        LoadCurrentLevel();  // asked again every frame until the scene changes
    if (gp && gp->fMusicVolume != f_MusicVolume) {
        f_MusicVolume = gp->fMusicVolume;
        if (AudioSource* music = m_LevelMusicSource.get())
            music->volume = f_MusicVolume;
    }
    if (gp && gp->fSoundVolume != f_SoundVolume) {
        f_SoundVolume = gp->fSoundVolume;
        if (AudioSource* ambient = m_LevelAmbientSource.get())
            ambient->volume = f_SoundVolume;
        if (AudioSource* fx = m_LevelSoundFxSource.get())
            fx->volume = f_SoundVolume;
    }
    // The designer may switch the one-shots on over an empty pool: nothing to draw from then.
    const int pool = std::min(i_Leinght, static_cast<int>(SoundClip.size()));
    if (b_UseLevelSoundSfx && pool >= 1) {
        f_NextSoundSfxTime -= Time::deltaTime;
        if (f_NextSoundSfxTime < 0) {
            const int i = Draw(pool - 1);
            AudioSource* fx = m_LevelSoundFxSource.get();
            if (const AudioClipRef& clip = SoundClip[static_cast<size_t>(i)]; clip && fx) {
                fx->volume = gp ? gp->fSoundVolume : fx->volume;
                fx->clip = clip;
                fx->PlayOneShot(clip, fx->volume);
            }
            // Set even when the drawn entry was empty: that turn stays silent, and the next draw
            // comes 3 to 7 seconds later.
            f_NextSoundSfxTime = 3.0f + static_cast<float>(Draw(4));
        }
    }
}

}  // namespace horde
