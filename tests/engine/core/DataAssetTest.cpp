/*
 * Checks when a data asset's lifecycle callbacks run, and what happens when an asset of an
 * unregistered type is copied. Palette appends each callback to the list behind Calls(), which the
 * fixture empties before each test. A test can then compare the list with an exact sequence and
 * clear it between phases. The fixture's World is stepped to carry out a queued destroy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace assets {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct Palette : engine::DataAsset {
    int shades = 2;
    void Awake() override { Calls().push_back("Awake"); }
    void OnEnable() override { Calls().push_back("OnEnable"); }
    void OnDisable() override { Calls().push_back("OnDisable"); }
    void OnDestroy() override { Calls().push_back("OnDestroy"); }
};

// Made by a loader but never registered.
struct Loose : engine::DataAsset {};

}  // namespace assets

ENGINE_TYPE(assets::Palette, "Assets.Palette", engine::DataAsset) {
    t.Field("shades", &assets::Palette::shades);
}

namespace {

using assets::Calls;

class DataAssetTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    engine::World world;
};

TEST_F(DataAssetTest, CallbacksRunAtCreationAndAtDestruction) {
    using List = std::vector<std::string>;
    auto* byType = engine::DataAsset::CreateInstance<assets::Palette>();
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(Calls(), (List{"Awake", "OnEnable"}));
    Calls().clear();
    auto* byName = engine::DataAsset::CreateInstance("Assets.Palette");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(Calls(), (List{"Awake", "OnEnable"}));
    Calls().clear();
    engine::Destroy(byName);
    // Destroy only queues the asset. The step ends the frame, and that is when both callbacks run,
    // disable first.
    world.Step(0.01f);
    EXPECT_EQ(Calls(), (List{"OnDisable", "OnDestroy"}));
}

TEST_F(DataAssetTest, CopyOfAnUnregisteredAssetIsAnError) {
    // Adopt takes over the unique_ptr, so the pointer it returns is only borrowed and the test
    // must not delete it.
    auto* loose = engine::DataAsset::Adopt(std::make_unique<assets::Loose>());
    ASSERT_NE(loose, nullptr);
    engine::Log::Capture cap;
    // Loose has no ENGINE_TYPE block, so the copy is refused with a null result and a logged
    // error.
    EXPECT_EQ(engine::Instantiate(static_cast<const engine::DataAsset*>(loose)), nullptr);
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "not registered"));
}

}  // namespace
