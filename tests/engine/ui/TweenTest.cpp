/*
 * Runs the UI tweens on live components and on null targets. The first test steps the world to the
 * middle and then past the end of several tweens, then stops one by its target and destroys the
 * component under another. The second creates tweens on null pointers and expects inactive
 * handles, both when they are made and when the world runs on.
 */
#include <utility>
#include <vector>

#include "UiFixture.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"

namespace uitest {

TEST_F(UiTest, UiValuesTweenAndStopWithTheirComponent) {
    Canvas* canvas = MakeCanvas();
    Image* img = CreateImage(canvas->GetTransform(), "Img", Color(1, 1, 1, 1), Vec2(100, 100));
    auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    Slider* slider = CreateSlider(canvas->GetTransform(), "S");
    DOAnchorPosY(img->GetRectTransform(), 200.f, 0.5f).SetEase(Ease::Linear);
    DOFade(img, 0.f, 0.5f).SetEase(Ease::Linear);
    DOFade(group, 0.5f, 0.5f).SetEase(Ease::Linear);
    DOFillAmount(img, 0.f, 0.5f).SetEase(Ease::Linear);
    DOValue(slider, 1.f, 0.5f).SetEase(Ease::Linear);
    // Half of the 0.5 s has passed, so each linear tween is midway: y at 100 of 200, the group's
    // alpha at 0.75 between 1 and 0.5. A step of 1/60 s moves y by about 6.7 px, within its
    // tolerance of 10.
    world.RunFor(0.25f);
    EXPECT_NEAR(img->GetRectTransform()->GetAnchoredPosition().y, 100.f, 10.f);
    EXPECT_NEAR(img->GetColor().a, 0.5f, 0.05f);
    EXPECT_NEAR(group->GetAlpha(), 0.75f, 0.03f);
    EXPECT_NEAR(img->GetFillAmount(), 0.5f, 0.05f);
    EXPECT_NEAR(slider->GetValue(), 0.5f, 0.05f);
    // The total of 0.65 s is past the duration, so the values must rest on their targets without
    // overshooting.
    world.RunFor(0.4f);
    EXPECT_NEAR(img->GetRectTransform()->GetAnchoredPosition().y, 200.f, 1e-3f);
    EXPECT_EQ(img->GetColor().a, 0.f);
    EXPECT_EQ(slider->GetValue(), 1.f);
    // Bound to the component: killing by target stops it, destroying it ends it quietly.
    DOAnchorPosX(img->GetRectTransform(), 300.f, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(img->GetRectTransform()));
    Tweens::Kill(img->GetRectTransform());
    EXPECT_FALSE(Tweens::IsTweening(img->GetRectTransform()));
    DOColor(img, Color(1, 0, 0, 1), 1.f);
    Destroy(img->GetGameObject());
    // The colour tween lasts 1 s, so it would still be running here, after its image is destroyed.
    world.RunFor(0.5f);
    // The cast chooses the Graphic overload; a bare nullptr would fit CanvasGroup as well.
    EXPECT_EQ(DOFade(static_cast<Graphic*>(nullptr), 0.f, 1.f).IsActive(), false);
}

// A missing target (a lookup that found nothing) gives a dead tween, never one that reads through null.
TEST_F(UiTest, UiTweensOnAMissingTargetDoNothing) {
    RectTransform* rt = nullptr;
    Graphic* g = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Slider* slider = nullptr;
    ScrollRect* scroll = nullptr;
    const std::vector<std::pair<const char*, Tween>> made = {
        {"anchorPos", DOAnchorPos(rt, Vec2(1, 1), 0.1f)},
        {"anchorPosX", DOAnchorPosX(rt, 1.f, 0.1f)},
        {"anchorPosY", DOAnchorPosY(rt, 1.f, 0.1f)},
        {"sizeDelta", DOSizeDelta(rt, Vec2(1, 1), 0.1f)},
        {"punch", DOPunchAnchorPos(rt, Vec2(1, 1), 0.1f, 5, 1.f)},
        {"color", DOColor(g, Color(1, 0, 0, 1), 0.1f)},
        {"fadeGroup", DOFade(group, 0.f, 0.1f)},
        {"fill", DOFillAmount(image, 0.f, 0.1f)},
        {"value", DOValue(slider, 1.f, 0.1f, false)},
        {"normalizedPos", DONormalizedPos(scroll, Vec2(1, 1), 0.1f)},
        {"horizontalPos", DOHorizontalNormalizedPos(scroll, 1.f, 0.1f)},
        {"verticalPos", DOVerticalNormalizedPos(scroll, 1.f, 0.1f)},
    };
    for (const auto& [name, t] : made)
        EXPECT_FALSE(t.IsActive()) << name;
    // This outlasts the 0.1 s durations, so a tween wrongly started would have to touch its null
    // target here.
    world.RunFor(0.2f);
}

}  // namespace uitest
