// The menu as the player's home, headless on the real content: the cheer at the end of a step, the mud
// flying into the clay bar, the popup chain on the return to the menu, the level map with its locks, cloud
// and VIP level, and the pointing hand of a first visit.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "meta/DailyRewardUI.h"
#include "meta/LevelCloundView.h"
#include "meta/LevelIconItem.h"
#include "meta/LevelItemView.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelNode.h"
#include "meta/LevelProgressBarView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelSelectionScreen.h"
#include "meta/LevelTryItPop.h"
#include "meta/LevelUnitManger.h"
#include "meta/NewScrollMovePage.h"
#include "meta/OstrelButton.h"
#include "meta/VipLevelIconItem.h"
#include "meta/VipUnlockScreen.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/rewards/Rewarder.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "tests/e2e/ContentScenario.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "ui/AndroidBackButton.h"
#include "ui/CurrencyTip.h"
#include "ui/EndEmojiPopup.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GameMenuPopupManager.h"
#include "ui/GiftDistribution.h"
#include "ui/GuideView.h"
#include "ui/HandTutorialView.h"
#include "ui/TipsJarPopup.h"
#include "ui/TryPlaceStepPopup.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

class MapScenario : public ContentScenario {
protected:
    MapScenario() : ContentScenario("map") {}

    // Plays the level on the desk to its end, as a player does, up to the end screen.
    void PlayToTheEnd(EndOfGameScreen*& end) {
        GameManager* gm = GameManager::inst;
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 10));
        auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
        ASSERT_NE(step, nullptr);
        SculptUntilDone(step->sculptableBrush->sculptableMesh.Get(), step);
        world_->RunFor(0.5f);
        auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        ASSERT_NE(clear, nullptr);
        Tap(clear->next->GetTransform());
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
        end = UIManager::inst->endOfGame.Get();
        ASSERT_TRUE(RunUntil([&] { return end->GetGameObject()->IsActiveSelf(); }, 60 * 10));
    }
    // ... and claims its reward.
    void PlayAndClaim() {
        GameManager* gm = GameManager::inst;
        EndOfGameScreen* end = nullptr;
        PlayToTheEnd(end);
        if (HasFatalFailure()) return;
        // The first level's gift comes before the claim.
        if (GiftDistribution* box = end->giftDistributionPopup.Get()) {
            if (RunUntil([&] { return box->GetGameObject()->IsActiveSelf(); }, 60 * 15))
                TakeTheGift(
                    box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
                    [&](engine::GameObject* g) { Tap(g->GetTransform()); });
        }
        ASSERT_TRUE(RunUntil([&] { return end->claimRV->GetGameObject()->IsActiveSelf(); }, 60 * 15));
        world_->RunFor(0.5f);
        Tap(end->claim.Get());
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); },
                             60 * 15));
    }

    // A returning player nine levels in: the first cloud gone, the coin branch after the fifth level
    // still unpaid, the VIP video branch and the VIP level after the ninth open, the map's guide seen.
    void BootNineLevelsIn(int coins, bool guideSeen = true, int selected = 9) {
        nlohmann::json rows = nlohmann::json::array();
        for (int id = 1; id <= 20; ++id) {
            const bool open = id == 6 || id == 10 || id == 11;
            const int state = open ? 2 : id <= 9 ? 3 : 0;
            rows.push_back(
                {{"levelId", id}, {"state", state}, {"star", state == 3 ? 2 : 0}, {"isCosted", false}});
        }
        engine::PlayerPrefs::SetInt("CloundLockedLevel", 12);
        engine::PlayerPrefs::SetInt("lev", 9);
        engine::PlayerPrefs::SetInt("day", 10);
        Boot(rows, selected, coins, guideSeen);
    }
    // A returning player on the given level of the table: every level before it done, the branches
    // before it open and unpaid, the ones after it locked; the cloud where the model puts it.
    void BootAtLevel(int current, int coins) {
        const auto& table = LevelTable();
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& row : table) {
            const int id = row.value("id", 0);
            const bool branch = row.value("isBranch", false);
            const int state = id == current ? 2 : id > current ? 0 : branch ? 2 : 3;
            rows.push_back(
                {{"levelId", id}, {"state", state}, {"star", state == 3 ? 2 : 0}, {"isCosted", false}});
        }
        // The game's level list follows the table: the level's index is its place in it.
        engine::PlayerPrefs::SetInt("SelectionScreenLevel", current - 1);
        engine::PlayerPrefs::SetInt("lev", current - 1);
        engine::PlayerPrefs::SetInt("day", current);
        Boot(rows, current, coins, true);
    }
    static const nlohmann::json& LevelTable() {
        static const nlohmann::json table = [] {
            std::ifstream in(GAME_SOURCE_DIR "/content/resources/json/LevelConfigGP_Base.json");
            nlohmann::json t = nlohmann::json::parse(in);
            return t.is_array() ? t : t.begin().value();
        }();
        return table;
    }
    void Boot(const nlohmann::json& rows, int selected, int coins, bool guideSeen) {
        engine::PlayerPrefs::SetString("LevelData", rows.dump());
        engine::PlayerPrefs::SetInt("CurSelectedLevel", selected);
        engine::PlayerPrefs::SetInt("LevelGuide", guideSeen ? 1 : 0);
        engine::PlayerPrefs::SetInt("Coin", coins);
        engine::PlayerPrefs::Save();
        ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
        ASSERT_TRUE(RunUntil(
            [] {
                GameManager* gm = GameManager::inst;
                return gm && UIManager::inst && !gm->IsBuilding() && gm->GetLevel() &&
                       gm->GetState() == GameManager::State::Menu && Rewarder::Instance();
            },
            60 * 20));
        ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
        // The day's calendar greets the player; later.
        PutOffTheCalendar();
    }
    // The levels button of the menu opens the map, with no guide once it has been seen.
    LevelMainUIView* OpenMap() {
        LevelSelectionManager* sel = LevelSelectionManager::inst;
        if (!sel || !sel->levelsButton.Get()) return nullptr;
        if (!RunUntil([&] { return sel->levelsButton->GetGameObject()->IsActiveInHierarchy(); }, 60 * 5))
            return nullptr;
        Tap(sel->levelsButton.Get());
        LevelMainUIView* map = sel->levelMainUIView.Get();
        EXPECT_EQ(sel->levelGuideView.Get(), nullptr);
        if (!map || !RunUntil([&] { return map->isPlayFinishAni; }, 60 * 10)) return nullptr;
        return map;
    }
    // Drags the map, a finger's stroke at a time, until the entry stands inside the scrolled area.
    void ScrollIntoView(LevelMainUIView* map, LevelItemView* entry) {
        engine::ui::RectTransform* vp = map->scrollRect->GetViewport();
        for (int stroke = 0; stroke < 30; ++stroke) {
            const auto v = vp->GetWorldCorners();
            const float low = v[0].y, high = v[1].y;
            const float y = CentreOf(entry->itemBtn->GetGameObject()).y;
            const float margin = (high - low) * 0.2f;
            if (y > low + margin && y < high - margin) break;
            const float step = std::clamp((low + high) * 0.5f - y, -250.f, 250.f);
            const engine::Vec2 from((v[0].x + v[2].x) * 0.5f, (low + high) * 0.5f - step * 0.5f);
            std::vector<engine::Vec2> path;
            for (int i = 1; i <= 12; ++i)
                path.push_back(from + engine::Vec2(0.f, step * static_cast<float>(i) / 12.f));
            Drag(path);
            map->scrollRect->StopMovement();
            // The list settles inside its bounds before the finger looks again.
            Frames(20);
        }
        const auto v = vp->GetWorldCorners();
        const engine::Vec2 at = CentreOf(entry->itemBtn->GetGameObject());
        const float y = at.y;
        // The mouse comes to rest over the entry, as it does before a click.
        Feed().PointerMove(at);
        Frame();
        EXPECT_GT(y, v[0].y);
        EXPECT_LT(y, v[1].y);
    }
    // The back key, as Esc on the desktop.
    void Back() {
        Feed().KeyDown(engine::Key::Escape);
        Frame();
        Feed().KeyUp(engine::Key::Escape);
        Frame();
        Frame();
    }
    // The map opened and scrolled to a level's entry.
    LevelItemView* OpenMapAt(int levelId, LevelMainUIView*& map) {
        map = OpenMap();
        LevelItemView* entry = map ? map->Entry(levelId) : nullptr;
        if (entry) ScrollIntoView(map, entry);
        return entry;
    }
    static bool Costed(int levelId) {
        const auto rows = nlohmann::json::parse(engine::PlayerPrefs::GetString("LevelData", "[]"));
        for (const auto& r : rows)
            if (r.value("levelId", 0) == levelId) return r.value("isCosted", false);
        return false;
    }
    // How far the list stands outside its scrolled area (0 when it fills the viewport as it should).
    static float OutOfBounds(LevelMainUIView* map) {
        const engine::Rect view = map->scrollRect->GetViewBounds();
        const engine::Rect list = map->scrollRect->GetContentBounds();
        return std::max({0.f, list.YMin() - view.YMin(), view.YMax() - list.YMax()});
    }
    bool Playing(const std::string& level) {
        GameManager* gm = GameManager::inst;
        return RunUntil(
            [&] {
                return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding() &&
                       gm->GetLevelData() && gm->GetLevelData()->GetName() == level;
            },
            60 * 15);
    }
};

