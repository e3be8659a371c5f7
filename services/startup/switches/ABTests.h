/*
 * Keeps feature switches in static inline variables, one copy for the whole program, and answers
 * yes-or-no queries on them. A grouped query is true when one of its forms is on, and two queries
 * also consult a callback that other code installs. The 3.2.0 holder works differently: four bools
 * together name a group, and that group picks the level table. Queries read the variables at the
 * moment of the call, so switches must be set before a feature asks.
 */
#pragma once
// The A/B switch holders: int switches (on when 1) named after the release that brought them in.

#include <functional>
#include <string>

class RedesignUIDataManager {
public:
    // The start-up pass offers each field's present value as the default, so the zeros of these
    // six stay when no remote value arrives.
    static inline int tie_dye_bar = 0;
    static inline int diy_joystick_bar = 0;
    static inline int acrylic_nails_bar = 0;
    static inline int room_redesign = 0;
    static inline int coins_use_changes = 0;
    static inline int details_sculpting_changes = 0;

    // The price badge tests this bar before the joystick and acrylic ones, so it wins there when
    // several are 1.
    static bool IsTieDyeUI() { return tie_dye_bar == 1; }
    static bool IsDIYJoystickUI() { return diy_joystick_bar == 1; }
    static bool IsAcrylicUI() { return acrylic_nails_bar == 1; }
    static bool IsRoomRedesign() { return room_redesign == 1; }
    // While on, the lock badge plays a coin burst before a price just paid disappears.
    static bool IsCoinsUseChanges() { return coins_use_changes == 1; }
    static bool IsDetailsChanges() { return details_sculpting_changes == 1; }
};

class StoreButtonDataManager {
public:
    static inline int store_btn_start = 1;
    static inline int store_auto_open = 1;
    static inline int eyes_lvl_1 = 0;
    static inline int eyes_lvl_2 = 1;
    static inline int improved_gift = 1;
    // Has no query of its own; readers take the field directly.
    static inline bool SkipRV = false;

    static bool IsStoreBtnStart() { return store_btn_start == 1; }
    static bool IsStoreAutoOpen() { return store_auto_open == 1; }
    static bool IsEyesLevel1() { return eyes_lvl_1 == 1; }
    static bool IsEyesLevel2() { return eyes_lvl_2 == 1; }
    static bool IsImprovedGift() { return improved_gift == 1; }
};

class ABTest2_4_0DataManager {
public:
    // The start-up module writes these five again with the same values, so a default changed only
    // here is lost in that pass.
    static inline int level_selection = 1;
    static inline int vip_screens = 0;
    static inline int stickers_step = 1;
    static inline int stickers_rv_start = 0;
    static inline int stickers_ingame_rv = 1;

    static bool IsLevelSelection() { return level_selection == 1; }
    static bool IsVipScreens() { return vip_screens == 1; }
    static bool IsStickersStep() { return stickers_step == 1; }
    static bool IsStickersRvStart() { return stickers_rv_start == 1; }
    static bool IsStickersIngameRv() { return stickers_ingame_rv == 1; }
};

class ABTest2_6_0DataManager {
public:
    static inline int auction_body_free = 0;
    static inline int auction_body_rv = 1;
    static inline int rearrange_levels = 0;
    static inline int shop_items_on_start = 0;

    static bool IsAuctionBodyFree() { return auction_body_free == 1; }
    static bool IsAuctionBodyRv() { return auction_body_rv == 1; }
    // Either form is enough: the defaults 0 and 1 give true. The two forms do not exclude each
    // other, so both queries above can be true.
    static bool IsAuction() { return IsAuctionBodyFree() || IsAuctionBodyRv(); }
    static bool IsRearrangeLevels() { return rearrange_levels == 1; }
    static bool IsShopItemsOnStart() { return shop_items_on_start == 1; }
};

class ABTest2_7_0 {
public:
    // The start-up pass also uses 0 as the fallback for both forms, so revenge stays off without a
    // remote 1.
    static inline int revenge_free = 0;
    static inline int revenge_rv = 0;
    static inline int lvl_one_skip_spray = 0;
    static inline int level_one_skip_accessories = 0;

    static bool IsRevengeFree() { return revenge_free == 1; }
    static bool IsRevengeRv() { return revenge_rv == 1; }
    static bool IsRevenge() { return IsRevengeFree() || IsRevengeRv(); }
    static bool IsSkipSpray() { return lvl_one_skip_spray == 1; }
    static bool IsSkipAccessories() { return level_one_skip_accessories == 1; }
    // Tells that at least one of the two steps is skipped, not which one.
    static bool IsOneLevelSkip() { return IsSkipSpray() || IsSkipAccessories(); }
};

class ABTest2_8_0 {
public:
    static inline int repair_sculpture = 0;
    static inline int two_options_body = 0;
    // The start-up pass uses 1 as the fallback here and 0 for tool_skins_rv, so this 0 holds only
    // until that pass.
    static inline int tool_skins_free = 0;
    static inline int tool_skins_rv = 0;
    static inline int step_complete_emoji = 1;
    static inline int step_complete_word_anim = 0;
    // A number rather than an on/off switch: it starts at -1 and no query here compares it with 1.
    static inline int blotIndex = -1;
    // The repair debug switch of the repeat-customer store; installed by that store.
    static inline std::function<bool()> DebugRepeatCustomerSource;

