// Every level of the level list plays its setting's music through the music director, as the
// first levels do: the setting's theme fades in from the load of the scene and alternates with
// the second theme, the level handler's own source stays silent in play, and the pause panel's
// main-menu button fades the music instead of cutting it with the scene. The levels come from
// the content's level list, so a level added to it is heard here without a change.
#include <gtest/gtest.h>

#include "app/SceneRun.h"
#include "app/Types.h"
#include "level/LevelListCheck.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Library.h"
#include "platform/ui/Ui.h"
#include "sfx/LevelMusic.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

// The campaign's settings in order, six levels each, by their music.
constexpr const char* kSettingMusic[] = {"music_loop", "music_town", "music_desert", "music_base"};
constexpr int kLevelsPerSetting = 6;

// "Level_07" -> "music_town"; empty for a name that is no numbered level of the campaign.
std::string SettingMusic(const std::string& level) {
    const std::string prefix = "Level_";
    if (level.rfind(prefix, 0) != 0)
        return {};
    const int n = std::stoi(level.substr(prefix.size()));
    const int setting = (n - 1) / kLevelsPerSetting;
    return n >= 1 && setting < static_cast<int>(std::size(kSettingMusic)) ? kSettingMusic[setting]
                                                                          : "";
}

std::vector<std::string> Levels() {
    RegisterAllTypes();
    return LevelScenes(ContentLibrary(kContent));
}

class LevelListMusic : public GameTest, public testing::WithParamInterface<std::string> {
  protected:
    bool Shown(const char* path) {
        const Object* o = scene.FindByPath(path);
        const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        return w && w->visible();
    }
    std::string Tap(const char* path) { return ClickWidget(scene, path); }
    static LevelMusic::enumMusikState State(const LevelMusic& m) {
        return m.str_MusikState.en_MusikState;
    }
};

TEST_P(LevelListMusic, FadesInTheSettingsThemeAndFadesOutOnTheMainMenuButton) {
    const std::string expected = SettingMusic(GetParam());
    ASSERT_FALSE(expected.empty()) << GetParam() << " belongs to no setting";
    RegisterAllTypes();
    const ContentLibrary library(kContent);
    scene.SetSceneSource(library.SceneSource());
    ProFile::str_ProFileData.OPTONS_dMusicVol = 1.0;
    ProFile::str_PlayerData.iShowHelp = 0;  // no tip may cover the buttons pressed below
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow(GetParam(), &errors)) << (errors.empty() ? "" : errors[0]);
    Frame();

    LevelMusic* music = LevelMusic::instance.get();
    ASSERT_TRUE(music) << "the level has no music director";
    const AudioSource* source = music->MusicSource.get();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, expected);
    EXPECT_EQ(State(*music), LevelMusic::MUSIK_UPDATE_STATE_FADE_IN);
    EXPECT_LT(source->volume, 0.1f) << "it starts from silence";
    ASSERT_GT(music->MusicClip.size(), size_t{LEVEL_MUSIK_AMBIENT});
    ASSERT_TRUE(music->MusicClip[LEVEL_MUSIK_AMBIENT]);
    EXPECT_EQ(music->MusicClip[LEVEL_MUSIK_AMBIENT]->name, "music_theme_02");
    EXPECT_EQ(music->str_MusikState.iUseNextMusik, 1);
    EXPECT_EQ(music->str_MusikState.en_NextMusikType, LEVEL_MUSIK_AMBIENT);
    EXPECT_TRUE(RunUntil([&] { return State(*music) == LevelMusic::MUSIK_UPDATE_STATE_PLAY; }, 5));
    EXPECT_FLOAT_EQ(source->volume, 1.0f);

    // Into play: one music, the director's.
    if (Shown("/Interface/Help/Card/Ok")) {
        ASSERT_EQ(Tap("/Interface/Help/Card/Ok"), "");
    }
    RunFrames(6);
    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    RunForSeconds(0.5f);
    const LevelHandler* l = LevelHandler::instace.get();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->en_LevelHandlerState, LEVEL_PLAY);
    const AudioSource* own = l->m_LevelMusicSource.get();
    EXPECT_FALSE(own && own->isPlaying()) << "the handler plays music of its own";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name, expected);

    // The pause panel's main-menu button: the music falls frame by frame until the black
    // screen loads the menu scene and takes the level's director with it.
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    RunFrames(18);  // the pause holds game time
    ASSERT_EQ(Tap("/Interface/Pause/Card/MainMenu"), "");
    EXPECT_EQ(State(*music), LevelMusic::MUSIK_UPDATE_STATE_FADE_OUT);
    float last = source->volume;
    int falling = 0;
    for (; falling < 600; ++falling) {
        Frame();
        if (LevelMusic::instance.get() != music)
            break;
        if (State(*music) == LevelMusic::MUSIK_UPDATE_STATE_IDLE) {
            EXPECT_EQ(source->volume, 0) << "faded out before the scene went";
            break;
        }
        ASSERT_TRUE(source->isPlaying()) << "cut after " << falling << " frames";
        EXPECT_LT(source->volume, last);
        last = source->volume;
    }
    EXPECT_GT(falling, 3);
    EXPECT_LT(last, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(LevelList, LevelListMusic, testing::ValuesIn(Levels()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
