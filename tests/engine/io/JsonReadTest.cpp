// The guarded JSON read: depth counted outside strings, and the size limit before any parse.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"

namespace {

using namespace engine;

// The scan takes raw text, not a parsed value, and brackets and braces add to one depth:
// {"k":[[]]} reaches 1 for the brace and 3 at the inner bracket. A depth equal to the limit
// passes, so [[1]] is fine at 2 and [[[1]]] is not.
TEST(JsonReadTest, DepthCountsBracketsOutsideStringsOnly) {
    struct Case {
        const char* text;
        bool tooDeep;  // for a limit of 2
    };
    const Case cases[] = {
        {R"([[1]])", false},
        {R"([[[1]]])", true},
        {R"({"k":[[]]})", true},
        {R"([["[[[[{{{{"]])", false},
        {R"([["a\"[[[[ still in the string"]])", false},
        {R"([["a\\"],[[1]]])", true},  // an escaped backslash ends the string before the brackets
        {R"([1],[2],[3])", false},     // siblings do not add up
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonRead::TooDeep(c.text, 2), c.tooDeep) << c.text;
}

TEST(JsonReadTest, ParsesWhatFitsAndRefusesAnOversizedDocumentUnread) {
    std::string error;
    auto ok = JsonRead::ParseLimited(R"({"a": [1, 2]})", &error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ((*ok)["a"][1].get<int>(), 2);
    EXPECT_TRUE(JsonRead::ParseOrderedLimited(R"({"b": 1, "a": 2})", &error).has_value()) << error;

    // The braces take 2 bytes and the spaces fill the rest, so the document is exactly
    // kMaxDocumentBytes long and still valid JSON. The limit itself is allowed; one byte more is
    // not.
    std::string atLimit = "{}" + std::string(JsonRead::kMaxDocumentBytes - 2, ' ');
    EXPECT_TRUE(JsonRead::ParseLimited(atLimit, &error).has_value()) << error;
    atLimit.clear();
    // Spaces alone would fail to parse as well, so a false result proves little here. The message
    // is what tells the size refusal from a parse error.
    const std::string big(JsonRead::kMaxDocumentBytes + 1, ' ');
    // Text left by an earlier call must not satisfy the search below.
    error.clear();
    EXPECT_FALSE(JsonRead::ParseLimited(big, &error).has_value());
    EXPECT_NE(error.find("document too large"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(JsonRead::ParseOrderedLimited(big, &error).has_value());
    EXPECT_NE(error.find("document too large"), std::string::npos) << error;
}

TEST(JsonReadTest, PointersEscapeTheirSeparatorAndTilde) {
    // The prefix is taken as already escaped and keeps its slashes; only the new key is escaped.
    EXPECT_EQ(JsonRead::PointerJoin("", "floats"), "/floats");
    EXPECT_EQ(JsonRead::PointerJoin("/floats", "a/b~c"), "/floats/a~1b~0c");
}

TEST(JsonReadTest, ReaderTakesOnlyAnObjectAndCountsWhatItRefuses) {
    const struct {
        const char* text;
        bool ok;
        const char* why;
    } cases[] = {
        {R"({"a": 1})", true, ""},
        {"[1, 2]", false, "expected an object, got array"},
        {"{\"a\": ", false, "malformed JSON"},
        {"7", false, "expected an object, got int"},
    };
    for (const auto& c : cases) {
        // A fresh capture and reader for each text keep the error count at 0 or 1 and stop one
        // case's log lines from answering for another.
        Log::Capture log;
        JsonRead::Reader reader("levels/one.json");
        EXPECT_EQ(reader.ParseObject(c.text).has_value(), c.ok) << c.text;
        EXPECT_EQ(reader.ErrorCount(), c.ok ? 0 : 1) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(log.Contains(Log::Level::Error, c.why)) << c.text;
            EXPECT_TRUE(log.Contains(Log::Level::Error, "levels/one.json")) << c.text;
        }
    }
}

}  // namespace
