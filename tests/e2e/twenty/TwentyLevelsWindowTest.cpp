// The first ten levels of the table played in one process by the scripted player, drawn on a desktop
// window's GL device: render textures, readbacks and paint surfaces live through many levels as they do
// for a person at the window. Off unless asked for (GAME_WINDOW_RUN=1 with a DISPLAY), so CI and the
// headless suite are unchanged.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "tests/e2e/twenty/ExpectedLines.h"
#include "tests/e2e/twenty/ScriptedPlayer.h"

namespace {

bool WindowRunAsked() {
    const char* display = std::getenv("DISPLAY");
    const char* asked = std::getenv("GAME_WINDOW_RUN");
    return display && *display && asked && std::string(asked) == "1";
}

class TwentyLevelsWindow : public ScriptedPlayer {
protected:
    TwentyLevelsWindow() : ScriptedPlayer("twenty_window") {}

    void SetUp() override {
        if (!WindowRunAsked()) GTEST_SKIP() << "set GAME_WINDOW_RUN=1 with a DISPLAY to play in a window";
        display_ = engine::Display::CreateWindow(540, 960, "Ten levels");
        ASSERT_TRUE(display_ && display_->GetKind() == engine::Display::Kind::Window)
            << "no window on " << std::getenv("DISPLAY");
    }
};

TEST_F(TwentyLevelsWindow, FirstTenLevelsInOneWindowProcess) {
    const std::vector<TableRow> rows = TableRows();
    ASSERT_GE(rows.size(), 10u);
    engine::Log::Capture log(false);
    ASSERT_TRUE(Launch());
    std::vector<LevelRun> runs;
    ASSERT_TRUE(PlayRows(rows, 0, 10, runs)) << failure_;
    ASSERT_EQ(runs.size(), 10u);
    for (const LevelRun& r : runs)
        EXPECT_GE(r.stars, 1) << r.name << " played well earns a star at least";
    for (const std::string& line : UnexpectedErrors(log.Lines()))
        ADD_FAILURE() << "error logged: " << line;
}

}  // namespace
