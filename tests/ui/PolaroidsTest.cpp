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
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "ui/PolaroidWidget.h"
#include "ui/PolaroidsFiller.h"
#include "ui/PolaroidsManager.h"

namespace {

// Gives each test an empty data folder, cleared preferences, a null display and a world with a
// PolaroidsManager. The folder name holds the process id, so test processes running side by side
// do not overwrite each other's pictures.
class PolaroidsTest : public ::testing::Test {
protected:
    PolaroidsTest() {
        dir_ = std::filesystem::temp_directory_path() / ("polaroids_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        // The path has to be set before the reload, so that the preferences follow the new folder;
        // DeleteAll then drops the keys held, and no test starts with recorded stars.
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        display_ = engine::Display::CreateNull(64, 64);
        world_ = std::make_unique<engine::World>();
        manager_ = engine::GameObject::Create("Polaroids")->AddComponent<PolaroidsManager>();
    }
    ~PolaroidsTest() override {
        // The world goes before the display, so objects holding textures are destroyed while the
        // display still exists. The folder is removed last, once nothing is left that could write
        // to it.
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
    // Width and height differ, so a swap of the two would show in the loaded size.
    engine::RenderTexture rt(32, 16, 16);
    rt.Create();
    // The arguments are picture, level and stars. Level 3 with 2 stars also catches a mix-up,
    // since HasPolaroid(2) has to be false.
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
    // Without a picture the stars are still recorded: loading gives no texture, yet reports 3.
    manager_->SavePolaroid(nullptr, 1, 3);
    int stars = -1;
    EXPECT_EQ(PolaroidsManager::LoadPolaroid(1, stars), nullptr);
    EXPECT_EQ(stars, 3);
    std::ofstream(dir_ / "pol_1.jpg") << "not a picture";
    EXPECT_EQ(PolaroidsManager::LoadPolaroid(1, stars), nullptr);
    // Level 7 was never saved. The output is set to 0, not left at the 3 of the earlier call, so
    // callers need not clear it themselves.
    EXPECT_EQ(PolaroidsManager::LoadPolaroid(7, stars), nullptr);
    EXPECT_EQ(stars, 0);
}

TEST_F(PolaroidsTest, DeleteAllRemovesThePicturesAndLeavesTheStars) {
    engine::RenderTexture rt(8, 8, 16);
    rt.Create();
    for (int level = 0; level < 3; ++level)
        manager_->SavePolaroid(&rt, level, level);
    // The argument is an exclusive upper bound: 2 removes the pictures of levels 0 and 1 and keeps
    // that of level 2.
    PolaroidsManager::DeleteAll(2);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pol_0.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pol_1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pol_2.jpg"));
    // Level 0 was saved with zero stars and its picture is gone, so HasPolaroid has to go by the
    // recorded entry, not by the file or by a positive count.
    EXPECT_TRUE(PolaroidsManager::HasPolaroid(0));
}

// The album: a scroll view whose content holds the filler, and a hidden photo template beside it.
class AlbumTest : public PolaroidsTest {
protected:
    AlbumTest() {
        gm_ = engine::GameObject::Create("GameManager")->AddComponent<Game::GameManager>();
        // Its start reads the save; the tests set the counters after it.
        world_->Step(1.f / 60.f);
        album_ = engine::GameObject::Create("Album");
        // The album stays closed while it is put together, because opening it starts the filling,
        // which needs the template and scale assigned at the end of this constructor.
        album_->SetActive(false);
        album_->AddComponent<engine::ui::ScrollRect>();
        auto* content = engine::GameObject::Create("Content", album_->GetTransform());
        filler_ = content->AddComponent<PolaroidsFiller>();
        auto* tmpl = engine::GameObject::Create("Template", album_->GetTransform());
        tmpl->SetActive(false);
        auto* w = tmpl->AddComponent<PolaroidWidget>();
        w->polaroid =
            engine::GameObject::Create("Photo", tmpl->GetTransform())->AddComponent<engine::ui::RawImage>();
        w->emptyPhoto = engine::GameObject::Create("Empty", tmpl->GetTransform());
        w->playButton =
            engine::GameObject::Create("Replay", tmpl->GetTransform())->AddComponent<engine::ui::Button>();
        for (int i = 0; i < 3; ++i)
            w->stars.emplace_back(engine::GameObject::Create("Star", tmpl->GetTransform()));
        filler_->widgetTemplate = w;
        filler_->widgetsScale = engine::Vec3(0.5f);
    }
    // Records a photo through the manager from a small temporary render texture, which lives only
    // until the call returns.
    void Photograph(int level, int stars) {
        engine::RenderTexture rt(16, 16, 16);
        rt.Create();
        manager_->SavePolaroid(&rt, level, stars);
    }
    // Opens the album and lets it fill; the levels of its photos, in order.
    std::vector<int> Open() {
        album_->SetActive(true);
        // The limit of 20 frames keeps a filler that never finishes from hanging the test. At one
        // photo per frame it is ample for the few photos used here.
        for (int i = 0; i < 20 && filler_->IsFilling(); ++i)
            world_->Step(1.f / 60.f);
        return Levels();
    }
    std::vector<int> Levels() const {
        std::vector<int> out;
        for (const auto& w : filler_->widgets)
            if (w.Get()) out.push_back(w->level);
        return out;
    }
    // Counts the stars by their own active flag, so the result does not depend on whether the
    // album above them is open.
    static int StarsShown(const PolaroidWidget* w) {
        int n = 0;
        for (const auto& s : w->stars)
            n += s->IsActiveSelf() ? 1 : 0;
        return n;
    }
    Game::GameManager* gm_ = nullptr;
    engine::GameObject* album_ = nullptr;
    PolaroidsFiller* filler_ = nullptr;
};

TEST_F(AlbumTest, ListsEarlierLevelsWithAPhotoInOrderOnePerFrame) {
    // The star count follows from the level, so a mismatched pair is noticed: level 1 gets 1 + 1 =
    // 2 stars, level 3 gets 1 + 0 = 1. Level 2 is left out on purpose to make a gap.
    for (int level : {0, 1, 3, 4, 5, 6})
        Photograph(level, 1 + level % 3);
    gm_->SetCountersForTests(5, 5, 5);
    int filled = 0;
    PolaroidsFiller* heard = nullptr;
    auto token = PolaroidsFiller::OnGlobalFilled.Add([&](PolaroidsFiller* f) {
        ++filled;
        heard = f;
    });
    // Opened by hand instead of through Open(), which would run past the first frame that is
    // checked here.
    album_->SetActive(true);
    world_->Step(1.f / 60.f);
    EXPECT_EQ(Levels().size(), 1u) << "the photos are read a frame apart";
    EXPECT_EQ(filled, 0);
    for (int i = 0; i < 10 && filler_->IsFilling(); ++i)
        world_->Step(1.f / 60.f);
    // Level 2 has no photo; 5 and 6 are not played yet in this save.
    EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 3, 4}));
    // The event comes once for the whole album, after the last photo, and carries the filler that
    // finished.
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(heard, filler_);
    PolaroidsFiller::OnGlobalFilled.Remove(token);
    for (const auto& w : filler_->widgets) {
        EXPECT_EQ(w->GetTransform()->GetParent(), filler_->GetTransform());
        EXPECT_FLOAT_EQ(w->GetTransform()->GetLocalScale().x, 0.5f);
        EXPECT_TRUE(w->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(StarsShown(w.Get()), 1 + w->level % 3) << "level " << w->level;
        EXPECT_NE(w->polaroid->GetTexture(), nullptr);
        EXPECT_FALSE(w->emptyPhoto->IsActiveSelf());
    }
}

TEST_F(AlbumTest, ReopeningRebuildsWithTheNewStarsAndMissingPicturesShowEmptyFrames) {
    Photograph(0, 3);
    Photograph(1, 2);
    gm_->SetCountersForTests(2, 2, 2);
    ASSERT_EQ(Open(), (std::vector<int>{0, 1}));
    PolaroidWidget* first = filler_->widgets[0].Get();
    // Closing empties the widget list, so the image is fetched beforehand and read again before
    // another frame runs.
    engine::ui::RawImage* photo = first->polaroid.Get();
    album_->SetActive(false);
    EXPECT_EQ(photo->GetTexture(), nullptr) << "a closed album holds no pictures";
    EXPECT_TRUE(filler_->widgets.empty());

    // Level 0 replayed for one star; the pictures deleted from the debug options.
    Photograph(0, 1);
    // Only level 0 lies below the bound of 1. Its frame turns empty while its new star count
    // stays, and level 1 keeps its picture.
    PolaroidsManager::DeleteAll(1);
    ASSERT_EQ(Open(), (std::vector<int>{0, 1})) << "no photo twice";
    first = filler_->widgets[0].Get();
    EXPECT_EQ(StarsShown(first), 1);
    EXPECT_EQ(first->polaroid->GetTexture(), nullptr);
    EXPECT_TRUE(first->emptyPhoto->IsActiveSelf());
    EXPECT_NE(filler_->widgets[1]->polaroid->GetTexture(), nullptr);
}

TEST_F(AlbumTest, APhotosButtonAsksForItsLevel) {
    Photograph(0, 2);
    Photograph(1, 2);
    gm_->SetCountersForTests(2, 2, 2);
    ASSERT_EQ(Open().size(), 2u);
    std::vector<int> asked;
    auto token = PolaroidWidget::OnPlay.Add([&](int level) { asked.push_back(level); });
    // Pressed in reverse order, so the expected {1, 0} shows that each button carries its own
    // level.
    filler_->widgets[1]->playButton->onClick.Invoke();
    filler_->widgets[0]->playButton->onClick.Invoke();
    PolaroidWidget::OnPlay.Remove(token);
    EXPECT_EQ(asked, (std::vector<int>{1, 0}));
}

TEST_F(AlbumTest, NothingIsListedWithoutATemplateOrAPlayedLevel) {
    Photograph(0, 2);
    // Level 0 has a photo, but with the counters at 0 no level counts as played, so none is
    // listed.
    gm_->SetCountersForTests(0, 0, 0);
    EXPECT_TRUE(Open().empty());
    album_->SetActive(false);
    gm_->SetCountersForTests(1, 1, 1);
    // With the counters at 1, level 0 would now be listed, so the missing template alone keeps the
    // album empty. The filled event must stay silent too.
    filler_->widgetTemplate = nullptr;
    int filled = 0;
    auto token = PolaroidsFiller::OnGlobalFilled.Add([&](PolaroidsFiller*) { ++filled; });
    EXPECT_TRUE(Open().empty());
    PolaroidsFiller::OnGlobalFilled.Remove(token);
    EXPECT_EQ(filled, 0);
}

}  // namespace
