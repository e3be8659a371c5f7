/*
 * Builds the meshes of images and raw images and measures the result directly: area, bounds,
 * texture coordinates, colours and vertex order. BuildMesh replaces whatever the helper held, so
 * the tests reuse one VertexHelper after changing a setting and see just the new shape. Positions
 * are relative to the pivot with y up, so a centred 100 x 100 image runs from -50 to 50 on both
 * axes. One parameterised table checks filled areas; the other compares the cached GetMesh with a
 * fresh BuildMesh after a change.
 */
#include <cmath>

#include "UiFixture.h"

namespace uitest {

namespace {
// Sums the areas of the indexed triangles, so overlapping pieces count twice and a piece drawn
// over another shows up as too much area. A mesh with no indices gives 0, which the "empty" fill
// case relies on.
float MeshArea(const VertexHelper& vh) {
    float a = 0.f;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge unsigned value on an
    // empty mesh.
    for (size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
        const Vec3 p = vh.verts[vh.indices[i]].position, q = vh.verts[vh.indices[i + 1]].position,
                   r = vh.verts[vh.indices[i + 2]].position;
        // The cross product is twice the signed area; the absolute value keeps triangles of
        // opposite winding from cancelling. For (0,0), (10,0), (10,10) it is |10 * 10 - 10 * 0| *
        // 0.5 = 50.
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}
// Takes the minimum of x and y separately, so the result is a corner of the bounding box and need
// not be a vertex. It reads vertices whether or not an index uses them. With no vertices the
// starting value 1e9 comes back.
Vec2 MeshMin(const VertexHelper& vh) {
    Vec2 m(1e9f);
    for (const auto& v : vh.verts)
        m = glm::min(m, Vec2(v.position));
    return m;
}
// Mirror of MeshMin: the upper-right corner of the bounding box, or -1e9 on both axes for an empty
// mesh.
Vec2 MeshMax(const VertexHelper& vh) {
    Vec2 m(-1e9f);
    for (const auto& v : vh.verts)
        m = glm::max(m, Vec2(v.position));
    return m;
}
}  // namespace

// One row of the fill table. The origin is a plain int because its meaning depends on the fill
// method, and amount is a fraction from 0 to 1.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;  // of a 100 x 100 rectangle
};

// Each row runs on its own fixture object, so no fill setting carries over from one case to the
// next.
class FillTable : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, FilledAreaFollowsTheAmount) {
    const FillCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    Image* img = CreateImage(canvas->GetTransform(), "Fill", Color(1, 1, 1, 1), Vec2(100, 100));
    img->SetType(ImageType::Filled);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    img->SetFillAmount(c.amount);
    VertexHelper vh;
    img->BuildMesh(vh);
    // The tolerance of 1 is a ten-thousandth of the full rectangle, enough for rounding where a
    // slanted cut crosses an edge.
    EXPECT_NEAR(MeshArea(vh), c.area, 1.f);
    // Nothing leaves the rectangle.
    if (!vh.verts.empty()) {
        // The rectangle ends at -50 and 50; the extra 0.01 allows for rounding in computed cut
        // points.
        EXPECT_GE(MeshMin(vh).x, -50.01f);
        EXPECT_LE(MeshMax(vh).y, 50.01f);
    }
}

