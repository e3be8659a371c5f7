/*
 * Points the engine at the fixture folder before each test and restores the default afterwards, so
 * tests can load by short names.
 */
#pragma once
// A fresh world over the test content folder.

#include <gtest/gtest.h>

#include <memory>

#include "engine/content/AssetBundle.h"
#include "engine/content/BuildList.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "tests/engine/content/TestTypes.h"

namespace contenttest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(GAME_SOURCE_DIR) / "tests/engine/content/fixtures/content";
}

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the reload, which would otherwise run against the previous root.
        engine::Content::SetRoot(FixtureRoot());
        engine::BuildList::Reload();
        Recorder::Events().clear();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // Bundles and resources go while the world still exists, and the build list reloads last,
        // after the root is reset.
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::Resources::UnloadAll();
        world.reset();
        engine::Content::SetRoot({});
        engine::BuildList::Reload();
    }
    std::filesystem::path BundlePath(const char* name) const { return engine::Content::BundlesDir() / name; }

    std::unique_ptr<engine::World> world;
};

}  // namespace contenttest
