/*
 * Forwards storage-layer messages unchanged to the engine log, at error or warning level.
 */
#include "engine/io/IoLog.h"

#include "engine/core/Log.h"

namespace engine::io_detail {

void LogError(std::string_view message) {
    Log::Error(message);
}
void LogWarning(std::string_view message) {
    Log::Warning(message);
}

}  // namespace engine::io_detail
