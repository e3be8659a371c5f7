#include "engine/core/StringCase.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    const char* in;
    const char* out;
};

TEST(StringCase, TrimBlanksKeepsInnerBlanksAndEmptiesAllBlankText) {
    const TrimCase cases[] = {
        {"  Hulk \r\n", "Hulk"}, {"\tice  cut\v", "ice  cut"}, {" \t\r\n\f\v", ""}, {"", ""}, {"x", "x"}};
    for (const TrimCase& c : cases)
        EXPECT_EQ(engine::TrimBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(StringCase, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(engine::ToLowerAscii("Steps_Molding-PAINT 2"), "steps_molding-paint 2");
    // Bytes of a UTF-8 name pass through whatever the C locale says.
    EXPECT_EQ(engine::ToLowerAscii("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
}

TEST(StringCase, EqualsIgnoreCaseNeedsTheSameLength) {
    EXPECT_TRUE(engine::EqualsIgnoreCase("Master", "mASTER"));
    EXPECT_FALSE(engine::EqualsIgnoreCase("Master", "Masters"));
    EXPECT_FALSE(engine::EqualsIgnoreCase("Maste", "Master"));
    EXPECT_FALSE(
        engine::EqualsIgnoreCase("[", "{"));  // 0x5B and 0x7B differ by the case bit but are not letters
}

}  // namespace
