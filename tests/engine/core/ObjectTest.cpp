/*
 * Checks that a Ref reads null once its object is destroyed or freed, yet still compares by the
 * object it was made from. Thing makes MarkDestroyed callable, so the tests can tell being
 * destroyed apart from being freed.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"

namespace {

struct Thing : engine::Object {
    void Kill() { MarkDestroyed(); }
};

TEST(RefTest, ReadsNullOnceObjectIsDestroyed) {
    auto thing = std::make_unique<Thing>();
    engine::Ref<Thing> ref(thing.get());
    EXPECT_TRUE(ref);
    thing->Kill();
    // The memory is still allocated here, so it is the destroyed mark alone that makes the Ref
    // read null.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    thing.reset();
    EXPECT_TRUE(ref.Get() == nullptr);
}

TEST(RefTest, ReadsNullOnceObjectIsFreedWithoutBeingDestroyedFirst) {
    auto thing = std::make_unique<Thing>();
    engine::Ref<Thing> ref(thing.get());
    engine::Ref<engine::Object> base = ref;
    thing.reset();  // an asset freed with its owner, never destroyed on its own
    EXPECT_TRUE(ref.Get() == nullptr);
    EXPECT_TRUE(base.Get() == nullptr);
}

TEST(RefTest, ComparesByObjectIdentityAliveOrDestroyed) {
    Thing a, b;
    const engine::Ref<Thing> a1(&a), a2(&a), b1(&b), none, none2;
    const engine::Ref<engine::Object> aBase(a1);
    EXPECT_TRUE(a1 == a2);
    EXPECT_TRUE(aBase == a1) << "the same object through a base type";
    EXPECT_FALSE(a1 == b1);
    EXPECT_TRUE(none == none2);
    EXPECT_FALSE(a1 == none);
    a.Kill();
    b.Kill();
    // Both read as null now, yet they name different objects.
    EXPECT_EQ(a1, nullptr);
    EXPECT_EQ(b1, nullptr);
    // Comparing the results of Get() would call these two equal, since both are null by now.
    EXPECT_FALSE(a1 == b1);
    EXPECT_TRUE(a1 == a2);
    // A Ref to a destroyed object is not the same as an empty one, although both equal nullptr.
    EXPECT_FALSE(a1 == none);
}

TEST(RefTest, InstanceIdsAreUnique) {
    Thing a, b;
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
}

}  // namespace
