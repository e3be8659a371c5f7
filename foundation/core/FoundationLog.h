#pragma once
// Logging entry points of the foundation library; they forward to the engine logger.

#include <functional>
#include <string>
#include <string_view>

namespace Ostrel::Core {

enum class LogLevel { Info, Warning, Error };

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// Sees every line before it is written; used by tests to check what was reported.
using LogHook = std::function<void(LogLevel, std::string_view)>;
void SetLogHook(LogHook hook);

}  // namespace Ostrel::Core
