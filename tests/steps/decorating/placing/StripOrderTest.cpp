// The strip's order of left and right variants and of items the level does not list.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "steps/decorating/PlacingStep.h"

// The key has to order by name as well as side: bow stands last in the input yet comes out first,
// and it precedes Earring although a capital E sorts before b in ASCII.
TEST(StripOrderTest, ThePlainNameComesFirstThenTheRightThenTheLeft) {
    std::vector<std::string> names = {"earringleft", "Earring", "earringRight", "bow"};
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return PlacingStep::SortLeftRight(a) < PlacingStep::SortLeftRight(b);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"bow", "Earring", "earringRight", "earringleft"}));
}

TEST(StripOrderTest, SidesShareOneTagGroup) {
    // Both side words go, wherever they stand, and the rest turns lower case: leftrightear gives
    // ear. An empty tag stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"EyeLeft", "eye"}, {"EyeRight", "eye"}, {"Eye", "eye"}, {"leftrightear", "ear"}, {"", ""}};
    for (const auto& [tag, cleaned] : cases)
        EXPECT_EQ(PlacingStep::CleanupLeftRight(tag), cleaned) << tag;
}

TEST(StripOrderTest, ItemsTheLevelDoesNotListGoLast) {
    // INT_MAX puts -1 behind every real index, which passes through unchanged.
    EXPECT_EQ(PlacingStep::SortNotFoundAtTheEnd(-1), INT_MAX);
    EXPECT_EQ(PlacingStep::SortNotFoundAtTheEnd(0), 0);
    EXPECT_EQ(PlacingStep::SortNotFoundAtTheEnd(7), 7);
}