TEST_F(MapScenario, AStepEndsWithACheerTheMudFliesAndTheMenuRunsItsChain) {
    StartGame();
    GameManager* gm = GameManager::inst;
    UIManager* ui = UIManager::inst;
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 10));
    auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    // The clay bar shows with the molding step; sculpting sends the mud pieces flying into it.
    ASSERT_NE(ui->ClayBar.Get(), nullptr);
    EXPECT_TRUE(ui->ClayBar->GetGameObject()->IsActiveSelf());
    const float fillAtStart = ui->ClayFill();
    SculptUntilDone(step->sculptableBrush->sculptableMesh.Get(), step);
    ASSERT_FALSE(ui->FlyingPieces().empty());
    EXPECT_EQ(ui->FlyingPieces().front(), 1);
    world_->RunFor(3.5f);
    EXPECT_GT(ui->ClayFill(), fillAtStart + 0.1f);
    ASSERT_NE(ui->LineImg.Get(), nullptr);
    EXPECT_FLOAT_EQ(ui->LineImg->GetFillAmount(), ui->ClayFill());

    // Next ends the step: its cheer pops up with a face and a word, and goes by itself.
    auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clear, nullptr);
    Tap(clear->next->GetTransform());
    EndEmojiPopup* cheer = nullptr;
    ASSERT_TRUE(
        RunUntil([&] { return (cheer = engine::FindObjectOfType<EndEmojiPopup>()) != nullptr; }, 60 * 3));
    engine::Ref<EndEmojiPopup> cheerRef(cheer);
    Frame();
    ASSERT_NE(cheer->emojiImage.Get(), nullptr);
    EXPECT_NE(cheer->emojiImage->GetTexture(), nullptr);
    EXPECT_NE(cheer->emojiImage2->GetTexture(), nullptr);
    EXPECT_GE(cheer->ShownEmoji(), 1);
    EXPECT_LE(cheer->ShownEmoji(), 10);
    ASSERT_TRUE(RunUntil([&] { return !cheerRef.Get(); }, 60 * 3));
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
}

