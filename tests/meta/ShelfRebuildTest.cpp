// Building a kept piece again refuses what it cannot build, with one logged line and nothing made.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "meta/DisplayShelfUtility.h"

namespace fs = std::filesystem;

namespace {

// Hands CreateSculpt four records it has to turn down and expects a null result, the matching log
// line and no child left under the parent. The records are filled in memory and passed straight
// in, so no slot or saved file is involved.
TEST(ShelfRebuild, RefusesAModeItCannotBuildAKeyOutsideTheShelfAndAMissingLevel) {
    const fs::path data = fs::temp_directory_path() / ("shelf_rebuild_" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Paths::SetPersistentDataPath(data.string());
    engine::World world;
    // The logged text tells the refusals apart: mode 2 comes with a well-formed key, the two bad
    // keys come with mode 0, and the last row passes both of those checks and fails only on its
    // level name.
    struct Case {
        std::string key;
        int mode;
        std::string resource, logged;
    } cases[] = {
        {"0123abcd-0000-4000-8000-00000000000a", 2, "level_hulk", "LevelMode is not Sculpt"},
        {"../../x", 0, "level_hulk", "Shelf key refused"},
        {"/etc", 0, "level_hulk", "Shelf key refused"},
        {"0123abcd-0000-4000-8000-00000000000a", 0, "level_nowhere",
         "Couldn't load level bundle:level_nowhere"},
    };
    engine::GameObject* parent = engine::GameObject::Create("Shelf");
    for (const Case& c : cases) {
        LevelRecordData r;
        r.savekey = c.key;
        r.levelMode = c.mode;
        r.levelResource = c.resource;
        // Logging is on just around the call, so the capture can see the line.
        engine::Log::SetEnabled(true);
        engine::Log::Capture cap;
        EXPECT_EQ(DisplayShelfUtility::CreateSculpt(r, parent), nullptr) << c.key;
        engine::Log::SetEnabled(false);
        EXPECT_TRUE(cap.Contains(c.logged)) << c.key;
        EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0) << c.key;
    }
    EXPECT_FALSE(fs::exists(data / "LevelRecordData" / "x"));
    fs::remove_all(data);
}

}  // namespace
