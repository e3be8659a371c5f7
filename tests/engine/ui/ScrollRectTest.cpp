#include "UiFixture.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace uitest {

// A 400 x 400 view centred on the screen with content 400 x 1000 hanging from its top.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        Image* bg = MakeImage(canvas->GetTransform(), "Scroll", Vec2(400, 300), Vec2(400, 400));
        scroll = bg->GetGameObject()->AddComponent<ScrollRect>();
        GameObject* c = CreateUiObject("Content", bg->GetTransform(), Vec2(400, 1000));
        content = RectTransform::Of(c);
        content->SetAnchorMin(Vec2(0.5f, 1));
        content->SetAnchorMax(Vec2(0.5f, 1));
        content->SetPivot(Vec2(0.5f, 1));
        content->SetAnchoredPosition(Vec2(0));
        c->AddComponent<Image>();
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->onValueChanged += [this](Vec2 v) { changes.push_back(v); };
        Frame();
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(ScrollTest, NormalizedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.f, 1e-4f);
    EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), 0.f);  // as wide as the view: nothing to scroll
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 600.f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 300.f, 1e-3f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.5f, 1e-4f);
    Frame();
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);
    // Content smaller than the view: 1 only when the view reaches below the content.
    content->SetSizeDelta(Vec2(400, 100));
    content->SetAnchoredPosition(Vec2(0));
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.f, 1e-4f);
    content->SetAnchoredPosition(Vec2(0, -350));
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.f, 1e-4f);
}

TEST_F(ScrollTest, DragMovesTheContentAndInertiaCarriesOn) {
    PressAndMove(Vec2(400, 200), Vec2(400, 350), 5);
    const float dragged = content->GetAnchoredPosition().y;
    // The drag starts once past the threshold (at the first 30 px step); from there it moves one to one.
    EXPECT_NEAR(dragged, 120.f, 1e-3f);
    EXPECT_TRUE(scroll->IsDragging());
    Release(Vec2(400, 350));
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_GT(scroll->GetVelocity().y, 0.f);
    // The glide goes on at the speed of the drag (30 px a frame), no faster.
    const float released = content->GetAnchoredPosition().y;
    Frame();
    EXPECT_GT(content->GetAnchoredPosition().y, released);
    EXPECT_LE(content->GetAnchoredPosition().y - released, 30.f);
    world.RunFrames(10);
    EXPECT_GT(content->GetAnchoredPosition().y, dragged);
    world.RunFrames(600);
    EXPECT_EQ(scroll->GetVelocity(), Vec2(0.f));
    EXPECT_LE(content->GetAnchoredPosition().y, 600.01f);
    EXPECT_GE(content->GetAnchoredPosition().y, 0.f);
}

TEST_F(ScrollTest, ElasticPullPastTheEdgeIsDampedAndSpringsBack) {
    PressAndMove(Vec2(400, 300), Vec2(400, 100), 4);  // pulls the content down past its top
    const float pulled = content->GetAnchoredPosition().y;
    EXPECT_LT(pulled, 0.f);
    EXPECT_GT(pulled, -190.f);  // less than the pointer moved
    Release(Vec2(400, 100));
    world.RunFrames(120);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 0.f, 1.f);
}

TEST_F(ScrollTest, AListShorterThanTheViewStaysAtItsPivotsEnd) {
    content->SetSizeDelta(Vec2(400, 100));  // pivot at the top: it hangs from the view's top
    for (auto type : {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
        scroll->movementType = type;
        world.RunFrames(30);
        EXPECT_NEAR(content->GetAnchoredPosition().y, 0.f, 1e-3f);
        PressAndMove(Vec2(400, 300), Vec2(400, 200), 4);
        Release(Vec2(400, 200));
        world.RunFrames(120);
        EXPECT_NEAR(content->GetAnchoredPosition().y, 0.f, 1.f);
    }
}

TEST_F(ScrollTest, ClampedStopsAtTheEdge) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    PressAndMove(Vec2(400, 300), Vec2(400, 100), 4);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 0.f, 1e-3f);
    Release(Vec2(400, 100));
    PressAndMove(Vec2(400, 100), Vec2(400, 500), 4);
    Release(Vec2(400, 500));
    PressAndMove(Vec2(400, 100), Vec2(400, 500), 4);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 600.f, 1e-3f);
    Release(Vec2(400, 500));
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(ScrollTest, AButtonInTheListClicksOnATapButNotOnADrag) {
    Button* b = CreateButton(content->GetTransform(), "Item", Vec2(300, 100));
    b->GetRectTransform()->SetAnchoredPosition(
        Vec2(0, 400));  // near the content's middle... at the view's top
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    Frame();
    const Vec2 at(400, 450);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    PressAndMove(at, at + Vec2(0, 60), 3);
    Release(at + Vec2(0, 60));
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->GetAnchoredPosition().y, 20.f);
}

TEST_F(ScrollTest, ScrollbarFollowsAndDrivesThePosition) {
    GameObject* barGo = CreateUiObject("Bar", canvas->GetTransform(), Vec2(20, 400));
    auto* bar = barGo->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    GameObject* area = CreateUiObject("Area", barGo->GetTransform(), Vec2(20, 400));
    GameObject* handle = CreateUiObject("Handle", area->GetTransform(), Vec2(20, 0));
    bar->SetHandleRect(RectTransform::Of(handle));
    scroll->SetVerticalScrollbar(bar);
    EXPECT_NEAR(bar->GetSize(), 0.4f, 1e-4f);
    EXPECT_NEAR(bar->GetValue(), 1.f, 1e-4f);
    bar->SetValue(0.25f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_NEAR(RectTransform::Of(handle)->GetAnchorMin().y, 0.25f * 0.6f, 1e-4f);
    // A tap on the bar above the handle takes the handle there, and the view with it.
    barGo->AddComponent<Image>();
    Tap(Vec2(400, 420));
    EXPECT_GT(bar->GetValue(), 0.6f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), bar->GetValue(), 1e-4f);
}

TEST_F(ScrollTest, AClampedListStopsAWheelFlingAtItsEnd) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    world.GetInputFeed().PointerMove(Vec2(400, 300));
    world.GetInputFeed().Scroll(Vec2(0, -3000));
    Frame();
    EXPECT_NEAR(content->GetAnchoredPosition().y, 600.f, 1e-3f) << "content 1000 high in a 400 view";
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(ScrollTest, WheelScrollsAndMasksClipTheContent) {
    world.GetInputFeed().PointerMove(Vec2(400, 300));
    world.GetInputFeed().Scroll(Vec2(0, -30));
    Frame();
    EXPECT_NEAR(content->GetAnchoredPosition().y, 30.f, 1e-3f);
    scroll->GetGameObject()->AddComponent<RectMask2D>();
    // The content reaches below the view but is not hit there.
    EXPECT_EQ(TopHit(Vec2(400, 90)), nullptr);
    EXPECT_EQ(TopHit(Vec2(400, 110)), content->GetGameObject());
}

}  // namespace uitest
