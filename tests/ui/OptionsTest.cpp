// The option controls: what each shows from the profile or the screen, what a change writes
// and where (the running game, the profile in memory, storage), and stored values no control
// can show.
#include "InterfaceFixture.h"
#include "platform/render/Screen.h"
#include "platform/services/Haptics.h"
#include "platform/ui/UiSound.h"
#include "ui/Options.h"

using namespace horde;
using namespace horde::test;

namespace {

// Each test puts a platform control and its game script on one object, lets a frame start the
// script, then works the control as a player would. The control passes the change to the script,
// and the test reads the result in the profile in memory, in the run's parameters through gp and
// in platform state such as Screen or Haptics. A stored value has to be in place before Add,
// because the script shows it on starting. Reload separates memory from storage: what is still
// there afterwards had been saved.
class OptionsTest : public InterfaceTest {
  protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        Params();
        Frame();
    }
    // A control with its script on one object, started by a frame.
    template <class Control, class Script>
    std::pair<Control*, Script*> Add(const std::function<void(Script&)>& setup = {}) {
        // The counter gives each object its own name, since a looping test adds several controls
        // to one scene.
        Object& o = Make("Control" + std::to_string(n_++));
        // The control goes on before the script and before setup runs; the difficulty setup
        // already fetches its PopupList from the object.
        Control& c = o.AddComponent<Control>();
        Script& s = o.AddComponent<Script>();
        // Setup has to run before the frame below. Fields such as b_SoundOrMusic and en_ToggleType
        // decide what the script shows, and the tests check that as soon as Add returns.
        if (setup)
            setup(s);
        Frame();
        return {&c, &s};
    }
    // The profile as the next start of the game reads it back from storage.
    void Reload() {
        // The folder is set again after the reset and before the profile is read, so the same test
        // folder serves as storage. Values that were only in memory do not come back.
        ProcessState::ResetAll();
        AppData::SetFolder(dir.path());
        ProFile::Initialise();
    }
    int n_ = 0;
};

TEST_F(OptionsTest, SoundAndMusicTogglesSwitchBetweenSilenceAndFullVolumeAndStoreAtOnce) {
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound" : "music");
        double& stored = sound ? ProFile::str_ProFileData.OPTONS_dSoundVol
                               : ProFile::str_ProFileData.OPTONS_dMusicVol;
        // 0.35 is neither off nor full, so a toggle that rewrote the volume on display, or brought
        // the old one back, would show. The clicks take it from 0.35 to 0, to 1, to 0.
        stored = 0.35;
        auto [toggle, script] =
            Add<Toggle, UI_TogleSound>([&](UI_TogleSound& s) { s.b_SoundOrMusic = sound; });
        EXPECT_TRUE(toggle->value) << "any volume above 0 is on";
        EXPECT_DOUBLE_EQ(stored, 0.35) << "showing it writes nothing";
        toggle->OnClick();
        EXPECT_DOUBLE_EQ(stored, 0);
        EXPECT_FLOAT_EQ(sound ? gp->fSoundVolume : gp->fMusicVolume, 0);
        if (sound) {
            EXPECT_FLOAT_EQ(UiSound::volume(), 0);
        }
        toggle->OnClick();
        EXPECT_DOUBLE_EQ(stored, 1) << "full volume, not the 0.35 of before";
        // The third click ends on 0 on purpose: 1 is what a first start gives the music, so
        // reading 1 back would not prove that anything was stored.
        toggle->OnClick();
        Reload();
        EXPECT_DOUBLE_EQ(sound ? ProFile::str_ProFileData.OPTONS_dSoundVol
                               : ProFile::str_ProFileData.OPTONS_dMusicVol,
                         0)
            << "stored at once";
        // The second round needs a new scene and new parameters, because Reload has reset the
        // process state under the first ones.
        scene.emplace();
        Params();
    }
}

TEST_F(OptionsTest, VolumeSlidersApplyAtOnceAndLeaveStorageToTheCloseButton) {
    // The two volumes differ, so a slider that read or wrote the other one's field would be
    // caught.
    ProFile::str_ProFileData.OPTONS_dMusicVol = 0.5;
    ProFile::str_ProFileData.OPTONS_dSoundVol = 0.25;
    auto [music, m] = Add<Slider, UI_OptionsMusicVol>();
    auto [sound, s] = Add<Slider, UI_OptionsSoundVol>();
    EXPECT_FLOAT_EQ(music->value, 0.5f);
    EXPECT_FLOAT_EQ(sound->value, 0.25f);
    music->SetValue(0.8f);
    sound->SetValue(0.6f);
    // The profile holds a double but the slider gives a float, so the expected value is 0.8f
    // widened. The double 0.8 is too far from it for this comparison.
    EXPECT_DOUBLE_EQ(ProFile::str_ProFileData.OPTONS_dMusicVol, 0.8f);
    EXPECT_FLOAT_EQ(gp->fMusicVolume, 0.8f);
    EXPECT_DOUBLE_EQ(ProFile::str_ProFileData.OPTONS_dSoundVol, 0.6f);
    EXPECT_FLOAT_EQ(gp->fSoundVolume, 0.6f);
    EXPECT_FLOAT_EQ(UiSound::volume(), 0.6f);
    Reload();
    EXPECT_DOUBLE_EQ(ProFile::str_ProFileData.OPTONS_dMusicVol, 1) << "the first-start default";
}