TEST_F(MapScenario, AfterTheFirstLevelTheChainRunsAndTheMapOpensWithTheNextLevelUnlocked) {
    StartGame();
    GameManager* gm = GameManager::inst;
    UIManager* ui = UIManager::inst;
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    ASSERT_NE(sel, nullptr);
    PlayAndClaim();
    EXPECT_EQ(gm->GetDay(), 1);

    // The chain after a level, in its order; the level screen is its last step.
    GameMenuPopupManager* chain = ui->menuPopupManager.Get();
    ASSERT_NE(chain, nullptr);
    const std::vector<std::string> afterLevel = {"ShowTurorialShop", "ShowTipsJarPopup", "ShowAuction",
                                                 "ShowRevenge",      "ShowClayPopup",    "ShowShop",
                                                 "ShowLevelPopup"};
    EXPECT_EQ(chain->Queued(), afterLevel);
    ASSERT_TRUE(RunUntil([&] { return chain->Ran() == afterLevel && !chain->IsRunning(); }, 60 * 3));

    // The day's calendar comes up in the menu first; the level screen waits until the player claims.
    DailyRewardUI* calendar = DailyRewardUI::Find();
    ASSERT_NE(calendar, nullptr);
    if (RunUntil([&] { return calendar->IsOpen(); }, 60 * 10)) {
        world_->RunFor(1.f);
        EXPECT_EQ(sel->levelGuideView.Get(), nullptr);
        EXPECT_EQ(sel->levelMainUIView.Get(), nullptr);
        // Claimed, the calendar offers its video next; the player says later.
        engine::GameObject* claim =
            engine::GameObject::Find("UI/Screens/DailyReward/Calendar/Panel/ClaimButton");
        ASSERT_NE(claim, nullptr);
        Tap(claim->GetTransform());
        world_->RunFor(1.f);
        engine::GameObject* later = engine::GameObject::Find(
            "UI/Screens/DailyReward/Calendar/Panel/ClaimRVButton_DONTAPPLY/NoNeedButton");
        if (later && later->IsActiveInHierarchy()) Tap(later->GetTransform());
        ASSERT_TRUE(RunUntil([&] { return !calendar->IsOpen(); }, 60 * 10));
    }
    // A first visit: the guide lifts the levels button over a dimmed menu and points at it.
    GuideView* guide = nullptr;
    // (an interstitial may hold the menu for a few seconds first)
    ASSERT_TRUE(RunUntil([&] { return (guide = sel->levelGuideView.Get()) != nullptr; }, 60 * 10));
    ASSERT_NE(guide->handTipTran.Get(), nullptr);
    EXPECT_TRUE(guide->handTipTran->GetGameObject()->IsActiveSelf());
    ASSERT_NE(sel->levelsButton.Get(), nullptr);
    EXPECT_TRUE(sel->levelsButton->GetTransform()->IsChildOf(guide->GetTransform()));
    Frame();
    auto* levelsRect = sel->levelsButton->GetComponent<engine::ui::RectTransform>();
    const auto lifted = levelsRect->GetWorldCorners();
    Shot("menu_guide.png", [&](const engine::Image& img) {
        // The menu is dimmed around the lifted button, which is on the screen and lit.
        const Rgb corner = PixelAt(img, 4, 4);
        EXPECT_LT(corner.r + corner.g + corner.b, 300);
        const int x = static_cast<int>((lifted[0].x + lifted[2].x) * 0.5f);
        const int y = static_cast<int>((lifted[0].y + lifted[2].y) * 0.5f);
        ASSERT_TRUE(x > 0 && x < img.width && y > 0 && y < img.height)
            << "the lifted button is off the screen";
        const Rgb button = PixelAt(img, x, img.height - 1 - y);
        EXPECT_GT(button.r + button.g + button.b, corner.r + corner.g + corner.b + 150)
            << "the button is dimmed";
    });

    // The tap on the button puts it back in its place and opens the map.
    engine::Transform* menuRoot = ui->menu->GetTransform();
    Tap(sel->levelsButton.Get());
    EXPECT_EQ(sel->levelGuideView.Get(), nullptr);
    EXPECT_TRUE(sel->levelsButton->GetTransform()->IsChildOf(menuRoot));
    Frame();
    // Lifted, it kept the place it has in the menu.
    const auto home = levelsRect->GetWorldCorners();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(lifted[i].x, home[i].x, 1.f) << "corner " << i;
        EXPECT_NEAR(lifted[i].y, home[i].y, 1.f) << "corner " << i;
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelGuide", 0), 1);
    LevelMainUIView* map = sel->levelMainUIView.Get();
    ASSERT_NE(map, nullptr);
    LevelUnitManger* model = LevelUnitManger::Instance();
    LevelItemView* first = map->Entry(1);
    LevelItemView* second = map->Entry(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The opening plays the stars of the level done, then unlocks the next one.
    std::vector<int> starEvents;
    auto starToken = LevelMainUIView::OnStarEffect.Add([&](int i) { starEvents.push_back(i); });
    EXPECT_TRUE(map->maskObj->IsActiveSelf());
    EXPECT_TRUE(second->IsLocked());
    // The next level brings a new playing method: its try-it offer comes last; no thanks goes on.
    LevelTryItPop* offer = nullptr;
    std::vector<std::string> offered;
    auto offerToken = LevelMainUIView::ProcessesPopup.Add([&](std::string m, int) { offered.push_back(m); });
    ASSERT_TRUE(
        RunUntil([&] { return (offer = engine::FindObjectOfType<LevelTryItPop>()) != nullptr; }, 60 * 10));
    LevelMainUIView::ProcessesPopup.Remove(offerToken);
    Frame();
    EXPECT_EQ(offered, std::vector<std::string>{"painting"});
    ASSERT_NE(offer->titleTxt.Get(), nullptr);
    EXPECT_NE(offer->titleTxt->GetText().find("UNLOCKED"), std::string::npos);
    Shot("try_it_popup.png", [](const engine::Image& img) {
        // The cream panel in the middle.
        const Rgb mid = PixelAt(img, img.width / 2, img.height / 2);
        EXPECT_GT(mid.r + mid.g + mid.b, 550);
    });
    EXPECT_FALSE(map->isPlayFinishAni);
    Tap(offer->noNeedButton.Get());
    ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 3));
    LevelMainUIView::OnStarEffect.Remove(starToken);
    EXPECT_FALSE(map->maskObj->IsActiveSelf());
    EXPECT_EQ(first->Data()->state(), ELevelState::Completed);
    EXPECT_GE(first->Data()->data->star, 1);
    EXPECT_EQ(static_cast<int>(starEvents.size()), first->Data()->data->star);
    EXPECT_EQ(second->Data()->state(), ELevelState::Unlocked);
    EXPECT_FALSE(second->IsLocked());
    EXPECT_EQ(model->curUnlockedId, 2);
    // The cloud sits over the first cloud level; nothing above it is built.
    EXPECT_NE(model->cloundLockedLevelId, 0);
    EXPECT_NE(map->Entry(model->cloundLockedLevelId), nullptr);
    for (LevelNode* n : model->MainLevelList()) {
        if (n->config.clound > 0 && n->id() != model->cloundLockedLevelId) {
            EXPECT_EQ(map->Entry(n->id()), nullptr) << n->config.name;
        }
    }
    // The level table's picture of each level is on its entry.
    EXPECT_NE(second->IconSprite(), nullptr);
    Shot("level_map.png", [](const engine::Image& img) {
        // The pale title band over the top, the sky beside the entries below it.
        const Rgb band = PixelAt(img, img.width / 2, 12);
        EXPECT_GT(band.r + band.g + band.b, 650);
        const Rgb sky = PixelAt(img, 20, img.height * 2 / 5);
        EXPECT_GT(sky.b, sky.r + 30);
    });

    // Waiting brings the pointing hand to the current level; a tap before restarts the wait.
    world_->RunFor(3.f);
    TapAt({5.f, 5.f});
    world_->RunFor(3.f);
    EXPECT_EQ(map->Hand(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return map->Hand() != nullptr; }, 60 * 4));
    EXPECT_TRUE(map->Hand()->GetTransform()->IsChildOf(second->GetTransform()));
    ASSERT_TRUE(RunUntil([&] { return map->Hand() == nullptr; }, 60 * 4));

    // The home button closes the map; the menu shows its levels button.
    Tap(map->homeButton.Get());
    Frame();
    EXPECT_EQ(sel->levelMainUIView.Get(), nullptr);
    EXPECT_TRUE(sel->levelsButton->GetGameObject()->IsActiveSelf());
    // It opens again at once now (no guide); Esc, the back key, goes home too.
    Tap(sel->levelsButton.Get());
    map = sel->levelMainUIView.Get();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 10));
    EXPECT_EQ(sel->levelGuideView.Get(), nullptr);
    Back();
    EXPECT_EQ(sel->levelMainUIView.Get(), nullptr);
    // In the menu it asks whether to quit; again, and the question goes.
    auto* backKey = engine::FindObjectOfType<Game::AndroidBackButton>();
    ASSERT_NE(backKey, nullptr);
    engine::GameObject* quit = backKey->quitGamePopup.Get();
    ASSERT_NE(quit, nullptr);
    Back();
    EXPECT_TRUE(quit->IsActiveSelf());
    Shot("quit_popup.png", [](const engine::Image& img) {
        // The cream panel over the dimmed menu.
        const Rgb panel = PixelAt(img, img.width / 6, img.height / 2);
        EXPECT_GT(panel.r + panel.g + panel.b, 650);
    });
    Back();
    EXPECT_FALSE(quit->IsActiveSelf());
    EXPECT_EQ(gm->GetState(), GameManager::State::Menu);
    // A tap on the next level on the map plays it.
    Tap(sel->levelsButton.Get());
    map = sel->levelMainUIView.Get();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 10));
    Tap(map->Entry(2)->itemBtn.Get());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding(); },
                         60 * 15));
    EXPECT_EQ(gm->GetLevelData()->GetName(), "alien");
    EXPECT_TRUE(sel->isSelected);
    EXPECT_EQ(model->curLevelId, 2);
    EXPECT_EQ(sel->levelMainUIView.Get(), nullptr);
    // Back in a level leaves it for the menu.
    world_->RunFor(1.f);
    Back();
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 15));
}

TEST_F(MapScenario, TheFirstTapOnTheLevelsButtonLiftsItUnderTheGuideAndTheSecondOpensTheMap) {
    BootNineLevelsIn(100, /*guideSeen=*/false);
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    ASSERT_NE(sel, nullptr);
    engine::ui::Button* levels = sel->levelsButton.Get();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(RunUntil([&] { return levels->GetGameObject()->IsActiveInHierarchy(); }, 60 * 5));
    const auto home = levels->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    Tap(levels);
    GuideView* guide = sel->levelGuideView.Get();
    ASSERT_NE(guide, nullptr) << "a first visit shows the guide";
    EXPECT_EQ(sel->levelMainUIView.Get(), nullptr);
    Frame();
    // The button the guide points at is there to be tapped, where it was.
    EXPECT_TRUE(levels->GetGameObject()->IsActiveInHierarchy());
    EXPECT_TRUE(levels->GetTransform()->IsChildOf(guide->GetTransform()));
    const auto lifted = levels->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(lifted[0].x, home[0].x, 1.f);
    EXPECT_NEAR(lifted[2].y, home[2].y, 1.f);
    // Through its bob the hand points into the button, and the bubble leaves the button in sight.
    auto inside = [](const engine::Vec3& p, const auto& c) {
        return p.x > c[0].x && p.x < c[2].x && p.y > c[0].y && p.y < c[2].y;
    };
    for (int i = 0; i < 4; ++i) {
        world_->RunFor(0.13f);
        EXPECT_TRUE(inside(guide->handTipTran->GetPosition(), lifted)) << "frame " << i;
    }
    const auto bubble = guide->guideTipObj->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const bool apart = bubble[2].x <= lifted[0].x || bubble[0].x >= lifted[2].x ||
                       bubble[2].y <= lifted[0].y || bubble[0].y >= lifted[2].y;
    EXPECT_TRUE(apart) << "the bubble covers the button";
    Tap(levels);
    EXPECT_EQ(sel->levelGuideView.Get(), nullptr);
    EXPECT_NE(sel->levelMainUIView.Get(), nullptr) << "the second tap opens the map";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelGuide", 0), 1);
}

