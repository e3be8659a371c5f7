/*
 * Switches logging on for debug mode or the editor and off otherwise, then listens for the
 * publisher SDK's promotion state and passes it to ABTest3_0_0.
 */
#include "services/startup/gate/GameInit.h"

#include <cctype>
#include <climits>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/startup/gate/GameDebug.h"
#include "services/startup/switches/ABTest3_0_0.h"

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void GameInit::Awake() {
    engine::Log::SetEnabled(GameDebug::IsDebugMode() || engine::Application::IsEditor());
    engine::PublisherSdk::Instance().OnPromotionReady.Add(this, &GameInit::OnPromotionReady);
}

void GameInit::OnPromotionReady(bool ready) {
    engine::Log::Error(std::string("GameInit QuorPromotion.ReadyEvent ：") + TrueFalse(ready));
    // Set before the callback runs, so code called from it already reads the new state. The
    // callback is optional.
    ABTest3_0_0::MoreAppsReady = ready;
    if (ABTest3_0_0::onMoreAppsReady) ABTest3_0_0::onMoreAppsReady();
}

ENGINE_TYPE(GameInit, "GameInit", engine::Component) {}
