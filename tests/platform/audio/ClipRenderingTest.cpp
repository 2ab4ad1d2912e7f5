// When a clip's samples are rendered: never for a run that keeps the books only, at load for a
// backend that plays them, and always to the same samples with the length known beforehand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/content/Library.h"
#include "platform/core/Core.h"

using namespace horde;
namespace fs = std::filesystem;

namespace {

// Stands in for a device: it wants samples but opens nothing.
class SamplePlayingOutput final : public AudioOutput {
  public:
    // Stopping in this destructor lets virtual calls made on the way still reach
    // SamplePlayingOutput; once the base destructor runs they no longer would.
    ~SamplePlayingOutput() override { StopEverything(); }
    const char* name() const override { return "samples"; }
    // This answer is what the load tests turn on: with it LoadAudioClip hands back a rendered
    // clip, while the headless tests expect an unrendered one.
    bool playsSamples() const override { return true; }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every shipped recipe, loaded headless: its length and count are there before any sample,
// and equal what its samples give; the samples are those the recipe renders to directly.
TEST(ClipRendering, ShippedClipsKnowTheirLengthBeforeRendering) {
    const fs::path root = fs::path(HORDE_SOURCE_DIR) / "content";
    // An empty list would let the loop below pass without checking a single clip, so the next line
    // stops the test there.
    const auto names = ContentLibrary(root).List("audio", ".txt");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        ContentErrors errors;
        // The counter is shared by the whole process and has been raised by earlier clips and
        // tests, so what counts is the difference from a reading taken per clip.
        const uint64_t renders = AudioClip::rendersSoFar();
        AudioClipRef clip = LoadAudioClip(root, name, errors);
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(clip->rendered()) << name;
        EXPECT_EQ(AudioClip::rendersSoFar(), renders) << name;
        // Count and length are read before samples() is called; read afterwards, they could have
        // come from the samples and the comparison would prove nothing.
        const size_t count = clip->sampleCount();
        const float length = clip->length;

        const std::vector<int16_t>& samples = clip->samples();
        EXPECT_TRUE(clip->rendered()) << name;
        EXPECT_EQ(AudioClip::rendersSoFar(), renders + 1) << name;
        EXPECT_EQ(samples.size(), count) << name;
        EXPECT_EQ(clip->sampleCount(), count) << name;
        EXPECT_EQ(clip->length, length) << name;
        // Exact float equality is meant: the length has to be the same division, for example 11025
        // samples at 44100 Hz for 0.25 s.
        EXPECT_EQ(length, static_cast<float>(samples.size()) / static_cast<float>(clip->sampleRate))
            << name;

        // The second path to the samples goes round the clip: parse the file again and render
        // directly. The last check of the loop shows that this does not raise the clip counter.
        const Recipe recipe = ParseRecipe(ReadText(root / "audio" / (name + ".txt")), name, errors);
        EXPECT_EQ(samples, RenderSamples(recipe)) << name;
        EXPECT_EQ(&clip->samples(), &samples) << name << ": rendered once, kept";
        EXPECT_EQ(AudioClip::rendersSoFar(), renders + 1) << name;
    }
}

TEST(ClipRendering, ThreadsAskingAtOnceShareOneRendering) {
    ContentErrors errors;
    AudioClipRef clip =
        SynthesizeClip("chord", "tone saw C4 1\ntone saw E4 1\ntone saw G4 1", "chord.txt", errors);
    ASSERT_TRUE(clip);
    const uint64_t renders = AudioClip::rendersSoFar();
    constexpr int kThreads = 8;
    // Without the barrier the first thread could finish rendering before the last one had started,
    // and there would be no contention to test.
    std::barrier start(kThreads);
    std::vector<const std::vector<int16_t>*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes a slot of its own in a vector that is already full size, so the
            // writes need no lock; the joins below make them visible to the checks.
            seen[i] = &clip->samples();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(AudioClip::rendersSoFar(), renders + 1);
    for (const auto* s : seen) {
        EXPECT_EQ(s, seen[0]);
        EXPECT_EQ(s->size(), clip->sampleCount());
    }
}

class SceneClips : public ::testing::Test {
  protected:
    // Builds a small content folder for each test: a looping source and a hit of 0.1 s. The
    // temporary streams close at the end of their statements, so the files are complete before a
    // scene is loaded.
    SceneClips() {
        static int n = 0;
        // The process id keeps parallel test runs apart, the counter keeps the tests of one run
        // apart.
        root_ = fs::temp_directory_path() / fmt::format("horde-render-{}-{}", ::getpid(), n++);
        fs::create_directories(root_ / "audio");
        fs::create_directories(root_ / "scenes");
        std::ofstream(root_ / "audio/loop.txt") << "notes square C4 E4 G4 step 0.5\n";
        std::ofstream(root_ / "audio/hit.txt") << "noise white 0.1\n";
        std::ofstream(root_ / "scenes/Demo.json") << R"({"objects": [
          {"name": "Music", "components": [{"type": "AudioSource", "clip": {"clip": "loop"}, "loop": true}]},
          {"name": "Hit", "components": [{"type": "AudioSource", "clip": {"clip": "hit"}}]}]})";
        RegisterAudioTypes();
    }
    ~SceneClips() override { fs::remove_all(root_); }

    // Loads the scene and runs it a second; the clips of its two sources.
    std::vector<AudioClipRef> LoadAndRun() {
        // The checks in here are EXPECT because gtest's ASSERT cannot be used in a function that
        // returns a value. A missing object or source leaves the list short, so callers assert its
        // size before indexing.
        ContentLibrary lib(root_);
        scene_.SetSceneSource(lib.SceneSource());
        std::vector<std::string> errors;
        EXPECT_TRUE(scene_.LoadNow("Demo", &errors)) << (errors.empty() ? "" : errors.front());
        std::vector<AudioClipRef> clips;
        for (const char* name : {"Music", "Hit"}) {
            Object* o = scene_.Find(name);
            EXPECT_TRUE(o && o->GetComponent<AudioSource>()) << name;
            if (o && o->GetComponent<AudioSource>())
                clips.push_back(o->GetComponent<AudioSource>()->clip);
        }
        // Read between the load and the first frame, so that a test can tell renderings made by
        // the load from those made while playing.
        rendersAtLoad_ = AudioClip::rendersSoFar();
        for (int i = 0; i < 60; ++i)
            scene_.Frame(1 / 60.0f);
        return clips;
    }

    fs::path root_;
    Scene scene_;
    uint64_t rendersAtLoad_ = 0;
};