TEST_F(MapScenario, ACoinLockedBranchIsBoughtWithTheCoinsItCostsAndPlayed) {
    BootNineLevelsIn(100);
    LevelMainUIView* map = nullptr;
    LevelItemView* swan = OpenMapAt(6, map);
    ASSERT_NE(swan, nullptr);
    ASSERT_TRUE(swan->coinObj->IsActiveSelf());
    EXPECT_EQ(swan->coinNum->GetText(), "300");
    EXPECT_FALSE(swan->rvObj->IsActiveSelf());

    // Short of coins: a toast says so and nothing is spent or entered.
    Tap(swan->itemBtn.Get());
    CurrencyTip* tip = engine::FindObjectOfType<CurrencyTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->notEnoughTipObj->IsActiveSelf());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 100);
    EXPECT_FALSE(Costed(6));
    world_->RunFor(1.5f);
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::Menu);
    EXPECT_EQ(LevelSelectionManager::inst->levelMainUIView.Get(), map);

    // With enough, the price is paid once however often the entry is tapped, and the level plays.
    CurrencyCounter::AddCurrency(Currency::Coin, 400, true, true, false);
    Tap(swan->itemBtn.Get());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 200);
    EXPECT_TRUE(Costed(6));
    EXPECT_FALSE(swan->coinObj->IsActiveSelf());
    tip = engine::FindObjectOfType<CurrencyTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->costedTipObj->IsActiveSelf());
    EXPECT_TRUE(map->maskObj->IsActiveSelf());
    world_->RunFor(1.1f);
    Tap(swan->itemBtn.Get());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 200);
    ASSERT_TRUE(Playing("swan"));
    EXPECT_EQ(LevelUnitManger::Instance()->curLevelId, 6);
    EXPECT_EQ(LevelSelectionManager::inst->levelMainUIView.Get(), nullptr);
}

TEST_F(MapScenario, AVideoLockedVipBranchOpensThroughItsUnlockScreenForOneVideo) {
    BootNineLevelsIn(0);
    LevelMainUIView* map = nullptr;
    LevelItemView* dragon = OpenMapAt(10, map);
    ASSERT_NE(dragon, nullptr);
    ASSERT_TRUE(dragon->rvObj->IsActiveSelf());
    EXPECT_FALSE(dragon->coinObj->IsActiveSelf());
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    VipUnlockScreen* screen = sel->vipScreen->GetComponent<VipUnlockScreen>();
    ASSERT_NE(screen, nullptr);
    const int index = LevelUnitManger::Instance()->GetLevelIndexByLevelName("dragon");
    const int before = sel->SelectionScreenLevel;
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();

    // The VIP customer's screen comes up over the map, with no video yet; later comes after a moment
    // and goes back to the map with nothing paid.
    Tap(dragon->itemBtn.Get());
    EXPECT_FALSE(sdk.IsAdvertShowing());
    ASSERT_TRUE(sel->vipScreen->IsActiveInHierarchy());
    EXPECT_EQ(sel->SelectionScreenLevel, index);
    EXPECT_FALSE(screen->laterButton->GetGameObject()->IsActiveSelf());
    world_->RunFor(screen->laterDelay + 0.2f);
    ASSERT_TRUE(screen->laterButton->GetGameObject()->IsActiveSelf());
    Shot("vip_unlock.png", [](const engine::Image& img) {
        // Its cream panel over the dimmed map.
        const Rgb panel = PixelAt(img, img.width / 6, img.height / 2);
        EXPECT_GT(panel.r + panel.g + panel.b, 650);
        const Rgb dim = PixelAt(img, img.width - 8, img.height / 2);
        EXPECT_LT(dim.r + dim.g + dim.b, panel.r + panel.g + panel.b - 150);
    });
    Tap(screen->laterButton.Get());
    EXPECT_FALSE(sel->vipScreen->IsActiveSelf());
    EXPECT_EQ(sel->SelectionScreenLevel, before);
    EXPECT_EQ(sel->levelMainUIView.Get(), map);
    EXPECT_FALSE(Costed(10));

    // A video that breaks off opens nothing; the screen stays for another try.
    world_->RunFor(1.1f);
    Tap(dragon->itemBtn.Get());
    ASSERT_TRUE(sel->vipScreen->IsActiveInHierarchy());
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
    Tap(screen->startButton.Get());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(sdk.CurrentAdvert()->placement, "vip");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    world_->RunFor(1.f);
    EXPECT_FALSE(Costed(10));
    EXPECT_TRUE(sel->vipScreen->IsActiveInHierarchy());
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::Menu);

    // Watched, it pays the branch's video lock too: one video, then the level, and no second asking.
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    Tap(screen->startButton.Get());
    Tap(screen->startButton.Get());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    int videos = 1;
    bool showing = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool now = sdk.IsAdvertShowing();
            if (now && !showing) ++videos;
            showing = now;
            return GameManager::inst->GetState() == GameManager::State::Playing;
        },
        60 * 15));
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(Costed(10));
    EXPECT_TRUE(sel->levelCompleteData.IsVipOpen(index));
    ASSERT_TRUE(Playing("dragon"));
    EXPECT_EQ(LevelUnitManger::Instance()->curLevelId, 10);
    EXPECT_FALSE(sel->vipScreen->IsActiveSelf());
}

// The try-it offers of a map opening after a level that unlocked a branch or a playing method.
class TryItScenario : public MapScenario {
protected:
    // Back from the level on the desk, finished: the end screen has told the game, the menu is up.
    void FinishTheDeskLevel(const std::string& name) {
        GameManager* gm = GameManager::inst;
        ASSERT_EQ(gm->GetLevelData()->GetName(), name);
        gm->LevelCompleted(3);
    }
    // The levels button opens the map; its opening plays up to the first offer.
    LevelTryItPop* OpenMapToAnOffer() {
        LevelSelectionManager* sel = LevelSelectionManager::inst;
        if (!RunUntil([&] { return sel->levelsButton->GetGameObject()->IsActiveInHierarchy(); }, 60 * 5))
            return nullptr;
        Tap(sel->levelsButton.Get());
        map_ = sel->levelMainUIView.Get();
        return map_ ? NextOffer() : nullptr;
    }
    LevelTryItPop* NextOffer() {
        LevelTryItPop* offer = nullptr;
        if (!RunUntil([&] { return (offer = engine::FindObjectOfType<LevelTryItPop>()) != nullptr; },
                      60 * 25))
            return nullptr;
        // Past the button's guard against a tap of the last popup.
        world_->RunFor(0.4f);
        return offer;
    }
    static bool Shows(const engine::Ref<engine::GameObject>& g) { return g.Get() && g->IsActiveSelf(); }
    LevelMainUIView* map_ = nullptr;
};

// A video branch's offer: a broken-off video keeps it up with nothing paid; a watched one pays the branch
// and plays it, and the offer goes.
TEST_F(TryItScenario, AVideoBranchsOfferPlaysItsLevelOnceTheVideoIsWatched) {
    BootAtLevel(17, 2500);
    FinishTheDeskLevel("wizard");
    std::vector<std::pair<int, std::string>> entered;
    auto enteredToken = LevelMainUIView::BranchNewLevelSelection.Add(
        [&](int id, std::string from) { entered.emplace_back(id, from); });
    int effects = 0;
    auto effectToken = LevelMainUIView::OnShowUnlockEffect.Add([&] { ++effects; });
    LevelTryItPop* offer = OpenMapToAnOffer();
    ASSERT_NE(offer, nullptr);
    engine::Ref<LevelTryItPop> ref(offer);
    ASSERT_NE(offer->levelItemView.Get(), nullptr);
    EXPECT_EQ(offer->levelItemView->Data()->id(), 18);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(offer->titleTxt->GetText(), "NEW LEVEL!");
    EXPECT_TRUE(Shows(offer->rv_root));
    EXPECT_FALSE(Shows(offer->cost_root));
    EXPECT_EQ(offer->allCurrencyTxt->GetText(), "2.5k");
    EXPECT_EQ(offer->levelIcon->GetTexture(),
              engine::Resources::Load<engine::Texture2D>("LevelSelectionScreen/photo/dino"));
    // The offer is asked once: a later opening would not show it again.
    EXPECT_FALSE(offer->levelItemView->Data()->IsShowUnlockPop());
    EXPECT_FALSE(map_->isPlayFinishAni);

    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
    Tap(offer->tryItButton.Get());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(sdk.CurrentAdvert()->placement, "level_unlock_rv");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    world_->RunFor(1.f);
    ASSERT_NE(ref.Get(), nullptr) << "a broken-off video closed the offer";
    EXPECT_FALSE(Costed(18));
    EXPECT_FALSE(map_->isPlayFinishAni);
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::Menu);

    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    Tap(offer->tryItButton.Get());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    ASSERT_TRUE(Playing("dino"));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(Costed(18));
    EXPECT_EQ(LevelUnitManger::Instance()->curLevelId, 18);
    EXPECT_EQ(LevelSelectionManager::inst->levelMainUIView.Get(), nullptr);
    EXPECT_EQ(entered, (std::vector<std::pair<int, std::string>>{{18, "levelSelectionPage"}}));
    LevelMainUIView::BranchNewLevelSelection.Remove(enteredToken);
    LevelMainUIView::OnShowUnlockEffect.Remove(effectToken);
}

