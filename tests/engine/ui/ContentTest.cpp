/*
 * Checks that UI types can be found by their short names, and that a popup described in content
 * loads, instantiates and works. The content test points the content root at its own fixtures,
 * loads a template, makes an instance of it and runs a frame before it reads layout or hit
 * results. A tap then goes through the same input path as in the pointer tests and sets off calls
 * that were written in the content, not in code.
 */
#include "UiFixture.h"

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace uitest {

TEST(UiReflection, ShortNamesFindTheUiTypes) {
    for (const char* name : {"RectTransform",
                             "Canvas",
                             "CanvasScaler",
                             "CanvasGroup",
                             "GraphicRaycaster",
                             "Image",
                             "RawImage",
                             "Text",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "Slider",
                             "Scrollbar",
                             "ScrollRect",
                             "RectMask2D",
                             "Mask",
                             "Outline",
                             "Shadow",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "LayoutElement",
                             "ContentSizeFitter",
                             "EventSystem"}) {
        const TypeInfo* t = Reflection::FindType(name);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->fullName, std::string("UI.") + name) << name;
    }
}

class UiContentTest : public UiTest {
protected:
    void SetUp() override {
        // The path is built from the source directory, so the test does not depend on the
        // directory it is started from.
        Content::SetRoot(std::filesystem::path(GAME_SOURCE_DIR) / "tests/engine/ui/fixtures/content");
        UiTest::SetUp();
    }
    void TearDown() override {
        // Drops the loaded resources before the root is reset, so a later test does not get the
        // popup loaded from these fixtures.
        Resources::UnloadAll();
        Content::SetRoot({});
    }
};

TEST_F(UiContentTest, TemplateBuildsAWorkingPopup) {
    auto* tpl = Resources::Load<GameObject>("ui/Popup");
    ASSERT_NE(tpl, nullptr);
    GameObject* popup = Instantiate(tpl);
    ASSERT_NE(popup, nullptr);
    Frame();
    auto* canvas = popup->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetSortingOrder(), 3);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(popup), 0.5f);
    Transform* title = popup->GetTransform()->Find("Panel/Title");
    ASSERT_NE(title, nullptr);
    auto* text = title->GetGameObject()->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Well done");
    EXPECT_EQ(text->GetAlignment(), TextAnchor::MiddleCenter);
    // Panel: 100 in from the screen's edges; title hanging 20 below the panel's top.
    const auto corners = RectTransform::Of(title->GetGameObject())->GetWorldCorners();
    // Corner 1 is the top left. With y growing upwards from the bottom of a screen 600 high, the
    // top of the title lies at 600 - 50 - 20 = 530.
    EXPECT_NEAR(corners[1].y, 600.f - 50.f - 20.f, 1e-3f);
    EXPECT_NEAR(corners[1].x, 250.f, 1e-3f);
    // The close button in the middle runs its content calls: the title's text is switched off and the
    // button hides itself.
    EXPECT_EQ(TopHit(Vec2(400, 300))->GetName(), "Close");
    Tap(Vec2(400, 300));
    EXPECT_FALSE(text->IsEnabled());
    EXPECT_FALSE(popup->GetTransform()->Find("Panel/Close")->GetGameObject()->IsActiveSelf());
    // The same point now hits the panel behind, so a hidden button no longer catches the pointer.
    EXPECT_EQ(TopHit(Vec2(400, 300))->GetName(), "Panel");
}

}  // namespace uitest
