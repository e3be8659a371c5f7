// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "ui/EndOfGameScreen.h"
#include "ui/GameRateUsRewardUI.h"
#include "ui/RatingPopup.h"
#include "ui/SpecialOfferPopup.h"
#include "ui/TipsJarPopup.h"
#include "ui/UIManager.h"

// Ties remote keys to the static fields that hold the screens' settings, so the screens read plain
// fields and need not know where the values come from.
GAME_REMOTE_TUNING(Screens) {
    RemoteTuning::Int("shopl", UIManager::MinLevelForShop);
    RemoteTuning::Bool("directgift", EndOfGameScreen::DirectGift);
    RemoteTuning::Bool("showrvamount", EndOfGameScreen::ClaimRVShowAmount);
    RemoteTuning::Int("specialoffer", SpecialOfferPopup::OffersIndex);
    RemoteTuning::Bool("shopgo", UIManager::ShopAutoJump);
    RemoteTuning::Int("tipsl", TipsJarPopup::MinLevel);
    RemoteTuning::Int("ratingl", Game::RatingPopup::LevelForRating);
    // A plain assignment with no key, so no remote value listed here turns it on.
    GameRateUsRewardUI::RateUs_Reward_Open = false;
}
