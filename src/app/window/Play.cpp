#include "Play.h"

#include <SDL.h>

#include <chrono>
#include <iostream>

#include "DrawLists.h"
#include "EventPump.h"
#include "FrameView.h"
#include "ModelPictures.h"
#include "SceneRenderer.h"
#include "Screenshot.h"
#include "StandIn.h"
#include "UiRenderer.h"
#include "WebPage.h"
#include "Window.h"
#include "app/GameSession.h"
#include "app/Paths.h"
#include "app/ScreenSettings.h"
#include "platform/audio/Audio.h"
#include "platform/content/Library.h"
#include "platform/core/Core.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UiSound.h"
#include "profile/ProFile.h"

namespace horde {

namespace {

constexpr const char* kHeadless =
    "To play without a window: `horde` plays every level headless, `horde scene NAME` runs one "
    "scene (./run.sh does the first when there is no display).";

// The first scene: the main menu when the content has one, else the first level.
std::string FirstScene(const ContentLibrary& lib) {
    // Fixed names are tried in the order given, so Splash wins when both exist. Otherwise the
    // first name in List's order that begins with Level_ is taken, then the first scene of
    // whatever name. An empty result means no scenes, which RunPlay turns into exit code 1.
    const auto scenes = lib.List("scenes", ".json");
    for (const char* name : {"Splash", "GameMenu"})
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end())
            return name;
    for (const std::string& s : scenes)
        if (s.rfind("Level_", 0) == 0)
            return s;
    return scenes.empty() ? std::string() : scenes.front();
}

// Real seconds since `start`.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunPlay(const PlayOptions& o) {
    GameSession session({o.content.empty() ? DefaultContentDir() : std::filesystem::path(o.content),
                         o.dataDir, o.seed, std::nullopt});
    const ContentLibrary& lib = session.library();
    if (!session.dataFolderError().empty()) {
        std::cerr << "horde play: " << session.dataFolderError() << "\n";
        return 1;
    }
    // The stored sound volume reaches the toolkit's clicks from the splash on (the game's own
    // sources take theirs from GameParameter).
    ProFile::Initialise();
    UiSound::SetVolume(static_cast<float>(ProFile::str_ProFileData.OPTONS_dSoundVol));
    const std::string first = FirstScene(lib);
    if (first.empty()) {
        std::cerr << "horde play: no scenes in " << lib.root().string() << "\n";
        return 1;
    }

