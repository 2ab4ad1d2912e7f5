#pragma once
// The music of a scene: fades a track in when it starts, out when it stops, changes tracks by
// fading out, swapping the clip and fading in, and can alternate two tracks with fixed play
// times (120 s, then 50 s, and again). A one-shot start sound plays on a second source when
// the scene starts. Fades run on game time (they hold while paused) at a speed taken from the
// music volume option, so a full fade takes the same time at any volume. A change of the
// option reaches the playing music on the next frame, paused or not: the fade's volume and
// speed are scaled to the new option, so a fade keeps its shape and its end.
//
// One per scene that has music, not kept across loads; `instance` is the newest.
#include <array>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

class AudioSource;

enum enumLevelMusikType : int32_t {
    LEVEL_MUSIK_NULL = -1,
    LEVEL_MUSIK_START_AMBIENT = 0,
    LEVEL_MUSIK_AMBIENT = 1,
    LEVEL_MUSIK_THEME_01 = 2,
    LEVEL_MUSIK_LAST = 3,
};
inline constexpr EnumMember<enumLevelMusikType> kLevelMusikTypeMembers[] = {
    {"LEVEL_MUSIK_NULL", LEVEL_MUSIK_NULL},
    {"LEVEL_MUSIK_START_AMBIENT", LEVEL_MUSIK_START_AMBIENT},
    {"LEVEL_MUSIK_AMBIENT", LEVEL_MUSIK_AMBIENT},
    {"LEVEL_MUSIK_THEME_01", LEVEL_MUSIK_THEME_01},
    {"LEVEL_MUSIK_LAST", LEVEL_MUSIK_LAST}};
// Listed from -1 up, so each member's place is its value + 1.
static_assert([] {
    for (int i = 0; i < 5; ++i)
        if (static_cast<int>(kLevelMusikTypeMembers[i].value) != i - 1)
            return false;
    return true;
}());

class LevelMusic : public Component {
  public:
    enum enumMusikState : int32_t {
        MUSIK_UPDATE_STATE_IDLE = 0,
        MUSIK_UPDATE_STATE_START = 1,
        MUSIK_UPDATE_STATE_FADE_IN = 2,
        MUSIK_UPDATE_STATE_PLAY = 3,
        MUSIK_UPDATE_STATE_FADE_OUT = 4,
        MUSIK_UPDATE_STATE_FADE_TO_CHANGE = 5,
    };

    struct structMusikState {
        explicit structMusikState(int32_t iUseNext) : iUseNextMusik(iUseNext) {}
        enumMusikState en_MusikState = MUSIK_UPDATE_STATE_IDLE;
        enumLevelMusikType en_CurentMusikType = LEVEL_MUSIK_NULL;
        enumLevelMusikType en_NextMusikType = LEVEL_MUSIK_NULL;
        int32_t iUseNextMusik = 0;     // 1: alternate the current and the next track
        float fMusVolumeParam = 0;     // the fade's volume now, 0..1
        float fMusFadeParam = 0;       // fade speed, volume per second
        float fMusFadeTime = 0.95f;    // s, the fade time last set
        int32_t iCurentMusikType = 2;  // which play time of the alternation runs: 0 or 1
        std::array<float, 2> fMusPlayTime{180, 60};  // s
        float fCurentMusPlayTime = 180;              // s left before the next automatic change
    };

    static inline Ref<LevelMusic> instance;

    // ---- designer settings
    bool b_ForceMainTheme = false;
    std::vector<AudioClipRef> MusicClip;  // by enumLevelMusikType 0..2; entries may be empty
    Ref<AudioSource> MusicSource;         // added at creation when empty
    Ref<AudioSource> StartAmbientSource;  // added at creation when empty

    // ---- state
    structMusikState str_MusikState{0};
    int32_t i_CurentMusicClip = 0;

    // Starts, changes or stops the music: LEVEL_MUSIK_NULL first fades it out; a second track
    // turns the alternation on. Always 1.
    int32_t PlayMusic(enumLevelMusikType en_MusikFerstType, enumLevelMusikType en_MusikNextType);
    // PlayMusic for the scene's bindings, which take no answer.
    void PlayMusicBound(enumLevelMusikType first, enumLevelMusikType next) {
        PlayMusic(first, next);
    }
    void SetMusicFadeTime(float fCurentFadeTime);
    void ChangeMusikVolume(float fCurentVolume);
    void MusicPause();
    void MusicRun();
    void RelodMusic();
    // Fading out and still heard.
    bool FadingOut() const {
        return str_MusikState.en_MusikState == MUSIK_UPDATE_STATE_FADE_OUT &&
               str_MusikState.fMusVolumeParam > 0;
    }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // Scales the fade to a music option changed since it was last applied.
    void FollowOption();
    AudioClipRef ClipOf(enumLevelMusikType t) const;
    void StepFadeIn(float dt, float volume);
    void StepPlay(float dt);
    void StepFadeOut(float dt);
    void StepFadeToChange(float dt);

    float appliedOption_ = 0;  // the music option the fade's volume and speed are set for
};

// Before its first frame, the interface toolkit's own sound volume := the sound option.
class SetMenuSoundVolume : public Component {
  public:
    void Start() override;
};

inline constexpr EnumMember<LevelMusic::enumMusikState> kMusikStateMembers[] = {
    {"MUSIK_UPDATE_STATE_IDLE", LevelMusic::MUSIK_UPDATE_STATE_IDLE},
    {"MUSIK_UPDATE_STATE_START", LevelMusic::MUSIK_UPDATE_STATE_START},
    {"MUSIK_UPDATE_STATE_FADE_IN", LevelMusic::MUSIK_UPDATE_STATE_FADE_IN},
    {"MUSIK_UPDATE_STATE_PLAY", LevelMusic::MUSIK_UPDATE_STATE_PLAY},
    {"MUSIK_UPDATE_STATE_FADE_OUT", LevelMusic::MUSIK_UPDATE_STATE_FADE_OUT},
    {"MUSIK_UPDATE_STATE_FADE_TO_CHANGE", LevelMusic::MUSIK_UPDATE_STATE_FADE_TO_CHANGE}};
static_assert(InValueOrder(kMusikStateMembers));

}  // namespace horde
