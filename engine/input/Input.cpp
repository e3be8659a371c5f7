/*
 * Turns queued pointer, key and scroll events into per-frame state that game code polls. InputFeed
 * appends events in order; InputState::BeginFrame replays them, empties the feed and leaves held
 * flags, one-frame edges, a pointer delta and the touch list. The static Input getters read the
 * state last given to SetCurrent, so new events stay invisible to them until BeginFrame has run.
 * Screen values and the back-button flag are process-wide and apart from that state. InputScript
 * stores closures that write to a feed one step at a time.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Read when no state is current. Nothing here feeds it, so getters then report no input instead of
// dereferencing null.
InputState g_fallback;
InputState* g_current = nullptr;
InputState& Cur() {
    return g_current ? *g_current : g_fallback;
}

int g_width = 1080;
int g_height = 1920;
float g_dpi = 326.f;
bool g_backLeavesApp = true;

size_t K(Key k) {
    return static_cast<size_t>(k);
}
// Excludes None and Count: Count is the size of the key arrays, so it would index one past their
// end.
bool ValidKey(Key k) {
    return k > Key::None && k < Key::Count;
}
bool ValidButton(int b) {
    return b >= 0 && b < InputState::kButtons;
}
}  // namespace

void InputFeed::PointerDown(Vec2 pos, int button) {
    events_.push_back({Event::Type::PointerDown, pos, button});
}
void InputFeed::PointerMove(Vec2 pos) {
    events_.push_back({Event::Type::PointerMove, pos, 0});
}
void InputFeed::PointerUp(Vec2 pos, int button) {
    events_.push_back({Event::Type::PointerUp, pos, button});
}
void InputFeed::KeyDown(Key key) {
    events_.push_back({Event::Type::KeyDown, {}, 0, key});
}
void InputFeed::KeyUp(Key key) {
    events_.push_back({Event::Type::KeyUp, {}, 0, key});
}
// The delta travels in the event's `pos` field; BeginFrame adds it to `scroll` and leaves the
// pointer alone.
void InputFeed::Scroll(Vec2 delta) {
    events_.push_back({Event::Type::Scroll, delta, 0});
}
std::vector<InputFeed::Event> InputFeed::TakeEvents() {
    std::vector<Event> out;
    out.swap(events_);
    return out;
}

InputState* InputState::Current() {
    return g_current;
}
// Keeps only the raw pointer, so the state must outlive its time as current; null brings back the
// idle fallback.
void InputState::SetCurrent(InputState* s) {
    g_current = s;
}

// Also forgets held keys and buttons, so the next down event for one counts as a new press.
void InputState::Reset() {
    *this = InputState();
}

// Edges and scroll start afresh each frame, while held flags and the pointer position carry over,
// since events report only changes.
void InputState::BeginFrame(InputFeed& feed) {
    down.fill(false);
    up.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    scroll = {0, 0};
    Vec2 before = pointer;
    bool wasHeld = held[0];
    bool touchEnded = false;
    bool touchBegan = false;
    pointerIsTouch = feed.PointerIsTouch();
    for (const auto& e : feed.Events()) {
        using T = InputFeed::Event::Type;
        switch (e.type) {
            case T::PointerDown:
                pointer = e.pos;
                if (ValidButton(e.button)) {
                    // Only a change from up to down makes an edge, so a repeated down event does
                    // not. Down and up edges are kept apart from `held`: press and release in one
                    // frame leave down and up true, held false.
                    if (!held[e.button]) down[e.button] = true;
                    held[e.button] = true;
                    if (e.button == 0) touchBegan = true;
                }
                break;
            case T::PointerMove:
                pointer = e.pos;
                break;
            case T::PointerUp:
                pointer = e.pos;
                if (ValidButton(e.button)) {
                    if (held[e.button]) up[e.button] = true;
                    held[e.button] = false;
                    if (e.button == 0) touchEnded = true;
                }
                break;
            case T::KeyDown:
                if (ValidKey(e.key)) {
                    if (!keyHeld[K(e.key)]) keyDown[K(e.key)] = true;
                    keyHeld[K(e.key)] = true;
                }
                break;
            case T::KeyUp:
                if (ValidKey(e.key)) {
                    if (keyHeld[K(e.key)]) keyUp[K(e.key)] = true;
                    keyHeld[K(e.key)] = false;
                }
                break;
            case T::Scroll:
                scroll += e.pos;
                break;
        }
    }
    // Without this the next frame would replay the same events.
    feed.Clear();
    // Net travel over the frame: x going from 10 to 14 and back to 12 gives 2.
    pointerDelta = pointer - before;
    touches.clear();
    // The begin and end flags catch a press and release within one frame, when `held` is already
    // false again. That touch is listed once, as Ended, with no Began before it.
    if (pointerIsTouch && (held[0] || touchEnded || touchBegan)) {
        Touch t;
        t.position = pointer;
        t.deltaPosition = pointerDelta;
        if (!held[0]) {
            t.phase = TouchPhase::Ended;
        } else if (down[0] || !wasHeld) {
            t.phase = TouchPhase::Began;
        } else {
            t.phase =
                (pointerDelta.x != 0 || pointerDelta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        touches.push_back(t);
    }
}

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && Cur().down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && Cur().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && Cur().up[b];
}
Vec3 Input::MousePosition() {
    return Vec3(Cur().pointer, 0.f);
}
Vec2 Input::MouseScrollDelta() {
    return Cur().scroll;
}
int Input::TouchCount() {
    return static_cast<int>(Cur().touches.size());
}
Touch Input::GetTouch(int i) {
    const auto& t = Cur().touches;
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
bool Input::GetKeyDown(Key k) {
    return ValidKey(k) && Cur().keyDown[K(k)];
}
bool Input::GetKey(Key k) {
    return ValidKey(k) && Cur().keyHeld[K(k)];
}
bool Input::GetKeyUp(Key k) {
    return ValidKey(k) && Cur().keyUp[K(k)];
}
// Pointer buttons count as keys here, and in AnyKeyDown.
bool Input::AnyKey() {
    const auto& s = Cur();
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}
bool Input::AnyKeyDown() {
    const auto& s = Cur();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

// Opposite keys cancel, and the clamp keeps doubled keys in range: RightArrow plus D sums to 2 and
// returns 1. Mouse axes are scaled, not clamped, so 25 pixels give 2.5. An unknown name returns 0.
float Input::GetAxisRaw(std::string_view name) {
    auto key = [](Key k) { return Input::GetKey(k) ? 1.f : 0.f; };
    if (name == "Horizontal")
        return std::clamp(key(Key::RightArrow) + key(Key::D) - key(Key::LeftArrow) - key(Key::A), -1.f, 1.f);
    if (name == "Vertical")
        return std::clamp(key(Key::UpArrow) + key(Key::W) - key(Key::DownArrow) - key(Key::S), -1.f, 1.f);
    if (name == "Mouse X") return Cur().pointerDelta.x * 0.1f;
    if (name == "Mouse Y") return Cur().pointerDelta.y * 0.1f;
    if (name == "Mouse ScrollWheel") return Cur().scroll.y * 0.1f;
    if (name == "Jump") return key(Key::Space);
    if (name == "Fire1") return GetMouseButton(0) || GetKey(Key::LeftControl) ? 1.f : 0.f;
    return 0.f;
}
float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}
void Input::SetBackButtonLeavesApp(bool on) {
    g_backLeavesApp = on;
}
bool Input::BackButtonLeavesApp() {
    return g_backLeavesApp;
}

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
float Screen::Dpi() {
    return g_dpi;
}
// At least 1 each way, so code dividing by width or height never meets zero.
void Screen::SetSize(int w, int h) {
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}
// Zero, negative and NaN values are all stored as 0, so a reader that divides by Dpi must allow
// for that.
void Screen::SetDpi(float dpi) {
    g_dpi = dpi > 0.f ? dpi : 0.f;
}

InputScript& InputScript::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}
InputScript& InputScript::Wait(int frames) {
    // An empty step still takes up a frame; Feed tests for it, because calling an empty
    // std::function throws.
    for (int i = 0; i < frames; ++i)
        steps_.push_back(nullptr);
    return *this;
}
InputScript& InputScript::Press(Vec2 pos) {
    return Then([pos](InputFeed& f) { f.PointerDown(pos); });
}
InputScript& InputScript::Release(Vec2 pos) {
    return Then([pos](InputFeed& f) { f.PointerUp(pos); });
}
// Two steps, so press and release land in separate frames and a touch shows Began before Ended.
InputScript& InputScript::Tap(Vec2 pos) {
    return Press(pos).Release(pos);
}
// Adds frames + 2 steps: x from 0 to 50 over 5 frames gives a press at 0, moves to 10, 20, 30, 40
// and 50, then a release at 50. A count below 1 becomes 1, so at least one move is sent.
InputScript& InputScript::Drag(Vec2 from, Vec2 to, int frames) {
    frames = std::max(1, frames);
    Press(from);
    for (int i = 1; i <= frames; ++i) {
        Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Then([p](InputFeed& f) { f.PointerMove(p); });
    }
    return Release(to);
}
InputScript& InputScript::Key(engine::Key key) {
    Then([key](InputFeed& f) { f.KeyDown(key); });
    return Then([key](InputFeed& f) { f.KeyUp(key); });
}
void InputScript::Feed(size_t i, InputFeed& feed) const {
    if (i < steps_.size() && steps_[i]) steps_[i](feed);
}

}  // namespace engine