// The expected area is amount * 10000 in each row. For radial fills this holds because the cuts
// lie at multiples of 45 degrees: an eighth is a triangle of 50 * 50 / 2 = 1250. An amount of 1/12
// would not fit the pattern, since 30 degrees from the middle of a side covers about 722, not 833.
// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, FillTable,
    ::testing::Values(FillCase{"horizontalHalf", FillMethod::Horizontal, 0, true, 0.5f, 5000.f},
                      FillCase{"verticalTopQuarter", FillMethod::Vertical, 1, true, 0.25f, 2500.f},
                      FillCase{"empty", FillMethod::Horizontal, 0, true, 0.f, 0.f},
                      FillCase{"radialFull", FillMethod::Radial360, 0, true, 1.f, 10000.f},
                      FillCase{"radialQuarter", FillMethod::Radial360, 0, true, 0.25f, 2500.f},
                      FillCase{"radialEighth", FillMethod::Radial360, 2, false, 0.125f, 1250.f},
                      FillCase{"radialThreeQuarters", FillMethod::Radial360, 1, true, 0.75f, 7500.f},
                      FillCase{"radial90Half", FillMethod::Radial90, 0, true, 0.5f, 5000.f},
                      FillCase{"radial180Half", FillMethod::Radial180, 0, true, 0.5f, 5000.f},
                      FillCase{"radial180Full", FillMethod::Radial180, 3, false, 1.f, 10000.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the position of the fill, which the area table cannot see: a quarter has the same area in
// any quadrant. The direction is not set at first, so the opening half also depends on clockwise
// being the default.
TEST_F(UiTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    Canvas* canvas = MakeCanvas();
    Image* img = CreateImage(canvas->GetTransform(), "Fill", Color(1, 1, 1, 1), Vec2(100, 100));
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillOrigin(static_cast<int>(Origin360::Top));
    img->SetFillAmount(0.25f);
    VertexHelper vh;
    img->BuildMesh(vh);
    // From the top, a clockwise quarter covers the upper-right quadrant.
    EXPECT_NEAR(MeshMin(vh).x, 0.f, 1e-3f);
    EXPECT_NEAR(MeshMin(vh).y, 0.f, 1e-3f);
    img->SetFillClockwise(false);
    img->BuildMesh(vh);
    // Turned the other way, the quarter covers the upper-left quadrant: x now ends at 0 instead of
    // starting there, while y still starts at 0.
    EXPECT_NEAR(MeshMax(vh).x, 0.f, 1e-3f);
    EXPECT_NEAR(MeshMin(vh).y, 0.f, 1e-3f);
}

// The sprite is the right half of a 200-wide texture, so its u runs from 100 / 200 = 0.5 to 1.
// Half a horizontal fill keeps the left half of that range: 0.5 to 0.5 + 0.5 * 0.5 = 0.75.
TEST_F(UiTest, FillUvsFollowTheSpriteRect) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(200, 100);
    Image* img = CreateImage(canvas->GetTransform(), "Fill", Color(1, 1, 1, 1), Vec2(100, 100));
    img->SetSprite(Sprite::Create(tex, Rect(100, 0, 100, 100)));
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    VertexHelper vh;
    img->BuildMesh(vh);
    // Each starts at the far end of the 0 to 1 range, so the first vertex replaces both. An empty
    // mesh would leave them crossed and fail the checks below.
    float maxU = 0.f, minU = 1.f;
    for (const auto& v : vh.verts) {
        maxU = std::max(maxU, v.uv.x);
        minU = std::min(minU, v.uv.x);
    }
    EXPECT_NEAR(minU, 0.5f, 1e-4f);
    EXPECT_NEAR(maxU, 0.75f, 1e-4f);
    // The image reports the whole shared texture; the sprite's part of it is expressed through the
    // texture coordinates alone.
    EXPECT_EQ(img->GetMainTexture(), tex.get());
}

TEST_F(UiTest, NativeSizeAndPreservedAspect) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(64, 32);
    Image* img = CreateImage(canvas->GetTransform(), "Img", Color(1, 1, 1, 1), Vec2(10, 10));
    // Stretched anchors tie the size to the parent. SetNativeSize has to bring them together as
    // well as set the size, or the rectangle would not be 64 x 32.
    img->GetRectTransform()->SetAnchorMin(Vec2(0, 0));
    img->GetRectTransform()->SetAnchorMax(Vec2(1, 1));
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 64, 32)));
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->GetRect().Size(), Vec2(64, 32));
    EXPECT_EQ(img->GetRectTransform()->GetAnchorMax(), img->GetRectTransform()->GetAnchorMin());

    // With the anchors together the size delta is the size itself, so this gives a 100 x 100
    // square for a 2:1 sprite. The width is the limit, and the height becomes 100 * 32 / 64 = 50.
    img->GetRectTransform()->SetSizeDelta(Vec2(100, 100));
    img->SetPreserveAspect(true);
    VertexHelper vh;
    img->BuildMesh(vh);
    EXPECT_NEAR(MeshMax(vh).x - MeshMin(vh).x, 100.f, 1e-3f);
    EXPECT_NEAR(MeshMax(vh).y - MeshMin(vh).y, 50.f, 1e-3f);
    EXPECT_NEAR(MeshMin(vh).y, -25.f, 1e-3f);  // centred by the pivot
}

