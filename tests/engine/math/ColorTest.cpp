// Colour conversions the glow lights and the paint swatches rely on: every hue sector, values above one,
// HTML colours with alpha, byte lerps.

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/math/Color.h"

using namespace engine;

// Each case sits in the middle of one 60-degree sector, with one channel at 1, one at 0 and one at
// 0.5. For (1, 0.5, 0) the hue is 60 * (0.5 - 0) / 1 = 30 degrees.
TEST(ColorHsv, EverySectorOfTheHueWheelRoundTrips) {
    struct Case {
        Color rgb;
        float hueDegrees;
    } cases[] = {
        {Color(1, 0.5f, 0), 30},  {Color(0.5f, 1, 0), 90},  {Color(0, 1, 0.5f), 150},
        {Color(0, 0.5f, 1), 210}, {Color(0.5f, 0, 1), 270}, {Color(1, 0, 0.5f), 330},
    };
    for (const Case& c : cases) {
        // Starting at -1, outside the valid range, makes an output that is never written fail the
        // checks.
        float h = -1, s = -1, v = -1;
        Colors::RGBToHSV(c.rgb, h, s, v);
        // The hue is a fraction of a full turn, so 30 degrees comes back as about 0.0833.
        EXPECT_NEAR(h * 360.f, c.hueDegrees, 1e-3f) << c.hueDegrees;
        EXPECT_NEAR(s, 1.f, 1e-6f);
        EXPECT_NEAR(v, 1.f, 1e-6f);
        const Color back = Colors::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f) << c.hueDegrees;
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f) << c.hueDegrees;
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f) << c.hueDegrees;
    }
    // A hue past one wraps round; grey has no hue.
    const Color wrapped = Colors::HSVToRGB(1.f + 30.f / 360.f, 1.f, 1.f);
    EXPECT_NEAR(wrapped.g, 0.5f, 1e-4f);
    float h = -1, s = -1, v = -1;
    Colors::RGBToHSV(Color(0.4f, 0.4f, 0.4f), h, s, v);
    EXPECT_EQ(h, 0.f);
    EXPECT_EQ(s, 0.f);
    EXPECT_NEAR(v, 0.4f, 1e-6f);
    // With no saturation the hue has no effect: every colour channel equals the value, and alpha
    // is 1.
    EXPECT_EQ(Colors::HSVToRGB(0.7f, 0.f, 0.3f), Color(0.3f, 0.3f, 0.3f, 1.f));
    // Black has neither hue nor saturation, rather than 0 / 0.
    Colors::RGBToHSV(Colors::Black, h, s, v);
    EXPECT_EQ(h, 0.f);
    EXPECT_EQ(s, 0.f);
    EXPECT_EQ(v, 0.f);
}

TEST(ColorHsv, ValuesAboveOneAreKeptOnlyForHdr) {
    // Red is the value itself, 2, and green is 2 * (1 - 0.5) = 1.
    const Color hdr = Colors::HSVToRGB(0.f, 0.5f, 2.f, true);
    EXPECT_NEAR(hdr.r, 2.f, 1e-5f);
    EXPECT_NEAR(hdr.g, 1.f, 1e-5f);
    const Color ldr = Colors::HSVToRGB(0.f, 0.5f, 2.f, false);
    EXPECT_EQ(ldr.r, 1.f);
    // Green stays 1 because the clamp works on the finished channels. Clamping the value to 1
    // beforehand would give 0.5.
    EXPECT_EQ(ldr.g, 1.f);
}

