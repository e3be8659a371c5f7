#pragma once
// The shipped game booted headless on the real content, for the economy scenarios: start-up, the main
// scene with its HUD and services, the studio and the first level.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"

namespace economy_test {

// Boots the game from its first scene in `dataDir` and steps it frame by frame.
class Game {
public:
    explicit Game(const std::filesystem::path& dataDir, bool headlessDisplay = false) {
        engine::Paths::SetPersistentDataPath(dataDir.string());
        engine::PlayerPrefs::Reload();
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        display_ = headlessDisplay ? engine::Display::CreateHeadless(540, 960)
                                   : engine::Display::CreateNull(540, 960);
        world_ = std::make_unique<engine::World>();
    }
    ~Game() {
        world_.reset();
        display_.reset();
        engine::Content::SetRoot("");
    }

    // Start-up gate, main scene, the economy services and the coin counter on screen.
    bool Boot() {
        if (!engine::SceneManager::LoadScene("start")) return false;
        return RunUntil(
            [] {
                auto* gm = ::Game::GameManager::inst;
                return gm && gm->GetLevel() && Rewarder::Instance() && UnlockManager::Instance() &&
                       CurrencyCounter::FindCounter(Currency::Coin) && gm->GetShop();
            },
            60 * 20);
    }
    template <class F>
    bool RunUntil(F cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    void Frame() {
        world_->Step(1.f / 60.f);
        if (display_) display_->Present();
    }
    // The same moment drawn again, nothing moved.
    void Redraw() {
        world_->Step(0.f);
        if (display_) display_->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // A press and release on the centre of a UI object, through the event system.
    void Tap(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        auto* rt = go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rt) return;
        const auto c = rt->GetWorldCorners();
        const engine::Vec2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        world_->GetInputFeed().PointerDown(at);
        Frame();
        world_->GetInputFeed().PointerUp(at);
        Frame();
    }
    engine::Display* GetDisplay() { return display_.get(); }

private:
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::World> world_;
};

// What is on disk, read through a second connection to the saved store.
inline int SavedInt(const std::string& key, int def = -1) {
    engine::KeyValueStore disk(engine::Paths::Combine(engine::Paths::PersistentDataPath(), "prefs.db"));
    return disk.GetInt(key, def);
}
inline std::string SavedString(const std::string& key) {
    engine::KeyValueStore disk(engine::Paths::Combine(engine::Paths::PersistentDataPath(), "prefs.db"));
    return disk.GetString(key, "");
}

inline std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace economy_test
