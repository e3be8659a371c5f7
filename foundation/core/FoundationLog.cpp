/*
 * Passes each text to the engine logger unchanged, so callers put their own source prefix into it.
 */
#include "foundation/core/FoundationLog.h"

#include "engine/core/Log.h"

namespace Ostrel::Core {

void LogInfo(std::string_view message) {
    engine::Log::Info(message);
}
void LogWarning(std::string_view message) {
    engine::Log::Warning(message);
}
void LogError(std::string_view message) {
    engine::Log::Error(message);
}

}  // namespace Ostrel::Core
