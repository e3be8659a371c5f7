// Photos of finished levels: stars in the preferences, pictures as JPEG files in the data folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "ui/PolaroidsManager.h"

namespace {

class PolaroidsTest : public ::testing::Test {
protected:
    PolaroidsTest() {
        dir_ = std::filesystem::temp_directory_path() / ("polaroids_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        display_ = engine::Display::CreateNull(64, 64);
        world_ = std::make_unique<engine::World>();
        manager_ = engine::GameObject::Create("Polaroids")->AddComponent<PolaroidsManager>();
    }
    ~PolaroidsTest() override {
        world_.reset();
        display_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::World> world_;
    PolaroidsManager* manager_ = nullptr;
};

TEST_F(PolaroidsTest, APhotoKeepsItsStarsAndLoadsBackAtItsSize) {
    engine::RenderTexture rt(32, 16, 16);
    rt.Create();
    manager_->SavePolaroid(&rt, 3, 2);
    EXPECT_TRUE(PolaroidsManager::HasPolaroid(3));
    EXPECT_FALSE(PolaroidsManager::HasPolaroid(2));
    EXPECT_EQ(PolaroidsManager::GetPolaroidJpgFilename(3), (dir_ / "pol_3.jpg").string());
    int stars = -1;
    auto tex = PolaroidsManager::LoadPolaroid(3, stars);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(tex->GetWidth(), 32);
    EXPECT_EQ(tex->GetHeight(), 16);
    // A replay with fewer stars overwrites the count.
    manager_->SavePolaroid(&rt, 3, 1);
    PolaroidsManager::LoadPolaroid(3, stars);
    EXPECT_EQ(stars, 1);
}

TEST_F(PolaroidsTest, MissingOrBrokenPicturesGiveNoTextureButKeepTheStars) {
    manager_->SavePolaroid(nullptr, 1, 3);
    int stars = -1;
    EXPECT_EQ(PolaroidsManager::LoadPolaroid(1, stars), nullptr);
    EXPECT_EQ(stars, 3);
    std::ofstream(dir_ / "pol_1.jpg") << "not a picture";
    EXPECT_EQ(PolaroidsManager::LoadPolaroid(1, stars), nullptr);
    EXPECT_EQ(PolaroidsManager::LoadPolaroid(7, stars), nullptr);
    EXPECT_EQ(stars, 0);
}

TEST_F(PolaroidsTest, DeleteAllRemovesThePicturesAndLeavesTheStars) {
    engine::RenderTexture rt(8, 8, 16);
    rt.Create();
    for (int level = 0; level < 3; ++level)
        manager_->SavePolaroid(&rt, level, level);
    PolaroidsManager::DeleteAll(2);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pol_0.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pol_1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pol_2.jpg"));
    EXPECT_TRUE(PolaroidsManager::HasPolaroid(0));
}

}  // namespace
