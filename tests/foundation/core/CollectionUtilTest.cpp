/*
 * Checks the small helpers for random ids, lists, keyed maps, arrays, enum parsing and angles,
 * mostly at their edges: null, empty, duplicate, out of range and not finite. Random tests either
 * seed the shared generator or replace it with a script, so their results repeat from run to run.
 * Failed lookups and parses are expected to give a default value instead of throwing, and some
 * refusals also log a line that LogCapture counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "foundation/core/CollectionUtil.h"
#include "foundation/core/EnumUtil.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Core;
using foundation_test::LogCapture;
using foundation_test::ScriptedRandom;

// With no ids to give, the answer is -1. With a single id the no-repeat rule cannot hold, so 0
// comes back every time.
TEST(NonRepeatRandom, DegenerateCounts) {
    NonRepeatRandom none(0), negative(-3), one(1);
    EXPECT_EQ(none.RandomId(), -1);
    EXPECT_EQ(negative.RandomId(), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one.RandomId(), 0);
}

TEST(NonRepeatRandom, TwoAlternates) {
    for (int seed : {1, 7, 99}) {
        SeedSharedRandom(static_cast<uint32_t>(seed));
        NonRepeatRandom r(2);
        int prev = r.RandomId();
        for (int i = 0; i < 50; ++i) {
            const int id = r.RandomId();
            EXPECT_NE(id, prev);
            prev = id;
        }
    }
}

// The first count draws must give count different ids, so a pass works like a shuffled deck. The
// next 400 draws run across many passes and check that the last id of one pass never equals the
// first id of the next.
TEST(NonRepeatRandom, FirstPassIsAPermutationAndNeighboursDiffer) {
    for (int count : {3, 5, 8}) {
        SeedSharedRandom(static_cast<uint32_t>(count * 31));
        NonRepeatRandom r(count);
        std::set<int> first;
        std::vector<int> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(r.RandomId());
        first.insert(draws.begin(), draws.end());
        EXPECT_EQ(static_cast<int>(first.size()), count);
        for (int i = 0; i < 400; ++i)
            draws.push_back(r.RandomId());
        for (size_t i = 1; i < draws.size(); ++i)
            ASSERT_NE(draws[i], draws[i - 1]) << "count " << count;
    }
}

// A generator stuck at the low end would trap code that redraws until the id changes. Differing
// neighbours here show that the rule does not depend on luck.
TEST(NonRepeatRandom, WorksWithAnAlwaysZeroGenerator) {
    ScriptedRandom rng({0});
    NonRepeatRandom r(3);
    std::vector<int> draws;
    for (int i = 0; i < 12; ++i)
        draws.push_back(r.RandomId());
    for (size_t i = 1; i < draws.size(); ++i)
        EXPECT_NE(draws[i], draws[i - 1]);
}

TEST(ListUtil, CreateAndRandomItem) {
    EXPECT_EQ(ListUtil::Create(3, 7), (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(ListUtil::Create(0, 1).empty());
    // The scripted 2 taken modulo the three items picks index 2, which is 30. A null or empty list
    // has nothing to pick and gives the type's default, 0.
    ScriptedRandom rng({2});
    std::vector<int> list{10, 20, 30};
    EXPECT_EQ(ListUtil::GetRandomItem(&list), 30);
    EXPECT_EQ(ListUtil::GetRandomItem<int>(nullptr), 0);
    std::vector<int> empty;
    EXPECT_EQ(ListUtil::GetRandomItem(&empty), 0);
}

TEST(DictionaryUtil, FirstKeyWinsAndLookups) {
    struct Item {
        std::string key;
        int v;
    };
    // The key "a" appears twice. The first item keeps it, so the map has 2 entries and "a" leads
    // to 1, not 3.
    std::vector<Item> items{{"a", 1}, {"b", 2}, {"a", 3}};
    auto map = DictionaryUtil::Create<std::string>(items, [](const Item& i) { return i.key; });
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Find("a")->v, 1);

    int valueCalls = 0;
    auto values = DictionaryUtil::Create<std::string, int>(
        items, [](const Item& i) { return i.key; },
        [&](const Item& i) {
            ++valueCalls;
            return i.v;
        });
    // The value function runs for the two keys that are kept and is skipped for the duplicate,
    // which matters when making a value is costly or has side effects.
    EXPECT_EQ(valueCalls, 2);
    EXPECT_EQ(DictionaryUtil::GetValue(&values, std::string("a")), 1);
    EXPECT_EQ(DictionaryUtil::GetValue(&values, std::string("z")), 0);
    EXPECT_EQ((DictionaryUtil::GetValue<std::string, int>(nullptr, "a")), 0);
    // Unlike GetValue, this lookup inserts the missing key. The walk below lists "c" but not "z",
    // which shows that the plain lookup added nothing.
    EXPECT_EQ(DictionaryUtil::GetOrAddDefaultValue(&values, std::string("c")), 0);
    EXPECT_TRUE(values.ContainsKey("c"));
    EXPECT_EQ((DictionaryUtil::GetOrAddNewValue<std::string, int>(nullptr, "a")), nullptr);

    std::vector<std::string> order;
    DictionaryUtil::ForEach<std::string, int>(&values,
                                              [&](const std::string& k, const int&) { order.push_back(k); });
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ArrayHelper, AddAndDelete) {
    LogCapture log;
    std::vector<int> a{1, 2, 3};
    // Index 3 is one past the end of three elements. The array is left alone and the bad index
    // goes to the log.
    ArrayHelper::DeleteArrayElement(a, 3);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("invalid index in DeleteArrayElement: 3"));
    ArrayHelper::DeleteArrayElement(a, 1);
    EXPECT_EQ(a, (std::vector<int>{1, 3}));
    ArrayHelper::AddArrayElement(a, 9);
    ArrayHelper::AddArrayElement(a);
    EXPECT_EQ(a, (std::vector<int>{1, 3, 9, 0}));
}

// The values are separate bits, so a list of names can be combined: Sweet and Bitter give 1 | 4 =
// 5.
enum class Flavour { None = 0, Sweet = 1, Sour = 2, Bitter = 4 };
constexpr EnumMember<Flavour> kFlavours[] = {
    {"None", Flavour::None}, {"Sweet", Flavour::Sweet}, {"Sour", Flavour::Sour}, {"Bitter", Flavour::Bitter}};

TEST(EnumUtil, ParsesLikeTheStandardParse) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"Sweet", true, 1},  {" Sour ", true, 2},  {"Sweet, Bitter", true, 5},
                          {"sweet", false, 0}, {"", false, 0},       {"42", true, 42},
                          {"-1", true, -1},    {"Sweet,", false, 0}, {"Salty", false, 0},
                          {"12abc", false, 0}};
    for (const auto& c : cases) {
        // Starts at Sour, which is 2, so a 0 after a failed parse proves that the output is
        // overwritten and not left as it was. Names ignore outer spaces but not case. A whole
        // number is accepted even when no member has it, as with 42, while "12abc" and a trailing
        // comma are refused.
        Flavour f = Flavour::Sour;
        EXPECT_EQ(EnumUtil::ToEnum<Flavour>(c.text, f, kFlavours), c.ok) << c.text;
        EXPECT_EQ(static_cast<int>(f), c.value) << c.text;
    }
}

// Angles outside the range move by full turns: 540 - 360 = 180, -190 + 360 = 170 and 725 - 720 =
// 5. Both -180 and 180 are left as they are, so the two ends do not fold into one.
TEST(MathUtil, WrapAngle) {
    EXPECT_FLOAT_EQ(MathUtil::WrapAngle(540.f), 180.f);
    EXPECT_FLOAT_EQ(MathUtil::WrapAngle(-190.f), 170.f);
    EXPECT_FLOAT_EQ(MathUtil::WrapAngle(180.f), 180.f);
    EXPECT_FLOAT_EQ(MathUtil::WrapAngle(-180.f), -180.f);
    EXPECT_FLOAT_EQ(MathUtil::WrapAngle(725.f), 5.f);
    // Near 1e30 neighbouring floats lie much further apart than 360, so no exact angle can be
    // expected and just the range is checked. Subtracting 360 in a loop would never make progress
    // here.
    const float far = MathUtil::WrapAngle(1e30f);
    EXPECT_GE(far, -180.f);
    EXPECT_LE(far, 180.f);
}

TEST(MathUtil, NonFiniteAngleIsRefused) {
    LogCapture log;
    EXPECT_EQ(MathUtil::WrapAngle(std::numeric_limits<float>::infinity()), 0.f);
    EXPECT_EQ(MathUtil::WrapAngle(-std::numeric_limits<float>::infinity()), 0.f);
    EXPECT_EQ(MathUtil::WrapAngle(std::nanf("")), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

// The default tolerance lies between 0.00005 and 0.001. The last case passes its own, 0.5, which
// covers the difference of 0.4.
TEST(MathUtil, Approximately) {
    EXPECT_TRUE(MathUtil::Approximately(1.f, 1.00005f));
    EXPECT_FALSE(MathUtil::Approximately(1.f, 1.001f));
    EXPECT_TRUE(MathUtil::Approximately(1.f, 1.4f, 0.5f));
}

#include "engine/core/Reflection.h"

enum class Shade { Dark = 0, Light = 1, Bright = 2 };
ENGINE_ENUM(Shade, "Shade", {"Dark", 0}, {"Light", 1}, {"Bright", 2});

// No name table is passed, so the names come from the ENGINE_ENUM registration. The failed "light"
// resets s from Light to Dark, the member with value 0.
TEST(EnumUtil, ReflectedNames) {
    Shade s = Shade::Bright;
    EXPECT_TRUE(EnumUtil::ToEnum(" Light", s));
    EXPECT_EQ(s, Shade::Light);
    EXPECT_FALSE(EnumUtil::ToEnum("light", s));
    EXPECT_EQ(s, Shade::Dark);
    EXPECT_TRUE(EnumUtil::ToEnum("2", s));
    EXPECT_EQ(s, Shade::Bright);
}
