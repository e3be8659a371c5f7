/*
 * Checks the parsers for numbers and booleans given as text, mostly by tables that pair a text
 * with the value expected or with nullopt. Outer whitespace is ignored, but the rest of the text
 * must be used up, so a number followed by a letter is refused. The Try forms return success as a
 * bool and write the value through a reference.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/io/Parse.h"

namespace engine {
namespace {

// The four long rows sit on and just past each end of the 32-bit range: an overflow gives nullopt,
// not a clamped or wrapped value. Leading zeros stay decimal, and hex, fractions and thousands
// separators are refused.
TEST(Parse, Int) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {" -17 ", -17},
        {"+5", 5},
        {"\t9\n", 9},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"1,000", std::nullopt},
        {"007", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse::Int(c.text), c.value) << c.text;
    EXPECT_EQ(Parse::Int64("638412345678901234"), 638412345678901234);
    EXPECT_EQ(Parse::Int64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Parse::Int64("9223372036854775808"), std::nullopt);
    // The starting value shows that a failed parse leaves the target alone.
    int out = 3;
    EXPECT_FALSE(Parse::TryParseInt("x", out));
    EXPECT_EQ(out, 3);
    EXPECT_TRUE(Parse::TryParseInt("8", out));
    EXPECT_EQ(out, 8);
}

// Commas before the decimal point are dropped wherever they stand between digits, so "1,5" is 15
// and not 1.5, but a leading comma is refused. Too large gives nullopt, while too small gives 0.
TEST(Parse, Float) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1.5", 1.5f},
        {" -0.25 ", -0.25f},
        {"+3", 3.f},
        {"1e3", 1000.f},
        {"1.5E-2", 0.015f},
        {"2e9", 2e9f},
        {"0.9", 0.9f},
        {".5", 0.5f},
        {"5.", 5.f},
        {"1,234.5", 1234.5f},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"-Infinity", -std::numeric_limits<float>::infinity()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"1e-50", 0.f},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"inf", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", 15.f},
        {",5", std::nullopt},
        {"1e39", std::nullopt},
        {"abc", std::nullopt},
        {"1.5f", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse::Float(c.text), c.value) << c.text;
    // NaN does not equal itself, so it cannot be a row in the table.
    auto nan = Parse::Float("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_TRUE(Parse::Float(" nan "));
    EXPECT_EQ(Parse::Double("0.1"), 0.1);
    EXPECT_EQ(Parse::Double("1e308"), 1e308);
    EXPECT_EQ(Parse::Double("1e309"), std::nullopt);
    // Out of range either way: the size of the number decides, not the sign of its exponent.
    const std::string huge = "1" + std::string(400, '0');
    const std::string tinyFraction = "0." + std::string(400, '0') + "1";
    // The value is 1e390, still above the double range in spite of the negative exponent.
    EXPECT_EQ(Parse::Double(huge + "e-10"), std::nullopt);
    EXPECT_EQ(Parse::Double(huge), std::nullopt);
    // The fraction is 1e-401, and e5 raises it only to 1e-396, which still rounds to 0.
    EXPECT_EQ(Parse::Double(tinyFraction + "e5"), 0.0);
    EXPECT_EQ(Parse::Double("-" + tinyFraction), 0.0);
    EXPECT_EQ(Parse::Double("1e-400"), 0.0);
    EXPECT_EQ(Parse::Float("3.4028235e38"), std::numeric_limits<float>::max());
}

// The whole word counts, first letter included, in any mix of case; 1 and yes are not booleans.
TEST(Parse, Bool) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    } cases[] = {{"True", true},     {"false", false},        {" TRUE ", true},
                 {"False", false},   {"1", std::nullopt},     {"yes", std::nullopt},
                 {"", std::nullopt}, {"Truee", std::nullopt}, {"tru", std::nullopt},
                 {"FALSE", false},   {"xrue", std::nullopt},  {"Zalse", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(Parse::Bool(c.text), c.value) << c.text;
    // Text read from fixed-size fields carries trailing NULs.
    EXPECT_EQ(Parse::Bool(std::string_view("True\0\0", 6)), true);
    // NULs are dropped at the end only, not at the start.
    EXPECT_EQ(Parse::Bool(std::string_view("\0True", 5)), std::nullopt);
    bool b = false;
    EXPECT_TRUE(Parse::TryParseBool("true", b));
    EXPECT_TRUE(b);
}

}  // namespace
}  // namespace engine
