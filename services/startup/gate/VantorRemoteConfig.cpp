#include "services/startup/gate/VantorRemoteConfig.h"

#include <cmath>

#include "analytics/NotficationABTest.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/behaviours/EnableInClaimReward.h"
#include "game/flow/GameManager.h"
#include "game/items/ItemsFiller.h"
#include "game/stage/ClearNext.h"
#include "game/stage/Customer.h"
#include "game/stage/PlayableDirectorSwipeControl.h"
#include "meta/DailyRewardUI.h"
#include "meta/MiniGameRewardUI.h"
#include "services/feedback/AudioWidget.h"
#include "services/startup/gate/GameDebug.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "services/startup/gate/SculptRemoteTuning.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest2_7_0.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "services/startup/switches/RedesignUIDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PaintUIGlitterControl.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/PlacingStep.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GameRateUsRewardUI.h"
#include "ui/RatingPopup.h"
#include "ui/SpecialOfferPopup.h"
#include "ui/TipsJarPopup.h"
#include "ui/UIManager.h"

namespace {
using R = RemoteConfigHelper;

void ApplyInt(int& target, const std::string& key) {
    target = R::GetInt(key, target);
}
void ApplyBool(bool& target, const std::string& key) {
    target = R::GetBool(key, target);
}
void ApplyFloat(float& target, const std::string& key) {
    target = R::GetFloat(key, target);
}

// A list index or price factor below zero would index outside the lists or pay the player for a purchase.
void ApplyNonNegativeInt(int& target, const std::string& key) {
    const int def = target;
    const int v = R::GetInt(key, def);
    if (v < 0) {
        engine::Log::Error("Remote value {} = {} is negative; keeping {}", key, v, def);
        return;
    }
    target = v;
}

// Speed factors at or below 0.01, not a number or infinite fall back to 1.
void ClampSpeed(float& v) {
    if (!(v > 0.01f) || !std::isfinite(v)) v = 1.f;
}
}  // namespace