TEST(ColorHtml, EightDigitsCarryAlphaInEitherCase) {
    Color c;
    ASSERT_TRUE(Colors::TryParseHtml("80ff00cc", c));
    // Comparing as bytes avoids float rounding. This first text also shows that the leading # is
    // optional.
    EXPECT_EQ(Colors::ToColor32(c), Color32(0x80, 0xFF, 0x00, 0xCC));
    ASSERT_TRUE(Colors::TryParseHtml("#80FF00", c));
    EXPECT_EQ(c.a, 1.f);
    ASSERT_TRUE(Colors::TryParseHtml("#a0Af9A", c));
    EXPECT_EQ(Colors::ToColor32(c), Color32(0xA0, 0xAF, 0x9A, 0xFF));
    // Refused are empty and null texts, five, seven or nine digits, and a letter that is not
    // hexadecimal.
    for (const char* bad :
         std::initializer_list<const char*>{"", "#", "#80FF0", "#80FF00C", "#80FF00CC0", "#80FF0Z", nullptr})
        EXPECT_FALSE(Colors::TryParseHtml(bad, c)) << (bad ? bad : "null");
}

TEST(Color32Lerp, BlendsEachChannelAndClampsTheFraction) {
    const Color32 a(0, 200, 100, 255), b(200, 0, 100, 55);
    // Halfway between 255 and 55 is 155, and the equal blue channels stay at 100.
    EXPECT_EQ(Colors::Lerp32(a, b, 0.5f), Color32(100, 100, 100, 155));
    // Unclamped, a fraction of 2 would take red to 400, which does not fit a byte; the result must
    // stop at the end colour.
    EXPECT_EQ(Colors::Lerp32(a, b, 2.f), b);
    EXPECT_EQ(Colors::Lerp32(a, b, -1.f), a);
}

TEST(ColorArithmetic, ChannelsStaySeparateAndNamedColoursAreExact) {
    // The channels of a all differ, so an operator that mixed them up would give a wrong number.
    const Color a(0.8f, 0.6f, 0.4f, 1.f), b(0.2f, 0.3f, 0.5f, 0.5f);
    struct Case {
        const char* what;
        Color got, expected;
    };
    // The operators do not clamp: the sum has alpha 1.5 and the difference has blue -0.1. Alpha is
    // treated like the other channels, so the product's is 1 * 0.5.
    const Case cases[] = {
        {"sum", a + b, Color(1.f, 0.9f, 0.9f, 1.5f)},
        {"difference", a - b, Color(0.6f, 0.3f, -0.1f, 0.5f)},
        {"product", a * b, Color(0.16f, 0.18f, 0.2f, 0.5f)},
        {"scaled", a * 0.5f, Color(0.4f, 0.3f, 0.2f, 0.5f)},
        {"divided", a / 2.f, Color(0.4f, 0.3f, 0.2f, 0.5f)},
        {"blend", Colors::LerpUnclamped(a, b, 0.5f), Color(0.5f, 0.45f, 0.45f, 0.75f)},
        {"with alpha", Colors::WithAlpha(a, 0.25f), Color(0.8f, 0.6f, 0.4f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(c.got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(c.got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(c.got.a, c.expected.a, 1e-6f);
    }
    EXPECT_EQ(Colors::White, Color(1, 1, 1, 1));
    EXPECT_EQ(Colors::Black, Color(0, 0, 0, 1));
    // Clear and Black differ in alpha alone.
    EXPECT_EQ(Colors::Clear, Color(0, 0, 0, 0));
    EXPECT_EQ(Colors::Red, Color(1, 0, 0, 1));
    EXPECT_EQ(Colors::Magenta, Color(1, 0, 1, 1));
    EXPECT_EQ(Colors::Gray, Color(0.5f, 0.5f, 0.5f, 1));
    // Grey stays its own brightness; green looks brightest, blue darkest.
    EXPECT_NEAR(Colors::Grayscale(Colors::White), 1.f, 1e-6f);
    // White and grey keep their brightness only if the channel weights add up to one.
    EXPECT_NEAR(Colors::Grayscale(Colors::Gray), 0.5f, 1e-6f);
    EXPECT_GT(Colors::Grayscale(Colors::Green), Colors::Grayscale(Colors::Red));
    EXPECT_GT(Colors::Grayscale(Colors::Red), Colors::Grayscale(Colors::Blue));
    // Alpha is left out of the maximum: it is 2 here, yet the answer is green's 0.7.
    EXPECT_EQ(Colors::MaxColorComponent(Color(0.2f, 0.7f, 0.3f, 2.f)), 0.7f);
}