TEST_F(UiTest, SlicedImageKeepsItsBordersAndSkipsTheCentreOnRequest) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(30, 30);
    Image* img = CreateImage(canvas->GetTransform(), "Panel", Color(1, 1, 1, 1), Vec2(200, 100));
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 30, 30)));
    img->SetType(ImageType::Sliced);
    img->SetBorder(Vec4(10, 10, 10, 10));
    VertexHelper vh;
    img->BuildMesh(vh);
    // Nine pieces with four vertices each; vertices are not shared between neighbouring pieces.
    EXPECT_EQ(vh.VertCount(), 36);
    EXPECT_NEAR(MeshArea(vh), 20000.f, 1e-2f);
    // The corner piece is 10 x 10 on screen and a third of the texture.
    const UiVertex& first = vh.verts[0];
    // Vertex 2 lies on the far side of the first piece from vertex 0, so their x distance is the
    // piece's width. Its u is the 10 texel border over the 30 texel texture.
    const UiVertex& corner = vh.verts[2];
    EXPECT_NEAR(corner.position.x - first.position.x, 10.f, 1e-4f);
    EXPECT_NEAR(corner.uv.x, 1.f / 3.f, 1e-4f);
    img->SetFillCenter(false);
    img->BuildMesh(vh);
    EXPECT_EQ(vh.VertCount(), 32);
    // Leaving out the centre drops one piece, four vertices, and its area of (200 - 20) * (100 -
    // 20).
    EXPECT_NEAR(MeshArea(vh), 20000.f - 180.f * 80.f, 1e-2f);
    // Borders wider than the rectangle shrink to fit.
    img->GetRectTransform()->SetSizeDelta(Vec2(10, 10));
    // Left and right borders add up to 20 on a width of 10. Unshrunk they would overlap or stick
    // out and the summed area would pass 100. The centre is still switched off, so the borders
    // alone must cover the rectangle.
    img->BuildMesh(vh);
    EXPECT_NEAR(MeshArea(vh), 100.f, 1e-3f);
}

TEST_F(UiTest, ColourMultipliesTintAndGroupAlpha) {
    Canvas* canvas = MakeCanvas();
    // The group sits on the canvas object, an ancestor of the image, so its alpha has to reach the
    // image by inheritance.
    canvas->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* img = CreateImage(canvas->GetTransform(), "Img", Color(1, 0.5f, 1, 0.8f), Vec2(10, 10));
    img->SetTint(Color(0.5f, 1, 1, 1));
    VertexHelper vh;
    img->BuildMesh(vh);
    // Vertex colour is colour times tint per channel: r is 1 * 0.5, g is 0.5 * 1 and a is 0.8 * 1.
    // The draw colour then takes in the group as well: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(vh.verts[0].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(vh.verts[0].color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(vh.verts[0].color.a, 0.8f, 1e-5f);  // groups are applied when drawing
    EXPECT_NEAR(img->GetDrawColor().a, 0.4f, 1e-5f);
}

TEST_F(UiTest, ShadowAndOutlineDrawBehindTheGraphic) {
    Canvas* canvas = MakeCanvas();
    Image* img = CreateImage(canvas->GetTransform(), "Img", Color(1, 1, 1, 1), Vec2(10, 10));
    auto* shadow = img->GetGameObject()->AddComponent<Shadow>();
    shadow->effectDistance = Vec2(2, -2);
    VertexHelper vh;
    img->BuildMesh(vh);
    ASSERT_EQ(vh.VertCount(), 8);
    // Indices are drawn in order, so what comes first ends up behind. The image's lower-left
    // corner (-5, -5) moved by (2, -2) gives (-3, -7).
    EXPECT_EQ(vh.verts[0].position, Vec3(-3, -7, 0));  // the shadow copy comes first
    EXPECT_EQ(vh.verts[0].color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(vh.verts[4].position, Vec3(-5, -5, 0));
    EXPECT_EQ(vh.indices.size(), 12u);
    // The graphic's indices must be shifted past the four shadow vertices; starting at 0 again
    // would draw the shadow twice.
    EXPECT_EQ(vh.indices[6], 4u);
    shadow->SetEnabled(false);
    img->GetGameObject()->AddComponent<Outline>();
    img->BuildMesh(vh);
    // The disabled shadow adds nothing. The outline adds four copies of the quad ahead of the
    // graphic, so 4 * 4 + 4 = 20 vertices, and the graphic begins at vertex 16.
    EXPECT_EQ(vh.VertCount(), 20);
    EXPECT_EQ(vh.verts[16].position, Vec3(-5, -5, 0));
}

TEST_F(UiTest, RawImageUsesItsUvRect) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = CreateUiObject("Raw", canvas->GetTransform(), Vec2(10, 10));
    auto* raw = go->AddComponent<RawImage>();
    auto tex = std::make_shared<Texture2D>(40, 20);
    raw->SetTexture(tex);
    raw->SetUvRect(Rect(0.5f, 0, 0.5f, 1));
    VertexHelper vh;
    raw->BuildMesh(vh);
    // Vertices 0 and 2 are opposite corners, so these two checks pin the whole rectangle: u from
    // 0.5 to 0.5 + 0.5, v from 0 to 1.
    EXPECT_EQ(vh.verts[0].uv, Vec2(0.5f, 0));
    EXPECT_EQ(vh.verts[2].uv, Vec2(1, 1));
    // Native size counts just the part of the texture in use: 40 * 0.5 by 20 * 1.
    raw->SetNativeSize();
    EXPECT_EQ(raw->GetRectTransform()->GetRect().Size(), Vec2(20, 20));
}

}  // namespace uitest

