/*
 * Runs one looping music source as a state machine stepped every frame, plus a second source for
 * the one-shot start sound. PlayMusic picks a state and a fade speed; Update then moves
 * str_MusikState.fMusVolumeParam, copies it to the source and changes state when the fade ends.
 * Awake fills in missing sources, and Start records the option that FollowOption later compares
 * against.
 */
#include "LevelMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/UiSound.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"

namespace horde {

namespace {
// The initialiser registers a callback that empties the instance reference when it is run; the
// bool only gives that call a place at namespace scope.
const bool kReset = ProcessState::RegisterReset([] { LevelMusic::instance.reset(); });

float MusicOption() {
    return static_cast<float>(ProFile::str_ProFileData.OPTONS_dMusicVol);
}
}  // namespace

void LevelMusic::Awake() {
    (void)kReset;
    // Assigned without a check, so a newer component replaces an older one here.
    instance = Ref<LevelMusic>(this);
    if (!MusicSource.get())
        MusicSource = Ref<AudioSource>(&gameObject().AddComponent<AudioSource>());
    if (!StartAmbientSource.get())
        StartAmbientSource = Ref<AudioSource>(&gameObject().AddComponent<AudioSource>());
    // Both references are filled by now, so the loop needs no null check.
    for (AudioSource* s : {MusicSource.get(), StartAmbientSource.get()})
        s->playOnAwake = false;
    i_CurentMusicClip = 0;
}

AudioClipRef LevelMusic::ClipOf(enumLevelMusikType t) const {
    const int i = static_cast<int>(t);
    // LEVEL_MUSIK_NULL (-1) and values past the end of the clip table give an empty clip instead
    // of an out-of-range read.
    return i >= 0 && i < static_cast<int>(MusicClip.size()) ? MusicClip[i] : AudioClipRef();
}

void LevelMusic::Start() {
    // Recorded first, so that FollowOption, which PlayMusic calls below, sees no change and does
    // not scale the volume a second time.
    appliedOption_ = MusicOption();
    str_MusikState.fMusVolumeParam = MusicOption();
    SetMusicFadeTime(1.5f);
    AudioSource* music = MusicSource.get();
    if (music) {
        music->loop = true;
        music->volume = MusicOption();
    }
    if (AudioClipRef start = ClipOf(LEVEL_MUSIK_START_AMBIENT)) {
        if (AudioSource* a = StartAmbientSource.get()) {
            a->clip = start;
            if (music)
                music->volume = str_MusikState.fMusVolumeParam;
            const GameParameter* gp = GameParameter::instace.get();
            // The start sound follows the sound volume, not the music option; without a
            // GameParameter it plays at full volume.
            a->volume = gp ? gp->fSoundVolume : 1.0f;
            a->loop = false;
            a->Play();
        }
    }
    // Comes last because PlayMusic sets the music volume to 0 for its fade-in, which the
    // assignments above would otherwise undo.
    if (b_ForceMainTheme)
        PlayMusic(LEVEL_MUSIK_THEME_01, LEVEL_MUSIK_NULL);
}

void LevelMusic::SetMusicFadeTime(float fCurentFadeTime) {
    str_MusikState.fMusFadeTime = fCurentFadeTime;
    // The speed covers the whole option volume in the given time: option 0.6 over 1.5 s gives 0.4
    // per second. The time must not be zero, as it is a divisor here and in FollowOption.
    str_MusikState.fMusFadeParam = MusicOption() / fCurentFadeTime;
}

int32_t LevelMusic::PlayMusic(enumLevelMusikType first, enumLevelMusikType next) {
    FollowOption();
    structMusikState& m = str_MusikState;
    AudioSource* music = MusicSource.get();
    if (first == LEVEL_MUSIK_NULL) {
        if (music) {
            // fMusVolumeParam is left as it is, so the fade-out starts from the present volume;
            // from half the option it takes half of the 1.9 s.
            m.en_MusikState = MUSIK_UPDATE_STATE_FADE_OUT;
            SetMusicFadeTime(1.9f);
        }
        return 1;
    }
    if (music && music->isPlaying()) {
        m.en_NextMusikType = first;
        m.en_MusikState = MUSIK_UPDATE_STATE_FADE_TO_CHANGE;
        m.fMusVolumeParam = MusicOption();
        SetMusicFadeTime(1.5f);
    } else {
        m.en_CurentMusikType = first;
        if (music) {
            music->clip = ClipOf(first);
            // Silenced before Play, so the new clip is not heard at the volume left on the source.
            music->volume = 0;
            music->Play();
        }
        SetMusicFadeTime(1.95f);
        m.fMusVolumeParam = 0;
        m.en_MusikState = MUSIK_UPDATE_STATE_FADE_IN;
    }
    if (next == LEVEL_MUSIK_NULL) {
        m.iUseNextMusik = 0;
    } else {
        m.en_NextMusikType = next;
        m.iUseNextMusik = 1;
        // The play times are indexed by iCurentMusikType, so index 0 matches the 120 s put in the
        // countdown below.
        m.fMusPlayTime = {120, 50};
        m.iCurentMusikType = 0;
        m.fCurentMusPlayTime = 120;
        // Replaces the speed set above, both for the fade starting now and for the automatic
        // changes, since StepPlay sets none. With option 0.79 it is 0.79 / 3.95 = 0.2 per second.
        SetMusicFadeTime(3.95f);
    }
    return 1;
}

void LevelMusic::ChangeMusikVolume(float fCurentVolume) {
    if (AudioSource* s = MusicSource.get())
        s->volume = fCurentVolume;
}

void LevelMusic::MusicPause() {
    if (AudioSource* s = MusicSource.get())
        s->Pause();
}

void LevelMusic::MusicRun() {
    AudioSource* s = MusicSource.get();
    if (!s)
        return;
    if (s->isPlaying())
        return;
    // A position past the start means the clip was interrupted, so it resumes there; at 0 it is
    // started from the beginning.
    if (s->time() > 0)
        s->UnPause();
    else
        s->Play();
}

void LevelMusic::RelodMusic() {
    structMusikState& m = str_MusikState;
    AudioSource* s = MusicSource.get();
    if (s)
        s->Stop();
    // Swapping, not overwriting, keeps the outgoing track as the next one, which is how the
    // alternation finds its way back.
    std::swap(m.en_CurentMusikType, m.en_NextMusikType);
    if (s) {
        s->clip = ClipOf(m.en_CurentMusikType);
        s->volume = 0;
        s->Play();
    }
}

void LevelMusic::FollowOption() {
    const float option = MusicOption();
    if (option == appliedOption_)
        return;
    structMusikState& m = str_MusikState;
    // Option 0.8 lowered to 0.4 turns a volume of 0.6 into 0.3 and halves the speed, so the time
    // left in the fade is unchanged. From an option of 0 there is no ratio to scale by.
    if (appliedOption_ > 0)
        m.fMusVolumeParam *= option / appliedOption_;
    else if (m.en_MusikState == MUSIK_UPDATE_STATE_PLAY)
        m.fMusVolumeParam = option;  // at silence every fade has ended: the track plays whole
    m.fMusFadeParam = option / m.fMusFadeTime;
    appliedOption_ = option;
    // While idle only the stored values change; the source keeps its volume.
    if (m.en_MusikState != MUSIK_UPDATE_STATE_IDLE)
        ChangeMusikVolume(m.fMusVolumeParam);
}

void LevelMusic::Update() {
    // Runs before the step, so this frame's fade already uses the new speed and target.
    FollowOption();
    const float dt = Time::deltaTime;
    switch (str_MusikState.en_MusikState) {
        case MUSIK_UPDATE_STATE_IDLE:
        case MUSIK_UPDATE_STATE_START:
            break;
        case MUSIK_UPDATE_STATE_FADE_IN:
            StepFadeIn(dt, MusicOption());
            break;
        case MUSIK_UPDATE_STATE_PLAY:
            StepPlay(dt);
            break;
        case MUSIK_UPDATE_STATE_FADE_OUT:
            StepFadeOut(dt);
            break;
        case MUSIK_UPDATE_STATE_FADE_TO_CHANGE:
            StepFadeToChange(dt);
            break;
    }
}

void LevelMusic::StepFadeIn(float dt, float volume) {
    structMusikState& m = str_MusikState;
    m.fMusVolumeParam += dt * m.fMusFadeParam;
    const bool full = m.fMusVolumeParam >= volume;
    // A long frame can overshoot the target, so the volume is capped before it reaches the source.
    if (full)
        m.fMusVolumeParam = volume;
    ChangeMusikVolume(m.fMusVolumeParam);
    if (full)
        m.en_MusikState = MUSIK_UPDATE_STATE_PLAY;
}

void LevelMusic::StepPlay(float dt) {
    structMusikState& m = str_MusikState;
    if (m.iUseNextMusik != 1)
        return;
    // Counts only in the PLAY state, so fades do not use up play time. When the 120 s run out, the
    // index turns to 1, the countdown becomes 50, and the change begins.
    m.fCurentMusPlayTime -= dt;
    if (m.fCurentMusPlayTime >= 0)
        return;
    m.iCurentMusikType = m.iCurentMusikType == 0 ? 1 : 0;
    m.fCurentMusPlayTime = m.fMusPlayTime[static_cast<size_t>(m.iCurentMusikType)];
    m.en_MusikState = MUSIK_UPDATE_STATE_FADE_TO_CHANGE;
}

void LevelMusic::StepFadeOut(float dt) {
    structMusikState& m = str_MusikState;
    m.fMusVolumeParam -= dt * m.fMusFadeParam;
    const bool silent = m.fMusVolumeParam <= 0;
    if (silent) {
        m.fMusVolumeParam = 0;
        if (AudioSource* s = MusicSource.get())
            s->Stop();
    }
    ChangeMusikVolume(m.fMusVolumeParam);
    if (silent)
        m.en_MusikState = MUSIK_UPDATE_STATE_IDLE;
}

void LevelMusic::StepFadeToChange(float dt) {
    structMusikState& m = str_MusikState;
    m.fMusVolumeParam -= dt * m.fMusFadeParam;
    if (m.fMusVolumeParam <= 0) {
        m.fMusVolumeParam = 0;
        if (AudioSource* s = MusicSource.get())
            s->Stop();
    }
    ChangeMusikVolume(m.fMusVolumeParam);
    // The exact comparison works because the volume was set to 0 above. The swap therefore waits
    // for silence, and the new clip fades in at the speed already set.
    if (m.fMusVolumeParam == 0) {
        RelodMusic();
        m.en_MusikState = MUSIK_UPDATE_STATE_FADE_IN;
    }
}

void SetMenuSoundVolume::Start() {
    // Read once at start; this component does not follow later changes of the option.
    UiSound::SetVolume(static_cast<float>(ProFile::str_ProFileData.OPTONS_dSoundVol));
}

}  // namespace horde