TEST_F(OptionsTest, VibrationPlaysOneSelectionWhenSwitchedOnAndNoneWhenOff) {
    ProFile::str_ProFileData.OPTONS_iVibration = 0;
    auto [toggle, script] = Add<Toggle, UI_TogleVibration>();
    EXPECT_FALSE(toggle->value);
    // Whatever showing the control may have played is cleared here, so the count of 1 below
    // belongs to the click.
    Haptics::ClearRecord();
    toggle->OnClick();
    EXPECT_TRUE(Haptics::enabled());
    ASSERT_EQ(Haptics::playCount(), 1u);
    EXPECT_EQ(Haptics::played().back().pattern, HapticPattern::Selection);
    toggle->OnClick();
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_EQ(ProFile::str_ProFileData.OPTONS_iVibration, 0);
    EXPECT_EQ(Haptics::playCount(), 1u);
    // The test calls no save itself; the switch is expected to have stored its last state on the
    // click.
    Reload();
    EXPECT_EQ(ProFile::str_ProFileData.OPTONS_iVibration, 0);
}

TEST_F(OptionsTest, ProfileSwitchesShowOnlyAStoredOneAsOnAndKeepOtherValuesUntilChanged) {
    // Only a stored 1 counts as on; 2, 0 and -1 are shown as off. The DEFAULT type shows off even
    // for a stored 1.
    struct Case {
        enumToggleType type;
        int stored;
        bool shown;
    } const cases[] = {{SHOW_HELP, 2, false}, {SHOW_HELP, 1, true},  {SHOW_HELP, 0, false},
                       {TIME_BAR, 1, true},   {TIME_BAR, -1, false}, {DEFAULT, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.type << " stored " << k.stored);
        // DEFAULT borrows the help field here, only to have a value that must stay as it is after
        // the click.
        int32_t* field = k.type == TIME_BAR ? &ProFile::str_PlayerData.i_TimeLimit
                                            : &ProFile::str_PlayerData.iShowHelp;
        *field = k.stored;
        auto [toggle, script] =
            Add<Toggle, UI_Togle>([&](UI_Togle& s) { s.en_ToggleType = k.type; });
        EXPECT_EQ(toggle->value, k.shown);
        EXPECT_EQ(script->b_ToggleState, k.shown);
        EXPECT_EQ(*field, k.stored) << "shown, not rewritten";
        toggle->OnClick();
        if (k.type == DEFAULT) {
            EXPECT_EQ(*field, k.stored);
            continue;
        }
        // The click reverses what was shown, not the stored number: a stored 2 was shown as off,
        // so it becomes 1, while a stored 1 was shown as on and becomes 0.
        EXPECT_EQ(*field, k.shown ? 0 : 1);
        EXPECT_EQ(k.type == SHOW_HELP ? gp->isHelpful : gp->b_UseTimeLimit, !k.shown);
        EXPECT_EQ(k.type == SHOW_HELP
                      ? ProFile::str_ProFileData.strPlayerData[ProFile::CurentSlot()].iShowHelp
                      : ProFile::str_ProFileData.strPlayerData[ProFile::CurentSlot()].i_TimeLimit,
                  k.shown ? 0 : 1)
            << "copied into the slot";
    }
}

TEST_F(OptionsTest, TheSwitchReadsTheProfileAgainWhenItsPanelOpens) {
    ProFile::str_PlayerData.iShowHelp = 1;
    auto [toggle, script] = Add<Toggle, UI_Togle>([](UI_Togle& s) { s.en_ToggleType = SHOW_HELP; });
    EXPECT_TRUE(toggle->value);
    script->gameObject().SetActive(false);
    ProFile::str_PlayerData.iShowHelp = 0;
    // No frame runs between this line and the check, so the script has to read the profile while
    // it is being enabled.
    script->gameObject().SetActive(true);
    EXPECT_FALSE(toggle->value);
}

