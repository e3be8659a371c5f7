#include <gtest/gtest.h>

#include <cmath>

#include "foundation/core/OptionalValue.h"
#include "foundation/core/SerializableContainers.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Core;
using foundation_test::LogCapture;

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
    a.SetInUse(true);
    a.SetValue(1.f);
    a.SetInUse(false);
    b.SetInUse(true);
    b.SetValue(2.f);
    b.SetInUse(false);
    EXPECT_TRUE(a.ValueIsEquals(&b));  // neither in use: values not compared
    b.SetInUse(true);
    EXPECT_FALSE(a.ValueIsEquals(&b));
    EXPECT_FALSE(a.ValueIsEquals(nullptr));
    EXPECT_TRUE(OptionalFloat::ValueIsEquals(nullptr, nullptr));
    EXPECT_FALSE(OptionalFloat::ValueIsEquals(nullptr, &a));

    OptionalFloat n1(std::nanf("")), n2(std::nanf(""));
    EXPECT_TRUE(n1.ValueIsEquals(&n2));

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

TEST(OptionalValue, TextForms) {
    EXPECT_EQ(OptionalInt(7).ToString(), "InUse: True, Value: 7");
    EXPECT_EQ(OptionalFloat().ToString(), "InUse: False, Value: 0");
    EXPECT_EQ(RangeInt(1, 3).ToString(), "(1 <-> 3)");
    EXPECT_EQ(RangeFloat(0.5f, 2.f).ToString(), "(0.5 <-> 2)");
    EXPECT_EQ(RangeVector2(engine::Vec2(1, 2), engine::Vec2(3, 4)).ToString(), "((1.0, 2.0) <-> (3.0, 4.0))");
}

TEST(OptionalValue, LayerMaskFromInt) {
    OptionalLayerMask m(5);
    EXPECT_TRUE(m.InUse());
    EXPECT_EQ(m.Value().value, 5);
    EXPECT_TRUE((m.Value().value & (1 << 0)) && (m.Value().value & (1 << 2)));
}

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
    EXPECT_TRUE(loaded.OnAfterDeserialize());
    EXPECT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(*loaded.Find("a"), 1);
    EXPECT_EQ(*loaded.Find("b"), 2);
}

TEST(SerializableDictionary, ShorterListWinsAndEmptyStaysEmpty) {
    SerializableDictionary<std::string, int> d;
    d.keys = {"a", "b", "c"};
    d.values = {1, 2};
    EXPECT_TRUE(d.OnAfterDeserialize());
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_FALSE(d.ContainsKey("c"));

    SerializableDictionary<std::string, int> empty;
    empty.OnBeforeSerialize();
    EXPECT_TRUE(empty.keys.empty());
    EXPECT_TRUE(empty.values.empty());
    EXPECT_TRUE(empty.OnAfterDeserialize());
    EXPECT_EQ(empty.Count(), 0u);
}

TEST(SerializableDictionary, DuplicateStoredKeyStopsTheLoadWithAnError) {
    LogCapture log;
    SerializableDictionary<std::string, int> d;
    d.keys = {"a", "b", "a", "c"};
    d.values = {1, 2, 3, 4};
    EXPECT_FALSE(d.OnAfterDeserialize());
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_EQ(*d.Find("a"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(SerializableHashSet, RepeatedElementsCollapse) {
    SerializableHashSet<std::string> s;
    s.values = {"x", "y", "x"};
    s.OnAfterDeserialize();
    EXPECT_EQ(s.Count(), 2u);
    s.OnBeforeSerialize();
    EXPECT_EQ(s.values, (std::vector<std::string>{"x", "y"}));
}

TEST(OptionalValue, RectEqualityAndText) {
    OptionalRect a(engine::Rect(0, 0, 2, 3)), b(engine::Rect(0, 0, 2, 3)), c(engine::Rect(1, 0, 2, 3));
    EXPECT_TRUE(a.ValueIsEquals(&b));
    EXPECT_FALSE(a.ValueIsEquals(&c));
    EXPECT_EQ(a.ToString(), "InUse: True, Value: (x:0.00, y:0.00, width:2.00, height:3.00)");
}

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