TEST_F(SceneClips, AHeadlessSceneRendersNothingWhilePlaying) {
    const uint64_t before = AudioClip::rendersSoFar();
    const auto clips = LoadAndRun();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_TRUE(AudioOutput::Get().IsPlaying("loop")) << "the books run from lengths alone";
    EXPECT_EQ(AudioClip::rendersSoFar(), before);
    for (const AudioClipRef& c : clips) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->rendered()) << c->name;
        EXPECT_GT(c->sampleCount(), 0u) << c->name;
    }
    // A backend that plays samples, chosen later, gets a clip built headless rendered when
    // it is loaded again.
    AudioOutput::Use(std::make_unique<SamplePlayingOutput>());
    ContentErrors errors;
    // Loading the name again must give back the very clip the scene holds, now rendered. The hit
    // is not loaded again and stays unrendered: changing the output does not by itself render
    // existing clips.
    EXPECT_EQ(LoadAudioClip(root_, "loop", errors), clips[0]);
    EXPECT_TRUE(clips[0]->rendered());
    EXPECT_FALSE(clips[1]->rendered());
}

TEST_F(SceneClips, ABackendThatPlaysSamplesGetsThemAtLoad) {
    AudioOutput::Use(std::make_unique<SamplePlayingOutput>());
    const uint64_t before = AudioClip::rendersSoFar();
    const auto clips = LoadAndRun();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(rendersAtLoad_, before + 2) << "both clips rendered by the end of the load";
    EXPECT_EQ(AudioClip::rendersSoFar(), rendersAtLoad_) << "and none while the scene runs";
    for (const AudioClipRef& c : clips) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->rendered()) << c->name;
    }
    // Rendered at load or on first need, the samples are the same.
    ContentErrors errors;
    // SynthesizeClip leaves its clip unrendered even with a sample-playing output in use, so
    // samples() below is the first need.
    AudioClipRef lazy = SynthesizeClip("loop", ReadText(root_ / "audio/loop.txt"), "", errors);
    ASSERT_TRUE(lazy);
    EXPECT_FALSE(lazy->rendered());
    EXPECT_EQ(lazy->samples(), clips[0]->samples());
}

}  // namespace
