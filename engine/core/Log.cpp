/*
 * Filters log lines by level and sends them to the innermost live capture, to the console, or to
 * both. The switches are process-wide globals read again on each write, so a change affects the
 * next line. Live captures form a linked stack with g_capture as its top; each remembers the one
 * below and restores it when destroyed, so captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_enabled = false;
bool g_warningsOnly = false;
bool g_forcedOn = false;
Log::Capture* g_capture = nullptr;
}  // namespace

void Log::SetEnabled(bool on) {
    g_enabled = on;
}
bool Log::IsEnabled() {
    return g_enabled;
}
void Log::SetWarningsAndErrorsOnly(bool on) {
    g_warningsOnly = on;
}
bool Log::IsWarningsAndErrorsOnly() {
    return g_warningsOnly;
}

void Log::SetForcedOn(bool on) {
    g_forcedOn = on;
}

bool Log::Accepts(Level level) {
    // Forcing wins over both switches: with g_enabled and g_warningsOnly both true, an info line
    // passes only if g_forcedOn is set.
    if (level != Level::Info || g_forcedOn) return true;
    return g_enabled && !g_warningsOnly;
}

void Log::Write(Level level, std::string_view message) {
    if (!Accepts(level)) return;
    bool print = true;
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(message)});
        print = g_capture->alsoPrint_;
    }
    if (!print) return;
    switch (level) {
        case Level::Info:
            // A string_view need not end in a zero byte, so the length is passed as the precision.
            std::fprintf(stdout, "%.*s\n", static_cast<int>(message.size()), message.data());
            break;
        case Level::Warning:
            std::fprintf(stderr, "Warning: %.*s\n", static_cast<int>(message.size()), message.data());
            break;
        case Level::Error:
            std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(message.size()), message.data());
            break;
    }
}

Log::Capture::Capture(bool alsoPrint) : alsoPrint_(alsoPrint), previous_(g_capture) {
    g_capture = this;
}
Log::Capture::~Capture() {
    g_capture = previous_;
}

bool Log::Capture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}
bool Log::Capture::Contains(Level level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}
size_t Log::Capture::Count(Level level) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
