// The menu popup chain: which popups queue up after which state, and how their answers move it on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "ui/ClayPop.h"
#include "ui/GameMenuPopupManager.h"
#include "ui/MenuPopupHooks.h"

using Game::GameManager;
using State = GameManager::State;
using Names = std::vector<std::string>;

namespace {

class MenuPopupChainTest : public ::testing::Test {
protected:
    MenuPopupChainTest() {
        MenuPopupHooks::Clear();
        chain = engine::GameObject::Create("UI")->AddComponent<GameMenuPopupManager>();
        world.Step(1.f / 60.f);  // started: listens to the game's states
    }
    ~MenuPopupChainTest() override { MenuPopupHooks::Clear(); }
    void EnterMenu(State from) { GameManager::OnStateChanged.Invoke(State::Menu, from); }

    engine::World world;
    GameMenuPopupManager* chain = nullptr;
};

TEST_F(MenuPopupChainTest, TheStateLeftDecidesWhichPopupsQueue) {
    const Names afterLevel = {"ShowTurorialShop", "ShowTipsJarPopup", "ShowAuction",   "ShowRevenge",
                              "ShowClayPopup",    "ShowShop",         "ShowLevelPopup"};
    struct Case {
        State from;
        Names queued;
    };
    const Case cases[] = {
        {State::EndOfGame, afterLevel},
        {State::Revenge,
         {"ShowTurorialShop", "ShowTipsJarPopup", "ShowClayPopup", "ShowShop", "ShowLevelPopup"}},
        {State::Auction,
         {"ShowTurorialShop", "ShowTipsJarPopup", "ShowRevenge", "ShowClayPopup", "ShowShop",
          "ShowLevelPopup"}},
        {State::Playing, {"ShowTurorialShop", "ShowLevelPopup"}},
        {State::Shop, {"ShowTurorialShop", "ShowLevelPopup"}},
        {State::Menu, {"ShowTurorialShop", "ShowLevelPopup"}},
    };
    for (const Case& c : cases) {
        EnterMenu(c.from);
        EXPECT_EQ(chain->Queued(), c.queued) << "from state " << static_cast<int>(c.from);
        // Nothing shows here, so every step passed at once.
        EXPECT_EQ(chain->Ran(), c.queued);
        EXPECT_FALSE(chain->IsRunning());
    }
    // Other states never build a chain.
    GameManager::OnStateChanged.Invoke(State::Playing, State::Menu);
    EXPECT_EQ(chain->Queued(), (Names{"ShowTurorialShop", "ShowLevelPopup"}));
}

TEST_F(MenuPopupChainTest, AnAnswerOfTrueEndsTheChainAndFalseGoesOn) {
    MenuPopupHooks::End auctionEnd;
    MenuPopupHooks::showAuction = [&](MenuPopupHooks::End e) { auctionEnd = std::move(e); };
    int levelSteps = 0;
    MenuPopupHooks::showLevelPopup = [&](MenuPopupHooks::End e) {
        ++levelSteps;
        e(true);
    };
    EnterMenu(State::EndOfGame);
    ASSERT_TRUE(auctionEnd);
    EXPECT_EQ(chain->Ran().back(), "ShowAuction");
    EXPECT_TRUE(chain->IsRunning());
    auctionEnd(true);  // the player bid
    EXPECT_EQ(levelSteps, 0);
    EXPECT_FALSE(chain->IsRunning());

    EnterMenu(State::EndOfGame);
    auctionEnd(false);  // skipped: revenge, clay, shop, then the level screen
    EXPECT_EQ(levelSteps, 1);
    EXPECT_EQ(chain->Ran().back(), "ShowLevelPopup");
}

TEST_F(MenuPopupChainTest, RepeatedAndStaleAnswersAreIgnored) {
    std::vector<MenuPopupHooks::End> revengeEnds;
    MenuPopupHooks::showRevenge = [&](MenuPopupHooks::End e) { revengeEnds.push_back(std::move(e)); };
    int levelSteps = 0;
    MenuPopupHooks::showLevelPopup = [&](MenuPopupHooks::End e) {
        ++levelSteps;
        e(true);
    };
    EnterMenu(State::EndOfGame);
    ASSERT_EQ(revengeEnds.size(), 1u);
    revengeEnds[0](false);
    revengeEnds[0](false);  // a popup that reports twice runs the rest of the chain once
    EXPECT_EQ(levelSteps, 1);

    EnterMenu(State::EndOfGame);
    ASSERT_EQ(revengeEnds.size(), 2u);
    EnterMenu(State::Auction);  // the menu is entered again while the revenge offer is up
    ASSERT_EQ(revengeEnds.size(), 3u);
    revengeEnds[1](false);  // the dropped chain's popup answers late: nothing runs for it
    EXPECT_EQ(levelSteps, 1);
    revengeEnds[2](false);
    EXPECT_EQ(levelSteps, 2);
}

TEST_F(MenuPopupChainTest, TheShopTutorialMakesTheNextReturnAFullChain) {
    // Without a game controller the tutorial is never due, so it is marked by hand as a report would.
    chain->turorialShopEnd = true;
    EnterMenu(State::Shop);
    EXPECT_EQ(chain->Queued().size(), 7u);
    EXPECT_FALSE(chain->turorialShopEnd);
    EnterMenu(State::Shop);
    EXPECT_EQ(chain->Queued().size(), 2u);
}

TEST_F(MenuPopupChainTest, AFullClayBarShowsTheClayOfferWhoseAnswerMovesTheChain) {
    engine::GameObject* go = engine::GameObject::Create("ClayPop");
    go->SetActive(false);
    auto* pop = go->AddComponent<ClayPop>();
    auto button = [&](const char* name) {
        engine::GameObject* b = engine::GameObject::Create(name);
        b->GetTransform()->SetParent(go->GetTransform(), false);
        b->AddComponent<engine::ui::Button>();
        return engine::Ref<engine::Transform>(b->GetTransform());
    };
    pop->TryBtn = button("Try");
    pop->RVTryBtn = button("RVTry");
    pop->ThankBtn = button("Thanks");
    chain->clayPop = pop;
    int levelPopups = 0;
    MenuPopupHooks::showLevelPopup = [&](MenuPopupHooks::End e) {
        ++levelPopups;
        e(false);
    };
    // Two levels of clay: the bar is not full and the offer passes.
    engine::PlayerPrefs::SetInt("CurClayIndex", 2);
    EnterMenu(State::Revenge);
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(levelPopups, 1);

    engine::PlayerPrefs::SetInt("CurClayIndex", 3);
    EnterMenu(State::Revenge);
    ASSERT_TRUE(go->IsActiveSelf());
    EXPECT_EQ(chain->Ran().back(), "ShowClayPopup");
    EXPECT_TRUE(chain->IsRunning());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurClayIndex", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ClayEnd", 0), 1);
    EXPECT_TRUE(pop->showAfterTIpsPop);
    // The free play at first; the way out comes a moment later.
    EXPECT_TRUE(pop->TryBtn->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(pop->RVTryBtn->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(pop->ThankBtn->GetGameObject()->IsActiveSelf());
    for (int i = 0; i < 200; ++i)
        world.Step(1.f / 60.f);
    EXPECT_TRUE(pop->ThankBtn->GetGameObject()->IsActiveSelf());
    // Playing the clay level ends the chain: the level screen does not follow.
    pop->TryBtnClick();
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_FALSE(chain->IsRunning());
    EXPECT_EQ(levelPopups, 1);
    engine::PlayerPrefs::DeleteKey("ClayEnd");
    engine::PlayerPrefs::DeleteKey("CurClayIndex");
}

}  // namespace