    // Sound first: SDL's audio is independent of the window, and without a device the game
    // plays silently.
    std::string error;
    if (SDL_Init(0) != 0) {
        std::cerr << "horde play: SDL does not start: " << SDL_GetError() << "\n"
                  << kHeadless << "\n";
        return 3;
    }
    // Last out: SDL ends after the window and the sound device.
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } sdlQuit;
    // The size and full screen the player chose last time, unless the command line says.
    Resolution size{o.width, o.height};
    bool fullScreen = o.fullScreen;
    if (!o.windowGiven && !o.fullScreen) {
        if (const auto kept = LoadScreenSettings(error)) {
            size = kept->windowed;
            fullScreen = kept->fullScreen;
        } else if (!error.empty()) {
            Log::Writef("horde play: {}; opening the default window", error);
            std::cerr << "horde play: " << error << "; opening the default window\n";
        }
    }
    Window window;
    if (!window.Open("Horde", size.width, size.height, fullScreen, error)) {
        std::cerr << "horde play: " << error << ".\n" << kHeadless << "\n";
        return 3;
    }
    if (auto mixer = MixerAudioBackend::Open(error)) {
        AudioOutput::Use(std::move(mixer));
    } else {
        Log::Writef("horde play: no audio device ({}): playing silently", error);
        std::cerr << "horde play: no audio device (" << error << "): playing silently\n";
    }

    int code = 0;
    {
        SceneRenderer sceneRenderer;
        UiRenderer uiRenderer;
        if (!sceneRenderer.Init(error) || !uiRenderer.Init(error)) {
            std::cerr << "horde play: the OpenGL context cannot draw the game: " << error << ".\n"
                      << kHeadless << "\n";
            AudioOutput::Use(nullptr);
            return 3;
        }
        // The interface's model pictures are built in a scene of their own that never plays;
        // it is made before the game's scene, so the game's is the current one, and outlives
        // it (the session ends below, inside this block).
        Scene aside;
        ModelPictures pictures(aside);
        uiRenderer.SetModelPainter(
            [&](const UiRenderer::ModelSlot& slot) { pictures.Paint(slot, sceneRenderer); });
        std::vector<std::string> errors;
        if (!session.Load(first, errors)) {
            for (const std::string& e : errors)
                std::cerr << e << "\n";
            AudioOutput::Use(nullptr);
            session.End();
            return 1;
        }
        Scene& scene = session.scene();

        EventPump events;
        StandIn standIn;
        FrameView frameView;
        DrawListBuilder builder;
        DrawLists lists;
        size_t nextShot = 0;
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        double frameSeconds = 0;
        int frames = 0;
        const bool untilShots = o.frames < 0 && !o.screenshots.empty();
        bool saveSaid = false;
        // One frame of the run; false when the run is over.
        auto frame = [&]() -> bool {
            if (!events.Pump(scene, window, standIn))
                return false;
            const auto now = std::chrono::steady_clock::now();
            // A long stall (a dragged window, a debugger) counts as a tenth of a second, so
            // the physics steps due never pile up.
            const float dt = std::min(
                0.1f, static_cast<float>(std::chrono::duration<double>(now - last).count()));
            last = now;
            session.Step(frames == 0 ? 1 / 60.0f : dt);
            if (!saveSaid && !session.saveFailure().empty()) {
                // Said once: every save after it fails the same way.
                saveSaid = true;
                Log::Writef("horde play: the player's data was not saved: {}",
                            session.saveFailure());
                std::cerr << "horde play: the player's data was not saved: "
                          << session.saveFailure() << "\n";
            }
            standIn.Frame(scene);

            const ViewSetup view = frameView.Update(scene, dt, window.width(), window.height());
            builder.Build(scene, view, lists);
            sceneRenderer.Draw(lists, view, window.width(), window.height());
            uiRenderer.Draw(scene, window.width(), window.height());
            standIn.Draw(scene, uiRenderer);
            uiRenderer.Flush(window.width(), window.height());

            const double t = Since(start);
            while (nextShot < o.screenshots.size() && o.screenshots[nextShot].time <= t) {
                if (!SaveScreenshot(o.screenshots[nextShot].path, window.width(), window.height(),
                                    error)) {
                    std::cerr << "horde play: screenshot: " << error << "\n";
                    code = 1;
                }
                ++nextShot;
            }
            window.Swap();
            ++frames;
            if (frames > 1)
                frameSeconds += dt;
            WebPage::Report(scene, frames);
            if (Application::quitRequested())
                return false;
            if (o.frames >= 0 && frames >= o.frames)
                return false;
            if (untilShots && nextShot == o.screenshots.size())
                return false;
            return true;
        };
        // The browser calls each frame from its own loop: this never returns there, and what
        // this function holds stays alive for the page's life.
        WebPage::RunFrames(frame);
        while (frame()) {
        }
        if (nextShot < o.screenshots.size() && code == 0) {
            std::cerr << "horde play: the run ended before the screenshot "
                      << o.screenshots[nextShot].path << "\n";
            code = 1;
        }
        std::cout << fmt::format("horde play: {} frames, mean frame time {:.2f} ms, {}x{}, {}\n",
                                 frames, frames > 1 ? frameSeconds * 1000 / (frames - 1) : 0.0,
                                 window.width(), window.height(), window.renderer());
        // Voices end while the scene and the device are still there.
        AudioOutput::Use(nullptr);
        session.End();
    }
    return code;
}

}  // namespace horde
