// The game's executable: flags, content root, the first scene of the build list and the frame loop.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppOptions.h"
#include "app/ParseResult.h"
#include "app/StartChecks.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/BuildList.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "game/flow/GameManager.h"
#include "platform/common/ImGuiLayer.h"
#include "platform/common/ProcessMemory.h"

namespace {

constexpr double kTargetFps = 60.0;
constexpr float kFixedFrameDelta = static_cast<float>(1.0 / kTargetFps);

// Seconds since the first call, which fixes the start. The clock is steady, so changing the system
// time cannot make a frame's length negative.
double Now() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game's names: its window title, its folder under the user's data and cache folders, its id.
constexpr const char* kTitle = "Sculpt Studio";
constexpr const char* kAppFolder = "SculptStudio";
constexpr const char* kIdentifier = "com.sculptstudio.game";

// The window opens at the size it had when the game last closed (fitted to this screen).
constexpr const char* kWindowWidthKey = "app.windowWidth";
constexpr const char* kWindowHeightKey = "app.windowHeight";

// One line per report, for long-run memory checks.
void ReportMemory(int frame) {
    const auto bytes = engine::ResidentBytes();
    // Where the size cannot be read the report is skipped and the run goes on.
    if (!bytes) return;
    std::printf("[memory] frame %d resident %zu KiB\n", frame, *bytes / 1024);
    // Flushed line by line, so the reports already made survive if a long run is killed while its
    // output goes to a file or pipe.
    std::fflush(stdout);
}

// Tries a real window first, unless headless was asked for. A window that fails to open falls
// through to the same choice a headless run makes: an offscreen display for a screenshot, else one
// that draws nothing.
std::unique_ptr<engine::Display> OpenDisplay(const app::AppOptions& o) {
    if (!o.headless) {
        const int w = engine::PlayerPrefs::GetInt(kWindowWidthKey, 540);
        const int h = engine::PlayerPrefs::GetInt(kWindowHeightKey, 960);
        // The defaults given above cover a missing preference; these tests cover a stored size of
        // zero or less.
        if (auto d = engine::Display::CreateWindow(w > 0 ? w : 540, h > 0 ? h : 960, kTitle)) return d;
        engine::Log::Warning("No window could be opened; running headless");
    }
    // Headless frames are only drawn when a screenshot is asked for.
    if (!o.screenshot.empty()) return engine::Display::CreateHeadless();
    return engine::Display::CreateNull();
}

// Returns the process's exit code: 0 for success, 1 when setup, the screenshot or the preferences
// fail, 3 for a fatal content error in a bounded run. Folder names and the data path are set
// before the world is made and the first preference is read.
int Run(const app::AppOptions& o) {
    engine::Paths::SetAppFolderName(kAppFolder);
    engine::Application::SetIdentifier(kIdentifier);
    if (!o.contentDir.empty()) engine::Content::SetRoot(o.contentDir);
    Game::GameManager::StartLevelOverride = o.level;
    if (!o.dataDir.empty()) {
        if (const std::string problem = app::CheckDataDir(o.dataDir); !problem.empty()) {
            engine::Log::Error("{}", problem);
            return 1;
        }
        engine::Paths::SetPersistentDataPath(o.dataDir);
    }
    // Saves interrupted last time (a kill, a power cut) leave temporary files behind.
    engine::File::RemoveStaleTempFiles(engine::Paths::PersistentDataPath());

    engine::WorldOptions wo;
    wo.realtimeClock = &Now;
    wo.utcClock = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    engine::World world(wo);
    engine::Time::SetTargetFrameRate(static_cast<int>(kTargetFps));

    std::unique_ptr<engine::Display> display = OpenDisplay(o);
    // Asked of the display rather than taken from the flags, because opening a window may have
    // failed and left a headless one.
    bool windowed = display && display->GetKind() == engine::Display::Kind::Window;
    if (windowed) {
        // Overlays (adverts, alerts, the debug panel) and sound exist only with a real window.
        engine::ImGuiLayer::InitForCurrentWindow();
        world.GetSystem<engine::AudioSystem>()->SetDevice(engine::OpenSdlAudioDevice());
    }

    std::string first = o.scene;
    if (first.empty()) {
        auto name = engine::BuildList::NameAt(0);
        if (!name) {
            engine::Log::Error(
                "No scene to start: the build list {} in the content folder {} is empty or missing",
                engine::Content::Display(engine::Content::ScenesDir() / "build.json"),
                engine::Content::Root().string());
            return 1;
        }
        first = *name;
    }
    if (!engine::SceneManager::LoadScene(first)) {
        engine::Log::Error("The start scene '{}' could not be loaded; the scenes there are: {}", first,
                           app::JoinNames(app::ListScenes(engine::Content::ScenesDir())));
        return 1;
    }

    int frames = 0;
    double gameSeconds = 0;
    double nextFrameAt = Now();
    double lastFrameAt = Now();
    while (!world.IsQuitRequested()) {
        // Both limits are tested before a step. With the default headless step, "--seconds 1" runs
        // 60 frames: after 59 the sum is about 0.983, after 60 it just reaches 1.
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && gameSeconds >= *o.seconds) break;
        if (windowed && !display->PumpEvents(world.GetInputFeed())) break;
        // This fixed step holds for headless runs only; with a window it is replaced by the
        // measured time since the last frame, so --step has no effect there.
        float dt = o.step > 0 ? static_cast<float>(o.step) : kFixedFrameDelta;
        if (windowed) {
            double now = Now();
            dt = static_cast<float>(now - lastFrameAt);
            lastFrameAt = now;
        }
        world.Step(dt);
        gameSeconds += dt;
        ++frames;
        if (o.memoryEvery > 0 && frames % o.memoryEvery == 0) ReportMemory(frames);
        if (display) display->Present();
        if (windowed) {
            // The due time moves on by a fixed sixtieth instead of being counted from now, so
            // small delays do not add up: a frame that ends 5 ms late shortens the next wait by 5
            // ms. Headless runs never wait.
            nextFrameAt += 1.0 / kTargetFps;
            double wait = nextFrameAt - Now();
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            else if (wait < -0.25)
                nextFrameAt = Now();  // fell far behind: do not try to catch up
        }
    }

    if (windowed) {
        // Only set in memory here; the save near the end writes it out with the other preferences.
        const engine::Vec2i size = display->GetWindowSize();
        engine::PlayerPrefs::SetInt(kWindowWidthKey, size.x);
        engine::PlayerPrefs::SetInt(kWindowHeightKey, size.y);
    }
    // A break out of the loop, on a frame limit or a closed window, reaches this point with no
    // quit begun. Quitting comes before the save below, so preferences set meanwhile are still in
    // time.
    if (!world.IsQuitting()) world.Quit();
    if (windowed) engine::ImGuiLayer::Shutdown();
    int code = 0;
    if (!o.screenshot.empty()) {
        if (!display || !display->SaveScreenshot(o.screenshot)) {
            engine::Log::Error("Could not save the screenshot to {}", o.screenshot);
            code = 1;
        }
    }
    // Scripts running a bounded game see content it could not play past.
    if ((o.frames || o.seconds) && engine::Content::HadFatalError()) code = 3;
    if (!engine::PlayerPrefs::Save()) {
        engine::Log::Error("Could not save the preferences");
        code = 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseArgs(args);
    // Tested before help, so "--help" followed by an unknown flag prints the error and returns 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sculpt_studio: %s\n%s", parsed.error.c_str(), app::UsageText());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    // Done before the run starts, so set-up lines are covered too.
    if (parsed.options.log) engine::Log::SetForcedOn(true);
    return Run(parsed.options);
}
