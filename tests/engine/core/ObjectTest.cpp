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

TEST(RefTest, InstanceIdsAreUnique) {
    Thing a, b;
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
}

}  // namespace
