// One popup at a time over the menu, played headless on the shipped content: on a day that has both the
// auction invitation and the lucky box, the box waits until the invitation is answered, its "No need"
// starts nothing, and the level screen opens only after it.

#include "engine/ui/Selectable.h"
#include "meta/GameEnterAuctionScreen.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/MiniGameRewardUI.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GuideView.h"

namespace {

using Game::GameManager;

class MenuQueueScenario : public meta_test::MetaScenario {
protected:
    // The first day's level played and claimed, back to the menu of day two.
    void FirstLevelToTheMenu() {
        Boot(1, 1);
        CloseCalendar();
        CloseLuckyBox();
        GameManager* gm = GameManager::inst;
        PlayFromMenu();
        PlayLevel();
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        ASSERT_TRUE(RunUntil([&] { return end->claim && end->claim->GetGameObject()->IsActiveInHierarchy(); },
                             60 * 30));
        Tap(end->claim.Get());
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); },
                             60 * 20));
        ASSERT_EQ(gm->GetDay(), 2);
    }
    static bool LevelScreenUp() {
        return engine::FindObjectOfType<LevelMainUIView>() != nullptr ||
               engine::FindObjectOfType<GuideView>() != nullptr;
    }
};

TEST_F(MenuQueueScenario, TheLuckyBoxWaitsForTheAuctionInvitationAndItsNoNeedStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(FirstLevelToTheMenu());
    GameManager* gm = GameManager::inst;
    // Day two: the auction's day and the lucky box's.
    ASSERT_TRUE(GameEnterAuctionScreen::IsDue());
    ASSERT_TRUE(MiniGameRewardUI::GetShownState(gm->GetDay()));
    ASSERT_TRUE(RunUntil([] { return Shown("UI/GameEnterAuctionScreen/Panel/Close"); }, 60 * 5));

    // The invitation holds the menu: nothing opens under it while the player reads, the menu's advert
    // over.
    ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
    Seconds(3.f);
    EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup"));
    EXPECT_FALSE(LevelScreenUp());
    Tap("UI/GameEnterAuctionScreen/Panel/Close");
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/LuckyBox/Popup/Panel/NoNeed"); }, 60 * 5));
    EXPECT_FALSE(Shown("UI/GameEnterAuctionScreen"));
    // The level screen waits its turn behind the box.
    Seconds(2.f);
    EXPECT_FALSE(LevelScreenUp());

    Tap("UI/Screens/LuckyBox/Popup/Panel/NoNeed");
    ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
    Seconds(1.f);
    EXPECT_FALSE(Shown("UI/Screens/LuckyBox/Popup"));
    EXPECT_EQ(gm->GetState(), GameManager::State::Menu) << "a declined box starts no level";
    EXPECT_FALSE(GameManager::isAuctionLevel);
    EXPECT_TRUE(RunUntil([] { return LevelScreenUp(); }, 60 * 5)) << "the level screen comes last";
}

}  // namespace
