// The remote values and fixed switches of this module, applied by the start-up pass.

#include "services/startup/tuning/RemoteTuning.h"

#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest2_7_0.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/startup/switches/NotficationABTest.h"
#include "services/startup/switches/RedesignUIDataManager.h"

GAME_REMOTE_TUNING(Switches) {
    RemoteTuning::Int("tie_dye_bar", RedesignUIDataManager::tie_dye_bar);
    RemoteTuning::Int("diy_joystick_bar", RedesignUIDataManager::diy_joystick_bar);
    RemoteTuning::Int("acrylic_nails_bar", RedesignUIDataManager::acrylic_nails_bar);
    RemoteTuning::Int("room_redesign", RedesignUIDataManager::room_redesign);
    RemoteTuning::Int("coins_use_changes", RedesignUIDataManager::coins_use_changes);
    RemoteTuning::Int("details_sculpting_changes", RedesignUIDataManager::details_sculpting_changes);
    // The shelf and the tool skins ship on, in their free forms; the remote configuration may move a
    // player to the video forms or turn a feature off. Revenge levels wait for the remote values: their
    // free invitation cannot be declined, so on by default it would take every other day's menu.
    RemoteTuning::Int("revenge_free", ABTest2_7_0::revenge_free, 0);
    RemoteTuning::Int("revenge_rv", ABTest2_7_0::revenge_rv, 0);
    RemoteTuning::Int("display_shelf", ABTest2_9_0::display_shelf, 1);
    RemoteTuning::Int("display_shelf_RV", ABTest2_9_0::display_shelf_RV, 0);
    RemoteTuning::Int("display_shelf_RV_all", ABTest2_9_0::display_shelf_RV_all, 0);
    RemoteTuning::Int("display_shelf_auction", ABTest2_9_0::display_shelf_auction, 0);
    RemoteTuning::Int("display_shelf_sell", ABTest2_9_0::display_shelf_sell, 0);
    RemoteTuning::Int("tool_skins_free", ABTest2_8_0::tool_skins_free, 1);
    RemoteTuning::Int("tool_skins_rv", ABTest2_8_0::tool_skins_rv, 0);
    RemoteTuning::Int("dense_notifications", NotficationABTest::dense_notifications, 0);
    RemoteTuning::Int("spacious_notificaitons", NotficationABTest::spacious_notificaitons, 0);
    RemoteTuning::Int("spacious_notificaitons_message1", NotficationABTest::spacious_notificaitons_message1,
                      0);

    // Switches fixed in this build.
    ABTest2_4_0DataManager::level_selection = 1;
    ABTest2_4_0DataManager::vip_screens = 0;
    ABTest2_4_0DataManager::stickers_step = 1;
    ABTest2_4_0DataManager::stickers_rv_start = 0;
    ABTest2_4_0DataManager::stickers_ingame_rv = 1;
    ABTest2_7_0::lvl_one_skip_spray = 0;
    ABTest2_7_0::level_one_skip_accessories = 0;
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
}