TEST_F(OptionsTest, ResolutionsBelow1024AreLeftOutAndAChoiceKeepsTheWindowMode) {
    // 800x600 is the entry that must drop out. It comes first, so from there on the pop-up's
    // positions and the platform's differ by one.
    Screen::SetSupportedResolutions({{800, 600}, {1024, 768}, {1920, 1080}});
    Screen::SetCurrent({1024, 768}, false);
    // The setup captures this pointer by reference and runs inside Add, so it is filled in by the
    // time Add returns.
    Label* current = nullptr;
    auto [list, script] = Add<PopupList, UI_PopUp_Resolution>([&](UI_PopUp_Resolution& s) {
        current = &Text("Current", &s.gameObject());
        s.l_CurentResolution = Ref<Label>(current);
    });
    EXPECT_EQ(list->items, (std::vector<std::string>{"1024x768", "1920x1080"}));
    EXPECT_EQ(current->text, "1024x768");
    ASSERT_TRUE(list->Select(1));
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FALSE(Screen::fullScreen());
    // Item 1 of the pop-up is entry 2 of the platform's list, because the left-out 800x600 still
    // holds entry 0 there.
    EXPECT_EQ(script->index, 2) << "its place in the platform's list";
    EXPECT_EQ(current->text, "1920x1080");

    // This item is put in behind the script's back. No resolution matches it, so the index becomes
    // -1 and the screen keeps its size.
    list->items.push_back("640x480 ");
    ASSERT_TRUE(list->Select(2));
    EXPECT_EQ(script->index, -1);
    EXPECT_EQ(Screen::width(), 1920) << "a text that matches no resolution changes only the label";
    EXPECT_EQ(current->text, "640x480 ");
}

TEST_F(OptionsTest, FullScreenTogglesTheScreenAtItsCurrentSize) {
    // Starting in a window with a known width lets the test see that the click changes the mode
    // and not the size.
    Screen::SetCurrent({1280, 720}, false);
    auto [toggle, script] = Add<Toggle, UI_TogleFullScreen>();
    EXPECT_FALSE(toggle->value);
    toggle->OnClick();
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(ProFile::str_ProFileData.OPTONS_iFullScren, 0) << "stays with the platform";
}

// Adds a difficulty pop-up whose items and name labels are two parallel lists, joined by position:
// difficulty 1 is the item "**" and the label "Normal". Both lists need the same length and order.
class DifficultyTest : public OptionsTest {
  protected:
    UI_PopUp_Diffficulty& Difficulty(int stored) {
        // The stored value goes in first, since the script reads it during the frame that Add
        // runs.
        ProFile::str_PlayerData.iDifficult = stored;
        return *Add<PopupList, UI_PopUp_Diffficulty>([&](UI_PopUp_Diffficulty& s) {
                    Object& o = s.gameObject();
                    o.GetComponent<PopupList>()->items = {"*", "**", "***"};
                    for (const char* name : {"Easy", "Normal", "Hard"}) {
                        Label& l = Text(name, &o);
                        l.text = name;
                        s.L_DeffList.emplace_back(&l.gameObject());
                    }
                    s.l_CurentDifficulty = Ref<Label>(&Text("Current", &o));
                }).second;
    }
    static const PopupList& List(UI_PopUp_Diffficulty& d) {
        return *d.gameObject().GetComponent<PopupList>();
    }
};

TEST_F(DifficultyTest, AChangeReachesTheRecordButNotStorageUntilTheNextSave) {
    UI_PopUp_Diffficulty& d = Difficulty(1);
    EXPECT_EQ(d.iListCount, 3);
    EXPECT_EQ(List(d).value, "**");
    EXPECT_EQ(d.l_CurentDifficulty.get()->text, "Normal");
    // One selection has to reach three places without a save: the running game, the current
    // player's data and that player's slot in the profile.
    d.gameObject().GetComponent<PopupList>()->Select(2);
    EXPECT_EQ(d.l_CurentDifficulty.get()->text, "Hard");
    EXPECT_EQ(gp->iDifficulty, 2);
    EXPECT_EQ(ProFile::str_PlayerData.iDifficult, 2);
    EXPECT_EQ(ProFile::str_ProFileData.strPlayerData[ProFile::CurentSlot()].iDifficult, 2);
    // The lookup is given a name here, not the stars of the items; "Easy" is first in the list, so
    // the index is 0.
    d.ItemsIndex("Easy");
    EXPECT_EQ(d.index, 0);
    // Neither the chosen 2 nor the 0 of "Easy" may come back from storage.
    Reload();
    EXPECT_EQ(ProFile::str_PlayerData.iDifficult, 1) << "not stored yet";
}

TEST_F(DifficultyTest, AStoredDifficultyOutsideTheListsIsShownClampedAndKept) {
    // With three entries the valid positions are 0 to 2, so 7 and 3 are shown as 2 and -3 as 0.
    // The 3 checks the first value past the end.
    struct Case {
        int stored;
        const char* item;
        const char* name;
    } const cases[] = {{7, "***", "Hard"}, {-3, "*", "Easy"}, {3, "***", "Hard"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        UI_PopUp_Diffficulty& d = Difficulty(k.stored);
        EXPECT_EQ(List(d).value, k.item);
        EXPECT_EQ(d.l_CurentDifficulty.get()->text, k.name);
        // The clamp is for display only; showing the control must not write the clamped value over
        // the stored one.
        EXPECT_EQ(ProFile::str_PlayerData.iDifficult, k.stored);
    }
}

}  // namespace
