// Runs the real executable headless and reads what it prints.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Image.h"

namespace {

namespace fs = std::filesystem;

// Launches the game as a child process and judges it by its exit code, its printed text and the
// files it leaves. Run builds a shell command, drains the pipe into a RunResult and decodes the
// exit status; Lifecycle then picks the tagged lines out of that text in printed order. SetUp
// gives each test an emptied data folder and TearDown deletes it, so two launches within one test
// share their saves. Tests use the small fixture pack by default, or switch it off to pass the
// shipped content, or bare flags, themselves.
struct RunResult {
    // Stays -1 when the pipe could not be opened or the shell was killed by a signal; a real exit
    // status is 0 to 255, so the two can't be confused.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    // Splits the output at newlines, keeps the lines that begin with the tag and cuts the tag off:
    // "[lifecycle] first Awake" becomes "first Awake". Empty output gives an empty list.
    std::vector<std::string> Lifecycle() const {
        std::vector<std::string> out;
        size_t pos = 0;
        while (pos < output.size()) {
            size_t end = output.find('\n', pos);
            // A last line without a newline runs to the end of the text; pos then becomes size +
            // 1, which ends the loop.
            if (end == std::string::npos) end = output.size();
            std::string line = output.substr(pos, end - pos);
            // Searching backwards from position 0 can match at the start of the line and nowhere
            // else, so a tag in mid-line doesn't count. The tag is 12 characters long, its space
            // included.
            if (line.rfind("[lifecycle] ", 0) == 0) out.push_back(line.substr(12));
            pos = end + 1;
        }
        return out;
    }
};

// Single quotes make the shell take spaces, $ and the like literally. A single quote can't be
// escaped inside them, so it closes the string, adds an escaped quote and reopens: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

class App : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::path(::testing::TempDir()) /
                  ("app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that died before TearDown may have left, so that a later check for a
        // file can't be met by an old one.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // The fixture flags go before args, so a test can repeat --content or --data-dir with its own
    // value and rely on the later one winning. With cwd set, a failing cd skips the game and its
    // status becomes the exit code.
    RunResult Run(const std::vector<std::string>& args, bool withContent = true, const fs::path& cwd = {}) {
        // With cwd set the shell looks this path up after the cd, so it has to be absolute.
        std::string cmd = Quote(SCULPT_STUDIO_EXE);
        if (!cwd.empty()) cmd = "cd " + Quote(cwd.string()) + " && " + cmd;
        if (withContent) {
            cmd += " --content " + Quote(std::string(GAME_SOURCE_DIR) + "/tests/app/fixtures/content");
            cmd += " --data-dir " + Quote(dataDir.string());
        }
        for (const auto& a : args)
            cmd += " " + Quote(a);
        // Errors go to stderr; merging them into the pipe lets the tests find them in output,
        // among the other lines.
        cmd += " 2>&1";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        size_t n;
        // Read to the end before pclose: a child that fills the pipe blocks until someone reads
        // it.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            r.output.append(buf, n);
        // pclose returns a wait status, not the exit code, so it has to be unpacked. If the game
        // dies by a signal, the result is -1 or the shell's 128 plus the signal number, neither of
        // which matches the 0, 1 or 2 the tests expect.
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    fs::path dataDir;
};

TEST_F(App, RunsTheFirstSceneHeadlessAndQuitsCleanly) {
    RunResult r = Run({"--headless", "--frames", "4", "--log"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Comparing the whole list pins both order and count: four frames run, yet one Update line is
    // expected, and the quit message comes before disable and destroy.
    EXPECT_EQ(r.Lifecycle(),
              (std::vector<std::string>{"first Awake", "first OnEnable", "first Start", "first buddy Pal",
                                        "first Update", "first OnApplicationQuit", "first OnDisable",
                                        "first OnDestroy"}))
        << r.output;
    // Shows that --data-dir reached the game and that its preferences were written there.
    EXPECT_TRUE(fs::exists(dataDir / "prefs.db"));
}

TEST_F(App, SceneFlagOverridesTheStartScene) {
    RunResult r = Run({"--headless", "--frames", "2", "--log", "--scene", "other"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto lines = r.Lifecycle();
    // Has to be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty()) << r.output;
    EXPECT_EQ(lines.front(), "other Awake");
    // No line may start with "first", so the default scene must not even wake before the override
    // takes effect.
    for (const auto& l : lines)
        EXPECT_EQ(l.rfind("first", 0), std::string::npos) << l;
}

TEST_F(App, GameQuitEndsTheLoopBeforeTheFrameLimit) {
    // The frame limit is a backstop: if the quit request were ignored, the run would still end and
    // the test would fail instead of hanging.
    RunResult r = Run({"--headless", "--frames", "100000", "--log", "--scene", "quitter"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto lines = r.Lifecycle();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "quitter Quit"), lines.end()) << r.output;
    // Exactly one, so the scene's own request and the shutdown that follows must not both deliver
    // the message.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "quitter OnApplicationQuit"), 1);
}

TEST_F(App, SecondsBoundTheRun) {
    RunResult r = Run({"--headless", "--seconds", "0.1", "--log"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.Lifecycle().empty());
    // A longer step covers the same game time in fewer frames.
    RunResult stepped = Run({"--headless", "--seconds", "1", "--step", "0.25", "--memory-every", "1"});
    EXPECT_EQ(stepped.exitCode, 0) << stepped.output;
    size_t reports = 0;
    for (size_t at = stepped.output.find("[memory] frame"); at != std::string::npos;
         at = stepped.output.find("[memory] frame", at + 1))
        ++reports;
    // One second at 0.25 a step is 4 frames, and a report every frame makes 4 reports.
    EXPECT_EQ(reports, 4u) << stepped.output;
}

TEST_F(App, InfoLinesStayQuietWithoutTheLogFlag) {
    // Lifecycle lines are info lines, which is why the tests that read them pass --log.
    RunResult r = Run({"--headless", "--frames", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Lifecycle().empty()) << r.output;
}

TEST_F(App, MissingStartSceneFailsAndListsTheScenesThereAre) {
    RunResult r = Run({"--headless", "--frames", "2", "--scene", "nowhere"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Scene 'nowhere' couldn't be loaded"), std::string::npos) << r.output;
    // The list is matched as one string in alphabetical order, so adding a scene to the fixture
    // pack means updating it here.
    EXPECT_NE(r.output.find("the scenes there are: first, muter, other, quitter"), std::string::npos)
        << r.output;
}

TEST_F(App, EmptyContentFolderFailsNamingTheFolder) {
    const fs::path empty = dataDir / "empty";
    fs::create_directories(empty);
    // This --content follows the fixture's own on the command line and has to override it.
    RunResult r = Run({"--headless", "--frames", "2", "--content", empty.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("No scene to start"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("in the content folder " + empty.string()), std::string::npos) << r.output;
}

TEST_F(App, DataDirThatIsAFileFailsWithOneLine) {
    const fs::path file = dataDir / "saves.txt";
    {
        std::FILE* f = std::fopen(file.string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    RunResult r = Run({"--headless", "--frames", "2", "--data-dir", file.string()});
    EXPECT_EQ(r.exitCode, 1);
    // Equality on the whole output, not a search, so one extra line of any kind fails the test.
    EXPECT_EQ(r.output, "Error: --data-dir " + file.string() + " is a file; saves need a folder\n");
}

TEST_F(App, RelativeScreenshotLandsInTheCallersFolder) {
    const fs::path caller = dataDir / "caller";
    fs::create_directories(caller);
    // The bare file name must resolve against the folder the game was started from, here set
    // through cwd.
    RunResult r = Run({"--headless", "--frames", "1", "--screenshot", "shot.png"}, true, caller);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(caller / "shot.png")) << r.output;
}

TEST_F(App, LogFlagKeepsInfoLinesWhenTheGameTurnsThemOff) {
    // The muter scene switches info lines off as it wakes, as the shipped start-up does.
    RunResult loud = Run({"--headless", "--frames", "2", "--log", "--scene", "muter"});
    EXPECT_EQ(loud.exitCode, 0) << loud.output;
    EXPECT_EQ(loud.Lifecycle(),
              (std::vector<std::string>{"muter Awake", "muter OnEnable", "muter Start", "muter Update",
                                        "muter OnApplicationQuit", "muter OnDisable", "muter OnDestroy"}))
        << loud.output;
    RunResult quiet = Run({"--headless", "--frames", "2", "--scene", "muter"});
    EXPECT_TRUE(quiet.Lifecycle().empty()) << quiet.output;
}

TEST_F(App, ScreenshotIsWrittenAfterTheRunAndAFailedOneFailsTheRun) {
    fs::path shot = dataDir / "shot.png";
    RunResult ok = Run({"--headless", "--frames", "2", "--screenshot", shot.string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    ASSERT_TRUE(fs::exists(shot));
    // A PNG signature alone is 8 bytes, so the file must hold more than its header mark.
    EXPECT_GT(fs::file_size(shot), 8u);
    RunResult bad =
        Run({"--headless", "--frames", "1", "--screenshot", (dataDir / "no/such/dir/shot.png").string()});
    // The missing folder is the one thing wrong with this run, so the 1 comes from the failed
    // save.
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("Could not save the screenshot"), std::string::npos) << bad.output;
}

TEST_F(App, BadFlagsPrintUsageAndFail) {
    // One faulty command line and the text that must explain it.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Exit code 2 marks a bad command line, apart from the 1 of a run that failed. A step of 0.5
    // is refused while other tests run with 0.25, so the upper bound lies between them.
    for (const Case& c :
         {Case{{"--frames", "abc"}, "--frames needs a whole number"},
          Case{{"--frames", "-3"}, "--frames needs a whole number"},
          Case{{"--seconds", "x"}, "--seconds needs a number"}, Case{{"--bogus"}, "unknown flag"},
          Case{{"--step", "0"}, "--step needs a number of seconds"},
          Case{{"--step", "0.5"}, "--step needs a number of seconds"},
          Case{{"--scene"}, "missing value for --scene"}}) {
        RunResult r = Run(c.args, false);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage: sculpt_studio"), std::string::npos);
    }
}

// The shipped game left running headless: what it holds after 6,000 game-seconds is what it held after
// 600 (nothing kept per frame or per second, so no growth and no stall while a container grows).
TEST_F(App, LongHeadlessRunHoldsItsMemoryFlat) {
#ifdef GAME_SANITIZED
    // An eighth of the run at the sanitizers' pace; their quarantine of freed blocks would read as growth.
    const int every = 300;
    const char* step = "0.25";
    // Copied into a string because setenv may invalidate the pointer getenv returned. The child
    // inherits the changed variable, and the old text is put back after the run.
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", (asan + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
#else
    // 2400 frames of 0.25 s are 600 game-seconds, so the ten periods of the run make 6,000.
    const int every = 2400;
    const char* step = "0.25";
#endif
    RunResult r = Run(
        {"--content", std::string(GAME_SOURCE_DIR) + "/content", "--data-dir", dataDir.string(), "--headless",
         "--step", step, "--frames", std::to_string(10 * every), "--memory-every", std::to_string(every)},
        false);
#ifdef GAME_SANITIZED
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
#endif
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::map<int, double> residentKiB;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        int frame = 0;
        double kib = 0;
        // A result of 2 means both numbers were read; other output lines match fewer and are
        // passed over.
        if (std::sscanf(line.c_str(), "[memory] frame %d resident %lf KiB", &frame, &kib) == 2)
            residentKiB[frame] = kib;
    }
    ASSERT_EQ(residentKiB.size(), 10u) << r.output;
    // Checked first because operator[] would insert 0 for a missing frame, and a last reading of 0
    // would pass the growth limit below.
    ASSERT_TRUE(residentKiB.count(every) && residentKiB.count(10 * every)) << r.output;
    EXPECT_GT(residentKiB[every], 0.);
    // The baseline is the first report, not the launch, so loading isn't counted as growth. The
    // limit is a tenth: 200,000 KiB there allows 220,000 at the end.
    EXPECT_LE(residentKiB[10 * every], 1.10 * residentKiB[every]) << r.output;
    // A report period must be a whole number of frames.
    RunResult bad = Run({"--memory-every", "0"}, false);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--memory-every needs a whole number"), std::string::npos) << bad.output;
}

TEST_F(App, HelpPrintsUsage) {
    RunResult r = Run({"--help"}, false);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--content", "--data-dir", "--headless", "--frames", "--seconds", "--step",
                             "--screenshot", "--scene", "--help"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST_F(App, EveryDemoSceneTheHelpNamesRunsHeadless) {
    const std::string help = Run({"--help"}, false).output;
    const size_t from = help.find("demo scenes for --scene:");
    ASSERT_NE(from, std::string::npos) << help;
    std::vector<std::string> demos;
    for (size_t at = help.find("demo/", from + 5); at != std::string::npos; at = help.find("demo/", at + 1)) {
        // If the name ends the text, end is npos and substr clamps the huge length to what is
        // left.
        const size_t end = help.find_first_of(" ,(\n", at);
        demos.push_back(help.substr(at, end - at));
    }
    // Guards against a reworded help text that yields no names, where the loop below would pass
    // without running anything.
    ASSERT_GE(demos.size(), 7u) << help;
    for (const std::string& scene : demos) {
        RunResult r = Run({"--content", std::string(GAME_SOURCE_DIR) + "/content", "--data-dir",
                           dataDir.string(), "--headless", "--frames", "30", "--scene", scene},
                          false);
        EXPECT_EQ(r.exitCode, 0) << scene << "\n" << r.output;
        // Matches both "Error" and "error".
        EXPECT_EQ(r.output.find("rror"), std::string::npos) << scene << "\n" << r.output;
    }
}

TEST_F(App, ShowsTheLitProceduralSceneInAHeadlessScreenshot) {
    const fs::path shot = dataDir / "lit.png";
    RunResult r = Run({"--content", std::string(GAME_SOURCE_DIR) + "/content", "--data-dir", dataDir.string(),
                       "--headless", "--frames", "3", "--scene", "demo/lit", "--screenshot", shot.string()},
                      false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto image = engine::Image::Load(shot.string());
    ASSERT_TRUE(image) << r.output;
    // The sample points below are fixed pixel positions, so they mean something at this size
    // alone.
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    // The null device still yields an image of the right size, but not a drawn scene, so the
    // colour checks are skipped after the file checks have run.
    if (r.output.find("null device") != std::string::npos) GTEST_SKIP() << "no offscreen renderer here";
    // The clay sphere sits left of centre and is shaded: lit pixels differ from the background and from
    // each other across its face.
    const uint8_t* sky = image->At(270, 100);
    const uint8_t* clay = image->At(130, 560);
    const uint8_t* rim = image->At(130, 690);
    // Sums the differences of the three channels; bytes widen to int first, so a negative
    // difference is kept for abs.
    EXPECT_GT(std::abs(clay[0] - sky[0]) + std::abs(clay[1] - sky[1]) + std::abs(clay[2] - sky[2]), 40);
    EXPECT_GT(clay[0], clay[2]);                                             // warm clay
    EXPECT_GT(std::abs(clay[0] - rim[0]) + std::abs(clay[1] - rim[1]), 20);  // lit side vs shadow side
}

TEST_F(App, ShowsTheWidgetDemoInAHeadlessScreenshot) {
    const fs::path shot = dataDir / "ui.png";
    RunResult r = Run({"--content", std::string(GAME_SOURCE_DIR) + "/content", "--data-dir", dataDir.string(),
                       "--headless", "--frames", "3", "--scene", "demo/ui", "--screenshot", shot.string()},
                      false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto image = engine::Image::Load(shot.string());
    ASSERT_TRUE(image) << r.output;
    if (r.output.find("null device") != std::string::npos) GTEST_SKIP() << "no offscreen renderer here";
    // Count light pixels along the title's row (the rows are stored from the top): its letters are light on
    // a dark panel, so the row alternates between the two many times.
    int flips = 0;
    bool wasLight = false;
    const int titleRow = 155;
    for (int x = 60; x < 480; ++x) {
        const uint8_t* px = image->At(x, titleRow);
        // All three channels must be bright, so a strongly coloured pixel doesn't pass for a
        // letter.
        const bool light = px[0] > 180 && px[1] > 180 && px[2] > 180;
        if (light != wasLight) ++flips;
        wasLight = light;
    }
    // Starting from dark, each stroke crossed gives a flip in and a flip out, so 13 flips need at
    // least seven strokes.
    EXPECT_GT(flips, 12) << "no text drawn on the title row";
    const uint8_t* button = image->At(210, 345);  // the button face, beside its label
    // An average above 230 per channel: the sum must pass 690 out of 765.
    EXPECT_GT(button[0] + button[1] + button[2], 3 * 230);
}

}  // namespace
