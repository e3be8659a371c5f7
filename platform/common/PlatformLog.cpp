/*
 * Passes platform messages on to the engine log, with one function for each of three severities.
 */
#include "platform/common/PlatformLog.h"

#include "engine/core/Log.h"

namespace engine::platform_detail {

void LogInfo(std::string_view message) {
    Log::Info(message);
}
void LogWarning(std::string_view message) {
    Log::Warning(message);
}
void LogError(std::string_view message) {
    Log::Error(message);
}

}  // namespace engine::platform_detail
