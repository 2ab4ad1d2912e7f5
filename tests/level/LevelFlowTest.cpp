// The level's states, its scoring and the record line.
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

// Tests drive the level by hand: they write its state, the members' positions or the death
// counter, then step a frame so the handler can react. A change of state takes a frame of its own,
// so the number of frames between a write and its check matters.
class LevelFlowTest : public GameTest {
  protected:
    // A level of five members whose play has started.
    LevelHandler& Playing() {
        // The parameters are made before the handler, and the first frame spawns the horde before
        // the start is requested. Asking for LEVEL_START ahead of that frame would need one frame
        // more to reach LEVEL_PLAY.
        gp = &Params();
        LevelHandler& l = Level({MemberTemplate("drinker")});
        Frame();
        l.en_LevelHandlerState = LEVEL_START;
        Frame();
        EXPECT_EQ(l.en_LevelHandlerState, LEVEL_PLAY);
        return l;
    }
    // Keeps x, puts y at 0 and sets only z, the coordinate the score is taken from. The horde must
    // have been spawned, since m_NpcList is indexed directly.
    void Place(LevelHandler& l, int i, float z) {
        Transform& t = l.m_NpcList[i].get()->transform();
        t.SetPosition({t.position().x, 0, z});
    }
    // Only the counter is raised: the members stay in the list where they were placed, so the next
    // frame can still score their positions. Needs gp to be set.
    void AllDead() { gp->iDeathEnemyCounter = gp->iTotalEnemy; }
    // Belongs to the scene in use, so a test that builds a local Scene for each case must set it
    // again each time.
    GameParameter* gp = nullptr;
};

TEST_F(LevelFlowTest, StartSendsEveryMemberRunningAndPlayWaitsForTheLastDeath) {
    LevelHandler& l = Playing();
    for (const Ref<Object>& m : l.m_NpcList)
        EXPECT_EQ(m.get()->GetComponent<Npc_AI>()->en_NpcAiState, NPC_AI_HUNT_RUN);
    // One death short of the total must hold the level in play, however many frames pass.
    gp->iDeathEnemyCounter = gp->iTotalEnemy - 1;
    RunFrames(5);
    EXPECT_EQ(l.en_LevelHandlerState, LEVEL_PLAY);
    AllDead();
    Frame();
    EXPECT_EQ(l.en_LevelHandlerState, LEVEL_WIN);
}

// Play pressed before the first frame (as `horde scene --set` does): the members spawned in
// that frame start up first, then run.
TEST_F(LevelFlowTest, PlayPressedBeforeTheFirstFrameWaitsForTheHordeToStand) {
    Params();
    LevelHandler& l = Level({MemberTemplate("drinker")});
    l.en_LevelHandlerState = LEVEL_START;
    Frame();
    EXPECT_EQ(l.en_LevelHandlerState, LEVEL_START);
    Frame();
    EXPECT_EQ(l.en_LevelHandlerState, LEVEL_PLAY);
    for (const Ref<Object>& m : l.m_NpcList)
        EXPECT_EQ(m.get()->GetComponent<Npc_AI>()->en_NpcAiState, NPC_AI_HUNT_RUN);
}

// The furthest z, truncated, is the score and is paid once, or twice above the record.
TEST_F(LevelFlowTest, TheFurthestMemberScoresAndARecordPaysTwice) {
    struct Case {
        int record;
        int coins;
        bool celebrated;
    };
    // The furthest member stands at 57.9, which truncates to 57. A record of 57 is only equalled,
    // so it pays 57; a record of 40 is beaten and pays 2 * 57 = 114.
    for (const Case c : {Case{57, 57, false}, Case{40, 114, true}, Case{100, 57, false}}) {
        SCOPED_TRACE(c.record);
        FreshProcess();
        Scene s;  // each case its own level
        gp = &s.CreateObject("GameParameter").AddComponent<GameParameter>();
        // Set after FreshProcess, which loads the default profile and would wipe the record.
        ProFile::str_PlayerData.iTopScores = c.record;
        SoundManager& sound = s.CreateObject("SoundManager").AddComponent<SoundManager>();
        // Gives each sound type a slot, so that NEW_RECORDS is a valid index even though no clip
        // is loaded.
        sound.SoundClip.resize(kSoundTypeCount);
        sound.a_SfxSound.emplace_back(&s.CreateObject("Sfx").AddComponent<AudioSource>());
        LevelHandler& l = s.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = {MemberTemplate("drinker")};
        s.Frame(1 / 60.0f);
        // Going straight to play skips the start state, which is what sends the members running.
        l.en_LevelHandlerState = LEVEL_PLAY;
        Place(l, 0, 12);
        Place(l, 3, 57.9f);
        Place(l, 4, 57.9f);  // a tie keeps the earlier member
        AllDead();
        s.Frame(1 / 60.0f);
        EXPECT_EQ(l.i_Distance, 57);
        EXPECT_EQ(gp->iScores, 57);
        EXPECT_EQ(gp->iCurentCoins, c.coins);
        EXPECT_EQ(l.b_NewRecord, c.celebrated);
        EXPECT_EQ(sound.iCurentSound, c.celebrated ? NEW_RECORDS : 0);
        EXPECT_EQ(l.GetFirstNpsId(), 3);
        EXPECT_EQ(ProFile::str_PlayerData.iTopScores, c.record);  // raised by the results
    }
}

