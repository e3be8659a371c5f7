/*
 * Checks how a scrollbar rounds its value and drags its handle, and how a button swaps sprites.
 * MakeBar builds the bar, area and handle and runs one frame, so the handle's rectangle is in
 * place before a test presses on it. Fed pointer events are handled in the next frame, so each
 * sprite check follows a Frame call.
 */
#include "UiFixture.h"

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Selectable.h"

namespace uitest {

class SelectableTest : public UiTest {
protected:
    // A bar 400 x 20 across the screen centre (x 200..600, y 300) with a hittable handle.
    Scrollbar* MakeBar() {
        Canvas* canvas = MakeCanvas();
        GameObject* barGo = CreateUiObject("Bar", canvas->GetTransform(), Vec2(400, 20));
        auto* bar = barGo->AddComponent<Scrollbar>();
        GameObject* area = CreateUiObject("Area", barGo->GetTransform(), Vec2(400, 20));
        GameObject* handle = CreateUiObject("Handle", area->GetTransform(), Vec2(0, 20));
        handle->AddComponent<Image>();
        bar->SetHandleRect(RectTransform::Of(handle));
        // The handle covers 0.2 of 400 px, so it is 80 px wide with 320 px left to travel.
        bar->SetSize(0.2f);
        Frame();
        return bar;
    }
};

TEST_F(SelectableTest, ScrollbarStepsRoundTheValue) {
    Scrollbar* bar = MakeBar();
    struct Case {
        int steps;
        float value;
    };
    // With n steps the value snaps to multiples of 1 / (n - 1); 0 and 1 leave it as set. For 5
    // steps, 0.37 * 4 = 1.48 rounds to 1, giving 0.25.
    for (const Case c : {Case{0, 0.37f}, Case{1, 0.37f}, Case{2, 0.f}, Case{3, 0.5f}, Case{5, 0.25f}}) {
        bar->SetNumberOfSteps(c.steps);
        bar->SetValue(0.37f);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.value) << c.steps << " steps";
    }
}

TEST_F(SelectableTest, ScrollbarHandleKeepsWhereItWasGrabbed) {
    Scrollbar* bar = MakeBar();
    // The handle spans x 200..280; grabbed 30 px right of its centre and moved 160 px of the 320 it can
    // travel.
    PressAndMove(Vec2(270, 300), Vec2(430, 300), 4);
    Release(Vec2(430, 300));
    // Centring the handle on the pointer would give (430 - 240) / 320, about 0.59, instead.
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-3f);
}

TEST_F(SelectableTest, SpriteSwapShowsTheSpriteOfEachState) {
    Canvas* canvas = MakeCanvas();
    Button* button = CreateButton(canvas->GetTransform(), "Play", Vec2(200, 100));  // x 300..500, y 250..350
    auto tex = std::make_shared<Texture2D>(8, 8);
    auto hover = Sprite::Create(tex, Rect(0, 0, 8, 8));
    auto down = Sprite::Create(tex, Rect(0, 0, 8, 8));
    auto off = Sprite::Create(tex, Rect(0, 0, 8, 8));
    auto* image = button->GetComponent<Image>();
    button->GetGameObject()->SetActive(false);
    image->SetSprite(Sprite::Create(tex, Rect(0, 0, 8, 8)));  // the image alone owns its sprite
    // All four sprites share a texture and rectangle, so only their addresses tell them apart.
    Sprite* normal = image->GetSprite();
    button->SetTransition(Transition::SpriteSwap);
    button->spriteState.highlightedSprite = hover.get();
    button->spriteState.pressedSprite = down.get();
    button->spriteState.disabledSprite = off.get();
    button->GetGameObject()->SetActive(true);
    auto& feed = world.GetInputFeed();
    feed.PointerMove(Vec2(400, 300));
    Frame();
    EXPECT_EQ(image->GetSprite(), hover.get());
    feed.PointerDown(Vec2(400, 300));
    Frame();
    EXPECT_EQ(image->GetSprite(), down.get());
    feed.PointerUp(Vec2(400, 300));
    feed.PointerMove(Vec2(700, 50));
    Frame();
    EXPECT_EQ(image->GetSprite(), normal);
    EXPECT_NE(image->GetSprite(), nullptr);
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(image->GetSprite(), off.get());
}

}  // namespace uitest
