#pragma once
// The once-per-run pass that writes the remote values and the fixed A/B values into the game's tuning.

#include <string>

#include "foundation/core/GameSingleton.h"

class VantorRemoteConfig : public MonoSingleton<VantorRemoteConfig> {
public:
    std::string unlocksConfigKey = "unlocks";
    std::string pricingsConfigKey = "pricings";
    std::string priceMultKey = "pricemult";
    std::string rewardMultKey = "rewardmult";
    std::string deformLevelKey = "deforml";
    std::string shopLevelKey = "shopl";
    std::string removeMaskLevelKey = "removemaskl";
    std::string visualMaskKey = "visualmask";
    std::string musicKey = "music";
    std::string minNextKey = "minnext";
    std::string deformEndLevelKey = "deformendl";
    std::string noNeedKey = "noneed";
    std::string autoNextKey = "autonext";
    std::string byeSpeedKey = "byespeed";
    std::string moldStrengthKey = "moldstrength";
    std::string moldSpeedKey = "moldspeed";
    std::string tapMoldKey = "tapmold";
    std::string moldOneStepKey = "moldonestep";
    std::string directGiftKey = "directgift";
    std::string smallToolsKey = "smalltools";
    std::string showRvAmountKey = "showrvamount";
    std::string specialOfferKey = "specialoffer";
    std::string newFirstKey = "newfirst";
    std::string shopGoKey = "shopgo";
    std::string tiedyebar = "tie_dye_bar";
    std::string diyjoystickbar = "diy_joystick_bar";
    std::string acrylicnailsbar = "acrylic_nails_bar";
    std::string roomredesign = "room_redesign";
    std::string coinsusechanges = "coins_use_changes";
    std::string detailssculptingchanges = "details_sculpting_changes";
    std::string densenotifications = "dense_notifications";
    std::string spaciousnotificaitons = "spacious_notificaitons";
    std::string spaciousnotificaitonsmessage1 = "spacious_notificaitons_message1";
    std::string selectDoughLevelKey = "selectdoughl";
    std::string tipsLevelKey = "tipsl";
    std::string ratingLevelKey = "ratingl";
    std::string autoSkipKey = "autoskip";
    std::string placeSelectKey = "placeselect";
    std::string surpriseKey = "surprise";
    std::string sculptZoomKey = "sculptzoom";

    void Retain() override;
    void SetABTest320(bool gems, bool resort, bool list, bool mark);
};