// 8.5 truncates to 8 and is added to the 30 coins already collected: 38. The record of 1000 rules
// out the double pay, which would give 46.
TEST_F(LevelFlowTest, CoinsFromTheLevelAddUpWithTheDistance) {
    LevelHandler& l = Playing();
    gp->iCurentCoins = 30;
    ProFile::str_PlayerData.iTopScores = 1000;
    Place(l, 1, 8.5f);
    AllDead();
    Frame();
    EXPECT_EQ(gp->iCurentCoins, 38);
}

// An attempt given up (the pause panel's main menu leaves the level with its coins and the
// bags it took unbanked) leaves nothing to the next: its results show and pay only their own.
TEST_F(LevelFlowTest, AnAttemptStartsWithNoCoinsAndNoBagsTaken) {
    gp = &Params();
    gp->iCurentCoins = 195;
    gp->iLootTaken = {12};
    gp->bResultsAnswered = true;
    Level({MemberTemplate("drinker")});
    Frame();
    EXPECT_EQ(gp->iCurentCoins, 0);
    EXPECT_TRUE(gp->iLootTaken.empty());
    EXPECT_FALSE(gp->bResultsAnswered);
}

// Nobody ahead of z = 0: the first member counts as the furthest, wherever it stands.
TEST_F(LevelFlowTest, WithNobodyAheadOfTheStartTheFirstMemberScores) {
    LevelHandler& l = Playing();
    for (int i = 0; i < 5; ++i)
        Place(l, i, -2.5f - i);
    // Member 0 stands at -2.5, and truncation goes towards zero, so the distance is -2 and not -3.
    AllDead();
    Frame();
    EXPECT_EQ(l.GetFirstNps(), 0);
    EXPECT_EQ(l.GetFirstNpsId(), 0);
    EXPECT_EQ(l.i_Distance, -2);
}

TEST_F(LevelFlowTest, AnEmptyHordeScoresZero) {
    gp = &Params();
    // Emptied before the first frame, because that is when the horde is spawned from the profile.
    // With no members, zero deaths already equal the total.
    ProFile::iQuestState.fill(0);
    LevelHandler& l = Level({MemberTemplate("drinker")});
    Frame();
    l.en_LevelHandlerState = LEVEL_START;
    RunFrames(2);  // start, then play sees every member accounted for at once
    EXPECT_EQ(l.en_LevelHandlerState, LEVEL_WIN);
    EXPECT_EQ(l.i_Distance, 0);
    EXPECT_EQ(gp->iScores, 0);
    EXPECT_EQ(gp->iCurentCoins, 0);
}

