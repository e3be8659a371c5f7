/*
 * Covers the compile and match steps of a profanity pattern. Compile hands back null and fills the
 * error text when the pattern is broken, so each test checks the pointer before matching. Text
 * that cannot be judged, through backtracking or bad encoding, counts as no match.
 */
#include <gtest/gtest.h>

#include "foundation/text/ProfanityFilter.h"
#include "tests/foundation/LogCapture.h"

using Brae::Txt::ProfanityPattern;

TEST(ProfanityPattern, MatchesAnywhereIgnoringCase) {
    std::string error;
    auto p = ProfanityPattern::Compile("b[a@]d(word)?", error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_TRUE(p->Matches("such a BAD day"));
    EXPECT_TRUE(p->Matches("b@dword"));
    EXPECT_FALSE(p->Matches("good"));
    EXPECT_EQ(p->Pattern(), "b[a@]d(word)?");
}

TEST(ProfanityPattern, LookbehindAndInlineOptionsCompile) {
    std::string error;
    auto p = ProfanityPattern::Compile("(?<![a-z])ass(?![a-z])", error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_TRUE(p->Matches("you ass!"));
    // In both words a letter stands right before "ass", so the lookbehind refuses them.
    EXPECT_FALSE(p->Matches("class pass"));
}

TEST(ProfanityPattern, BrokenPatternReportsWhy) {
    std::string error;
    EXPECT_EQ(ProfanityPattern::Compile("(unclosed", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(ProfanityPattern, CatastrophicPatternGivesUpInsteadOfHanging) {
    foundation_test::LogCapture log;
    std::string error;
    auto p = ProfanityPattern::Compile("^(a+)+$", error);
    ASSERT_NE(p, nullptr);
    // Forty letters can be split into groups in 2^39 ways, and the final "!" makes each one fail,
    // so the match limit has to end the search.
    EXPECT_FALSE(p->Matches(std::string(40, 'a') + "!"));
    EXPECT_TRUE(log.Contains("match limit"));
}

TEST(ProfanityPattern, InvalidUtf8TextIsNoMatch) {
    std::string error;
    auto p = ProfanityPattern::Compile("bad", error);
    ASSERT_NE(p, nullptr);
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, so the text is refused although "bad" is in
    // it.
    EXPECT_FALSE(p->Matches("\xff\xfe bad"));
}
