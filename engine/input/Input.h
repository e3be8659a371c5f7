#pragma once
// Player input as the game reads it: one primary pointer, touches, keys and a few named axes. The app (from
// SDL events) or a test fills an `InputFeed`; the world copies it into the frame's state at its input phase,
// so edges ("down this frame") hold for the whole frame, fixed steps included.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

enum class Key : uint16_t {
    None = 0,
    Escape,  // also the device back key
    Return,
    Space,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};  // pixels from the bottom left
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Filled between frames. Events keep their order, so a press and release inside one frame both show.
class InputFeed {
public:
    void PointerDown(Vec2 pos, int button = 0);
    void PointerMove(Vec2 pos);
    void PointerUp(Vec2 pos, int button = 0);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Scroll(Vec2 delta);
    // When on (phones), the primary pointer also shows as touch 0 while pressed.
    void SetPointerIsTouch(bool on) { pointerIsTouch_ = on; }
    bool PointerIsTouch() const { return pointerIsTouch_; }
    void Clear() { events_.clear(); }

    struct Event {
        enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll } type;
        Vec2 pos{0, 0};
        int button = 0;
        Key key = Key::None;
    };
    const std::vector<Event>& Events() const { return events_; }
    std::vector<Event> TakeEvents();

private:
    std::vector<Event> events_;
    bool pointerIsTouch_ = false;
};

// The frame's input state. One per world; `Input` reads the current one.
class InputState {
public:
    static constexpr int kButtons = 3;
    void BeginFrame(InputFeed& feed);
    void Reset();

    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{}, keyUp{};
    Vec2 pointer{0, 0};
    Vec2 pointerDelta{0, 0};
    Vec2 scroll{0, 0};
    std::vector<Touch> touches;
    bool pointerIsTouch = false;

    static InputState* Current();
    static void SetCurrent(InputState* s);
};

class InputScript;

class Input {
public:
    using Script = InputScript;

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 MousePosition();  // pixels from the bottom left, z = 0
    static Vec2 MouseScrollDelta();
    static int TouchCount();
    static Touch GetTouch(int index);  // out of range: a default touch
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKey();
    static bool AnyKeyDown();
    // "Horizontal", "Vertical" (arrows and WASD, -1..1), "Mouse X", "Mouse Y" (pointer delta in pixels / 10).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // The app may let the back key quit; game code may turn that off.
    static void SetBackButtonLeavesApp(bool on);
    static bool BackButtonLeavesApp();
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

// A scripted run of pointer and key events for tests and scenario runs, one step per frame:
//   Input::Script s; s.Tap({100, 200}).Wait(3).Drag({0, 0}, {50, 0}, 5); s.Run(world);
class InputScript {
public:
    using Step = std::function<void(InputFeed&)>;
    InputScript& Then(Step step);  // one frame
    InputScript& Wait(int frames);
    InputScript& Press(Vec2 pos);
    InputScript& Release(Vec2 pos);
    InputScript& Tap(Vec2 pos);  // press on one frame, release on the next
    InputScript& Drag(Vec2 from, Vec2 to, int frames);
    InputScript& Key(engine::Key key);  // down one frame, up the next
    size_t StepCount() const { return steps_.size(); }
    // Feeds step i into `feed` (an empty step feeds nothing).
    void Feed(size_t i, InputFeed& feed) const;

private:
    std::vector<Step> steps_;
};

}  // namespace engine