// Two offers after one level, the branch's first: its no thanks brings the method's offer, whose try it
// plays that level at once, a level with no price.
TEST_F(TryItScenario, NoThanksBringsTheNextOfferAndTryItPlaysAFreeLevelAtOnce) {
    BootAtLevel(12, 100);
    FinishTheDeskLevel("owl");
    std::vector<std::string> said;
    auto popupToken = LevelMainUIView::ProcessesPopup.Add(
        [&](std::string m, int id) { said.push_back("popup " + m + " " + std::to_string(id)); });
    auto keepToken = LevelMainUIView::ProcessesKeepOn.Add(
        [&](std::string m, int id) { said.push_back("keep on " + m + " " + std::to_string(id)); });
    auto breakToken = LevelMainUIView::ProcessesBreakOff.Add(
        [&](std::string m, int id) { said.push_back("break off " + m + " " + std::to_string(id)); });
    LevelTryItPop* bear = OpenMapToAnOffer();
    ASSERT_NE(bear, nullptr);
    engine::Ref<LevelTryItPop> bearRef(bear);
    int musicStops = 0;
    auto musicToken = LevelMainUIView::OnStopMusic.Add([&] { ++musicStops; });
    EXPECT_EQ(bear->levelItemView->Data()->id(), 13);
    EXPECT_TRUE(Shows(bear->cost_root));
    EXPECT_FALSE(Shows(bear->rv_root));
    EXPECT_EQ(bear->cost_text->GetText(), "500");
    // Short of coins: a toast, and the offer stays.
    Tap(bear->tryItButton.Get());
    CurrencyTip* tip = engine::FindObjectOfType<CurrencyTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->notEnoughTipObj->IsActiveSelf());
    world_->RunFor(2.f);
    ASSERT_NE(bearRef.Get(), nullptr);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 100);
    EXPECT_TRUE(said.empty()) << "a branch's offer tells nothing of a method";

    Tap(bear->noNeedButton.Get());
    EXPECT_EQ(bearRef.Get(), nullptr);
    LevelTryItPop* pirate = NextOffer();
    ASSERT_NE(pirate, nullptr);
    engine::Ref<LevelTryItPop> pirateRef(pirate);
    EXPECT_EQ(pirate->levelItemView->Data()->id(), 14);
    EXPECT_NE(pirate->titleTxt->GetText().find("\n UNLOCKED"), std::string::npos);
    EXPECT_EQ(pirate->levelIcon->GetTexture(),
              engine::Resources::Load<engine::Texture2D>("PlayingMethod/stickers"));
    // A method's offer comes with the map's sparkle.
    EXPECT_TRUE(map_->isPlayEffect);
    EXPECT_TRUE(map_->particalEffect->IsActiveSelf());
    EXPECT_FALSE(map_->isPlayFinishAni);
    EXPECT_EQ(musicStops, 0);
    Tap(pirate->tryItButton.Get());
    EXPECT_EQ(pirateRef.Get(), nullptr);
    // Entering the level stops the map's music.
    EXPECT_EQ(musicStops, 1);
    LevelMainUIView::OnStopMusic.Remove(musicToken);
    ASSERT_TRUE(Playing("pirate"));
    EXPECT_FALSE(Costed(13));
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 100);
    EXPECT_EQ(said, (std::vector<std::string>{"popup stickers 14", "keep on stickers 14"}));
    EXPECT_EQ(engine::FindObjectOfType<LevelTryItPop>(), nullptr);
    LevelMainUIView::ProcessesPopup.Remove(popupToken);
    LevelMainUIView::ProcessesKeepOn.Remove(keepToken);
    LevelMainUIView::ProcessesBreakOff.Remove(breakToken);
}

// Try it on the first of two offers: its coin price paid, its level plays and the offer queued behind it
// never shows, not even while the level is being built.
TEST_F(TryItScenario, TryItOnTheFirstOfferSkipsTheOneQueuedBehindIt) {
    BootAtLevel(12, 600);
    FinishTheDeskLevel("owl");
    LevelTryItPop* bear = OpenMapToAnOffer();
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->levelItemView->Data()->id(), 13);
    LevelNode* pirate = LevelUnitManger::Instance()->GetLevelNode(14);
    ASSERT_TRUE(pirate->IsShowUnlockPop());
    Tap(bear->tryItButton.Get());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 100);
    EXPECT_TRUE(Costed(13));
    bool second = false;
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (LevelTryItPop* p : engine::FindObjectsOfType<LevelTryItPop>())
                if (p->levelItemView.Get() && p->levelItemView->Data()->id() == 14) second = true;
            return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding();
        },
        60 * 15));
    EXPECT_EQ(gm->GetLevelData()->GetName(), "bear");
    EXPECT_FALSE(second) << "the method's offer came after the branch was entered";
    EXPECT_EQ(engine::FindObjectOfType<LevelTryItPop>(), nullptr);
    EXPECT_TRUE(pirate->IsShowUnlockPop()) << "an offer not shown is still due";
}

// The opening after a level that moved the cloud, one show at a time: the level's stars, the cloud
// parting (which builds the levels it hid), the unlocks, main level first, then the offer.
TEST_F(TryItScenario, TheOpeningPlaysTheStarsTheCloudTheUnlocksAndThenTheOffer) {
    BootAtLevel(17, 100);
    FinishTheDeskLevel("wizard");
    std::vector<std::string> seen;
    auto starToken =
        LevelMainUIView::OnStarEffect.Add([&](int i) { seen.push_back("star " + std::to_string(i)); });
    auto cloudToken =
        LevelMainUIView::OnLevelCloundUnlockEvent.Add([&](int cloud, bool byItself, int current) {
            seen.push_back("cloud " + std::to_string(cloud) + (byItself ? " by itself " : " ") +
                           std::to_string(current));
        });
    auto offerToken = LevelMainUIView::OnShowUnlockEffect.Add([&] { seen.push_back("offer"); });
    LevelMainUIView* map = nullptr;
    // An entry hides its own look while its unlock popup stands in for it; the cloud has no entry.
    auto unlockToken = LevelMainUIView::OnItemUnlockEffect.Add([&] {
        std::string which = "unlock";
        for (int id : {18, 19})
            if (LevelItemView* e = map ? map->Entry(id) : nullptr)
                if (!e->GetTransform()->Find("root")->GetGameObject()->IsActiveSelf())
                    which += " " + std::to_string(id);
        seen.push_back(which);
    });
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    ASSERT_TRUE(RunUntil([&] { return sel->levelsButton->GetGameObject()->IsActiveInHierarchy(); }, 60 * 5));
    Tap(sel->levelsButton.Get());
    map = sel->levelMainUIView.Get();
    ASSERT_NE(map, nullptr);
    // Built up to the cloud as it was shown last; the level past it comes with the parting.
    EXPECT_EQ(map->cloundLockId, 19);
    ASSERT_NE(map->Entry(19), nullptr);
    EXPECT_EQ(map->Entry(20), nullptr);
    const float before = map->contentRect->GetAnchoredPosition().y;
    ASSERT_TRUE(RunUntil([&] { return engine::FindObjectOfType<LevelTryItPop>() != nullptr; }, 60 * 25));
    EXPECT_EQ(seen, (std::vector<std::string>{"star 0", "star 1", "star 2", "cloud 3 by itself 19", "unlock",
                                              "unlock 19", "unlock 18", "offer"}));
    ASSERT_NE(map->Entry(20), nullptr);
    EXPECT_EQ(map->cloundLockId, 20);
    // The cloud sits over its new level, drawn over everything; the list has scrolled on towards it.
    LevelCloundView* cloud = map->cloundView.Get();
    ASSERT_NE(cloud, nullptr);
    EXPECT_GT(cloud->GetTransform()->GetLocalPosition().y,
              map->Entry(20)->GetTransform()->GetLocalPosition().y);
    EXPECT_EQ(cloud->GetTransform(), map->contentRect->GetTransform()->GetChild(
                                         map->contentRect->GetTransform()->GetChildCount() - 1));
    EXPECT_LT(map->contentRect->GetAnchoredPosition().y, before - 100.f);
    LevelMainUIView::OnStarEffect.Remove(starToken);
    LevelMainUIView::OnLevelCloundUnlockEvent.Remove(cloudToken);
    LevelMainUIView::OnShowUnlockEffect.Remove(offerToken);
    LevelMainUIView::OnItemUnlockEffect.Remove(unlockToken);
}

