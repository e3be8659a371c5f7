/*
 * Gives a test its own world over an emptied temp folder. The constructor redirects the save path,
 * clears the preferences, resets the static hooks and tuning values, and only then builds the
 * world and starts the SDK. Test bodies move time with Frames, fill price lists with Unlocks and
 * Entry, and read back what reached the file with Disk. Hooks and switches are static and outlive
 * a test, so the destructor sets them again once the world is gone.
 */
#pragma once
// A world with its own save folder for the economy's unit tests, the tuning statics at their defaults and
// a UI canvas to put counters on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/hooks/GameHooks.h"
#include "services/unlocks/UnlockManager.h"
#include "services/startup/switches/ABTest3_0_0.h"

namespace economy_unit {

class EconomyWorld : public ::testing::Test {
protected:
    EconomyWorld() {
        dir_ = std::filesystem::temp_directory_path() /
               ("economy_unit_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id and test name would bring old
        // saves along, so it is removed before being created.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        GameHooks::Get() = GameHooks{};
        UnlockManager::UnlocksIndex = 2;
        UnlockManager::PriceMultiplier = 1;
        UnlockManager::RewardMultiplier = 1;
        ABTest3_0_0::_300tutorial_day3 = 0;
        ABTest3_0_0::_300decorations_coins = 0;
        engine::WorldOptions o;
        // The clock reads utcNow_ at each call, so a test can move the date by assigning it.
        o.utcClock = [this] { return utcNow_; };
        world_ = std::make_unique<engine::World>(o);
        engine::PublisherSdk::ResetInstance({}).Initialize();
    }
    ~EconomyWorld() override {
        // The world goes first, so whatever its teardown runs still finds the test's hooks and
        // folder.
        world_.reset();
        GameHooks::Get() = GameHooks{};
        ABTest3_0_0::_300tutorial_day3 = 1;
        ABTest3_0_0::_300decorations_coins = 1;
        engine::Content::SetRoot("");
        std::filesystem::remove_all(dir_);
    }

    engine::World& world() { return *world_; }
    void Frames(int n, float dt = 1.f / 60.f) { world_->RunFrames(n, dt); }

    // The value on disk (a second connection to the saved store).
    int Disk(const std::string& key, int def = -1) {
        // The default of -1 tells a key that was never written from a stored 0.
        engine::KeyValueStore disk(engine::Paths::Combine(dir_.string(), "prefs.db"));
        return disk.GetInt(key, def);
    }
    // An overlay canvas to hold UI components.
    engine::GameObject* Canvas() {
        if (!canvas_) {
            canvas_ = engine::GameObject::Create("Canvas");
            canvas_->AddComponent<engine::ui::RectTransform>();
            canvas_->AddComponent<engine::ui::Canvas>();
        }
        return canvas_;
    }
    // An unlock manager whose active list (index 2) holds these entries.
    UnlockManager* Unlocks(std::vector<UnlockManager::Unlock> entries) {
        engine::GameObject* go = engine::GameObject::Create("Unlocks");
        // Awake runs as soon as a component joins an active object, so the object stays inactive
        // until the list is filled.
        go->SetActive(false);
        auto* m = go->AddComponent<UnlockManager>();
        // Three lists make index 2 valid, matching UnlocksIndex in the constructor; 0 and 1 stay
        // empty.
        m->allUnlocks.assign(3, {});
        m->allUnlocks[2].unlocks = std::move(entries);
        go->SetActive(true);
        return m;
    }

    double utcNow_ = 1735689600.0;  // 2025-01-01 00:00 UTC
    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    engine::GameObject* canvas_ = nullptr;
};

inline UnlockManager::Unlock Entry(std::string id, int type, Currency c = Currency::Coin, int amount = 0,
                                   bool day = false) {
    return {std::move(id), static_cast<UnlockManager::UnlockType>(type), day, {c, amount}};
}

}  // namespace economy_unit
