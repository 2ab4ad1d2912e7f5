/*
 * Checks how text recipes in a content folder become audio clips, and how scene files refer to
 * those clips by name. The fixture writes recipes and scenes to a temporary folder; LoadAudioClip
 * builds one clip directly, while a ContentLibrary given to a Scene resolves the names during
 * LoadNow. Failures come back as errors with a file and a position, and a scene with such errors
 * does not load. The last test goes through the game's real recipes instead of the temporary ones.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/Audio.h"
#include "platform/content/Library.h"
#include "platform/core/Core.h"

using namespace horde;
namespace fs = std::filesystem;

namespace {

class ClipContent : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the counter gives each its own folder, and
    // the process id separates programs running at once. The audio types are registered before any
    // scene names AudioSource.
    ClipContent() {
        static int n = 0;
        root_ = fs::temp_directory_path() / fmt::format("horde-audio-{}-{}", ::getpid(), n++);
        fs::create_directories(root_ / "audio");
        fs::create_directories(root_ / "scenes");
        RegisterAudioTypes();
    }
    ~ClipContent() override { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

TEST_F(ClipContent, RecipesAreBuiltOncePerText) {
    Write("audio/beep.txt", "tone sine 440 0.1\n");
    ContentErrors errors;
    AudioClipRef a = LoadAudioClip(root_, "beep", errors);
    ASSERT_TRUE(a) << errors.front().ToString();
    EXPECT_EQ(a->name, "beep");
    EXPECT_FLOAT_EQ(a->length, 0.1f);
    EXPECT_EQ(LoadAudioClip(root_, "beep", errors), a) << "a second load shares the first clip";
    // An edited recipe is a new sound.
    Write("audio/beep.txt", "tone sine 440 0.2\n");
    // The name is the same but the text differs, so clips cannot be shared by name alone: doing
    // that would return the old 0.1 s sound.
    AudioClipRef b = LoadAudioClip(root_, "beep", errors);
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    EXPECT_FLOAT_EQ(b->length, 0.2f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClipContent, MissingBrokenAndPathNamesAreErrors) {
    ContentErrors errors;
    EXPECT_FALSE(LoadAudioClip(root_, "nothing", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("audio/nothing.txt"), std::string::npos);
    EXPECT_NE(errors[0].message.find("no recipe"), std::string::npos);

    // Errors are added to the list passed in, so clearing it lets the next count of one cover a
    // single load.
    errors.clear();
    Write("audio/bad.txt", "tone sine 440 0.1\nnoise purple 0.2\n");
    EXPECT_FALSE(LoadAudioClip(root_, "bad", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, (root_ / "audio/bad.txt").string());
    // Recipes are plain text, so the position is a line number in place of a JSON pointer. The
    // valid first line shows that lines are counted from 1.
    EXPECT_EQ(errors[0].pointer, "line 2");

    errors.clear();
    // The file exists and holds a valid recipe, so the refusal can only come from the name, not
    // from a missing or broken file.
    Write("secret.txt", "tone sine 440 0.1\n");
    EXPECT_FALSE(LoadAudioClip(root_, "../secret", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not a plain audio clip name"), std::string::npos);
}

TEST_F(ClipContent, ScenesNameClipsAndSourcesPlayOnAwake) {
    Write("audio/loop.txt", "notes square C4 E4 G4 step 0.5\n");
    Write("audio/hit.txt", "noise white 0.1\n");
    Write("scenes/Demo.json", R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": {"clip": "loop"}, "loop": true,
        "volume": 0.5, "pitch": 1.5, "spatialBlend": 0.25}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": {"clip": "hit"}, "playOnAwake": false,
        "mute": true}]}]})");
    ContentLibrary lib(root_);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow("Demo", &errors)) << errors.front();

    auto* music = scene.Find("Music")->GetComponent<AudioSource>();
    auto* quiet = scene.Find("Quiet")->GetComponent<AudioSource>();
    ASSERT_TRUE(music && quiet);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, "loop");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FLOAT_EQ(music->pitch, 1.5f);
    EXPECT_FLOAT_EQ(music->spatialBlend, 0.25f);
    EXPECT_TRUE(quiet->mute);
    EXPECT_TRUE(music->isPlaying()) << "playOnAwake starts the clip as the scene wakes";
    // This comes from playOnAwake being false, not from mute: a muted source still counts as
    // playing.
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(AudioOutput::Get().IsPlaying("loop"));

    // The clip field writes back as a clip reference.
    const FieldInfo* f = ComponentRegistry::Get().Find("AudioSource")->FindField("clip");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get(*music), (Json{{"clip", "loop"}}));
}

TEST_F(ClipContent, BrokenRecipesAndBadValuesKeepASceneFromLoading) {
    Write("audio/bad.txt", "tone sine 440\n");
    // Both objects are at fault in different ways, and a single load has to report both.
    Write("scenes/Broken.json", R"({"objects": [
      {"name": "A", "components": [{"type": "AudioSource", "clip": {"clip": "bad"}}]},
      {"name": "B", "components": [{"type": "AudioSource", "clip": {"clip": "absent"}}]}]})");
    Write("scenes/Values.json", R"({"objects": [
      {"name": "C", "components": [{"type": "AudioSource", "volume": 2, "pitch": 0, "spatialBlend": -1}]}]})");
    ContentLibrary lib(root_);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    EXPECT_FALSE(scene.LoadNow("Broken", &errors));
    // Reads the errors vector by reference, so the same helper also serves the second load below.
    auto has = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](auto& e) { return e.find(text) != std::string::npos; });
    };
    std::string all;
    for (auto& e : errors)
        all += e + "\n";
    // A broken recipe gives two errors, one at the scene's reference and one at the line of the
    // recipe, so the author can find both ends.
    EXPECT_TRUE(
        has("Broken.json: /objects/0/components/0/clip: the audio clip \"bad\" cannot be built"))
        << all;
    EXPECT_TRUE(has("audio/bad.txt: line 1: duration needs a value")) << all;
    EXPECT_FALSE(has("no sound")) << "a broken line is the whole story\n" << all;
    EXPECT_TRUE(has("audio/absent.txt: /: no recipe for the audio clip \"absent\"")) << all;
    // A failed load leaves no objects behind, not even those without a fault of their own.
    EXPECT_EQ(scene.objectCount(), 0u);

    errors.clear();
    // Three bad fields of one component are reported together. The pitch limit excludes 0 itself,
    // while volume and spatialBlend accept both ends of their range.
    EXPECT_FALSE(scene.LoadNow("Values", &errors));
    all.clear();
    for (auto& e : errors)
        all += e + "\n";
    EXPECT_TRUE(has("/objects/0/components/0/volume: must be from 0 to 1")) << all;
    EXPECT_TRUE(has("/objects/0/components/0/pitch: must be above 0")) << all;
    EXPECT_TRUE(has("/objects/0/components/0/spatialBlend: must be from 0 to 1")) << all;
    EXPECT_EQ(scene.objectCount(), 0u);
}

// The recipes that ship with the game build, make sound and fit their purpose.
TEST(ShippedRecipes, EveryRecipeBuilds) {
    const fs::path root = fs::path(HORDE_SOURCE_DIR) / "content";
    ContentLibrary lib(root);
    const auto names = lib.List("audio", ".txt");
    // Without this an empty or misplaced folder would let the loop pass without checking a recipe.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        ContentErrors errors;
        AudioClipRef clip = LoadAudioClip(root, name, errors);
        ASSERT_TRUE(clip) << name << ": " << errors.front().ToString();
        EXPECT_GT(clip->length, 0.02f) << name;
        EXPECT_LT(clip->length, 30.0f) << name;
        int peak = 0;
        // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
        // The limit of 3000 is about 9 percent of full scale.
        for (int16_t s : clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << name << " is nearly silent";
    }
}

}  // namespace