// Each entry draws its level as the model has it: the lock, the frame, the glow of the current level,
// the price still to pay, the stars won and the level's own picture; only open levels take taps.
TEST_F(MapScenario, EachEntryDrawsItsLevelsStatePriceAndPicture) {
    BootNineLevelsIn(100);
    LevelMainUIView* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto shown = [](const engine::Ref<engine::GameObject>& g) { return g.Get() && g->IsActiveSelf(); };
    LevelUnitManger* model = LevelUnitManger::Instance();
    int drawn = 0;
    for (const auto& [id, ref] : map->levelItemDic) {
        LevelItemView* e = ref.Get();
        ASSERT_NE(e, nullptr);
        LevelNode* n = e->Data();
        const ELevelState s = n->state();
        const bool locked = s == ELevelState::Locked || s == ELevelState::UnlockAni;
        const bool done = s == ELevelState::Completed;
        const bool open = s == ELevelState::Unlocked;
        const std::string at = "level " + std::to_string(id);
        EXPECT_EQ(shown(e->lockedObj), locked) << at;
        EXPECT_EQ(shown(e->unlockedObj), open) << at;
        EXPECT_EQ(shown(e->completedObj), done) << at;
        EXPECT_EQ(e->bg->GetTexture(), locked ? e->lockedSprite.Get() : e->unlockedSprite.Get()) << at;
        EXPECT_EQ(e->itemBtn->GetInteractable(), !locked) << at;
        EXPECT_EQ(shown(e->unlockEffect), open && id == model->curUnlockedId) << at;
        const bool unpaid = !locked && !n->IsCosted();
        EXPECT_EQ(shown(e->coinObj), unpaid && n->config.lockConfig() == LockType::Coin) << at;
        EXPECT_EQ(shown(e->rvObj), unpaid && n->config.lockConfig() == LockType::Rv) << at;
        EXPECT_FALSE(shown(e->timeObj)) << at;
        EXPECT_FALSE(shown(e->debugObj)) << at;
        for (size_t i = 0; i < e->starObjs.size(); ++i)
            EXPECT_EQ(shown(e->starObjs[i]), done && static_cast<int>(i) < n->data->star)
                << at << " star " << i;
        EXPECT_EQ(e->IconSprite(),
                  engine::Resources::Load<engine::Texture2D>("LevelSelectionScreen/photo/" + n->config.name))
            << at;
        const bool dark = e->icon->GetColor().r < 0.5f;
        EXPECT_EQ(dark, locked && n->config.silhouette) << at;
        ++drawn;
    }
    // The fixture's map: done levels, the coin branch, the video branch, the current level, locked ones
    // with a silhouette among them.
    auto* swan = map->Entry(6);
    auto* dragon = map->Entry(10);
    auto* bear = map->Entry(13);
    ASSERT_TRUE(swan && dragon && bear && map->Entry(11) && map->Entry(9));
    EXPECT_EQ(swan->coinNum->GetText(), "300");
    EXPECT_TRUE(shown(dragon->rvObj));
    EXPECT_TRUE(bear->IsLocked() && bear->Data()->config.silhouette);
    EXPECT_EQ(model->curUnlockedId, 11);
    EXPECT_TRUE(shown(map->Entry(11)->unlockEffect));
    EXPECT_EQ(map->Entry(9)->Data()->data->star, 2);
    EXPECT_EQ(drawn, 13);
}

// Main levels climb straight up, leaving room for a method's badge; branches step off to alternating sides
// from the first to the right at every opening, each with a bar leaning back to its main level.
TEST_F(MapScenario, BranchesStepOffToAlternatingSidesAndMainLevelsClimb) {
    BootNineLevelsIn(100);
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    for (int opening = 0; opening < 2; ++opening) {
        LevelMainUIView* map = OpenMap();
        ASSERT_NE(map, nullptr);
        auto pos = [&](int id) { return map->Entry(id)->GetTransform()->GetLocalPosition(); };
        const std::string at = "opening " + std::to_string(opening);
        // The coin branch after 5, the video branch after 9, the branch after 12.
        const struct {
            int branch, main;
            float side;
        } branches[] = {{6, 5, 1.f}, {10, 9, -1.f}, {13, 12, 1.f}};
        for (const auto& b : branches) {
            EXPECT_NEAR(pos(b.branch).x - pos(b.main).x, b.side * map->offsetX, 0.5f)
                << at << " " << b.branch;
            LevelItemView* e = map->Entry(b.branch);
            ASSERT_FALSE(e->_progressViews.empty());
            // The bar's far end points back towards the main level.
            const auto c =
                e->_progressViews.back()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
            const float lean = (c[0].x + c[3].x) * 0.5f - (c[1].x + c[2].x) * 0.5f;
            EXPECT_LT(lean * b.side, -1.f) << at << " bar of " << b.branch;
        }
        for (int id = 2; id <= 12; ++id) {
            LevelItemView* e = map->Entry(id);
            if (e->Data()->IsBranch()) continue;
            LevelItemView* pre = map->Entry(e->Data()->preLevelId());
            const bool badge = !e->Data()->config.playingMethod.empty();
            const float gap = e->spacePosY + e->itemHeight + (badge ? e->methodHeight + e->spacePosY : 0.f);
            EXPECT_NEAR(pos(id).x, pos(pre->Data()->id()).x, 0.5f) << at << " level " << id;
            EXPECT_NEAR(pos(id).y - pos(pre->Data()->id()).y, gap, 0.5f) << at << " level " << id;
            EXPECT_EQ(e->progressBarType, ELevelBarType::Vertical) << at << " level " << id;
        }
        EXPECT_EQ(map->Entry(6)->progressBarType, ELevelBarType::Right);
        EXPECT_EQ(map->Entry(10)->progressBarType, ELevelBarType::Left);
        Tap(map->homeButton.Get());
        Frame();
        ASSERT_EQ(sel->levelMainUIView.Get(), nullptr);
    }
}

// Paying a coin price holds the entry for a moment before the level starts; a map closed in that moment
// starts nothing, and the price stays paid.
TEST_F(MapScenario, AMapClosedWhileACoinPriceIsTakenStartsNoLevel) {
    BootNineLevelsIn(400);
    LevelMainUIView* map = nullptr;
    LevelItemView* swan = OpenMapAt(6, map);
    ASSERT_NE(swan, nullptr);
    GameManager* gm = GameManager::inst;
    const std::string desk = gm->GetLevelData()->GetName();
    Tap(swan->itemBtn.Get());
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 100);
    ASSERT_TRUE(Costed(6));
    world_->RunFor(0.5f);
    Back();
    ASSERT_EQ(LevelSelectionManager::inst->levelMainUIView.Get(), nullptr);
    world_->RunFor(2.5f);
    EXPECT_EQ(gm->GetState(), GameManager::State::Menu);
    EXPECT_EQ(gm->GetLevelData()->GetName(), desk);
    // Paid, the level plays at the next tap with nothing more to pay.
    swan = OpenMapAt(6, map);
    ASSERT_NE(swan, nullptr);
    EXPECT_FALSE(swan->coinObj->IsActiveSelf());
    Tap(swan->itemBtn.Get());
    ASSERT_TRUE(Playing("swan"));
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 100);
}

