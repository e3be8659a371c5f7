// The photo album headless on the real content: a new player finishes the first level, finds its photo in
// the menu's album, replays it from the photo without changing progress, and the album then shows the
// replay's photo and stars.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelTryItPop.h"
#include "meta/OstrelButton.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "tests/e2e/ContentScenario.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "ui/EndOfGameScreen.h"
#include "ui/PolaroidWidget.h"
#include "ui/PolaroidsFiller.h"
#include "ui/UIManager.h"
#include "ui/UnlockUI.h"

using Game::GameManager;

namespace {

class AlbumScenario : public ContentScenario {
protected:
    AlbumScenario() : ContentScenario("album") {}

    // Sculpts the level on the desk to its end and taps Next; the end screen is up once this returns.
    EndOfGameScreen* PlayToTheEnd() {
        GameManager* gm = GameManager::inst;
        EXPECT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 10));
        auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
        EXPECT_NE(step, nullptr);
        if (!step) return nullptr;
        SculptUntilDone(step->sculptableBrush->sculptableMesh.Get(), step);
        world_->RunFor(0.5f);
        auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        EXPECT_NE(clear, nullptr);
        if (!clear) return nullptr;
        Tap(clear->next->GetTransform());
        EXPECT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        EXPECT_TRUE(RunUntil([&] { return end->GetGameObject()->IsActiveSelf(); }, 60 * 10));
        // The photo is taken on the offscreen GL device, so it is a real render of the piece; the rest
        // of the run stays on the null one, which draws nothing and is fast.
        bool photographed = false;
        const engine::EventToken token = EndOfGameScreen::OnShowPolaroid.Add([&] { photographed = true; });
        EXPECT_TRUE(RunUntil([&] { return photographed || end->stars[0]->IsActiveSelf(); }, 60 * 15));
        display_ = engine::Display::CreateHeadless(540, 960);
        EXPECT_TRUE(RunUntil([&] { return photographed; }, 60 * 10));
        display_ = engine::Display::CreateNull(540, 960);
        EndOfGameScreen::OnShowPolaroid.Remove(token);
        return end;
    }
    // Back in the menu, once the advert that a return to the menu may bring has been sat through.
    void BackInMenu() {
        const GameManager* gm = GameManager::inst;
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); },
                             60 * 15));
        world_->RunFor(0.5f);
        ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
        PutOffTheCalendar();
        // After a level the menu shows the map, through its guide on a first visit; the player looks and
        // comes home.
        LevelSelectionManager* sel = LevelSelectionManager::inst;
        ASSERT_NE(sel, nullptr);
        if (!RunUntil([&] { return sel->levelGuideView.Get() || sel->levelMainUIView.Get(); }, 60 * 5))
            return;
        if (sel->levelGuideView.Get()) Tap(sel->levelsButton.Get());
        LevelMainUIView* map = sel->levelMainUIView.Get();
        ASSERT_NE(map, nullptr);
        // The next level's new playing method is offered on the way: no thanks.
        LevelTryItPop* offer = nullptr;
        ASSERT_TRUE(RunUntil(
            [&] { return map->isPlayFinishAni || (offer = engine::FindObjectOfType<LevelTryItPop>()); },
            60 * 10));
        if (offer) {
            Frame();
            Tap(offer->noNeedButton.Get());
        }
        ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 5));
        Tap(map->homeButton.Get());
        ASSERT_TRUE(RunUntil([&] { return !sel->levelMainUIView.Get(); }, 10));
    }
    // Taps the menu's album button and waits for its photos.
    PolaroidsFiller* OpenAlbum() {
        UIManager* ui = UIManager::inst;
        engine::GameObject* button = ui->polaroids.Get();
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        EXPECT_TRUE(button->IsActiveInHierarchy()) << "the album button shows from the second level on";
        Tap(button->GetTransform());
        engine::GameObject* popup = ui->polaroidsPopup.Get();
        EXPECT_TRUE(popup && popup->IsActiveSelf()) << "the tap opens the album";
        auto* filler = popup ? popup->GetComponentInChildren<PolaroidsFiller>() : nullptr;
        EXPECT_NE(filler, nullptr);
        if (filler) RunUntil([&] { return !filler->IsFilling(); }, 60);
        world_->RunFor(0.5f);  // the panel's entrance
        return filler;
    }
    static int StarsShown(const PolaroidWidget* w) {
        return static_cast<int>(
            std::count_if(w->stars.begin(), w->stars.end(), [](const auto& s) { return s->IsActiveSelf(); }));
    }
};

