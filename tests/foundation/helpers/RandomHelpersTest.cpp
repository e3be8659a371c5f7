/*
 * Checks weighted picks, shuffling, range wrapping and capitalising against exact results. The
 * random tests put a ScriptedRandom in place before calling Helpers; it supplies the draws from a
 * given list and records the range of each draw in calls. That lets a test pin down how many draws
 * are made and over which ranges, as well as the outcome.
 */
#include <gtest/gtest.h>

#include "foundation/helpers/Helpers.h"
#include "tests/foundation/LogCapture.h"

using Brae::Helpers::Helpers;
using foundation_test::ScriptedRandom;

namespace {
int Identity(int w) {
    return w;
}
}  // namespace

TEST(HelpersRandom, RandomIndexSkipsZeroWeights) {
    ScriptedRandom rng({0, 3, 1});
    const std::vector<int> weights{0, 0, 5};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Helpers::RandomIndex(weights, Identity), 2);
    EXPECT_EQ(rng.calls.size(), 3u);  // one draw per non-zero weight
    EXPECT_EQ(Helpers::RandomIndex(std::vector<int>{0, 0}, Identity), -1);
    EXPECT_EQ(Helpers::RandomIndex(std::vector<int>{}, Identity), -1);
    EXPECT_EQ(Helpers::Random(std::vector<int>{0, 0}, Identity), 0);
}

TEST(HelpersRandom, RandomIndexDrawsOverTheRunningTotal) {
    // weights 2, 3: draws in [0,2) then [0,5); the second draw >= 2 picks index 1.
    ScriptedRandom rng({0, 4});
    EXPECT_EQ(Helpers::RandomIndex(std::vector<int>{2, 3}, Identity), 1);
    ASSERT_EQ(rng.calls.size(), 2u);
    EXPECT_EQ(rng.calls[0], std::make_pair(0, 2));
    EXPECT_EQ(rng.calls[1], std::make_pair(0, 5));
    // A second draw of 1 falls below the earlier total of 2, so the first pick, index 0, is kept.
    ScriptedRandom low({0, 1});
    EXPECT_EQ(Helpers::RandomIndex(std::vector<int>{2, 3}, Identity), 0);
}

TEST(HelpersRandom, ShuffleIsFisherYatesFromTheEnd) {
    ScriptedRandom rng({0});  // always swap the last with the first
    std::vector<int> list{1, 2, 3, 4};
    Helpers::Shuffle(list, 1);
    // n=4: j=0 swap 0,3 -> 4 2 3 1; n=3: swap 0,2 -> 3 2 4 1; n=2: swap 0,1 -> 2 3 4 1
    EXPECT_EQ(list, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(rng.calls.size(), 3u);
    EXPECT_EQ(rng.calls[0], std::make_pair(0, 4));

    std::vector<int> same{1, 2, 3};
    // Zero passes leave the list alone, and a single element has nothing to swap however many
    // passes are asked for.
    Helpers::Shuffle(same, 0);
    EXPECT_EQ(same, (std::vector<int>{1, 2, 3}));
    std::vector<int> one{7};
    Helpers::Shuffle(one, 5);
    EXPECT_EQ(one, (std::vector<int>{7}));
}

TEST(HelpersRandom, ShufflePassesRepeat) {
    ScriptedRandom rng({0});
    std::vector<int> list{1, 2, 3};
    Helpers::Shuffle(list, 2);
    // Three elements take two draws a pass, for n=3 and n=2, so two passes make four.
    EXPECT_EQ(rng.calls.size(), 4u);
}

TEST(Helpers, Loop) {
    int amount = -1;
    // The arguments are value, upper bound, lower bound. The span 2 to 10 is 8 wide, so 12 wraps
    // once to 12 - 8 = 4 and amount reports that one wrap.
    EXPECT_EQ(Helpers::Loop(12, 10, 2, amount), 4);
    EXPECT_EQ(amount, 1);
    EXPECT_EQ(Helpers::Loop(5, 10, 2, amount), 5);
    EXPECT_EQ(amount, 0);
    // Spans of 1 and 0 are not wrapped: the value comes back as it was, even though it lies above
    // the upper bound.
    EXPECT_EQ(Helpers::Loop(7, 1, 0, amount), 7);
    EXPECT_EQ(Helpers::Loop(12, 10, 10, amount), 12);
    EXPECT_EQ(amount, 0);
}

TEST(Helpers, UppercaseFirst) {
    EXPECT_EQ(Helpers::UppercaseFirst("abc"), "Abc");
    EXPECT_EQ(Helpers::UppercaseFirst(""), "");
    EXPECT_EQ(Helpers::UppercaseFirst("1a"), "1a");
}
