/*
 * Checks how anchors, pivot, offsets and size place a rectangle inside its parent, and how that
 * layout stays in step with the plain transform. Most tests use a 400 x 200 parent with a centred
 * pivot, so its edges lie at -200..200 and -100..100 and the expected numbers can be worked out by
 * hand. Setters and direct transform moves are followed at once by reads, without running a frame,
 * so the getters have to reflect the latest values. World corners are indexed from the lower left:
 * 0 is lower left, 1 upper left and 2 upper right.
 */
#include "UiFixture.h"

#include "engine/core/Reflection.h"

namespace uitest {

// One layout and its outcome. The rectangle is given relative to the child's pivot, so its x is
// -pivot.x * width and its y is -pivot.y * height; the position is where that pivot lands in the
// parent.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;      // expected local rect
    Vec2 position;  // expected local position in the parent (parent 400 x 200, pivot centre)
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

// Size is the span between the anchors plus sizeDelta. Position is the point at the pivot's
// fraction of that span plus the anchored position.
TEST_P(RectLayout, AnchorsPivotAndSizesPlaceTheRectangle) {
    const AnchorCase& c = GetParam();
    GameObject* parent = CreateUiObject("Parent", nullptr, Vec2(400, 200));
    GameObject* child = CreateUiObject("Child", parent->GetTransform());
    auto* rt = RectTransform::Of(child);
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    const Rect r = rt->GetRect();
    EXPECT_NEAR(r.x, c.rect.x, 1e-4f);
    EXPECT_NEAR(r.y, c.rect.y, 1e-4f);
    EXPECT_NEAR(r.width, c.rect.width, 1e-4f);
    EXPECT_NEAR(r.height, c.rect.height, 1e-4f);
    const Vec3 lp = child->GetTransform()->GetLocalPosition();
    EXPECT_NEAR(lp.x, c.position.x, 1e-4f);
    EXPECT_NEAR(lp.y, c.position.y, 1e-4f);
}

// Worked through for stretchInset: the anchors span 400 x 200, sizeDelta takes off 20 and 40 for
// 380 x 160, and the centre pivot makes the origin (-190, -80). For topLeftCorner the anchor is
// (-200, 100), and adding (10, -20) gives (-190, 80). The lambda turns the name into the test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        AnchorCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {-50, -25, 100, 50},
                   {0, 0}},
        AnchorCase{
            "topLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, -50, 100, 50}, {-190, 80}},
        AnchorCase{
            "bottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 40}, {-60, 0, 60, 40}, {200, -100}},
        AnchorCase{
            "stretchAll", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        AnchorCase{
            "stretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {-190, -80, 380, 160}, {5, 0}},
        AnchorCase{
            "stretchWidthTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {-200, -30, 400, 30}, {0, 90}},
        AnchorCase{"quarterAnchors",
                   {0.25f, 0.25f},
                   {0.75f, 0.75f},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0, 200, 100},
                   {-100, -50}}),
    [](const auto& info) { return std::string(info.param.name); });

// With anchors on opposite parent corners, offsetMin moves the lower-left corner and offsetMax the
// upper-right one. Negative offsetMax values move inwards: the width is 400 - 10 - 30 = 360 and
// the height 200 - 20 - 40 = 140.
TEST_F(UiTest, OffsetsAreTheCornersFromTheirAnchors) {
    GameObject* parent = CreateUiObject("Parent", nullptr, Vec2(400, 200));
    auto* rt = RectTransform::Of(CreateUiObject("Child", parent->GetTransform()));
    rt->SetAnchorMin(Vec2(0));
    rt->SetAnchorMax(Vec2(1));
    rt->SetOffsetMin(Vec2(10, 20));
    rt->SetOffsetMax(Vec2(-30, -40));
    EXPECT_EQ(rt->GetOffsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->GetOffsetMax(), Vec2(-30, -40));
    EXPECT_EQ(rt->GetRect().Size(), Vec2(360, 140));
    const auto corners = rt->GetWorldCorners();
    // Parent centred at the origin: its lower-left is (-200, -100).
    EXPECT_NEAR(corners[0].x, -190.f, 1e-4f);
    EXPECT_NEAR(corners[0].y, -80.f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 170.f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 60.f, 1e-4f);
}

// Asking for a size keeps the anchors and solves for sizeDelta. The anchors span 200 x 200 here,
// so 150 x 50 needs 150 - 200 = -50 and 50 - 200 = -150.
TEST_F(UiTest, SizeWithCurrentAnchorsAndParentEdges) {
    GameObject* parent = CreateUiObject("Parent", nullptr, Vec2(400, 200));
    auto* rt = RectTransform::Of(CreateUiObject("Child", parent->GetTransform()));
    rt->SetAnchorMin(Vec2(0, 0));
    rt->SetAnchorMax(Vec2(0.5f, 1));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_EQ(rt->GetRect().Size(), Vec2(150, 50));
    EXPECT_EQ(rt->GetSizeDelta(), Vec2(-50, -150));
    // The inset is measured inwards from the edge and the size continues from there: the top lies
    // at 100 - 10 = 90 and the bottom at 90 - 40 = 50.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    EXPECT_NEAR(rt->GetWorldCorners()[1].y, 100.f - 10.f, 1e-4f);
    EXPECT_NEAR(rt->GetWorldCorners()[0].y, 100.f - 50.f, 1e-4f);
}

// All four edges use inset 10 and size 40. Left starts at -200 + 10 = -190 and ends at -150; Right
// mirrors it, ending at 190. A mixed-up edge or axis changes the extents checked here.
TEST_F(UiTest, EachParentEdgeInsetsAndSizesItsOwnAxis) {
    struct Case {
        RectTransform::Edge edge;
        int axis;         // 0: x, 1: y
        float low, high;  // the child's extent on that axis in a 400 x 200 parent centred at 0
    } cases[] = {{RectTransform::Edge::Left, 0, -190, -150},
                 {RectTransform::Edge::Right, 0, 150, 190},
                 {RectTransform::Edge::Top, 1, 50, 90},
                 {RectTransform::Edge::Bottom, 1, -90, -50}};
    GameObject* parent = CreateUiObject("Parent", nullptr, Vec2(400, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        // A new child per case keeps the anchors set for one edge from leaking into the next.
        auto* rt = RectTransform::Of(CreateUiObject("Child", parent->GetTransform(), Vec2(60, 60)));
        rt->SetInsetAndSizeFromParentEdge(c.edge, 10, 40);
        const auto corners = rt->GetWorldCorners();
        const auto i = static_cast<glm::length_t>(c.axis);
        EXPECT_NEAR(corners[0][i], c.low, 1e-4f);
        EXPECT_NEAR(corners[2][i], c.high, 1e-4f);
        const glm::length_t other = 1 - i;
        EXPECT_NEAR(corners[2][other] - corners[0][other], 60.f, 1e-4f) << "the other axis keeps its size";
    }
}

// The component must take over the position already on the transform instead of resetting it to
// zero. The positions with a zero on one axis catch an implementation that adopts the old place
// only when both axes are set.
TEST_F(UiTest, ARectAddedToAPlacedObjectKeepsItsPlace) {
    for (Vec3 at : {Vec3(30, 40, 0), Vec3(0, 40, 0), Vec3(30, 0, 0)}) {
        GameObject* go = GameObject::Create("Placed");
        go->GetTransform()->SetLocalPosition(at);
        auto* rt = go->AddComponent<RectTransform>();
        EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(at));
        EXPECT_EQ(go->GetTransform()->GetLocalPosition(), at);
    }
}

// The anchored position is derived back from a transform that was moved directly. The anchor is
// the parent's corner at (200, 100), so a local position of (150, 60) reads as (-50, -40).
TEST_F(UiTest, MovingTheTransformByHandIsReadAsTheAnchoredPosition) {
    GameObject* parent = CreateUiObject("Parent", nullptr, Vec2(400, 200));
    auto* rt = RectTransform::Of(CreateUiObject("Child", parent->GetTransform()));
    rt->SetAnchorMin(Vec2(1, 1));
    rt->SetAnchorMax(Vec2(1, 1));
    rt->SetAnchoredPosition(Vec2(-20, -20));
    rt->GetTransform()->SetLocalPosition(Vec3(150, 60, 0));  // e.g. a tween
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(-50, -40));
    rt->GetTransform()->SetLocalPosition(Vec3(150, 70, 0));  // one axis at a time is seen too
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(-50, -30));
    rt->GetTransform()->SetLocalPosition(Vec3(150, 60, 0));  // and this one is not read before the resize
    // The parent grows: a child anchored to its corner follows the corner.
    RectTransform::Of(parent)->SetSizeDelta(Vec2(600, 300));
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(-50, -40));
    EXPECT_NEAR(rt->GetTransform()->GetLocalPosition().x, 250.f, 1e-4f);
    EXPECT_NEAR(rt->GetTransform()->GetLocalPosition().y, 110.f, 1e-4f);
}

