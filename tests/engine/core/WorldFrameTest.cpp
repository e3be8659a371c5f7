// What a frame of one world leaves behind: its clocks and input current, and the objects destroyed in it
// freed.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct Counted : Component {
    int* freed = nullptr;
    ~Counted() override {
        if (freed) ++*freed;
    }
};

TEST(WorldFrame, SteppingAWorldMakesItsInputCurrent) {
    World first;
    World second;  // made last: its input is current now
    first.GetInputFeed().KeyDown(Key::W);
    first.Step(1.f / 60.f);
    EXPECT_TRUE(Input::GetKey(Key::W));
    second.Step(1.f / 60.f);
    EXPECT_FALSE(Input::GetKey(Key::W));
}

TEST(WorldFrame, ObjectsDestroyedInAFrameAreFreedByItsEnd) {
    World world;
    int freed = 0;
    GameObject* go = GameObject::Create("gone");
    go->AddComponent<Counted>()->freed = &freed;
    world.Step(1.f / 60.f);
    Destroy(go);
    world.Step(1.f / 60.f);
    EXPECT_EQ(freed, 1);
}

}  // namespace
}  // namespace engine
