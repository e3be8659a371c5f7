/*
 * Reads the debug flag from the shared settings object; without one, debug mode is off.
 */
#include "services/startup/gate/GameDebug.h"

#include <cctype>
#include <climits>
#include <cmath>
#include "foundation/core/DebugSettings.h"

bool GameDebug::IsDebugMode() {
    auto* settings = Ostrel::Core::DebugSettings::Instance();
    return settings && settings->isEnabled;
}