// 1.4 s from the win to the results, 1.7 s after a record; then END and FINISH alternate.
TEST_F(LevelFlowTest, TheResultsOpenAfterTheirDelay) {
    for (const bool record : {false, true}) {
        SCOPED_TRACE(record);
        FreshProcess();
        Scene s;
        gp = &s.CreateObject("GameParameter").AddComponent<GameParameter>();
        // The distance of 20 beats a record of 0 but not one of 1000, which selects the longer or
        // the shorter delay.
        ProFile::str_PlayerData.iTopScores = record ? 0 : 1000;
        // Raised here so that the check below can see the results clear it.
        gp->bTaskFail = true;
        LevelHandler& l = s.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = {MemberTemplate("drinker")};
        s.Frame(1 / 60.0f);
        l.en_LevelHandlerState = LEVEL_PLAY;
        Place(l, 0, 20);
        AllDead();
        s.Frame(1 / 60.0f);
        s.Frame(1 / 60.0f);  // LEVEL_WIN: the delay starts
        ASSERT_EQ(l.en_LevelHandlerState, LEVEL_FINISH);
        const float won = Time::time;
        const float delay = record ? 1.7f : 1.4f;
        // The field holds a moment in game time, not a duration, so it is compared with the time
        // of the win plus the delay.
        EXPECT_NEAR(l.f_FinishDelayTime, won + delay, 1e-4);
        // The limit of 3 s lets the test fail instead of looping for ever if the results do not
        // open.
        while (!l.b_ShowResults && Time::time < won + 3)
            s.Frame(1 / 60.0f);
        EXPECT_TRUE(l.b_ShowResults);
        EXPECT_GT(Time::time, won + delay);
        // Time advances in steps of 1/60 s, so the results open on the first frame past the
        // deadline; two frames leave room for rounding.
        EXPECT_LT(Time::time, won + delay + 2 / 60.0f);
        EXPECT_FALSE(gp->bTaskFail);
        EXPECT_EQ(l.en_LevelHandlerState, LEVEL_END);
        s.Frame(1 / 60.0f);
        EXPECT_EQ(l.en_LevelHandlerState, LEVEL_FINISH);
        s.Frame(1 / 60.0f);
        EXPECT_EQ(l.en_LevelHandlerState, LEVEL_END);
    }
}

// A record of 10 or less leaves the marker where the scene has it; 11 moves it to z = 12.
TEST_F(LevelFlowTest, TheRecordLineMarksRecordsAboveTen) {
    // The marker goes to the record plus one: 11 gives 12 and 250 gives 251. For 10 it keeps the
    // -7 it was given and stays inactive.
    for (const auto& [record, z, active] :
         {std::tuple{10, -7.0f, false}, std::tuple{11, 12.0f, true},
          std::tuple{250, 251.0f, true}}) {
        SCOPED_TRACE(record);
        FreshProcess();
        ProFile::str_PlayerData.iTopScores = record;
        Scene s;
        Object& line = s.CreateObject("RecordLine");
        line.transform().SetPosition({3, 0, -7});
        line.SetActive(false);
        LevelHandler& l = s.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_RecordLine = Ref<Object>(&line);
        s.Frame(1 / 60.0f);
        l.en_LevelHandlerState = LEVEL_START;
        s.Frame(1 / 60.0f);
        EXPECT_FLOAT_EQ(line.transform().position().z, z);
        EXPECT_EQ(line.activeSelf(), active);
    }
}

// Ambient sound follows fSoundVolume and plays from the first frame; music follows fMusicVolume
// and waits for the start. The volumes differ so that a mix-up would show.
TEST_F(LevelFlowTest, TheLevelFollowsTheVolumes) {
    gp = &Params();
    gp->fMusicVolume = 0.4f;
    gp->fSoundVolume = 0.6f;
    LevelHandler& l = Level();
    AudioSource& music = Make("Music", {}).AddComponent<AudioSource>();
    AudioSource& ambient = Make("Ambient", {}).AddComponent<AudioSource>();
    l.m_LevelMusicSource = Ref<AudioSource>(&music);
    l.m_LevelAmbientSource = Ref<AudioSource>(&ambient);
    // As one channel, 4410 samples at 44100 per second last 0.1 s, longer than the three frames
    // run here (0.05 s), so playback cannot run out between the checks.
    auto clip = std::make_shared<AudioClip>("loop", 44100, std::vector<int16_t>(4410, 0));
    l.a_LevelAmbient = clip;
    l.a_LevelMusic = clip;
    Frame();
    EXPECT_TRUE(ambient.isPlaying());
    EXPECT_TRUE(ambient.loop);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FLOAT_EQ(ambient.volume, 0.6f);
    EXPECT_FLOAT_EQ(music.volume, 0.4f);
    l.en_LevelHandlerState = LEVEL_START;
    Frame();
    EXPECT_TRUE(music.isPlaying());
    // Changed while the music plays: the new volume must arrive within one frame and leave the
    // ambient source at 0.6.
    gp->fMusicVolume = 0.1f;
    Frame();
    EXPECT_FLOAT_EQ(music.volume, 0.1f);
    EXPECT_FLOAT_EQ(ambient.volume, 0.6f);
}

}  // namespace