// An overlay canvas needs no camera, hence the null argument. The image is centred at (200, 100),
// so (230, 110) is (30, 10) from its pivot; it spans 150..250 by 70..130, which puts 249 inside
// and 251 outside.
TEST_F(UiTest, ScreenPointsConvertToLocalPointsOnOverlayCanvases) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->GetTransform(), "Img", Vec2(200, 100), Vec2(100, 60));
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(img->GetRectTransform(),
                                                                         Vec2(230, 110), nullptr, local));
    EXPECT_NEAR(local.x, 30.f, 1e-3f);
    EXPECT_NEAR(local.y, 10.f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(img->GetRectTransform(), Vec2(249, 129)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(img->GetRectTransform(), Vec2(251, 100)));
}

// Creates the component by its registered name and fills it from JSON, the way data rather than
// code would. The count of 5 proves that all five keys matched a field.
TEST_F(UiTest, RectFieldsLoadThroughReflection) {
    GameObject* parent = CreateUiObject("Parent", nullptr, Vec2(400, 200));
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    auto* rt = dynamic_cast<RectTransform*>(child->AddComponent("RectTransform"));
    ASSERT_NE(rt, nullptr);
    ASSERT_EQ(5, Reflection::SetFields(rt, nlohmann::json::parse(R"({"anchorMin": [1, 1], "anchorMax": [1, 1],
        "pivot": [1, 1], "anchoredPosition": [-5, -5], "sizeDelta": [50, 20]})")));
    // Field writes do not go through the layout setters, so the tree is applied explicitly before
    // corners are read. With the pivot at the upper right, that corner lands at (200 - 5, 100 - 5)
    // = (195, 95).
    rt->ApplyTree();
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(-5, -5));
    EXPECT_NEAR(rt->GetWorldCorners()[2].x, 195.f, 1e-4f);
    EXPECT_NEAR(rt->GetWorldCorners()[2].y, 95.f, 1e-4f);
}

}  // namespace uitest
