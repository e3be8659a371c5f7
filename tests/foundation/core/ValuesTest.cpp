/*
 * Exercises the value holders that designers fill in from content: optional values guarded by an
 * in-use flag, ranges with two ends, and a dictionary and a set that are stored as plain lists.
 * The earlier tests call the holders directly, and the last two send a whole Authored record
 * through engine::Reflection and JSON. Both containers exist in two forms, the one that lookups
 * use and the lists that are saved. The lists are turned into the container after loading and
 * refreshed from it before saving, so between those moments the two may differ.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/core/OptionalFloat.h"
#include "foundation/core/OptionalInt.h"
#include "foundation/core/OptionalLayerMask.h"
#include "foundation/core/OptionalRect.h"
#include "foundation/core/OptionalSprite.h"
#include "foundation/core/OptionalString.h"
#include "foundation/core/OptionalVector3.h"
#include "foundation/core/RangeFloat.h"
#include "foundation/core/RangeInt.h"
#include "foundation/core/RangeVector2.h"
#include "foundation/core/RangeVector3.h"
#include "foundation/core/SerializableDictionary.h"
#include "foundation/core/SerializableHashSet.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Core;
using foundation_test::LogCapture;

namespace {
// A designer-set record holding every kind of value holder.
struct Authored {
    OptionalInt count;
    OptionalString label;
    OptionalRect area;
    OptionalLayerMask mask;
    // Starts at 0 to 1, so the ends loaded later can't be mistaken for the defaults.
    RangeFloat spread{0.f, 1.f};
    RangeVector3 offsets{engine::Vec3(0.f), engine::Vec3(0.f)};
    SerializableDictionary<std::string, int> prices;
    SerializableHashSet<std::string> tags;
};
}  // namespace

// The quoted names are the keys the JSON in the tests uses, so a renamed field needs the same
// change there.
ENGINE_STRUCT(Authored, "Test.Authored") {
    t.Field("count", &Authored::count);
    t.Field("label", &Authored::label);
    t.Field("area", &Authored::area);
    t.Field("mask", &Authored::mask);
    t.Field("spread", &Authored::spread);
    t.Field("offsets", &Authored::offsets);
    t.Field("prices", &Authored::prices);
    t.Field("tags", &Authored::tags);
}

// While the flag is off, a read gives the default and a write is dropped, and each logs one
// message. Switching it on afterwards still shows 0, which proves that the first 5 was never
// stored.
TEST(OptionalValue, ReadsAndWritesOnlyWhenInUse) {
    LogCapture log;
    OptionalInt v;
    EXPECT_EQ(v.Value(), 0);
    EXPECT_EQ(log.CountContaining("Ostrel.Core.OptionalInt: NOT in use!"), 1);
    v.SetValue(5);
    EXPECT_EQ(log.CountContaining("NOT in use!"), 2);
    v.SetInUse(true);
    EXPECT_EQ(v.Value(), 0);
    v.SetValue(5);
    EXPECT_EQ(v.Value(), 5);
    EXPECT_EQ(log.CountContaining("NOT in use!"), 2);
}

TEST(OptionalValue, Equality) {
    OptionalFloat a, b;
    // A write takes effect only while the holder is in use, so each one is switched on, filled and
    // switched off again. That leaves 1 and 2 hidden behind flags that are both off.
    a.SetInUse(true);
    a.SetValue(1.f);
    a.SetInUse(false);
    b.SetInUse(true);
    b.SetValue(2.f);
    b.SetInUse(false);
    EXPECT_TRUE(a.ValueIsEquals(&b));  // neither in use: values not compared
    // Now the flags differ, and that alone makes the two unequal.
    b.SetInUse(true);
    EXPECT_FALSE(a.ValueIsEquals(&b));
    EXPECT_FALSE(a.ValueIsEquals(nullptr));
    // The static form also takes null on either side: two nulls are equal, while null and an
    // object are not.
    EXPECT_TRUE(OptionalFloat::ValueIsEquals(nullptr, nullptr));
    EXPECT_FALSE(OptionalFloat::ValueIsEquals(nullptr, &a));

    // Plain == calls NaN unequal to itself; here two NaN values count as equal.
    OptionalFloat n1(std::nanf("")), n2(std::nanf(""));
    EXPECT_TRUE(n1.ValueIsEquals(&n2));

    // The string value can itself be absent, apart from the in-use flag. Absent against present is
    // tried from both sides, because either operand may be the one without text.
    OptionalString s1(std::nullopt), s2(std::nullopt), s3(std::string("a"));
    EXPECT_TRUE(s1.ValueIsEquals(&s2));
    EXPECT_FALSE(s1.ValueIsEquals(&s3));
    EXPECT_FALSE(s3.ValueIsEquals(&s1));
    OptionalString s4(std::string("a"));
    EXPECT_TRUE(s3.ValueIsEquals(&s4));

    OptionalVector3 v1(engine::Vec3(1, 2, 3)), v2(engine::Vec3(1, 2, 3)), v3(engine::Vec3(1, 2, 4));
    EXPECT_TRUE(v1.ValueIsEquals(&v2));
    EXPECT_FALSE(v1.ValueIsEquals(&v3));
}

// Pins the exact text: flags are written True and False, whole floats lose their decimals, and
// vector parts keep one.
TEST(OptionalValue, TextForms) {
    EXPECT_EQ(OptionalInt(7).ToString(), "InUse: True, Value: 7");
    EXPECT_EQ(OptionalFloat().ToString(), "InUse: False, Value: 0");
    EXPECT_EQ(RangeInt(1, 3).ToString(), "(1 <-> 3)");
    EXPECT_EQ(RangeFloat(0.5f, 2.f).ToString(), "(0.5 <-> 2)");
    EXPECT_EQ(RangeVector2(engine::Vec2(1, 2), engine::Vec2(3, 4)).ToString(), "((1.0, 2.0) <-> (3.0, 4.0))");
}

// Building from an int also switches the holder on. The int is taken as the bit mask, not as a
// layer number: 5 is 1 + 4, so bits 0 and 2 are set.
TEST(OptionalValue, LayerMaskFromInt) {
    OptionalLayerMask m(5);
    EXPECT_TRUE(m.InUse());
    EXPECT_EQ(m.Value().value, 5);
    EXPECT_TRUE((m.Value().value & (1 << 0)) && (m.Value().value & (1 << 2)));
}

// Entries keep the order in which they were added, so "b" stays ahead of "a". The public lists are
// filled by OnBeforeSerialize, and Rebuild pairs them up again by position.
TEST(SerializableDictionary, SavesAndLoadsInOrder) {
    SerializableDictionary<std::string, int> d;
    d.Set("b", 2);
    d.Set("a", 1);
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(d.values, (std::vector<int>{2, 1}));

    SerializableDictionary<std::string, int> loaded;
    loaded.keys = d.keys;
    loaded.values = d.values;
    EXPECT_TRUE(loaded.Rebuild());
    EXPECT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(*loaded.Find("a"), 1);
    EXPECT_EQ(*loaded.Find("b"), 2);
}

// With three keys and two values, two pairs are made and "c", which has no value, is left out.
// Neither this nor an empty pair of lists counts as a failure, so Rebuild returns true for both.
TEST(SerializableDictionary, ShorterListWinsAndEmptyStaysEmpty) {
    SerializableDictionary<std::string, int> d;
    d.keys = {"a", "b", "c"};
    d.values = {1, 2};
    EXPECT_TRUE(d.Rebuild());
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_FALSE(d.ContainsKey("c"));

    SerializableDictionary<std::string, int> empty;
    empty.OnBeforeSerialize();
    EXPECT_TRUE(empty.keys.empty());
    EXPECT_TRUE(empty.values.empty());
    EXPECT_TRUE(empty.Rebuild());
    EXPECT_EQ(empty.Count(), 0u);
}

// Loading stops at the second "a". The two entries read before it stay, "a" keeps its first value
// 1 instead of 3, and "c" is never reached, so the count is 2.
TEST(SerializableDictionary, DuplicateStoredKeyStopsTheLoadWithAnError) {
    LogCapture log;
    SerializableDictionary<std::string, int> d;
    d.keys = {"a", "b", "a", "c"};
    d.values = {1, 2, 3, 4};
    EXPECT_FALSE(d.Rebuild());
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_EQ(*d.Find("a"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A repeated element is merged, where a repeated dictionary key stops the load. The list keeps its
// duplicate until OnBeforeSerialize writes it anew from the set.
TEST(SerializableHashSet, RepeatedElementsCollapse) {
    SerializableHashSet<std::string> s;
    s.values = {"x", "y", "x"};
    s.OnAfterDeserialize();
    EXPECT_EQ(s.Count(), 2u);
    s.OnBeforeSerialize();
    EXPECT_EQ(s.values, (std::vector<std::string>{"x", "y"}));
}

// The third rectangle differs in x alone, which is enough to make it unequal. The text gives each
// part two decimals.
TEST(OptionalValue, RectEqualityAndText) {
    OptionalRect a(engine::Rect(0, 0, 2, 3)), b(engine::Rect(0, 0, 2, 3)), c(engine::Rect(1, 0, 2, 3));
    EXPECT_TRUE(a.ValueIsEquals(&b));
    EXPECT_FALSE(a.ValueIsEquals(&c));
    EXPECT_EQ(a.ToString(), "InUse: True, Value: (x:0.00, y:0.00, width:2.00, height:3.00)");
}

// Sprites are compared by identity: a and b are both freshly made, yet references to them differ.
// Two empty references are equal.
TEST(OptionalValue, SpriteReferences) {
    engine::Sprite a, b;
    OptionalSprite none1{engine::Ref<engine::Sprite>{}}, none2{engine::Ref<engine::Sprite>{}};
    OptionalSprite s1{engine::Ref<engine::Sprite>{&a}}, s2{engine::Ref<engine::Sprite>{&a}},
        s3{engine::Ref<engine::Sprite>{&b}};
    EXPECT_TRUE(none1.ValueIsEquals(&none2));
    EXPECT_FALSE(none1.ValueIsEquals(&s1));
    EXPECT_TRUE(s1.ValueIsEquals(&s2));
    EXPECT_FALSE(s1.ValueIsEquals(&s3));
}

// A null label that is in use stays distinct from a label that is not in use: the flag reads true
// while the value is absent.
TEST(AuthoredValues, ContentSetsOptionalAndRangeFields) {
    Authored a;
    const auto json = engine::Json::parse(R"({
        "count": {"inUse": true, "value": 4},
        "label": {"inUse": true, "value": null},
        "area": {"inUse": true, "value": {"x": 1, "y": 2, "width": 3, "height": 4}},
        "mask": {"inUse": true, "value": {"value": 5}},
        "spread": {"from": 2.5, "to": -1},
        "offsets": {"from": {"x": 1, "y": 2, "z": 3}, "to": {"x": 0, "y": 0, "z": 9}}
    })");
    ASSERT_TRUE(engine::Reflection::FromJson(a, json));
    EXPECT_TRUE(a.count.InUse());
    EXPECT_EQ(a.count.Value(), 4);
    EXPECT_TRUE(a.label.InUse());
    EXPECT_FALSE(a.label.Value().has_value());
    EXPECT_TRUE(a.area.Value() == engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(a.mask.Value().value, 5);
    // The ends stay as given: nothing orders them.
    EXPECT_FLOAT_EQ(a.spread.from, 2.5f);
    EXPECT_FLOAT_EQ(a.spread.to, -1.f);
    EXPECT_FLOAT_EQ(a.offsets.to.z, 9.f);

    // The write is accepted because the loaded JSON has switched the label on.
    a.label.SetValue(std::string("clay"));
    const engine::Json saved = engine::Reflection::ToJson(a);
    EXPECT_EQ(saved["count"], engine::Json::parse(R"({"inUse": true, "value": 4})"));
    EXPECT_EQ(saved["label"]["value"], "clay");
    EXPECT_FALSE(saved["area"]["value"].is_null());
    Authored back;
    ASSERT_TRUE(engine::Reflection::FromJson(back, saved));
    EXPECT_TRUE(back.label.ValueIsEquals(&a.label));
    EXPECT_TRUE(back.area.ValueIsEquals(&a.area));
    // A default mask is not in use, so it differs from the loaded one by its flag.
    const OptionalLayerMask unset;
    EXPECT_FALSE(back.mask.ValueIsEquals(&unset));
    EXPECT_EQ(back.mask.Value().value, 5);
}

// The serialiser has to call the containers' hooks itself: the test never calls them, yet the
// lookups work after loading and the saved lists hold the later changes.
TEST(AuthoredValues, ContainersAreRebuiltAndMirroredByTheSerialiser) {
    Authored a;
    const auto json = engine::Json::parse(R"({
        "prices": {"keys": ["a", "b", "c"], "values": [1, 2]},
        "tags": {"values": ["x", "y", "x"]}
    })");
    ASSERT_TRUE(engine::Reflection::FromJson(a, json));
    // Rebuilt after loading: reads go to the dictionary itself.
    EXPECT_EQ(a.prices.Count(), 2u);
    // Stops the test here if the entry is absent, because the next line follows the pointer.
    ASSERT_NE(a.prices.Find("b"), nullptr);
    EXPECT_EQ(*a.prices.Find("b"), 2);
    EXPECT_EQ(a.tags.Count(), 2u);

    // Mirrored just before saving: the lists follow what was changed since.
    a.prices.Set("z", 26);
    a.tags.Add("w");
    const engine::Json saved = engine::Reflection::ToJson(a);
    // "c" had no value when the lists were loaded, so it never entered the dictionary and is gone
    // from the saved keys.
    EXPECT_EQ(saved["prices"]["keys"], engine::Json::parse(R"(["a", "b", "z"])"));
    EXPECT_EQ(saved["prices"]["values"], engine::Json::parse("[1, 2, 26]"));
    EXPECT_EQ(saved["tags"]["values"], engine::Json::parse(R"(["x", "y", "w"])"));

    Authored copy;
    // A reflected copy must also have containers that answer lookups: a, b and z make three
    // entries.
    engine::Reflection::StructCopy(typeid(Authored), &copy, &a, nullptr);
    EXPECT_EQ(copy.prices.Count(), 3u);
    EXPECT_TRUE(copy.tags.Contains("w"));
}