TEST_F(AlbumScenario, TheFirstLevelsPhotoReplaysFromTheAlbumWithoutChangingProgress) {
    StartGame();
    GameManager* gm = GameManager::inst;
    UIManager* ui = UIManager::inst;
    ASSERT_NE(ui, nullptr);

    // The first level, played and claimed: its photo is taken at the end.
    EndOfGameScreen* end = PlayToTheEnd();
    ASSERT_NE(end, nullptr);
    if (GiftDistribution* box = end->giftDistributionPopup.Get())
        if (RunUntil([&] { return box->GetGameObject()->IsActiveSelf(); }, 60 * 15))
            TakeTheGift(
                box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
                [&](engine::GameObject* g) { Tap(g->GetTransform()); });
    ASSERT_TRUE(RunUntil([&] { return end->claimRV->GetGameObject()->IsActiveSelf(); }, 60 * 15));
    const int firstStars = end->GetNumStars();
    world_->RunFor(0.5f);
    Tap(end->claim.Get());
    BackInMenu();
    ASSERT_EQ(gm->GetCurrentLevel(), 1);
    const int coins = CurrencyCounter::GetCurrency(Currency::Coin);
    const auto firstPhoto = std::filesystem::last_write_time(dataDir_ / "pol_0.jpg");

    // The album holds that photo: the render of the piece with its stars.
    PolaroidsFiller* album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->widgets.size(), 1u);
    PolaroidWidget* photo = album->widgets[0].Get();
    EXPECT_EQ(photo->level, 0);
    EXPECT_EQ(StarsShown(photo), firstStars);
    ASSERT_NE(photo->polaroid->GetTexture(), nullptr);
    EXPECT_EQ(photo->polaroid->GetTexture()->GetWidth(), 512);
    EXPECT_FALSE(photo->emptyPhoto->IsActiveSelf());
    Shot("album.png", [&](const engine::Image& img) {
        auto at = [&](engine::Component* c, float fx, float fy) {
            const auto k = c->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
            const int x = static_cast<int>(k[0].x + (k[2].x - k[0].x) * fx);
            const int y = img.height - 1 - static_cast<int>(k[0].y + (k[2].y - k[0].y) * fy);
            return PixelAt(img, std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
        };
        // The sculpted head in the middle of the photo, the studio behind it, inside the white card.
        const Rgb head = at(photo->polaroid.Get(), 0.45f, 0.6f),
                  wall = at(photo->polaroid.Get(), 0.05f, 0.95f);
        const Rgb card = at(photo, 0.02f, 0.5f);
        EXPECT_GT(head.r, head.b + 35) << "the piece's clay";
        EXPECT_GT(std::abs(head.r - wall.r) + std::abs(head.g - wall.g) + std::abs(head.b - wall.b), 60)
            << "a real render, not an empty frame";
        EXPECT_GT(card.r + card.g + card.b, 690) << "the white card";
    });

    // Its replay button plays the level again, straight away, as a dry run.
    Tap(photo->playButton.Get());
    EXPECT_FALSE(ui->polaroidsPopup->IsActiveSelf()) << "the album closes for the replay";
    end = PlayToTheEnd();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(gm->isDryRun());
    EXPECT_EQ(gm->GetLoadedLevel(), 0);
    ASSERT_TRUE(RunUntil([&] { return end->continueButton->GetGameObject()->IsActiveSelf(); }, 60 * 15));
    EXPECT_FALSE(end->claimRV->GetGameObject()->IsActiveSelf()) << "a replay pays nothing";
    EXPECT_FALSE(end->claim->GetGameObject()->IsActiveInHierarchy()) << "no claim that pays nothing";
    EXPECT_FALSE(end->unlockUI->group->IsActiveSelf()) << "a replay moves no unlock";
    const int replayStars = end->GetNumStars();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("nst_0", -1), replayStars)
        << "the replay's photo replaces the first";
    EXPECT_NE(std::filesystem::last_write_time(dataDir_ / "pol_0.jpg"), firstPhoto);
    Tap(end->continueButton.Get());
    BackInMenu();
    EXPECT_EQ(gm->GetCurrentLevel(), 1) << "the replay leaves the progress where it was";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lev", -1), 1);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), coins);

    // Opened again, the album shows the replay's stars; the back key closes it.
    album = OpenAlbum();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->widgets.size(), 1u);
    EXPECT_EQ(StarsShown(album->widgets[0].Get()), replayStars);
    Feed().KeyDown(engine::Key::Escape);
    Frame();
    Feed().KeyUp(engine::Key::Escape);
    Frames(2);
    EXPECT_FALSE(ui->polaroidsPopup->IsActiveSelf());
    EXPECT_TRUE(album->widgets.empty()) << "a closed album lets its photos go";
    EXPECT_TRUE(ui->menu->IsActiveSelf());
}

}  // namespace
