/*
 * Checks that Json turns text into values without throwing, hands members out by type, and writes
 * values back so that they read the same. Parsing returns an empty optional and fills the error
 * string on failure. The getters take a default whose type picks the conversion. The file tests
 * write into a temporary folder and compare both the bytes on disk and the value read back.
 */
#include <bit>
#include <limits>

#include <gtest/gtest.h>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
namespace {

// The texts fail in different ways: cut short, a missing value, something left after the end,
// bytes that are not UTF-8, a number beyond double, a leading zero.
TEST(Json, ParseReportsErrorsInsteadOfThrowing) {
    const char* bad[] = {
        "",  "{", "[1,2", "{\"a\":}", "nul", "\"unterminated", "{\"a\":1}}", "\xff\xfe", "[1e99999999999]",
        "01"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    auto ok = Json::Parse(" {\"a\": [1, 2.5, true, null, \"x\"]} ");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"].size(), 5u);
}

TEST(Json, DeepNestingIsRefused) {
    // The brackets are never closed, so the text is malformed too. The exact message shows that
    // depth is what stops it.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(Json::Parse(deep, &error));
    EXPECT_EQ(error, "document nested too deeply");
    std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_TRUE(Json::Parse(fine));
    // Brackets inside strings do not count.
    EXPECT_TRUE(Json::Parse("\"" + std::string(1000, '[') + "\""));
}

TEST(Json, TypedGettersFallBackToDefaults) {
    auto j = *Json::Parse(R"({"i":5,"f":2.5,"b":true,"s":"txt","neg":-3,"big":9999999999,"u":3})");
    EXPECT_EQ(Json::Get(j, "i", 0), 5);
    EXPECT_EQ(Json::Get(j, "f", 0), 2);  // float to int truncates
    EXPECT_FLOAT_EQ(Json::Get(j, "i", 0.f), 5.f);
    EXPECT_FLOAT_EQ(Json::Get(j, "f", 0.f), 2.5f);
    EXPECT_EQ(Json::Get(j, "b", false), true);
    EXPECT_EQ(Json::Get(j, "b", 7), 7);  // bools are not numbers
    EXPECT_EQ(Json::Get(j, "s", "def"), "txt");
    EXPECT_EQ(Json::Get(j, "i", "def"), "def");
    EXPECT_EQ(Json::Get(j, "missing", 42), 42);
    EXPECT_EQ(Json::Get(j, "big", 1), 1);  // out of int range
    EXPECT_EQ(Json::Get(j, "big", int64_t{1}), 9999999999);
    // -3 does not wrap to 4294967293; a negative number asked for as unsigned gives the default.
    EXPECT_EQ(Json::Get(j, "neg", 0u), 0u);
    EXPECT_EQ(Json::Get(j, "u", 0u), 3u);
    auto arr = *Json::Parse("[1]");
    EXPECT_EQ(Json::Get(arr, "i", 9), 9);  // not an object
}

TEST(Json, FilesRoundTripAndKeepOrder) {
    test::TempDataDir dir;
    std::string p = dir / "db.json";
    std::string error;
    EXPECT_FALSE(Json::LoadFile(p, &error));
    EXPECT_NE(error.find("file not found"), std::string::npos);

    Json::Ordered o;
    o["historyCount"] = 2;
    o["RepeatCustomerReady"] = true;
    o["models"] = Json::Ordered::array();
    ASSERT_TRUE(Json::SaveFile(p, o));
    // Sorted keys would put RepeatCustomerReady first, since capitals sort before small letters.
    // The text shows insertion order kept and no spaces added.
    EXPECT_EQ(*File::ReadAllText(p), R"({"historyCount":2,"RepeatCustomerReady":true,"models":[]})");
    auto back = Json::LoadFileOrdered(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, o);
    EXPECT_EQ(back->begin().key(), "historyCount");

    ASSERT_TRUE(File::WriteAtomic(p, std::string_view("{broken")));
    EXPECT_FALSE(Json::LoadFile(p, &error));
}

TEST(Json, FloatsSaveShortAndReadBackExactly) {
    const float values[] = {0.1f, -1.5f, 3.4028235e38f, 1e-45f, 123456.79f, 0.f, -0.f};
    for (float f : values) {
        Json::Value j = {{"x", Json::FromFloat(f)}};
        auto back = Json::Parse(Json::Dump(j));
        ASSERT_TRUE(back);
        // Comparing bits tells -0 from 0, which == does not. The default 9 is not among the
        // values, so a failed lookup cannot pass for a match.
        EXPECT_EQ(std::bit_cast<uint32_t>(Json::Get(*back, "x", 9.f)), std::bit_cast<uint32_t>(f)) << f;
    }
    // Plain widening of 0.1f to double would print 0.10000000149011612.
    EXPECT_EQ(Json::Dump(Json::Value(Json::FromFloat(0.1f))), "0.1");
    // JSON has no way to write NaN, so it becomes 0.
    EXPECT_EQ(Json::FromFloat(std::numeric_limits<float>::quiet_NaN()), 0.0);
}

TEST(Json, DumpNeverThrowsOnBadUtf8) {
    // The literal is split because \xff followed by b would be read as one longer hex escape.
    Json::Value v = std::string(
        "a\xff"
        "b");
    EXPECT_EQ(Json::Dump(v),
              "\"a\xef\xbf\xbd"
              "b\"");  // the bad byte becomes U+FFFD
    // Good UTF-8 is written as it is, not as escapes.
    EXPECT_EQ(Json::Dump(Json::Value("caf\xc3\xa9")), "\"caf\xc3\xa9\"");
}

}  // namespace
}  // namespace engine
