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
    bool whole = false;  // the line is exactly this, not only its start
};

inline const std::vector<ExpectedLine>& ExpectedErrorLines() {
    static const std::vector<ExpectedLine> lines = {
        {"GameInit QuorPromotion.ReadyEvent", "start-up logs the promotion SDK's ready state the same way"},
        {"Cannot find ",
         "a level without a step of a scoring kind: the rating says so and gives no star for it"},
        {"\xe4\xba\x91\xe6\x9c\xb5", "the cloud's opening traces its time"},
        {"\xe5\xb7\xb2\xe7\xbb\x8f", "the clay bar traces that it is full"},
        {"\xe9\x9a\x8f\xe6\x9c\xba", "a random dough pick traces that it skips the glowing ones"},
        // A studio upgrade bought (the shop tour's) traces its level, kind, currency and price.
        {"level", "the upgrade's level"},
        {"floor", "the tour's upgrade is the floor", true},
        {"free", "paid for with nothing", true},
        {"0", "at no price", true},
        {"FloatingText->InitializeScriptableText: no style",
         "a floating text of the menu asks for a style the content does not define yet"},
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
            known = known || (e.whole ? l.text == e.start : std::string_view(l.text).starts_with(e.start));
        if (!known) out.push_back(l.text);
    }
    return out;
}
