/*
 * Feeds raw pointer and key events into an InputFeed, turns them into an InputState one frame at a
 * time, and reads the result through the static Input calls. Events have no effect on those calls
 * until the frame begins, so the tests queue events, call Frame() and then check. Edges such as
 * down and up last for one frame, while held state carries over. The Screen test stands apart and
 * needs neither a feed nor a state.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::InputState;
using engine::Key;

class InputTest : public ::testing::Test {
protected:
    // Input has only static functions, so the fixture's own state must be made current before they
    // are called. TearDown clears the pointer because the state dies with the fixture.
    void SetUp() override { InputState::SetCurrent(&state); }
    void TearDown() override { InputState::SetCurrent(nullptr); }
    void Frame() { state.BeginFrame(feed); }
    InputState state;
    InputFeed feed;
};

TEST_F(InputTest, PointerEdgesLastOneFrame) {
    feed.PointerDown({10, 20});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), engine::Vec3(10, 20, 0));
    feed.PointerMove({15, 20});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A move of 5 pixels in x reads as 0.5, a tenth of a unit per pixel.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    feed.PointerUp({15, 20});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // No events were queued, yet the frame must still begin to clear the up edge.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// A tap shorter than a frame must not be lost: both edges are reported, though the button ends the
// frame not held.
TEST_F(InputTest, PressAndReleaseInsideOneFrameBothShow) {
    feed.PointerDown({1, 1});
    feed.PointerUp({1, 1});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysBackKeyAxesAndBadValues) {
    feed.KeyDown(Key::Escape);
    feed.KeyDown(Key::D);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.f);
    feed.KeyUp(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::D));
    // Key::Count and button 7 are outside the valid range and read as not pressed.
    EXPECT_FALSE(Input::GetKey(Key::Count));
    EXPECT_FALSE(Input::GetMouseButton(7));
    feed.PointerDown({0, 0}, 9);  // unknown button: ignored
    Frame();
    // D is still held from earlier, but only a new press counts here.
    EXPECT_FALSE(Input::AnyKeyDown());
}

TEST_F(InputTest, PointerAsTouchOnPhones) {
    feed.SetPointerIsTouch(true);
    // Switching the mode creates no touch by itself.
    EXPECT_EQ(Input::TouchCount(), 0);
    feed.PointerDown({5, 5});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    feed.PointerMove({6, 5});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
    feed.PointerUp({6, 5});
    Frame();
    // A lifted touch stays readable for one frame with phase Ended, and is gone in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, ScriptFeedsOneStepPerFrame) {
    Input::Script script;
    // The tap and the wait fill steps 0 to 2, so the drag presses at step 3. The drag and the key
    // fill the other six, and the key's release falls on the last step.
    script.Tap({3, 4}).Wait(1).Drag({0, 0}, {10, 0}, 2).Key(Key::Space);
    std::vector<bool> downs;
    for (size_t i = 0; i < script.StepCount(); ++i) {
        script.Feed(i, feed);
        Frame();
        downs.push_back(Input::GetMouseButtonDown(0));
    }
    EXPECT_EQ(downs, (std::vector<bool>{true, false, false, true, false, false, false, false, false}));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    // The pointer stays where the drag ended, since the key steps do not move it.
    EXPECT_EQ(Input::MousePosition(), engine::Vec3(10, 0, 0));
}

TEST(ScreenTest, SizeIsSettableAndNeverZero) {
    engine::Screen::SetSize(1125, 2436);
    EXPECT_EQ(engine::Screen::Width(), 1125);
    EXPECT_EQ(engine::Screen::Height(), 2436);
    // Zero and negative sizes are both raised to 1, so code that divides by the width or height
    // has a usable value.
    engine::Screen::SetSize(0, -3);
    EXPECT_EQ(engine::Screen::Width(), 1);
    EXPECT_EQ(engine::Screen::Height(), 1);
    // The size is static and outlives this test, so a normal one is left for whatever runs next.
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace

namespace {

// Arrows and WASD: each key pushes its own way, opposite keys cancel.
TEST_F(InputTest, MoveAxesFromArrowsAndLetters) {
    struct Case {
        Key key;
        const char* axis;
        float value;
    };
    for (Case c : {Case{Key::W, "Vertical", 1.f}, Case{Key::S, "Vertical", -1.f},
                   Case{Key::UpArrow, "Vertical", 1.f}, Case{Key::DownArrow, "Vertical", -1.f},
                   Case{Key::D, "Horizontal", 1.f}, Case{Key::A, "Horizontal", -1.f},
                   Case{Key::RightArrow, "Horizontal", 1.f}, Case{Key::LeftArrow, "Horizontal", -1.f}}) {
        feed.KeyDown(c.key);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value) << c.axis << " " << static_cast<int>(c.key);
        // Released before the next row, as a key still down would add to or cancel the following
        // key.
        feed.KeyUp(c.key);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.f);
    }
    feed.KeyDown(Key::W);
    feed.KeyDown(Key::S);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

// With one touch, index 1 is just past the end and -1 is before the start. The real touch is at
// (30, 40), so a default (0, 0) cannot be mistaken for it.
TEST_F(InputTest, TouchIndexOutOfRangeIsADefaultTouch) {
    feed.SetPointerIsTouch(true);
    feed.PointerDown({30, 40});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vec2(30, 40));
    EXPECT_EQ(Input::GetTouch(1).position, engine::Vec2(0, 0));
    EXPECT_EQ(Input::GetTouch(-1).position, engine::Vec2(0, 0));
}

}  // namespace
