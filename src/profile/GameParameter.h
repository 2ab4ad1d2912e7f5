#pragma once
// The values of the running game, carried from scene to scene by one object for the whole
// run: the level counters copied from the profile, the score and coins of the level being
// played, the horde counters that end a level, the volumes, pause and play flags, the menu to
// open next and the interstitial countdown. Every script reaches it through `instace`.
//
// The first GameParameter created keeps itself across scene loads, loads the profile and
// applies the options that belong to the whole process; one that arrives with a later scene
// removes its own object at creation, so designer values on later copies have no effect.
#include <string>
#include <vector>

#include "ProfileEnums.h"
#include "platform/core/Core.h"
#include "platform/render/Screen.h"

namespace horde {

class GameParameter : public Component {
  public:
    static inline Ref<GameParameter> instace;  // the one instance
    static inline bool b_Created = false;      // never cleared

    // ---- designer values
    bool bResetProFile = false;    // every process start resets the current player and saves
    float fAdjustment_Damage = 0;  // multiplies all damage the horde takes; give it a value > 0

    // ---- copies of the profile, refreshed by the level-advance flows
    int i_TotalLevelCount = 0;
    int i_CurentLevel = 0;
    int i_CurentSubLevel = 0;
    int iDifficulty = 1;

    // ---- the running game
    std::string s_NextLevel;  // the scene the next load opens
    float fBoost = 1;         // the boost bar's fill, 0..1
    bool pause = false;
    bool isPlaying = false;
    bool bTaskFail = false;
    bool bTaskComplite = false;
    int iScores = 0;       // the level's distance score
    int iCurentCoins = 0;  // coins earned in the level being played
    // The save indices of the coin bags the level being played took: marked in the profile's
    // iQuestState with the coins they paid, when the results bank them, and forgotten when the
    // attempt is given up or failed, so no bag is ever gone without having paid.
    std::vector<int32_t> iLootTaken;
    bool bResultsAnswered = false;  // the results on show have moved the game on (once only)
    // How the level ended, for the results' title and line: its goal (the gate, or the
    // setting's big structure) broken, else the metres between the furthest member and the
    // goal (-1: the level has no goal).
    bool bGoalBroken = false;
    int iMetresShort = -1;
    enumMainMenuState en_MainMenuState = GAME_START;
    int iVideoRewardsStart = 3;    // reload value of the interstitial countdown
    int iVideoRewardsCounter = 3;  // the countdown; an interstitial shows below 0
    // 1: the HUD redraws its counters on its next frame and clears it. Raised at the start,
    // by a designer's value, and by the HUD itself when it hears a HudRefresh game event.
    int iUpdateHut = 0;
    std::vector<Resolution> resolutions;  // the display's, read at creation
    float fSoundVolume = 0;               // effects, 0..1
    float fMusicVolume = 0;               // music, 0..1
    int iTotalEnemy = 0;                  // horde members spawned for the level
    int iDeathEnemyCounter = 0;           // horde members dead
    int iLeftEnemy = 0;                   // horde members alive

    // The interface's language, set once at creation (a value outside the table keeps it).
    enum_Language en_Language = LANGUAGE_EN;
    // Tips on: copied from the player's iShowHelp at each level's set-up, off once tips 1 to 9
    // have all been shown; the options' toggle sets it and the tips read it.
    bool isHelpful = false;

    // ---- kept for the designer; no behaviour reads them
    std::string s_Version = "1.0.0";
    bool bLoadCurentLevel = false;
    bool bDemoMode = false;
    bool bReadyToPlay = true;
    bool bGameComplite = false;
    int iLifePoint = 0;
    bool b_UseTimeLimit = false;
    float fTimePlayLimit = 0;  // s
    bool b_UseChetCode = false;
    bool bSoundWoodCrack = false;
    bool bSoundStoneCrack = false;
    bool bSoundWoodDestroy = false;
    bool bSoundStoneDestroy = false;
    bool bSoundLootCristall = false;

    void Awake() override;

    // Loads the current player (and resets it first when bResetProFile), then the level values.
    void Reset();
    // Copies the profile into the level values and switches tips off once all were shown.
    void SetLevelParametr();
    void ChangeSoundVolume();
    void Pause(bool isPause) { pause = isPause; }
    void Resume() { pause = false; }
    void ResetLevelStatistic();
    // Switches to slot iCurentPlayer and saves.
    void LoadProgress(int iCurentPlayer);
    // Makes the working copy of the player last.
    void SaveProgress();
};

// When the current level started and how long it has run.
struct str_LevelStatistic {
    static inline float fStartTime = 0;  // game time, s
    static inline float fSpendTime = 0;  // s
};

}  // namespace horde
