/*
 * Exercises one locale's table from loading to lookup, in both its text and binary forms. A text
 * load picks a language column, cleans the keys and folds numbered variants into a base key;
 * lookups then draw among the variants of that key. Binarize writes the loaded entries out, and
 * LoadLanguageDataBin must read them back with the same folding. Refused input is checked through
 * the return value and the captured log.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/text/TextLocale.h"
#include "tests/foundation/LogCapture.h"

using Brae::Txt::TextLocale;
using foundation_test::LogCapture;
using foundation_test::ScriptedRandom;
using Ostrel::Core::LogLevel;

namespace {
// The span borrows the vector's storage, so the vector must outlive the call that reads it.
std::span<const uint8_t> Bytes(const std::vector<uint8_t>& v) {
    return {v.data(), v.size()};
}
}  // namespace

TEST(TextLocale, ReadsTheLanguageColumn) {
    TextLocale locale;
    ASSERT_TRUE(locale.LoadLanguageData(
        "KEY;English;french\nHello;Hi;Salut\n  Spaced ;x;y\nnl;a\\nb;c\n;orphan;z", "french", true));
    // The key was written "Hello" and the column "french": keys are stored trimmed and in lower
    // case, so "  Spaced " is found as "spaced".
    EXPECT_EQ(*locale.GetText("hello"), "Salut");
    EXPECT_TRUE(locale.HasText("spaced"));
    // The last line of the table has an empty key and must not become an entry.
    EXPECT_FALSE(locale.HasText(""));
    TextLocale english;
    ASSERT_TRUE(english.LoadLanguageData("KEY;ENGLISH\nnl;a\\nb", "english", true));
    // The table holds a backslash followed by n, which loading turns into a real line feed.
    EXPECT_EQ(*english.GetText("nl"), "a\nb");
}

TEST(TextLocale, FallsBackToEnglishWithAWarning) {
    LogCapture log;
    TextLocale locale;
    ASSERT_TRUE(locale.LoadLanguageData("key;english\nhello;Hi", "french", true));
    EXPECT_TRUE(log.Contains("DESIGN> Langage not found: french, using default"));
    EXPECT_EQ(*locale.GetText("hello"), "Hi");
    TextLocale strict;
    // With the last argument false there is no fallback to English, so a missing language fails
    // the load.
    EXPECT_FALSE(strict.LoadLanguageData("key;english\nhello;Hi", "french", false));
}

TEST(TextLocale, NoEnglishColumnIsAnError) {
    LogCapture log;
    TextLocale locale;
    EXPECT_FALSE(locale.LoadLanguageData("key;german\nhello;Hallo", "french", true));
    EXPECT_TRUE(log.Contains("DESIGN> Default language not found"));
    EXPECT_FALSE(locale.HasText("hello"));
    EXPECT_FALSE(locale.LoadLanguageData("", "english", true));
}

TEST(TextLocale, CrlfLinesKeepNoCarriageReturn) {
    TextLocale locale;
    ASSERT_TRUE(locale.LoadLanguageData("key;english\r\na;Apple\r\nb;Bee\r\n", "english", true));
    EXPECT_EQ(*locale.GetText("a"), "Apple");
    EXPECT_EQ(*locale.GetText("b"), "Bee");
}

TEST(TextLocale, ShortLineGivesEmptyText) {
    TextLocale locale;
    ASSERT_TRUE(locale.LoadLanguageData("key;other;english\nshort;x", "english", true));
    // The line ends before the english column, yet the key still exists, with empty text rather
    // than none.
    EXPECT_EQ(*locale.GetText("short"), "");
}

TEST(TextLocale, VariantsFoldIntoTheBaseKey) {
    TextLocale locale;
    ASSERT_TRUE(locale.LoadLanguageData(
        "key;english\nGreeting_V2;Hey\ngreeting;Hello\ngreeting;Yo\nx_v1_v3;deep", "english", true));
    // The _V2 suffix is dropped and repeated keys add up, with the variants kept in file order.
    EXPECT_EQ(locale.GetAllText("greeting"), (std::vector<std::string>{"Hey", "Hello", "Yo"}));
    // One suffix is removed, not all of them: "x_v1_v3" is stored under "x_v1".
    EXPECT_TRUE(locale.HasText("x_v1"));
    EXPECT_TRUE(locale.GetAllText("missing").empty());
    // A fixed seed makes the draws repeatable, so seeing all three variants within 60 lookups does
    // not depend on luck.
    Ostrel::Core::SeedSharedRandom(5);
    std::string prev;
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        const std::string t = *locale.GetText("greeting");
        EXPECT_NE(t, prev);
        seen.insert(t);
        prev = t;
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(TextLocale, VariantPickEndsWithAStuckGenerator) {
    ScriptedRandom rng({0});
    TextLocale locale;
    ASSERT_TRUE(locale.LoadLanguageData("key;english\nv;A\nv;B", "english", true));
    EXPECT_EQ(*locale.GetText("v"), "A");
    // The scripted draw points at A again, but a text may not follow itself, so the pick has to
    // move on to B instead of drawing forever.
    EXPECT_EQ(*locale.GetText("v"), "B");
    EXPECT_EQ(*locale.GetText("v"), "A");
}

TEST(TextLocale, BinaryRoundTripAndFolding) {
    TextLocale source;
    ASSERT_TRUE(source.LoadLanguageData("key;english\nhello;Hi\nhello;Hey\nbye;Ciao", "english", true));
    const auto bytes = source.Binarize();
    ASSERT_GE(bytes.size(), 4u);
    // This is the low byte of a four-byte little-endian count. The two variants of "hello" are
    // separate records, which with "bye" makes three.
    EXPECT_EQ(bytes[0], 3);  // three records

    TextLocale loaded;
    ASSERT_TRUE(loaded.LoadLanguageDataBin(Bytes(bytes), "english"));
    EXPECT_EQ(loaded.GetAllText("hello"), (std::vector<std::string>{"Hi", "Hey"}));
    EXPECT_EQ(loaded.GetAllText("bye"), (std::vector<std::string>{"Ciao"}));
}

TEST(TextLocale, BinaryKeysWithCapitalsAreReachable) {
    // count 1, key "Title_V1", text "T"
    std::vector<uint8_t> bytes{1, 0, 0, 0, 8, 'T', 'i', 't', 'l', 'e', '_', 'V', '1', 1, 'T'};
    TextLocale loaded;
    ASSERT_TRUE(loaded.LoadLanguageDataBin(Bytes(bytes), "english"));
    // Binary keys get the same cleaning as text keys: "Title_V1" loses its capitals and its
    // suffix.
    EXPECT_EQ(*loaded.GetText("title"), "T");
}

TEST(TextLocale, BinaryLongStringsUseSevenBitLengths) {
    TextLocale source;
    const std::string longText(300, 'x');
    ASSERT_TRUE(source.LoadLanguageData("key;english\nlong;" + longText, "english", true));
    const auto bytes = source.Binarize();
    // The text length sits at offset 9, after the four-byte count, one byte of key length and the
    // four letters of "long".
    EXPECT_EQ(bytes[4 + 1 + 4], 0xAC);  // 300 = 0b10_0101100 -> 0xAC 0x02
    EXPECT_EQ(bytes[4 + 1 + 4 + 1], 0x02);
    TextLocale loaded;
    ASSERT_TRUE(loaded.LoadLanguageDataBin(Bytes(bytes), "english"));
    EXPECT_EQ(*loaded.GetText("long"), longText);
}

TEST(TextLocale, MalformedBinaryTablesAreReported) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Counts and lengths come from the data and must be checked against what is left: 0x7F
    // announces 127 bytes where one follows, and four 0xFF bytes read as a count of -1. A 32-bit
    // length needs at most five seven-bit groups, so a sixth continuation byte cannot be valid.
    const Case cases[] = {
        {"short count", {1, 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count past the data", {5, 0, 0, 0, 1, 'a', 1, 'b'}},
        {"length past the data", {1, 0, 0, 0, 0x7F, 'a'}},
        {"endless length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TextLocale loaded;
        EXPECT_FALSE(loaded.LoadLanguageDataBin(Bytes(c.bytes), "english")) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    }
    TextLocale empty;
    EXPECT_FALSE(empty.LoadLanguageDataBin({}, "english"));
}
