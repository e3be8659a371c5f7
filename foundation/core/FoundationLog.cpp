#include "foundation/core/FoundationLog.h"

#include <cstdio>

namespace Ostrel::Core {

namespace {
LogHook& Hook() {
    static LogHook hook;
    return hook;
}

void Write(LogLevel level, std::string_view message) {
    if (Hook()) Hook()(level, message);
    if (level == LogLevel::Info) return;
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "Error" : "Warning",
                 static_cast<int>(message.size()), message.data());
}
}  // namespace

void SetLogHook(LogHook hook) {
    Hook() = std::move(hook);
}

void LogInfo(std::string_view message) {
    Write(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

}  // namespace Ostrel::Core
