/*
 * Checks a formatter that follows the C# composite format rules, mostly through tables of format,
 * argument and expected text. Format::CSharp finds the {index,width:format} fields, formats each
 * argument and pads it. A format that cannot be carried out gives back the whole original text,
 * never a half-filled one. Format::ToString applies a single format to a single value and signals
 * failure in its own way.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/io/Format.h"

namespace engine {
namespace {

using Format::Arg;

// Arg is built implicitly from the value in each row and keeps its type. That matters: a float
// third prints seven digits and a double third fifteen.
struct Case {
    const char* format;
    Arg arg;
    const char* expected;
};

TEST(Format, StandardNumericFormats) {
    // Rounding is decimal and away from zero, applied after the value is cut to its type's digits.
    // 1.15f is stored slightly below 1.15, becomes 1.150000 at seven digits and so gives 1.2. P
    // multiplies by 100 first, so 0.12345 becomes 12.345 and then 12.3. Padding with D does not
    // count the sign, hence -007. X shows a negative int as its 32 bits. E writes at least three
    // exponent digits, G only two.
    const Case cases[] = {
        {"{0}", 42, "42"},
        {"{0}", -7, "-7"},
        {"{0}", 1.5f, "1.5"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.0f / 3.0f, "0.3333333"},
        {"{0}", 1.0 / 3.0, "0.333333333333333"},
        {"{0}", 1e20, "1E+20"},
        {"{0}", 1e-5f, "1E-05"},
        {"{0}", 123456789.0f, "1.234568E+08"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", true, "True"},
        {"{0}", false, "False"},
        {"{0}", "text", "text"},
        {"{0}", nullptr, ""},
        {"{0:n0}", 1234567, "1,234,567"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:N}", 0.5, "0.50"},
        {"{0:n0}", 999, "999"},
        {"{0:N1}", 999.96, "1,000.0"},
        {"{0:F1}", 1.25f, "1.3"},   // away from zero
        {"{0:F1}", 1.15f, "1.2"},   // 7 digits first: 1.150000
        {"{0:F2}", 1.005, "1.01"},  // 15 digits first
        {"{0:F0}", 2.5, "3"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F0}", 0.4, "0"},
        {"{0:F1}", -0.04, "0.0"},  // no sign when it rounds to zero
        {"{0:F}", 3, "3.00"},
        {"{0:F3}", 7, "7.000"},
        {"{0:F2}", 99.999f, "100.00"},
        {"{0:D3}", 7, "007"},
        {"{0:D3}", -7, "-007"},
        {"{0:D}", 12345, "12345"},
        {"{0:d1}", 0, "0"},
        {"{0:P0}", 0.5, "50 %"},
        {"{0:P1}", 0.12345, "12.3 %"},
        {"{0:P}", 1.0f, "100.00 %"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:E2}", 12345.0, "1.23E+004"},
        {"{0:e}", 0.0, "0.000000e+000"},
        {"{0:G3}", 12345.0, "1.23E+04"},
        {"{0:G}", 2.50, "2.5"},
        {"{0:G0}", 12345, "12345"},  // no precision: every digit of an integer
        {"{0:G1}", 12345, "1E+04"},
        {"{0:E0}", 12345.0, "1E+004"},
        {"{0:F10}", 1.5, "1.5000000000"},
        {"{0:C}", 1.5, "\u00A41.50"},
        {"{0:C}", -1.5, "(\u00A41.50)"},
        {"{0:C0}", 2.5, "\u00A43"},
        {"{0:R}", 0.1, "0.1"},
        {"{0:R}", 1.0f / 3.0f, "0.333333343"},
        {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0:F2}", std::numeric_limits<float>::infinity(), "Infinity"},
        {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
        {"{0}", uint64_t{18446744073709551615u}, "18446744073709551615"},
        {"{0}", int64_t{std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"{0:N0}", int64_t{std::numeric_limits<int64_t>::min()}, "-9,223,372,036,854,775,808"},
    };
    // The failure message is the format string, since many rows differ only in that and the value.
    for (const auto& c : cases)
        EXPECT_EQ(Format::CSharp(c.format, c.arg.kind == Arg::Kind::Null ? Arg() : c.arg), c.expected)
            << c.format;
}

TEST(Format, CustomNumericFormats) {
    // A comma after the last integer placeholder divides by 1000: 12345 with "0," is 12.345 and
    // prints 12, and 3500000 with two commas is 3.5 and prints 4. Semicolons separate the
    // positive, negative and zero forms. Digits fill the placeholders from the right and the first
    // one takes the surplus, so 123456 in "00-00" is 1234-56. "#" prints nothing for a missing
    // digit, where "0" prints a zero.
    const Case cases[] = {
        {"{0:0.0}", 3.14159, "3.1"},   {"{0:0.0}", 0.05, "0.1"},
        {"{0:0.00}", -1.0, "-1.00"},   {"{0:#,0}", 1234567, "1,234,567"},
        {"{0:#,0}", 12, "12"},         {"{0:#,##0.00}", 1234.5, "1,234.50"},
        {"{0:0.##}", 1.5, "1.5"},      {"{0:0.##}", 2.0, "2"},
        {"{0:#.#}", 0.0, ""},          {"{0:000}", 5, "005"},
        {"{0:0%}", 0.25, "25%"},       {"{0:0,}", 12345, "12"},
        {"{0:0,,}", 3500000, "4"},     {"{0:#,##0,}", 1234567, "1,235"},
        {"{0:0 'pts'}", 12, "12 pts"}, {"{0:+0;-0;zero}", 3, "+3"},
        {"{0:+0;-0;zero}", -3, "-3"},  {"{0:+0;-0;zero}", 0, "zero"},
        {"{0:#0.0x}", 1.25, "1.3x"},   {"{0:\\#0}", 5, "#5"},
        {"{0:00-00}", 1234, "12-34"},  {"{0:00-00}", 123456, "1234-56"},
        {"{0:#-##}", 5, "-5"},         {"{0:0.0-0}", 1.25, "1.2-5"},
        {"{0:.00}", 0.5, ".50"},       {"{0:#,#}", 1234567, "1,234,567"},
        {"{0:'#'0}", 5, "#5"},         {"{0:0' '0}", 12, "1 2"},
        {"{0:00}", 5, "05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::CSharp(c.format, c.arg), c.expected) << c.format;
}

TEST(Format, CompositeTextAlignmentAndEscapes) {
    EXPECT_EQ(Format::CSharp("Day {0}", 3), "Day 3");
    EXPECT_EQ(Format::CSharp("{0}/{1}", 2, 4), "2/4");
    EXPECT_EQ(Format::CSharp("{1} {0} {1}", "a", "b"), "b a b");
    EXPECT_EQ(Format::CSharp("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(Format::CSharp("[{0,-5}]", 42), "[42   ]");
    // The format runs first and the padding second: 2.25 becomes 2.3 and is then filled to six
    // characters.
    EXPECT_EQ(Format::CSharp("[{0,6:F1}]", 2.25), "[   2.3]");
    // The width is a minimum and never cuts the text.
    EXPECT_EQ(Format::CSharp("[{0,2}]", 12345), "[12345]");
    // Doubled braces are literal, so the first {0} is plain text and only the second is a field.
    EXPECT_EQ(Format::CSharp("{{0}} is {0}", 1), "{0} is 1");
    EXPECT_EQ(Format::CSharp("}}{{"), "}{");
    EXPECT_EQ(Format::CSharp("{0:F1}k", 1.95f), "2.0k");
    EXPECT_EQ(Format::CSharp("-{0} {1}S", 5, "x"), "-5 xS");
    // A vector shows each component with one decimal, rounded like F1.
    EXPECT_EQ(Format::CSharp("{0}", Vec3(1.f, 2.25f, -3.f)), "(1.0, 2.3, -3.0)");
    EXPECT_EQ(Format::CSharp("no args"), "no args");
    EXPECT_EQ(Format::CSharp("{0}", 1, 2, 3), "1");  // extra arguments are fine
    // The index may have several digits; {10} is not read as {1} followed by a 0.
    EXPECT_EQ(Format::CSharp("{10}{0}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "ten0");
}

TEST(Format, BadFormatsGiveBackTheText) {
    // The only argument is the double 1.5, so {1} has nothing to show and D2 fails because it
    // needs an integer. The last entry is 2^64, which would wrap to 0 in a 64-bit index and
    // wrongly pick the first argument.
    const char* bad[] = {"{",
                         "}",
                         "{0",
                         "{0:F1",
                         "{1}",
                         "{x}",
                         "{-1}",
                         "{0,}",
                         "{0,x}",
                         "a { b",
                         "{0}}",
                         "{ 0}",
                         "{0:D2}",
                         "{0,99999999}",
                         "{0:{}",
                         "{99999999999}",
                         "{18446744073709551616}"};
    for (const char* f : bad)
        EXPECT_EQ(Format::CSharp(f, 1.5), f) << f;
    // The first field could be filled, but one missing argument rejects the whole text.
    EXPECT_EQ(Format::CSharp("{0} {1}", 1), "{0} {1}");
    // One field of 999,999 characters is allowed, as checked below, but ten of them would make
    // nearly 10 million and exceed the limit on the result.
    std::string huge;
    for (int i = 0; i < 10; ++i)
        huge += "{0,999999}";
    EXPECT_EQ(Format::CSharp(huge, 1), huge);
    EXPECT_EQ(Format::CSharp("{0,999999}", 1).size(), 999999u);
}

TEST(Format, ToStringOfOneValue) {
    EXPECT_EQ(Format::ToString(Arg(1234.5), "N1"), "1,234.5");
    EXPECT_EQ(Format::ToString(Arg(7)), "7");
    EXPECT_EQ(Format::ToString(Arg(1.5), "D2"), "");
    // The form with an output parameter returns false on failure and leaves the caller's string
    // alone, while the form above returns an empty string.
    std::string out = "kept";
    EXPECT_FALSE(Format::ToString(Arg(1.5), "X", out));
    EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace engine
