#pragma once
// Error lines a sound run still logs, each with why it is expected. Anything else logged as an error
// is a fault.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

struct ExpectedLine {
    std::string_view start;
    std::string_view why;
};

inline const std::vector<ExpectedLine>& ExpectedErrorLines() {
    static const std::vector<ExpectedLine> lines = {
        {"ABTEST Remote => Start", "the remote config fetch logs its start time at error level on purpose"},
        {"ABTEST Remote => End", "and its end, so both show in store builds"},
        {"GameInit QuorPromotion.ReadyEvent", "start-up logs the promotion SDK's ready state the same way"},
        {"SelectionScreenLevelData:", "the old-save check reports whether an old selection record was found"},
        {"dayData:", "and whether an old day record was found, also on a fresh install"},
    };
    return lines;
}

// The captured error lines that the list above does not explain.
inline std::vector<std::string> UnexpectedErrors(const std::vector<engine::Log::Line>& captured) {
    std::vector<std::string> out;
    for (const auto& l : captured) {
        if (l.level != engine::Log::Level::Error) continue;
        bool known = false;
        for (const auto& e : ExpectedErrorLines())
            known = known || std::string_view(l.text).starts_with(e.start);
        if (!known) out.push_back(l.text);
    }
    return out;
}
