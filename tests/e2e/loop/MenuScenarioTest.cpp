// The menu's buttons played as a player would on the shipped content: a VIP customer's level played
// after its video or skipped, the clay level's button, and the ice level's offer.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/LevelSelectionManager.h"
#include "services/ads/AdHandler.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/UIManager.h"

using Game::GameManager;
using State = GameManager::State;

namespace {

// Boots a profile to the menu, taps its buttons by object path, and checks both what the menu
// shows and what the game state, the saved preferences and the static UI events record. Each test
// first brings up a menu through MenuOf, or through MenuOfTheFirstVip, which builds on it, and
// then taps. RunUntil steps frames until a condition holds or its frame budget runs out, so waits
// follow game state, not wall time. The game keeps some switches in static members, which outlive
// a test, so the fixture's destructor puts back the two that tests here change.
class MenuScenario : public meta_test::MetaScenario {
protected:
    ~MenuScenario() override {
        GameManager::IceSculptCheckMode = false;
        GameManager::start_rv = 0;
    }
    // A returning player on the menu of the given level, the calendar out of the way.
    void MenuOf(int level) {
        // A failed ASSERT in this helper leaves only the helper; the calling test carries on and
        // fails at its own checks.
        selectedLevel_ = level;
        Boot(level, level);
        CloseCalendar();
        ASSERT_TRUE(RunUntil([] { return Ready(); }, 60 * 10));
        Frames(30);
    }
    // The first VIP customer's level picked for the menu, as the level map does.
    int MenuOfTheFirstVip() {
        MenuOf(1);
        GameManager* gm = GameManager::inst;
        auto& levels = gm->GetLevels();
        int vip = -1;
        for (size_t i = 0; i < levels.size() && vip < 0; ++i)
            if (levels[i] && levels[i]->vip) vip = static_cast<int>(i);
        // EXPECT, not ASSERT, because gtest's fatal checks need a function returning void and this
        // one returns the index.
        EXPECT_GE(vip, 0) << "the shipped table has a VIP customer";
        // The index goes in first: CreateLevel is given only the mode, so the choice of level has
        // to be in place before the call.
        LevelSelectionManager::inst->SelectionScreenLevel = vip;
        gm->CreateLevel(GameManager::SequenceMode::Menu);
        EXPECT_TRUE(RunUntil([] { return Ready(); }, 60 * 10));
        Frames(30);
        return vip;
    }
    // Menu state alone is not enough, since the level on the desk may still be building while the
    // state already reads Menu.
    static bool Ready() {
        GameManager* gm = GameManager::inst;
        return gm && gm->GetState() == State::Menu && !gm->IsBuilding();
    }
    // Looks at the whole parent chain, so a button under a hidden panel counts as down. A missing
    // button counts as down too, so tests expecting one to be shown also prove that it exists.
    static bool Up(const engine::Ref<engine::ui::Button>& b) {
        return b.Get() && b->GetGameObject()->IsActiveInHierarchy();
    }
    static UIManager* Ui() { return UIManager::inst; }
};

TEST_F(MenuScenario, AVipCustomerIsPlayedAfterItsVideoAndThePaymentIsKeptAtOnce) {
    const int vip = MenuOfTheFirstVip();
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(gm->GetLevelData()->vip);
    EXPECT_TRUE(Up(Ui()->tapToPlayVIP));
    EXPECT_TRUE(Up(Ui()->tapToSkipVIP));
    EXPECT_FALSE(Up(Ui()->tapToPlay));
    EXPECT_TRUE(Shown("UI/Screens/Menu/VipTitle"));
    EXPECT_TRUE(Shown("UI/Screens/Menu/PlayVIP/ButtonVisuals/VideoImage")) << "not yet paid";
    // rfind with position 0 can match only at the start: "VIP BONUS x3" gives 0, any text with
    // another beginning gives npos. The multiplier itself is left open.
    EXPECT_EQ(Ui()->vipBonus->GetText().rfind("VIP BONUS x", 0), 0u) << Ui()->vipBonus->GetText();
    // The video is ready a while after the start; a player taps when it is.
    ASSERT_TRUE(RunUntil(
        [] { return AdHandler::Instance() && AdHandler::Instance()->canPlayRewardedAd(false); }, 60 * 30));
    Tap("UI/Screens/Menu/PlayVIP");
    // The advert stand-in holds the game a few seconds, then the level starts.
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == State::Playing; }, 60 * 15));
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->VipRvComplete());
    // The record is searched as raw JSON text. The closing bracket makes the match exact: index 1
    // looks for [1], which [12] does not contain, and a second paid VIP in the list would fail as
    // well.
    EXPECT_NE(engine::PlayerPrefs::GetString("SelectionScreenComplete", "")
                  .find("\"vipRvComplete\":[" + std::to_string(vip) + "]"),
              std::string::npos);
}