// The first level's gift box: its heading and the new item's title each keep their own room, from the
// moment the title comes in, through the item's entrance and after it.
TEST_F(MapScenario, TheGiftBoxsHeadingAndTheNewItemsTitleStandApart) {
    StartGame();
    EndOfGameScreen* end = nullptr;
    PlayToTheEnd(end);
    GiftDistribution* box = end->giftDistributionPopup.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([&] { return box->claim->GetGameObject()->IsActiveInHierarchy(); }, 60 * 15));
    engine::Transform* heading = box->GetTransform()->Find("Title");
    ASSERT_NE(heading, nullptr);
    auto corners = [](engine::Transform* t) {
        return t->GetGameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    };
    auto apart = [](const auto& a, const auto& b) {
        return a[2].x <= b[0].x || b[2].x <= a[0].x || a[2].y <= b[0].y || b[2].y <= a[0].y;
    };
    const engine::Ref<engine::GameObject> titles[] = {box->toolText, box->brushText, box->itemText};
    int together = 0;
    std::string overlap;
    auto check = [&] {
        if (!heading->GetGameObject()->IsActiveInHierarchy()) return;
        for (const auto& title : titles) {
            if (!title.Get() || !title->IsActiveInHierarchy()) continue;
            ++together;
            if (overlap.empty() && !apart(corners(heading), corners(title->GetTransform())))
                overlap = title->GetName() + " at frame " + std::to_string(together);
        }
    };
    Tap(box->claim.Get());
    for (int f = 0; f < 60 * 15 && !box->IsGiftOpened(); ++f) {
        Frame();
        check();
    }
    ASSERT_TRUE(box->IsGiftOpened());
    for (int f = 0; f < 60 * 4; ++f) {
        Frame();
        check();
    }
    EXPECT_GT(together, 60) << "the new item's title never showed beside the heading";
    EXPECT_EQ(overlap, "") << "over the heading";
    // The lid, off the open box, rests clear of the heading too.
    engine::Transform* lid = box->GetTransform()->Find("ShopBox/Lid");
    ASSERT_NE(lid, nullptr);
    auto k = corners(lid);
    std::array<engine::Vec3, 4> bounds{k[0], k[0], k[0], k[0]};
    for (const auto& c : k) {
        bounds[0] = {std::min(bounds[0].x, c.x), std::min(bounds[0].y, c.y), 0.f};
        bounds[2] = {std::max(bounds[2].x, c.x), std::max(bounds[2].y, c.y), 0.f};
    }
    EXPECT_TRUE(apart(bounds, corners(heading))) << "the lid over the heading";
    Shot("gift_box_opened.png", [](const engine::Image&) {});
}

// The current level (a row of the map) and where it lies on the list.
// Menu pieces that stand side by side: each keeps its own room, so neither covers the other.
TEST_F(MapScenario, PopupTextsAndTheVipPillStandClearOfTheirNeighbours) {
    BootNineLevelsIn(100);
    auto box = [](engine::Component* c) {
        EXPECT_NE(c, nullptr);
        return c ? c->GetComponent<engine::ui::RectTransform>()->GetWorldCorners()
                 : std::array<engine::Vec3, 4>{};
    };
    auto apart = [](const auto& a, const auto& b) {
        return a[2].x <= b[0].x || b[2].x <= a[0].x || a[2].y <= b[0].y || b[2].y <= a[0].y;
    };
    GameMenuPopupManager* chain = UIManager::inst->menuPopupManager.Get();
    TipsJarPopup* jar = chain ? chain->tipsJarPopup.Get() : nullptr;
    ASSERT_NE(jar, nullptr);
    jar->ShowPopup();
    Frame();
    EXPECT_TRUE(apart(box(jar->amount.Get()), box(jar->claim.Get()))) << "the amount under CLAIM";
    jar->HidePopup();
    auto* offer = engine::FindObjectOfType<TryPlaceStepPopup>();
    ASSERT_NE(offer, nullptr);
    offer->ShowPopup();
    Frame();
    engine::Transform* panel = offer->popup->GetTransform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(apart(box(panel->Find("Desc")), box(offer->tryStep.Get()))) << "the question under TRY IT";
    offer->HidePopup();
    engine::Transform* vip = UIManager::inst->VIPUI.Get();
    engine::GameObject* cog = engine::GameObject::Find("Settings/Open");
    ASSERT_TRUE(vip && cog);
    vip->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(apart(box(vip), box(cog->GetTransform()))) << "the VIP pill on the cog";
}

// The bars leading to a level are full once it is open and empty while it is locked.
TEST_F(MapScenario, EachBarIsFullBeforeAnOpenLevelAndEmptyBeforeALockedOne) {
    BootNineLevelsIn(100);
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    ASSERT_TRUE(RunUntil([&] { return sel->levelsButton->GetGameObject()->IsActiveInHierarchy(); }, 60 * 5));
    Tap(sel->levelsButton.Get());
    LevelMainUIView* map = sel->levelMainUIView.Get();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 10));
    int full = 0, empty = 0;
    for (int id = 1; id <= 20; ++id) {
        LevelItemView* entry = map->Entry(id);
        if (!entry || !entry->Data()) continue;
        const bool open = entry->Data()->state() == ELevelState::Unlocked ||
                          entry->Data()->state() == ELevelState::Completed;
        for (const auto& ref : entry->_progressViews) {
            auto* bar = dynamic_cast<LevelProgressBarView*>(ref.Get());
            if (!bar) continue;
            EXPECT_FLOAT_EQ(bar->Value(), open ? 1.f : 0.f) << "the bar before level " << id;
            ++(open ? full : empty);
        }
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(empty, 0);
}

class MapOpeningScenario : public MapScenario, public ::testing::WithParamInterface<int> {};

TEST_P(MapOpeningScenario, TheMapOpensAtTheCurrentLevelWithItsListInsideItsBounds) {
    const int current = GetParam();
    BootNineLevelsIn(100, /*guideSeen=*/true, current);
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    ASSERT_TRUE(RunUntil([&] { return sel->levelsButton->GetGameObject()->IsActiveInHierarchy(); }, 60 * 5));
    Tap(sel->levelsButton.Get());
    LevelMainUIView* map = sel->levelMainUIView.Get();
    ASSERT_NE(map, nullptr);
    // From its first frame: a list that starts out of bounds jumps as the scroll view pulls it back.
    EXPECT_LT(OutOfBounds(map), 1.f) << "as it opens";
    ASSERT_EQ(LevelUnitManger::Instance()->curLevelId, current);
    LevelItemView* entry = map->Entry(current);
    ASSERT_NE(entry, nullptr);
    const auto v = map->scrollRect->GetViewport()->GetWorldCorners();
    const float y = CentreOf(entry->itemBtn->GetGameObject()).y;
    EXPECT_GT(y, v[0].y);
    EXPECT_LT(y, v[1].y);
    ASSERT_TRUE(RunUntil([&] { return map->isPlayFinishAni; }, 60 * 10));
    EXPECT_LT(OutOfBounds(map), 1.f) << "once opened";
    // A stroke up the list and its coasting keep it inside.
    const engine::Vec2 from((v[0].x + v[2].x) * 0.5f, v[0].y + 40.f);
    std::vector<engine::Vec2> path;
    for (int i = 1; i <= 12; ++i)
        path.push_back(from + engine::Vec2(0.f, 40.f * static_cast<float>(i)));
    Drag(path);
    Frames(60);
    EXPECT_LT(OutOfBounds(map), 1.f) << "after a stroke";
}

// Low on the list, in its middle, and the topmost entry under the cloud.
INSTANTIATE_TEST_SUITE_P(Rows, MapOpeningScenario, ::testing::Values(1, 9, 12));

