/*
 * Checks how SDL events become entries in an InputFeed. Small helpers build zeroed events, the
 * tests pass them through FeedSdlEvent with a PointerMapping, and then read the feed's events in
 * order. The return value is separate from what is recorded: false means the loop should end,
 * while an event that leaves no entry still returns true. Key translation is also checked directly
 * through MapKey.
 */
#include <gtest/gtest.h>

#include "engine/render/detail/SdlInput.h"

using namespace engine;
using render_detail::FeedSdlEvent;
using render_detail::PointerMapping;
using Type = InputFeed::Event::Type;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that matches the type may be filled. A motion event
    // ignores the button argument.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    // SDL sets a nonzero repeat on the key-down events it generates while a key is held.
    e.key.repeat = repeat;
    return e;
}

}  // namespace

TEST(SdlInput, MouseActsAsTheFingerWithABottomLeftOrigin) {
    InputFeed feed;
    // Positions are scaled by 2 and y is flipped against the pixel height: (20, 100) becomes (40,
    // 960 - 200) = (40, 760), and y = 480 in points, the bottom of the window, becomes 0.
    const PointerMapping map{2.f, 2.f, 960};  // a high-density window: 270x480 points, 540x960 pixels
    EXPECT_TRUE(FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), feed, map));
    EXPECT_TRUE(FeedSdlEvent(Mouse(SDL_MOUSEMOTION, 20, 100), feed, map));
    EXPECT_TRUE(FeedSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 20, 480, SDL_BUTTON_RIGHT), feed, map));
    // Synthetic mouse events made from touches are dropped (the touch already counted).
    EXPECT_TRUE(
        FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), feed, map));
    const auto& ev = feed.Events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, Type::PointerDown);
    EXPECT_EQ(ev[0].pos, Vec2(20, 960));
    EXPECT_EQ(ev[1].type, Type::PointerMove);
    EXPECT_EQ(ev[1].pos, Vec2(40, 760));
    EXPECT_EQ(ev[2].type, Type::PointerUp);
    // SDL numbers the right button 3, while the feed uses 1, so button numbers are translated too.
    EXPECT_EQ(ev[2].button, 1);
    EXPECT_EQ(ev[2].pos, Vec2(40, 0));
}

TEST(SdlInput, KeysMapAndRepeatsAreDropped) {
    InputFeed feed;
    const PointerMapping map{1.f, 1.f, 100};
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Escape and the Android back key share one engine key. Caps Lock stands for keys without a
    // mapping, which give None.
    for (Case c : {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape}, Case{SDLK_f, Key::F},
                   Case{SDLK_7, Key::Alpha7}, Case{SDLK_F3, Key::F3}, Case{SDLK_UP, Key::UpArrow},
                   Case{SDLK_CAPSLOCK, Key::None}})
        EXPECT_EQ(render_detail::MapKey(c.sdl), c.key) << c.sdl;
    FeedSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), feed, map);
    FeedSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1), feed, map);  // auto-repeat
    FeedSdlEvent(KeyEvent(SDL_KEYUP, SDLK_SPACE), feed, map);
    FeedSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), feed, map);  // not one of ours
    ASSERT_EQ(feed.Events().size(), 2u);
    EXPECT_EQ(feed.Events()[0].type, Type::KeyDown);
    EXPECT_EQ(feed.Events()[0].key, Key::Space);
    EXPECT_EQ(feed.Events()[1].type, Type::KeyUp);
}

TEST(SdlInput, QuitAndCloseEndTheLoop) {
    InputFeed feed;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quit and window events carry no pointer position, so an empty mapping is enough.
    EXPECT_FALSE(FeedSdlEvent(quit, feed, {}));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(FeedSdlEvent(close, feed, {}));
    // Same event type as the close above, with another window code: the type alone must not end
    // the loop.
    close.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(FeedSdlEvent(close, feed, {}));
}

TEST(SdlInput, TheEndsOfEachKeyRangeMap) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Letters, digits and function keys are separate runs of key codes. The first and last of each
    // catch a bound or an offset that is off by one.
    for (Case c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Alpha0},
                   Case{SDLK_9, Key::Alpha9}, Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}})
        EXPECT_EQ(render_detail::MapKey(c.sdl), c.key) << c.sdl;
}

TEST(SdlInput, InputEventsKeepTheLoopRunning) {
    InputFeed feed;
    const PointerMapping map{1.f, 1.f, 100};
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_Event text{};  // not one the game reads
    text.type = SDL_TEXTINPUT;
    // Only the return value matters here: a false for any of these would close the game on
    // ordinary input.
    for (const SDL_Event& e : {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Mouse(SDL_MOUSEMOTION, 2, 2),
                               Mouse(SDL_MOUSEBUTTONUP, 2, 2), wheel, KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE),
                               KeyEvent(SDL_KEYUP, SDLK_ESCAPE), KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), text})
        EXPECT_TRUE(FeedSdlEvent(e, feed, map)) << e.type;
}

TEST(SdlInput, AHeldKeyCountsOnlyItsFirstPress) {
    InputFeed feed;
    const PointerMapping map{1.f, 1.f, 100};
    FeedSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_a), feed, map);
    FeedSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_a, 1), feed, map);
    // This key never had a first press, yet its repeat is dropped as well: the repeat flag
    // decides, whatever came before.
    FeedSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_b, 1), feed, map);
    ASSERT_EQ(feed.Events().size(), 1u);
    EXPECT_EQ(feed.Events()[0].key, Key::A);
}