TEST_F(MenuScenario, SkippingAVipCustomerHoldsTapsUntilTheNextLevelIsBuilt) {
    const int vipIndex = MenuOfTheFirstVip();
    GameManager* gm = GameManager::inst;
    const std::string vip = gm->GetLevelData()->GetName();
    int skips = 0;
    // The handler holds a reference to a local, so it is removed before the test ends; the event
    // is static and would otherwise call into a dead frame.
    auto token = UIManager::OnSkipVIP.Add([&] { ++skips; });
    Tap("UI/Screens/Menu/SkipVIP");
    UIManager::OnSkipVIP.Remove(token);
    EXPECT_EQ(skips, 1);
    // These checks come straight after the tap, before the wait below lets the next level finish
    // building.
    EXPECT_FALSE(Ui()->inputs->IsEnabled()) << "no tap while the customer leaves";
    EXPECT_FALSE(Up(Ui()->tapToPlayVIP));
    EXPECT_FALSE(LevelSelectionManager::inst->showScreen);
    // Ready alone could hold for the VIP still on the desk, so the wait also asks for a different
    // level name.
    ASSERT_TRUE(RunUntil([&] { return Ready() && gm->GetLevelData()->GetName() != vip; }, 60 * 10));
    EXPECT_TRUE(Ui()->inputs->IsEnabled());
    Frames(10);
    // The buttons follow the next customer, VIP or not.
    const bool nextVip = gm->GetLevelData()->vip;
    EXPECT_EQ(Up(Ui()->tapToPlay), !nextVip);
    EXPECT_EQ(Up(Ui()->tapToSkipVIP), nextVip);
    EXPECT_NE(LevelSelectionManager::inst->SelectionScreenLevel, vipIndex);
}

TEST_F(MenuScenario, TheClayButtonStartsThePotteryLevelAndAnUnknownStartSettingStartsNothing) {
    // Set before the boot so that the menu comes up with it already saved.
    engine::PlayerPrefs::SetInt("ClayEnd", 1);
    MenuOf(1);
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(Up(Ui()->ClayBtn));
    EXPECT_TRUE(Shown("UI/Screens/Menu/ClayBtn/Free"));
    // 7 stands for a value the button does not know: the tap must log an error naming it and leave
    // the menu as it is. With 0, further down, the same tap starts the level.
    GameManager::start_rv = 7;
    engine::Log::Capture log;
    Tap("UI/Screens/Menu/ClayBtn");
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "错误的Start_RV：7"));
    // Half a second's worth of frames at 60 a second, so that a start begun by mistake has time to
    // show in the state.
    Frames(30);
    EXPECT_EQ(gm->GetState(), State::Menu);
    GameManager::start_rv = 0;
    Tap("UI/Screens/Menu/ClayBtn");
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == State::Playing && !gm->IsBuilding(); }, 60 * 15));
    EXPECT_TRUE(GameManager::isClayLevel);
    EXPECT_EQ(GameManager::ClayLevelStartType, "button");
}

TEST_F(MenuScenario, TheIceOfferDeclinedRestsForThreeLevels) {
    // Switched on before the boot, as the offer is expected on the first menu shown.
    GameManager::IceSculptCheckMode = true;
    MenuOf(3);
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(Shown("UI/Screens/Menu/IceOffer"));
    EXPECT_FALSE(Shown("UI/Screens/Menu/IceBtn")) << "the small button only once an ice level was tried";
    EXPECT_EQ(Ui()->tryItText->GetText(), "LET'S TRY!");
    EXPECT_EQ(Ui()->loseItText->GetText(), "NO, THANKS");
    ASSERT_NE(Ui()->m_sculptIcon->GetSprite(), nullptr) << "the ice level's icon, found by its name";
    int answers = 0;
    // Starts as true, the opposite of the expected answer, so a handler that never ran cannot pass
    // for a refusal.
    bool tried = true;
    auto token = UIManager::OnTryOnLoseClick.Add([&](bool t) {
        ++answers;
        tried = t;
    });
    Tap("UI/Screens/Menu/IceOffer/LoseIt");
    UIManager::OnTryOnLoseClick.Remove(token);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(tried);
    EXPECT_FALSE(Shown("UI/Screens/Menu/IceOffer"));
    // Declining fills the rest counter to its maximum; this test checks that starting value and
    // does not play the levels that follow.
    EXPECT_EQ(gm->IceIgnoreTime(), GameManager::MAX_ICE_IGNORE_TIME);
    EXPECT_EQ(gm->GetState(), State::Menu);
}

TEST_F(MenuScenario, TheIceOfferTriedBuildsTheIceLevelAndLeavesASmallButtonForLater) {
    GameManager::IceSculptCheckMode = true;
    MenuOf(3);
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(Shown("UI/Screens/Menu/IceOffer"));
    bool fromPanel = false;
    auto token = UIManager::OnTryButtonClick.Add([&](bool p) { fromPanel = p; });
    Tap("UI/Screens/Menu/IceOffer/TryIt");
    UIManager::OnTryButtonClick.Remove(token);
    EXPECT_TRUE(fromPanel);
    EXPECT_TRUE(UIManager::m_isClickIcePopup);
    // The default of 0 means a 1 can come only from a saved value, and it is there before the ice
    // level has been waited for.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("is_ice_try", 0), 1);
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == State::Playing && !gm->IsBuilding(); }, 60 * 15));
    EXPECT_TRUE(gm->IsIceLevel());
}

}  // namespace
