/*
 * Forwards content messages to the engine log at error or info level.
 */
#include "engine/content/ContentLog.h"

#include "engine/core/Log.h"

namespace engine::detail {

void ContentLogError(const std::string& line) {
    Log::Error(line);
}
void ContentLogInfo(const std::string& line) {
    Log::Info(line);
}

}  // namespace engine::detail