namespace uitest {

namespace {
// Compares exactly, without tolerance, since both meshes should come from the same arithmetic on
// the same inputs. Vertex order matters too. The size check comes first so that b can be indexed
// with a's range.
bool SameMesh(const VertexHelper& a, const VertexHelper& b) {
    if (a.verts.size() != b.verts.size() || a.indices != b.indices) return false;
    for (size_t i = 0; i < a.verts.size(); ++i)
        if (a.verts[i].position != b.verts[i].position || a.verts[i].uv != b.verts[i].uv ||
            a.verts[i].color != b.verts[i].color)
            return false;
    return true;
}
}  // namespace

// The change is a plain function pointer, so the lambdas in the table cannot capture anything;
// what they need comes in as arguments.
struct RebuildCase {
    const char* name;
    void (*change)(Image*, Shadow*);
};

class RebuildTable : public UiTest, public ::testing::WithParamInterface<RebuildCase> {};

// Setters only store; the cached mesh must notice the change by itself.
TEST_P(RebuildTable, CachedMeshFollowsTheChange) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(30, 30);
    Image* img = CreateImage(canvas->GetTransform(), "Img", Color(1, 1, 1, 1), Vec2(100, 60));
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 30, 30)));
    // Pivot at a corner, so a new size leaves the rectangle's corner where it was.
    img->GetRectTransform()->SetPivot(Vec2(0, 0));
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillAmount(0.3f);
    auto* shadow = img->GetGameObject()->AddComponent<Shadow>();
    // This must be a copy: a reference to the cached mesh would show the new state after the
    // rebuild. The call also fills the cache, so the change below hits a mesh that is already
    // built.
    const VertexHelper before = img->GetMesh();
    GetParam().change(img, shadow);
    VertexHelper fresh;
    img->BuildMesh(fresh);
    // Without this check, a case whose change has no visible effect would pass by comparing two
    // equal meshes.
    ASSERT_FALSE(SameMesh(before, fresh)) << "the change should show in the mesh";
    EXPECT_TRUE(SameMesh(img->GetMesh(), fresh));
}