    // The source is called only when the switch is not 1. One that is not installed counts as no,
    // since calling an empty std::function would throw.
    static bool IsRepairSculpture() {
        return repair_sculpture == 1 || (DebugRepeatCustomerSource && DebugRepeatCustomerSource());
    }
    static bool IsTwoOptionsBody() { return two_options_body == 1; }
    static bool IsToolSkinsFree() { return tool_skins_free == 1; }
    static bool IsToolSkinsRv() { return tool_skins_rv == 1; }
    static bool IsToolSkins() { return IsToolSkinsFree() || IsToolSkinsRv(); }
    static bool IsStepCompleteEmoji() { return step_complete_emoji == 1; }
    static bool IsStepCompleteWordAnim() { return step_complete_word_anim == 1; }
};

class ABTest2_9_0 {
public:
    // The start-up pass uses 1 as the fallback here and 0 for the other four forms, so this one
    // alone opens the shelf when no remote values arrive.
    static inline int display_shelf = 0;
    static inline int display_shelf_RV = 0;
    static inline int display_shelf_RV_all = 0;
    static inline int display_shelf_auction = 0;
    static inline int display_shelf_sell = 0;
    static inline int vip_levels_free_props = 1;
    // Set to 0 again by the start-up module, which makes contextualRvEnable() false after that
    // pass, whatever the day.
    static inline int contextual_rv = 0;
    // Whether the level being played is a VIP level; installed by the game controller.
    static inline std::function<bool()> CurrentLevelIsVipSource;

    static bool IsDisplayShelf() { return display_shelf == 1; }
    static bool IsDisplayShelfRV() { return display_shelf_RV == 1; }
    static bool IsDisplayShelfRVAll() { return display_shelf_RV_all == 1; }
    static bool IsDisplayShelfAuction() { return display_shelf_auction == 1; }
    static bool IsDisplayShelfSell() { return display_shelf_sell == 1; }
    static bool displayShelfEnable() {
        return IsDisplayShelf() || IsDisplayShelfRV() || IsDisplayShelfRVAll() || IsDisplayShelfAuction() ||
               IsDisplayShelfSell();
    }
    static bool IsVipLevelsFreeProps() { return vip_levels_free_props == 1; }
    static bool vipLevelsFree() {
        return IsVipLevelsFreeProps() && CurrentLevelIsVipSource && CurrentLevelIsVipSource();
    }
    static bool IsContextualRV() { return contextual_rv == 1; }
    static bool contextualRvEnable();
};

class ABTest3_0_0 {
public:
    static inline int _300decorations_free = 0;
    static inline int _300decorations_coins = 1;
    static inline int _300decorations_rv = 0;
    static inline int _300tutorial_day2 = 0;
    static inline int _300tutorial_day3 = 1;
    static inline int bake_clay = 0;
    static inline int more_apps_button = 0;
    static inline int pink_background = 0;
    static inline bool MoreAppsReady = false;
    static inline std::function<void()> onMoreAppsReady;

    static bool Decorations_free() { return _300decorations_free == 1; }
    static bool Decorations_coins() { return _300decorations_coins == 1; }
    static bool Decorations_rv() { return _300decorations_rv == 1; }
    static bool Exaggerated_3D_decorations() {
        return Decorations_free() || Decorations_coins() || Decorations_rv();
    }
    static bool Tutorial_day2() { return _300tutorial_day2 == 1; }
    static bool Tutorial_day3() { return _300tutorial_day3 == 1; }
    // The defaults 0 and 1 give true through the day 3 switch.
    static bool Idle_mechanic_tutorial() { return Tutorial_day2() || Tutorial_day3(); }
    // Any non-zero value picks one of the baking variants.
    static bool Bake_clay() { return bake_clay != 0; }
    static bool More_apps_button() { return more_apps_button == 1; }
    static bool Pink_background() { return pink_background == 1; }
};

// SaveGroupData stores these numbers, so an existing group must keep its number.
enum class ABTest320Group { Base = 0, B = 1, C = 2, D = 3, E = 4 };

class ABTest_3_2_0 {
public:
    // SetGroup writes these four together, and each of its five patterns maps back to the same
    // group in GroupOfSwitches.
    static inline bool NewSculptingGems = false;
    static inline bool ResortingFirstFiveLevels = false;
    static inline bool NewLevelIsList = false;
    static inline bool AddProcessMark = false;
    // An amount, not part of the group pattern; SetGroup leaves it as it is.
    static inline int LevelRVCoins = 50;
    static inline ABTest320Group group = ABTest320Group::Base;
    // Asked of the device: the iPhone build reads its own level tables.
    static bool isIOS();

    static bool NewLevels() { return NewSculptingGems; }
    static bool NewList() { return NewLevelIsList; }
    static bool AddMark() { return AddProcessMark; }
    // One switch is enough, even in mixes that have no group: AddProcessMark alone gives true here
    // but Base in GroupOfSwitches.
    static bool newGLD() {
        return NewSculptingGems || ResortingFirstFiveLevels || NewLevelIsList || AddProcessMark;
    }

    // The group of the four switches as they stand now.
    static ABTest320Group GroupOfSwitches();
    // Returns the stored field, which can differ from GroupOfSwitches() after a switch was written
    // directly.
    static ABTest320Group GetGroup() { return group; }
    static void SetGroup(ABTest320Group g);
    // The level table to load; chosen once per run.
    static const std::string& gldPath();
    static void SaveGroupData();
    // Hands the level-table manager its path and list switch.
    static void InstallLevelTableSources();
    // Tests: forget the chosen path.
    static void ResetCachedPath() {
        // Clearing the flag makes the next gldPath() call choose again from the switches.
        _GldPathSet = false;
        _gldPath.clear();
    }

private:
    static inline std::string _gldPath;
    // A separate flag, so that an empty path also counts as chosen.
    static inline bool _GldPathSet = false;
};
