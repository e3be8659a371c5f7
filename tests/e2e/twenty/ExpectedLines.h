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
        {"ABTEST Remote => Start", "the remote config fetch logs its start time at error level on purpose"},
        {"ABTEST Remote => End", "and its end, so both show in store builds"},
        {"GameInit QuorPromotion.ReadyEvent", "start-up logs the promotion SDK's ready state the same way"},
        {"SelectionScreenLevelData:", "the old-save check reports whether an old selection record was found"},
        {"dayData:", "and whether an old day record was found, also on a fresh install"},
        {"Interstitial opportunity:", "the advert door names each place it may show an advert"},
        {"Cannot find ",
         "a level without a step of a scoring kind: the rating says so and gives no star for it"},
        // The level map's own trace of its model as it loads, unlocks and saves.
        {"state: ", "the map traces each entry's state"},
        {"curUnlockedId ", "the map traces the current level"},
        {"cloundLockedLevelId ", "and the level under the cloud"},
        {"LEVEL_DATA ", "and the saved record it writes"},
        {"InitLevelData:", "and its start"},
        {"completeID != curLevelId", "a branch level completed while a main level is current"},
        {"Level ", "the level list traces where each level sits in the table"},
        {"\xe4\xba\x91\xe6\x9c\xb5", "the cloud's opening traces its time"},
        {"\xe5\xb7\xb2\xe7\xbb\x8f", "the clay bar traces that it is full"},
        {"\xe9\x9a\x8f\xe6\x9c\xba", "a random dough pick traces that it skips the glowing ones"},
        // A studio upgrade bought (the shop tour's) traces its level, kind, currency and price.
        {"level", "the upgrade's level"},
        {"floor", "the tour's upgrade is the floor", true},
        {"free", "paid for with nothing", true},
        {"0", "at no price", true},
        {"ToolSkinProgress StartProgress", "the tool-skin progress bar traces its start"},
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
