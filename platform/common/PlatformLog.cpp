#include "platform/common/PlatformLog.h"

#include <cstdio>
#include <string>

namespace engine::platform_detail {

// Until the engine log is wired in: warnings and errors to stderr, info dropped.
void LogInfo(std::string_view) {}
void LogWarning(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
}
void LogError(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
}

}  // namespace engine::platform_detail
