#pragma once
// A headless run of the game on the real content pack: its own data folder, a null display (the real one
// is made for screenshots only) and a world stepped at 60 frames a second.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Display.h"

class ContentScenario : public ::testing::Test {
protected:
    explicit ContentScenario(const std::string& name) {
        dataDir_ = std::filesystem::temp_directory_path() / (name + "_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::SetPersistentDataPath(dataDir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        display_ = engine::Display::CreateNull(540, 960);
        world_ = std::make_unique<engine::World>();
    }
    ~ContentScenario() override {
        world_.reset();
        display_.reset();
        engine::Content::SetRoot("");
        std::filesystem::remove_all(dataDir_);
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

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::World> world_;
};
