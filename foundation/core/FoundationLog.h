#pragma once
// Logging entry points of the foundation library; they forward to the engine logger.

#include <string_view>

namespace Ostrel::Core {

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace Ostrel::Core
