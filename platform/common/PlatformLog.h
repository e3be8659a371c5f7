#pragma once
// Logging seam of the platform stand-ins: every message of platform/ goes through here to the engine log.

#include <string_view>

namespace engine::platform_detail {

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace engine::platform_detail