void VantorRemoteConfig::Retain() {
    engine::Log::Info(std::string("Applying remote config:") + (GameDebug::IsDebugMode() ? "True" : "False"));
    ApplyNonNegativeInt(Game::Unlocks::UnlocksIndex, unlocksConfigKey);
    ApplyNonNegativeInt(UnlockManager::UnlocksIndex, pricingsConfigKey);
    ApplyNonNegativeInt(UnlockManager::PriceMultiplier, priceMultKey);
    ApplyNonNegativeInt(UnlockManager::RewardMultiplier, rewardMultKey);
    ApplyInt(CinematicStep::CanDeformMinLevel, deformLevelKey);
    ApplyInt(UIManager::MinLevelForShop, shopLevelKey);
    ApplyInt(PaintingStep::MinLevelToRemoveMask, removeMaskLevelKey);
    ApplyBool(PaintingStep::UseVisualMask, visualMaskKey);
    ApplyBool(AudioWidget::DefaultMusicEnabled, musicKey);
    ApplyFloat(Game::ClearAndNextUI::MinAnimateNextProgressionOverride, minNextKey);
    ApplyInt(ShowStep::DeformMinLevel, deformEndLevelKey);
    ApplyFloat(EnableInClaimReward::Delay, noNeedKey);
    ApplyBool(ShowStep::AutoNext, autoNextKey);
    ApplyFloat(Game::Customer::SayingByeSpeedup, byeSpeedKey);
    ApplyFloat(SculptRemoteTuning::MoldingStrengthScale, moldStrengthKey);
    ApplyFloat(PlayableDirectorSwipeControl::SpeedMultiplier, moldSpeedKey);
    ApplyBool(CinematicStep::TapMold, tapMoldKey);
    ApplyBool(SculptRemoteTuning::OneStepMolding, moldOneStepKey);
    ApplyBool(EndOfGameScreen::DirectGift, directGiftKey);
    ApplyBool(SculptRemoteTuning::SmallTools, smallToolsKey);
    ApplyBool(EndOfGameScreen::ClaimRVShowAmount, showRvAmountKey);
    ApplyInt(SpecialOfferPopup::OffersIndex, specialOfferKey);
    ApplyBool(ItemsFiller::NewFirst, newFirstKey);
    ApplyBool(UIManager::ShopAutoJump, shopGoKey);

    GlowDataManager::Glow_For_RV = 0;
    GlowDataManager::Glow_For_Coins = 1;
    GlowDataManager::Glow_For_Mix = 0;
    GlowDataManager::Improve_Clay_Turning = 0;
    GlowDataManager::Glow_Night_Light = 0;
    PaintUIGlitterControl::Glitter_Spray_Open = false;
    DailyRewardUI::Daily_Reward_Open = true;
    MiniGameRewardUI::Luck_MiniGame_Open = false;
    GameRateUsRewardUI::RateUs_Reward_Open = false;

    ApplyInt(RedesignUIDataManager::tie_dye_bar, tiedyebar);
    ApplyInt(RedesignUIDataManager::diy_joystick_bar, diyjoystickbar);
    ApplyInt(RedesignUIDataManager::acrylic_nails_bar, acrylicnailsbar);
    ApplyInt(RedesignUIDataManager::room_redesign, roomredesign);
    ApplyInt(RedesignUIDataManager::coins_use_changes, coinsusechanges);
    ApplyInt(RedesignUIDataManager::details_sculpting_changes, detailssculptingchanges);

    ABTest2_4_0DataManager::level_selection = 1;
    ABTest2_4_0DataManager::vip_screens = 0;
    ABTest2_4_0DataManager::stickers_step = 1;
    ABTest2_4_0DataManager::stickers_rv_start = 0;
    ABTest2_4_0DataManager::stickers_ingame_rv = 1;
    ABTest2_7_0::revenge_free = 0;
    ABTest2_7_0::revenge_rv = 0;
    ABTest2_7_0::lvl_one_skip_spray = 0;
    ABTest2_7_0::level_one_skip_accessories = 0;
    ABTest2_9_0::display_shelf = 0;
    ABTest2_9_0::display_shelf_RV = 0;
    ABTest2_9_0::display_shelf_RV_all = 0;
    ABTest2_9_0::display_shelf_auction = 0;
    ABTest2_9_0::display_shelf_sell = 0;
    ABTest2_9_0::vip_levels_free_props = 1;
    ABTest2_9_0::contextual_rv = 0;
    ABTest3_0_0::_300decorations_free = 0;
    ABTest3_0_0::_300decorations_coins = 1;
    ABTest3_0_0::_300decorations_rv = 0;
    ABTest3_0_0::_300tutorial_day2 = 0;
    ABTest3_0_0::_300tutorial_day3 = 1;
    ABTest3_0_0::bake_clay = 0;
    ABTest3_0_0::more_apps_button = 0;
    ABTest3_0_0::pink_background = 0;

    NotficationABTest::dense_notifications = R::GetInt(densenotifications, 0);
    NotficationABTest::spacious_notificaitons = R::GetInt(spaciousnotificaitons, 0);
    NotficationABTest::spacious_notificaitons_message1 = R::GetInt(spaciousnotificaitonsmessage1, 0);

    SetABTest320(false, false, false, false);

    ApplyInt(CinematicStep::SelectDoughMinLevel, selectDoughLevelKey);
    ApplyInt(TipsJarPopup::MinLevel, tipsLevelKey);
    ApplyInt(RatingPopup::LevelForRating, ratingLevelKey);

    PaintingStep::AddAdditionalItems = engine::Application::IsDebugBuild() ||
                                       engine::Application::IsEditor() || Game::Unlocks::UnlocksIndex != 0;

    ApplyBool(PlacingStep::EnableAutoSkip, autoSkipKey);
    ApplyBool(ModelSelector::PlaceOnSelect, placeSelectKey);
    ApplyBool(Game::GameManager::AlwaysSurprise, surpriseKey);
    ApplyBool(SculptRemoteTuning::SculptZoomEnabled, sculptZoomKey);

    ClampSpeed(Game::Customer::SayingByeSpeedup);
    ClampSpeed(SculptRemoteTuning::MoldingStrengthScale);
    ClampSpeed(PlayableDirectorSwipeControl::SpeedMultiplier);
}

void VantorRemoteConfig::SetABTest320(bool gems, bool resort, bool list, bool mark) {
    ABTest_3_2_0::NewSculptingGems = R::GetBool("new_sculpting_gems", gems);
    ABTest_3_2_0::ResortingFirstFiveLevels = R::GetBool("Resorting_first_five_levels", resort);
    ABTest_3_2_0::NewLevelIsList = R::GetBool("new_levels_list", list);
    ABTest_3_2_0::AddProcessMark = R::GetBool("Add_process_mark", mark);
    ABTest_3_2_0::LevelRVCoins = R::GetInt("RV_for_coins", 50);
    ABTest_3_2_0::SaveGroupData();
}

ENGINE_TYPE(VantorRemoteConfig, "VantorRemoteConfig", engine::Component) {}
