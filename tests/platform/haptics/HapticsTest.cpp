/*
 * Checks haptics through the call history, so no rumble hardware is needed. Each test plays
 * presets, constants or stops, then reads the last recorded call: its text, its clamped values and
 * whether it counted as played. The world test at the end shows that the history starts afresh
 * with a new world.
 */
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The tests share one Haptics instance, so the switch and the history are reset before each test.
// TearDown turns it on again because one test leaves it off.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetEnabled(true);
        h.ClearHistory();
    }
    void TearDown() override { h.SetEnabled(true); }
    Haptics& h = Haptics::Instance();
};

TEST_F(HapticsTest, EveryPresetIsLoggedByName) {
    const std::pair<HapticPreset, const char*> cases[] = {
        {HapticPreset::Selection, "Haptics: preset selection"},
        {HapticPreset::Success, "Haptics: preset success"},
        {HapticPreset::Warning, "Haptics: preset warning"},
        {HapticPreset::Failure, "Haptics: preset failure"},
        {HapticPreset::LightImpact, "Haptics: preset light impact"},
        {HapticPreset::MediumImpact, "Haptics: preset medium impact"},
        {HapticPreset::HeavyImpact, "Haptics: preset heavy impact"},
        {HapticPreset::RigidImpact, "Haptics: preset rigid impact"},
        {HapticPreset::SoftImpact, "Haptics: preset soft impact"},
    };
    for (auto& [preset, text] : cases) {
        h.PlayPreset(preset);
        ASSERT_TRUE(h.LastCall());
        EXPECT_EQ(h.LastCall()->ToString(), text);
        EXPECT_TRUE(h.LastCall()->played);
        const RumblePattern p = Haptics::PatternOf(preset);
        EXPECT_GT(p.seconds, 0.f) << text;
        // Both motor strengths of a preset must stay at or below full strength, 1.
        EXPECT_LE(std::max(p.low, p.high), 1.f) << text;
    }
    // One entry per preset played; this holds as long as the history limit is not below the number
    // of rows.
    EXPECT_EQ(h.History().size(), std::size(cases));
}

TEST_F(HapticsTest, ConstantIsClampedAndLogged) {
    h.PlayConstant(0.15f, 0.42f, 0.5f);
    EXPECT_EQ(h.LastCall()->ToString(), "Haptics: constant intensity 0.15 sharpness 0.42 duration 0.50s");
    // Out-of-range values are brought to the nearest end of 0 to 1: 3 becomes 1 and -1 becomes 0.
    h.PlayConstant(3.f, -1.f, 1.f);
    EXPECT_FLOAT_EQ(h.LastCall()->intensity, 1.f);
    EXPECT_FLOAT_EQ(h.LastCall()->sharpness, 0.f);
    // A zero duration is still recorded, but as not played.
    h.PlayConstant(1.f, 1.f, 0.f);
    EXPECT_FALSE(h.LastCall()->played);  // nothing to play
}

TEST_F(HapticsTest, DisabledSkipsPatternsButStopsStillArrive) {
    h.SetEnabled(false);
    h.PlayPreset(HapticPreset::HeavyImpact);
    EXPECT_FALSE(h.LastCall()->played);
    EXPECT_EQ(h.LastCall()->ToString(), "Haptics: preset heavy impact (off)");
    h.PlayConstant(1, 1, 1);
    EXPECT_FALSE(h.LastCall()->played);
    // Stop ignores the switch: it counts as played and its text has no "(off)".
    h.Stop();
    EXPECT_EQ(h.LastCall()->kind, HapticCall::Kind::Stop);
    EXPECT_TRUE(h.LastCall()->played);
    EXPECT_EQ(h.LastCall()->ToString(), "Haptics: stop");
}

TEST_F(HapticsTest, NoRumbleDeviceWithoutJoystickSubsystem) {
    EXPECT_FALSE(h.AttachRumbleDevice());
    EXPECT_FALSE(h.HasRumbleDevice());
    h.PlayPreset(HapticPreset::Success);  // logged only
    // Played means the call was let through, not that a motor moved.
    EXPECT_TRUE(h.LastCall()->played);
}

TEST_F(HapticsTest, SharpnessMovesWeightToTheFastMotor) {
    // Intensity and duration are the same in both patterns, so the shift from low to high comes
    // from sharpness alone.
    const RumblePattern soft = Haptics::PatternOf(1.f, 0.f, 1.f);
    const RumblePattern sharp = Haptics::PatternOf(1.f, 1.f, 1.f);
    EXPECT_GT(soft.low, soft.high);
    EXPECT_GT(sharp.high, sharp.low);
}

TEST_F(HapticsTest, HistoryIsBounded) {
    // Goes ten past the limit; the history must stay at the limit instead of growing.
    for (size_t i = 0; i < Haptics::kHistoryLimit + 10; ++i)
        h.Stop();
    EXPECT_EQ(h.History().size(), Haptics::kHistoryLimit);
}

}  // namespace
}  // namespace engine

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(HapticsWorld, FreshHistoryWithEveryWorld) {
    {
        World world;
        Haptics::Instance().PlayPreset(HapticPreset::Success);
        EXPECT_EQ(Haptics::Instance().History().size(), 1u);
        EXPECT_FALSE(Haptics::Instance().HasRumbleDevice());  // headless: logged only
    }
    World world;
    // The first world left one entry behind, so an empty list means the history did not carry
    // over.
    EXPECT_TRUE(Haptics::Instance().History().empty());
}

}  // namespace
}  // namespace engine