// The paged level screen, shown where the map is not: the shipped twenty levels at sixteen a page.
class PagedSelectionScenario : public MapScenario {
protected:
    LevelSelectionScreen* Open(int selected) {
        engine::GameObject* go = LevelSelectionManager::inst->Screen.Get();
        auto* screen = go ? go->GetComponent<LevelSelectionScreen>() : nullptr;
        pager_ = go ? go->GetComponentInChildren<NewScrollMovePage>(true) : nullptr;
        if (!screen || !pager_) return nullptr;
        LevelSelectionManager::inst->SelectionScreenLevel = selected;
        go->SetActive(true);
        Frames(3);
        return screen;
    }
    // A finger's swipe across the pages, dx pixels sideways.
    void Swipe(float dx) {
        auto* view = pager_->GetComponent<engine::ui::RectTransform>();
        const auto v = view->GetWorldCorners();
        const engine::Vec2 from((v[0].x + v[2].x) * 0.5f - dx * 0.5f, (v[0].y + v[1].y) * 0.5f);
        std::vector<engine::Vec2> path;
        for (int i = 1; i <= 12; ++i)
            path.push_back(from + engine::Vec2(dx * static_cast<float>(i) / 12.f, 0.f));
        Drag(path);
        // The view glides to its page.
        world_->RunFor(1.5f);
    }
    // The lit page marker, or -1 when not exactly one is lit.
    static int LitLabel(LevelSelectionScreen* s) {
        int lit = -1;
        for (size_t i = 0; i < s->labels.size(); ++i) {
            const float a = s->labels[i]->GetColor().a;
            if (a > 0.99f)
                lit = lit == -1 ? static_cast<int>(i) : -2;
            else if (std::abs(a - 0.3f) > 0.01f)
                return -3;
        }
        return lit;
    }
    float Position() const { return pager_->rect->GetHorizontalNormalizedPosition(); }
    NewScrollMovePage* pager_ = nullptr;
};

TEST_F(PagedSelectionScenario, SixteenIconsToAPageAndTheCurrentLevelsPageFirst) {
    BootNineLevelsIn(100);
    LevelSelectionScreen* screen = Open(17);
    ASSERT_NE(screen, nullptr);
    // As many pages, markers and stops as the table needs.
    ASSERT_EQ(screen->pagePanels.size(), 2u);
    ASSERT_EQ(screen->labels.size(), 2u);
    ASSERT_EQ(pager_->page, (std::vector<float>{0.f, 1.f}));
    const auto& icons = LevelSelectionScreen::allLevelIconItems;
    ASSERT_EQ(icons.size(), GameManager::inst->GetLevels().size());
    ASSERT_GT(icons.size(), 16u);
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->GetTransform()->GetParent()->GetGameObject(),
                  screen->pagePanels[i < 16 ? 0 : 1].Get())
            << "icon " << i;
        EXPECT_EQ(icons[i]->myIndex, static_cast<int>(i));
    }
    // The selected level is lit and its page is the one shown.
    EXPECT_TRUE(icons[17]->pickOn->IsActiveSelf());
    EXPECT_FALSE(icons[9]->pickOn->IsActiveSelf());
    EXPECT_EQ(screen->light->GetParent(), icons[17]->GetTransform()) << "the light behind the picked icon";
    EXPECT_EQ(pager_->currentIndex, 1);
    EXPECT_EQ(LitLabel(screen), 1);
    world_->RunFor(1.5f);
    EXPECT_NEAR(Position(), 1.f, 0.02f);
}

// Each icon is a live copy of its own kind's template: a VIP level's wears its lock or its video badge
// as the record has it, a normal level's wears neither.
TEST_F(PagedSelectionScenario, VipIconsWearTheirBadgesAndNormalOnesNone) {
    BootNineLevelsIn(100);
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    std::vector<int> vips;
    for (int i = 0; i < static_cast<int>(GameManager::inst->GetLevels().size()); ++i)
        if (sel->IsVipLevel(i)) vips.push_back(i);
    ASSERT_GE(vips.size(), 3u) << "the shipped list needs a locked, a waiting and an open VIP level";
    // Locked, waiting for its video, open.
    sel->levelCompleteData.unLockVip = {vips[1], vips[2]};
    sel->levelCompleteData.vipRvComplete = {vips[2]};
    ASSERT_NE(Open(0), nullptr);
    const auto& icons = LevelSelectionScreen::allLevelIconItems;
    ASSERT_EQ(icons.size(), GameManager::inst->GetLevels().size());
    auto shown = [](const engine::Ref<engine::GameObject>& g) { return g.Get() && g->IsActiveInHierarchy(); };
    for (size_t i = 0; i < icons.size(); ++i) {
        LevelIconItem* icon = icons[i].Get();
        ASSERT_NE(icon, nullptr) << "icon " << i;
        EXPECT_TRUE(icon->GetGameObject()->IsActiveInHierarchy()) << "icon " << i;
        auto* vip = dynamic_cast<VipLevelIconItem*>(icon);
        const int pos =
            static_cast<int>(std::find(vips.begin(), vips.end(), static_cast<int>(i)) - vips.begin());
        if (pos == static_cast<int>(vips.size())) {
            EXPECT_EQ(vip, nullptr) << "normal icon " << i << " made from the VIP template";
            EXPECT_NE(icon->m_levelType, LevelType::vip) << "icon " << i;
            continue;
        }
        ASSERT_NE(vip, nullptr) << "VIP icon " << i << " made from the normal template";
        EXPECT_EQ(vip->m_levelType, LevelType::vip);
        // The rest are locked too: their unlock screens were never shown.
        const bool waiting = pos == 1, open = pos == 2;
        EXPECT_EQ(shown(vip->unLock), !waiting && !open) << "lock of VIP icon " << i;
        EXPECT_EQ(shown(vip->rv), !open) << "video badge of VIP icon " << i;
    }
}

// Play starts the picked level; a VIP level not yet opened asks for its video first.
TEST_F(PagedSelectionScenario, PlayStartsThePickedLevelAfterAVipLevelsVideo) {
    BootNineLevelsIn(100);
    const auto& levels = GameManager::inst->GetLevels();
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    auto opened = [&](int i) {
        const auto& done = sel->levelCompleteData.vipRvComplete;
        return std::find(done.begin(), done.end(), i) != done.end();
    };
    int vip = -1;
    for (size_t i = 0; i < levels.size() && vip < 0; ++i)
        if (sel->IsVipLevel(static_cast<int>(i)) && !opened(static_cast<int>(i))) vip = static_cast<int>(i);
    ASSERT_GE(vip, 0) << "no VIP level waiting for its video";
    LevelSelectionScreen* screen = Open(vip);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(sel->VipRvComplete());
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    Tap(screen->playButton->GetTransform());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(sdk.CurrentAdvert()->placement, "vip");
    ASSERT_TRUE(Playing(levels[static_cast<size_t>(vip)]->GetName()));
    EXPECT_TRUE(opened(vip)) << "opened for good by its video";
}

TEST_F(PagedSelectionScenario, SwipesTurnOnePageAtATimeAndStopAtBothEnds) {
    BootNineLevelsIn(100);
    LevelSelectionScreen* screen = Open(3);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(pager_->currentIndex, 0);
    const float wide = static_cast<float>(engine::Screen::Width()) * 0.4f;
    // Finger leftwards shows the next page, rightwards the previous one; a short swipe glides back.
    struct Case {
        float dx;
        int page;
        const char* what;
    } cases[] = {{wide, 0, "before the first page"},
                 {-wide * 0.05f, 0, "a short swipe"},
                 {-wide, 1, "the next page"},
                 {-wide, 1, "past the last page"},
                 {wide, 0, "the previous page"}};
    for (const Case& c : cases) {
        Swipe(c.dx);
        EXPECT_EQ(pager_->currentIndex, c.page) << c.what;
        EXPECT_EQ(LitLabel(screen), c.page) << c.what;
        EXPECT_NEAR(Position(), pager_->page[static_cast<size_t>(c.page)], 0.02f) << c.what;
    }
}

}  // namespace
