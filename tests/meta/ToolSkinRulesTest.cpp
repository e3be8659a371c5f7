// The tool-skin rules: unlock days, the skin a day offers, each skin's state by mode, the badge count,
// and the stored record read defensively.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "meta/ToolSkinsController.h"
#include "services/startup/switches/ABTest2_8_0.h"

namespace {

// Pins down which skin belongs to which day, what state a skin is in and how a stored record is
// read. The controller is a single shared instance backed by PlayerPrefs, so the fixture clears
// both before and after each test; Forget makes the next Instance call load again from what is
// stored.
class ToolSkinRules : public ::testing::Test {
protected:
    ToolSkinRules() {
        engine::PlayerPrefs::DeleteAll();
        ToolSkinsController::Forget();
    }
    ~ToolSkinRules() override {
        ABTest2_8_0::tool_skins_rv = 0;
        ToolSkinsController::Forget();
        engine::PlayerPrefs::DeleteAll();
    }
    engine::World world_;
};

TEST_F(ToolSkinRules, DaysOfferTheSkinWhoseDayItIs) {
    // The days fit skin n arriving on day 3n - 2: Tool005 on 13, Tool008 on 22. Day 1 offers
    // nothing, day 5 falls between two skins, and day 25 is past the last.
    struct Case {
        int day;
        ToolSkinType want;
    } cases[] = {{4, ToolSkinType::Tool002}, {22, ToolSkinType::Tool008}, {1, ToolSkinType::None},
                 {5, ToolSkinType::None},    {25, ToolSkinType::None},    {13, ToolSkinType::Tool005}};
    for (const Case& c : cases)
        EXPECT_EQ(ToolSkinsController::WaitingUnlockSkin(c.day), c.want) << c.day;
}

TEST_F(ToolSkinRules, StatesByModeAndTheBadge) {
    ToolSkinsController& c = ToolSkinsController::Instance();
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool001, 1), ToolSkinState::Using);
    // Days 6 and 7 are the two sides of Tool003's unlock day.
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool003, 6), ToolSkinState::LevelLock);
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool003, 7), ToolSkinState::Unlock) << "free mode";
    ABTest2_8_0::tool_skins_rv = 1;
    // The same skin on the same day, now with the video switch on: reaching the day is no longer
    // enough, and it stays locked until UnlockSkin.
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool003, 7), ToolSkinState::RvLock);
    // By day 10 three skins are due, those of days 4, 7 and 10. Taking Tool003 leaves 2, and on
    // day 30 the seven due less the one taken give 6.
    EXPECT_EQ(c.WaitingCount(10), 3);
    c.UnlockSkin(ToolSkinType::Tool003);
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool003, 7), ToolSkinState::Unlock);
    EXPECT_EQ(c.WaitingCount(10), 2);
    EXPECT_EQ(c.WaitingCount(30), 6);
    c.setUsingSkin(ToolSkinType::Tool003);
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool003, 7), ToolSkinState::Using);
    // Only one skin is in use at a time; the first skin falls back to Unlock, even in video mode
    // and without an UnlockSkin call.
    EXPECT_EQ(c.GetSkinState(ToolSkinType::Tool001, 7), ToolSkinState::Unlock);
    engine::Log::Capture log;
    // A second unlock logs an error and adds no duplicate, so the list keeps its single entry.
    c.UnlockSkin(ToolSkinType::Tool003);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "SkinType:Tool003 has been unlocked!"));
    EXPECT_EQ(c.Model().UnlockedSkins.size(), 1u);
    // As many taken as are due: the badge hides.
    EXPECT_EQ(c.WaitingCount(4), 0);
}

TEST_F(ToolSkinRules, NamesOnlyTheEightSkins) {
    EXPECT_EQ(ToolSkinsController::GetToolSkinName(ToolSkinType::Tool001), "Default");
    EXPECT_EQ(ToolSkinsController::GetToolSkinName(ToolSkinType::Tool008), "Marble");
    EXPECT_EQ(ToolSkinsController::GetToolSkinName(ToolSkinType::None), "");
    // 9 and -1 lie just outside the range of skins and must give an empty name, not a read past
    // the ends.
    EXPECT_EQ(ToolSkinsController::GetToolSkinName(static_cast<ToolSkinType>(9)), "");
    EXPECT_EQ(ToolSkinsController::GetToolSkinName(static_cast<ToolSkinType>(-1)), "");
}

TEST_F(ToolSkinRules, StoredTextIsReadDefensively) {
    // In the third row 99 is no skin, so the default is used, and of the list only one 2 survives:
    // the repeat, the -1 and the text are dropped.
    struct Case {
        const char* text;
        ToolSkinType using_;
        size_t unlocked;
    } cases[] = {{R"({"UsingSkin":4,"UnlockedSkins":[4,2]})", ToolSkinType::Tool004, 2},
                 {"not json", ToolSkinType::Tool001, 0},
                 {R"({"UsingSkin":99,"UnlockedSkins":[2,2,-1,"x"]})", ToolSkinType::Tool001, 1},
                 {"", ToolSkinType::Tool001, 0}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetString(ToolSkinModel::SaveKey, c.text);
        // Forget comes after the text is stored and before Instance, or the controller would still
        // hold the previous row's record.
        ToolSkinsController::Forget();
        EXPECT_EQ(ToolSkinsController::Instance().usingSkin(), c.using_) << c.text;
        EXPECT_EQ(ToolSkinsController::Instance().Model().UnlockedSkins.size(), c.unlocked) << c.text;
    }
}

}  // namespace