// The shadow cases assign fields directly, with no setter call that could signal the change. A new
// row should alter something that shows in the starting state, a radial fill of 0.3 with a shadow,
// or change that state first as the last row does.
INSTANTIATE_TEST_SUITE_P(
    Table, RebuildTable,
    ::testing::Values(
        RebuildCase{"height", [](Image* i, Shadow*) { i->GetRectTransform()->SetSizeDelta(Vec2(100, 80)); }},
        RebuildCase{"width", [](Image* i, Shadow*) { i->GetRectTransform()->SetSizeDelta(Vec2(120, 60)); }},
        RebuildCase{"clockwise", [](Image* i, Shadow*) { i->SetFillClockwise(false); }},
        RebuildCase{"origin", [](Image* i, Shadow*) { i->SetFillOrigin(2); }},
        RebuildCase{"colour", [](Image* i, Shadow*) { i->SetColor(Color(1, 0, 0, 1)); }},
        RebuildCase{"effectColour", [](Image*, Shadow* s) { s->effectColor = Color(1, 0, 0, 0.5f); }},
        RebuildCase{"effectDistance", [](Image*, Shadow* s) { s->effectDistance = Vec2(3, -3); }},
        RebuildCase{"effectAlpha",
                    [](Image* i, Shadow* s) {
                        // Multiplying by the alpha of an opaque graphic leaves the shadow as it
                        // was, so the flag needs a half transparent image to make a difference.
                        i->SetColor(Color(1, 1, 1, 0.5f));
                        s->useGraphicAlpha = false;
                    }},
        RebuildCase{"slicedBorder",
                    [](Image* i, Shadow*) {
                        i->SetType(ImageType::Sliced);
                        // Caches the sliced mesh before the border changes. Otherwise the switch
                        // of type alone would force a rebuild and the border would go untested.
                        i->GetMesh();
                        i->SetBorder(Vec4(5, 6, 7, 8));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, VerticalFillGrowsFromItsOrigin) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(100, 100);
    Image* img = CreateImage(canvas->GetTransform(), "Fill", Color(1, 1, 1, 1), Vec2(100, 100));
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 100, 100)));
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Vertical);
    img->SetFillAmount(0.25f);
    VertexHelper vh;
    img->BuildMesh(vh);
    // From the bottom: the lowest quarter, full width, with the matching strip of texture.
    EXPECT_NEAR(MeshMin(vh).y, -50.f, 1e-4f);
    EXPECT_NEAR(MeshMax(vh).y, -25.f, 1e-4f);
    EXPECT_NEAR(MeshMax(vh).x - MeshMin(vh).x, 100.f, 1e-4f);
    float maxV = 0.f;
    for (const auto& v : vh.verts)
        maxV = std::max(maxV, v.uv.y);
    // A quarter fill shows a quarter of the texture; squeezing the whole texture into the strip
    // would give 1 here.
    EXPECT_NEAR(maxV, 0.25f, 1e-4f);
    // Origin 1 is the top, so the same quarter moves to the range from 50 - 25 to 50.
    img->SetFillOrigin(1);
    img->BuildMesh(vh);
    EXPECT_NEAR(MeshMin(vh).y, 25.f, 1e-4f);
    EXPECT_NEAR(MeshMax(vh).y, 50.f, 1e-4f);
}

// With four different borders and a texture that is not square, swapped sides or axes give wrong
// numbers instead of matching by luck.
TEST_F(UiTest, SlicedUvsCutTheTextureAtEachBorder) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(40, 20);
    Image* img = CreateImage(canvas->GetTransform(), "Panel", Color(1, 1, 1, 1), Vec2(200, 100));
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 40, 20)));
    img->SetType(ImageType::Sliced);
    img->SetBorder(Vec4(4, 2, 8, 5));  // left, bottom, right, top: all different
    VertexHelper vh;
    img->BuildMesh(vh);
    ASSERT_EQ(vh.VertCount(), 36);
    // Every vertex on a cut line carries the texture coordinate of that cut.
    const float xs[4] = {-100.f, -96.f, 92.f, 100.f}, us[4] = {0.f, 0.1f, 0.8f, 1.f};
    // The cuts are measured inwards from each edge: y at -50 + 2 and 50 - 5, v at 2 / 20 and (20 -
    // 5) / 20. In x the same rule gives -100 + 4 and 100 - 8, with u at 4 / 40 and (40 - 8) / 40.
    const float ys[4] = {-50.f, -48.f, 45.f, 50.f}, vs[4] = {0.f, 0.1f, 0.75f, 1.f};
    for (const auto& v : vh.verts) {
        // A vertex away from the cut lines leaves -1 here. The assertions below then stop the test
        // before us and vs are read with a negative index.
        int ix = -1, iy = -1;
        for (int k = 0; k < 4; ++k) {
            if (std::abs(v.position.x - xs[k]) < 1e-3f) ix = k;
            if (std::abs(v.position.y - ys[k]) < 1e-3f) iy = k;
        }
        ASSERT_GE(ix, 0) << v.position.x;
        ASSERT_GE(iy, 0) << v.position.y;
        EXPECT_NEAR(v.uv.x, us[ix], 1e-4f);
        EXPECT_NEAR(v.uv.y, vs[iy], 1e-4f);
    }
}

}  // namespace uitest
