/*
 * Pushes remote values into the game's settings in two passes: first the ABTest_3_2_0 switches,
 * then whatever RemoteTuning::Apply sets through the getters it is handed. Both read through
 * RemoteConfigHelper, so a value that did not arrive falls back as its getters decide.
 */
#include "services/startup/gate/VantorRemoteConfig.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "services/startup/gate/GameDebug.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "services/startup/tuning/RemoteTuning.h"

namespace {
using R = RemoteConfigHelper;
}  // namespace

void VantorRemoteConfig::Retain() {
    engine::Log::Info(std::string("Applying remote config:") + (GameDebug::IsDebugMode() ? "True" : "False"));
    // The level map is the menu's level screen unless the remote values say otherwise.
    SetABTest320(false, false, true, false);
    RemoteTuning::Source source;
    source.getInt = [](const std::string& key, int def) { return R::GetInt(key, def); };
    source.getBool = [](const std::string& key, bool def) { return R::GetBool(key, def); };
    source.getFloat = [](const std::string& key, float def) { return R::GetFloat(key, def); };
    RemoteTuning::Apply(source);
}

// The arguments are fallbacks, not forced values: Retain passes true for list, so NewLevelIsList
// is true unless the remote value says false or 0.
void VantorRemoteConfig::SetABTest320(bool gems, bool resort, bool list, bool mark) {
    ABTest_3_2_0::NewSculptingGems = R::GetBool("new_sculpting_gems", gems);
    ABTest_3_2_0::ResortingFirstFiveLevels = R::GetBool("Resorting_first_five_levels", resort);
    ABTest_3_2_0::NewLevelIsList = R::GetBool("new_levels_list", list);
    ABTest_3_2_0::AddProcessMark = R::GetBool("Add_process_mark", mark);
    // GetInt tries a value saved earlier before the 50.
    ABTest_3_2_0::LevelRVCoins = R::GetInt("RV_for_coins", 50);
    ABTest_3_2_0::SaveGroupData();
}

ENGINE_TYPE(VantorRemoteConfig, "VantorRemoteConfig", engine::Component) {}
