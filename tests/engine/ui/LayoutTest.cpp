/*
 * Runs layout groups, grids and size fitters on a small object tree and checks where the children
 * land. The fixture supplies a 400 x 100 group under a canvas; a test adds a layout component and
 * children, runs a layout pass and reads positions back through P. Changed fields move children
 * only at the next pass, whether from Layout, Frame or ForceUpdateCanvases. The size queries take
 * an axis, 0 for width and 1 for height, and some tests read them without a pass.
 */
#include "UiFixture.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace uitest {

namespace {
// Lower-left corner and size of a child, relative to the parent's top-left (y down), for readable checks.
struct Placed {
    // x and y run right and down from the parent's upper-left corner to the child's upper-left
    // corner.
    float x, y, w, h;
};
// Corner 0 is the lower left, 1 the upper left and 2 the upper right. World y points up, so the
// child's top is subtracted from the parent's: tops at 50 and 45 give y = 5. These are world
// distances, equal to layout units as long as the canvas is neither scaled nor rotated.
Placed PlacedIn(const RectTransform* parent, const RectTransform* child) {
    const auto pc = parent->GetWorldCorners();
    const auto cc = child->GetWorldCorners();
    return {cc[1].x - pc[1].x, pc[1].y - cc[1].y, cc[2].x - cc[1].x, cc[1].y - cc[0].y};
}
}  // namespace

class LayoutFixture : public UiTest {
protected:
    // The base set-up runs first, then the canvas, because the group is created under the canvas
    // transform.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        group = CreateUiObject("Group", canvas->GetTransform(), Vec2(400, 100));
    }
    // The preferred height is taken from size.y, but size.x is just the starting width: the
    // preferred width is a separate argument. The default -1 stands for a child that makes no
    // width request of its own.
    RectTransform* Child(const std::string& name, Vec2 size, float flexW = -1.f, float prefW = -1.f) {
        GameObject* c = CreateUiObject(name, group->GetTransform(), size);
        auto* le = c->AddComponent<LayoutElement>();
        le->flexibleWidth = flexW;
        le->preferredWidth = prefW;
        le->preferredHeight = size.y;
        return RectTransform::Of(c);
    }
    // Reads the current placement without running a layout, so after a change it shows the old one
    // until Layout is called.
    Placed P(const RectTransform* c) { return PlacedIn(RectTransform::Of(group), c); }
    void Layout() { LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group)); }

    Canvas* canvas = nullptr;
    GameObject* group = nullptr;
};

TEST_F(LayoutFixture, HorizontalGroupSplitsSpareRoomAmongExpandingChildren) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    // Padding is listed as left, right, top, bottom.
    h->padding = {10, 10, 5, 5};
    h->spacing = 20.f;
    auto* a = Child("A", Vec2(50, 40), -1, 100);
    auto* b = Child("B", Vec2(50, 40), -1, 60);
    Layout();
    // 380 inside, 20 spacing, 160 preferred: 200 spare, 100 each.
    const Placed pa = P(a), pb = P(b);
    EXPECT_NEAR(pa.x, 10.f, 1e-3f);
    EXPECT_NEAR(pa.w, 200.f, 1e-3f);
    // B starts after the left padding, A's final width and the gap: 10 + 200 + 20. Its width is 60
    // preferred plus its 100 share.
    EXPECT_NEAR(pb.x, 230.f, 1e-3f);
    EXPECT_NEAR(pb.w, 160.f, 1e-3f);
    EXPECT_NEAR(pa.y, 5.f, 1e-3f);
    EXPECT_NEAR(pa.h, 90.f, 1e-3f);  // force expand height fills the inner height
    // The preferred size stays at what the children ask for, 200, and takes no account of the
    // spare room handed out in the 400 wide group.
    EXPECT_NEAR(h->GetPreferredSize(0), 10 + 100 + 20 + 60 + 10, 1e-3f);
}

TEST_F(LayoutFixture, WithoutExpandChildrenKeepPreferredSizesAndFollowAlignment) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    h->childAlignment = 4;  // middle centre
    auto* a = Child("A", Vec2(50, 40), -1, 100);
    auto* b = Child("B", Vec2(50, 20), -1, 60);
    Layout();
    EXPECT_NEAR(P(a).x, 120.f, 1e-3f);  // (400 - 160) / 2
    EXPECT_NEAR(P(a).w, 100.f, 1e-3f);
    // B follows A directly, at 120 + 100, as the spacing is left at its default of 0.
    EXPECT_NEAR(P(b).x, 220.f, 1e-3f);
    EXPECT_NEAR(P(b).y, 40.f, 1e-3f);  // (100 - 20) / 2
    EXPECT_NEAR(P(b).h, 20.f, 1e-3f);
    // A flexible child takes the spare room.
    auto* f = Child("F", Vec2(10, 10), 1.f, 0.f);
    Layout();
    // F prefers 0 but is flexible, so it takes all of 400 - 160 = 240 even though forced expansion
    // is off. Nothing is left over to centre, so A moves from 120 to the left edge.
    EXPECT_NEAR(P(a).x, 0.f, 1e-3f);
    EXPECT_NEAR(P(f).w, 240.f, 1e-3f);
}

TEST_F(LayoutFixture, VerticalGroupStacksFromTheTopAndSkipsIgnoredAndInactiveChildren) {
    RectTransform::Of(group)->SetSizeDelta(Vec2(200, 400));
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    v->spacing = 10.f;
    v->padding.top = 7;
    auto* a = Child("A", Vec2(10, 30));
    auto* hidden = Child("Hidden", Vec2(10, 30));
    hidden->GetGameObject()->SetActive(false);
    auto* ignored = Child("Ignored", Vec2(10, 30));
    ignored->GetComponent<LayoutElement>()->ignoreLayout = true;
    auto* b = Child("B", Vec2(10, 50));
    Layout();
    EXPECT_NEAR(P(a).y, 7.f, 1e-3f);
    // Top padding, A and one gap: 7 + 30 + 10. Each skipped child would add another 40 if it were
    // counted.
    EXPECT_NEAR(P(b).y, 47.f, 1e-3f);
    EXPECT_NEAR(P(b).h, 50.f, 1e-3f);
    // Only the height expansion was switched off, so B is still stretched from 10 to the full
    // width.
    EXPECT_NEAR(P(b).w, 200.f, 1e-3f);
    v->reverseArrangement = true;
    Layout();
    // In reverse order the last child is placed first, directly below the top padding.
    EXPECT_NEAR(P(b).y, 7.f, 1e-3f);
}

TEST_F(LayoutFixture, GridFillsRowsOrColumnsFromItsStartCorner) {
    RectTransform::Of(group)->SetSizeDelta(Vec2(350, 300));
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 50);
    g->spacing = Vec2(10, 5);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(RectTransform::Of(CreateUiObject("C" + std::to_string(i), group->GetTransform())));
    Layout();
    int cols = 0, rows = 0;
    g->CellCounts(5, cols, rows);
    // One spacing is added to the width because n cells have n - 1 gaps: 360 / 110 rounds down to
    // 3. Three columns need 320, while four would need 430. Five cells in three columns then round
    // up to two rows.
    EXPECT_EQ(cols, 3);  // (350 + 10) / 110
    EXPECT_EQ(rows, 2);
    EXPECT_NEAR(P(cells[1]).x, 110.f, 1e-3f);
    EXPECT_NEAR(P(cells[3]).y, 55.f, 1e-3f);
    EXPECT_NEAR(P(cells[3]).x, 0.f, 1e-3f);
    EXPECT_NEAR(P(cells[4]).w, 100.f, 1e-3f);

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    Layout();
    // Starting at the right, cell 0 goes in the second column and cell 1 in the first. Cell 4
    // opens the third row, at 2 * 55 = 110.
    EXPECT_NEAR(P(cells[0]).x, 110.f, 1e-3f);
    EXPECT_NEAR(P(cells[1]).x, 0.f, 1e-3f);
    EXPECT_NEAR(P(cells[4]).y, 110.f, 1e-3f);
    EXPECT_NEAR(g->GetPreferredSize(1), 50 * 3 + 10, 1e-3f);
    // A fixed column count leaves no freedom in width, so the minimum and the preferred width
    // agree.
    EXPECT_NEAR(g->GetMinSize(0), 2 * 100 + 10, 1e-3f);
    EXPECT_NEAR(g->GetPreferredSize(0), 2 * 100 + 10, 1e-3f);
    // Five cells in two rows take three columns.
    g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    // The count of 2 set earlier now means rows. The sizes are read without a new Layout, so the
    // query has to use the current fields and not the last pass.
    EXPECT_NEAR(g->GetMinSize(0), 3 * 100 + 2 * 10, 1e-3f);
    EXPECT_NEAR(g->GetPreferredSize(0), 3 * 100 + 2 * 10, 1e-3f);
    // From a lower corner the first row is the bottom one.
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    g->startCorner = GridLayoutGroup::Corner::LowerLeft;
    Layout();
    // The start corner sets the order inside the block of cells, not where the block sits. The two
    // rows stay at the top of the 300 high group, so the first row is at 55 and not at the group's
    // bottom edge.
    EXPECT_NEAR(P(cells[0]).y, 55.f, 1e-3f);
    EXPECT_NEAR(P(cells[3]).y, 0.f, 1e-3f);
    EXPECT_NEAR(P(cells[0]).x, 0.f, 1e-3f);
}

TEST_F(LayoutFixture, ContentSizeFitterSizesToTheLayoutAndToText) {
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    v->spacing = 4.f;
    auto* fitter = group->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        Child("Row" + std::to_string(i), Vec2(10, 30));
    Layout();
    // Three rows of 30 with two gaps of 4. The group was 100 high, so the fitter had to change it.
    EXPECT_NEAR(RectTransform::Of(group)->GetRect().height, 98.f, 1e-3f);

    Text* t = CreateText(canvas->GetTransform(), "Hello there", 30, Vec2(10, 10));
    // The text half needs a font; the group half has already been checked when the test is skipped
    // here.
    if (!t->GetFont()) GTEST_SKIP() << "no font";
    auto* tf = t->GetGameObject()->AddComponent<ContentSizeFitter>();
    tf->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    tf->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The text hangs under the canvas and not under the group, so the fixture's Layout would not
    // reach it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(t->GetRectTransform());
    const Vec2 size = t->GetRectTransform()->GetRect().Size();
    EXPECT_NEAR(size.x, t->GetPreferredWidth(), 1e-3f);
    EXPECT_GT(size.x, 100.f);
    // The text starts in a rectangle 10 wide. A single line shows that lines are broken against
    // the fitted width, not the starting one.
    EXPECT_EQ(t->GetLineCount(), 1);
}

TEST_F(LayoutFixture, LayoutRunsEveryFrame) {
    group->AddComponent<HorizontalLayoutGroup>();
    auto* a = Child("A", Vec2(50, 40));
    // No layout is requested by hand in this test; the frame has to run it, and again after the
    // plain size change below.
    Frame();
    EXPECT_NEAR(P(a).w, 400.f, 1e-3f);
    RectTransform::Of(group)->SetSizeDelta(Vec2(300, 100));
    Frame();
    EXPECT_NEAR(P(a).w, 300.f, 1e-3f);
}

}  // namespace uitest

namespace uitest {

TEST_F(LayoutFixture, ForceUpdateCanvasesLaysOutAtOnce) {
    group->AddComponent<HorizontalLayoutGroup>();
    auto* a = Child("A", Vec2(50, 40));
    // Adding the group and the child does not lay anything out by itself, so the child still has
    // its own width. This makes the 400 below the work of ForceUpdateCanvases.
    EXPECT_NEAR(P(a).w, 50.f, 1e-3f);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(P(a).w, 400.f, 1e-3f);
}

}  // namespace uitest

namespace uitest {

// Filling down the columns: the rows that fit the height (or the fixed row count) set the columns, and the
// preferred height is those rows with the spacing between them and the padding.
TEST_F(LayoutFixture, GridFillingDownTheColumnsCountsRowsFromTheHeight) {
    RectTransform::Of(group)->SetSizeDelta(Vec2(350, 120));
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 50);
    g->spacing = Vec2(10, 5);
    // Left 3, right 4, top 6, bottom 2: together 7 across and 8 down, the constants in the size
    // checks below. All four differ, so a mixed-up side shows.
    g->padding = {3, 4, 6, 2};
    g->startAxis = GridLayoutGroup::Axis::Vertical;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(RectTransform::Of(CreateUiObject("C" + std::to_string(i), group->GetTransform())));
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count, cols, rows;
    };
    // (120 - 8 + 5) / 55 rows fit when flexible.
    for (const Case& c : {Case{GridLayoutGroup::Constraint::Flexible, 0, 3, 2},
                          Case{GridLayoutGroup::Constraint::FixedRowCount, 2, 3, 2},
                          Case{GridLayoutGroup::Constraint::FixedRowCount, 3, 2, 3},
                          Case{GridLayoutGroup::Constraint::FixedRowCount, 5, 1, 5}}) {
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        Layout();
        int cols = 0, rows = 0;
        g->CellCounts(5, cols, rows);
        EXPECT_EQ(cols, c.cols) << c.count;
        EXPECT_EQ(rows, c.rows) << c.count;
        // With two rows this is 8 + 100 + 5 = 113. The width below works the same way: three
        // columns give 7 + 300 + 20 = 327.
        EXPECT_NEAR(g->GetPreferredSize(1), 8 + 50.f * c.rows + 5.f * (c.rows - 1), 1e-3f) << c.count;
        EXPECT_NEAR(g->GetPreferredSize(0), 7 + 100.f * c.cols + 10.f * (c.cols - 1), 1e-3f) << c.count;
        if (c.constraint == GridLayoutGroup::Constraint::FixedRowCount) {
            EXPECT_NEAR(g->GetMinSize(0), 7 + 100.f * c.cols + 10.f * (c.cols - 1), 1e-3f) << c.count;
        }
        // Down the first column, then on to the next.
        EXPECT_NEAR(P(cells[1]).x, 3.f, 1e-3f) << c.count;
        // Each case has at least two rows, so cell 1 is in the first column, one cell and one gap
        // below the top padding.
        EXPECT_NEAR(P(cells[1]).y, 6.f + 55.f, 1e-3f) << c.count;
        // With five rows there is just one column, and cells[5] would be past the end of the five
        // cells.
        if (c.cols < 2) continue;
        // Filling downwards, the index equal to the row count is the first cell of the second
        // column: cell 2 with two rows, cell 3 with three.
        EXPECT_NEAR(P(cells[static_cast<size_t>(c.rows)]).x, 3.f + 110.f, 1e-3f) << c.count;
        EXPECT_NEAR(P(cells[static_cast<size_t>(c.rows)]).y, 6.f, 1e-3f) << c.count;
    }
}

// A centred grid counts only the gaps between its cells.
TEST_F(LayoutFixture, CentredGridSitsInTheMiddle) {
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 50);
    g->spacing = Vec2(10, 5);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->childAlignment = 4;  // middle centre
    auto* a = RectTransform::Of(CreateUiObject("A", group->GetTransform()));
    auto* b = RectTransform::Of(CreateUiObject("B", group->GetTransform()));
    Layout();
    // Two cells and one gap are 210 wide, leaving 95 on each side. Counting a gap after each cell
    // would give 220 and start at 90.
    EXPECT_NEAR(P(a).x, (400 - 210) / 2.f, 1e-3f);
    EXPECT_NEAR(P(b).x, (400 - 210) / 2.f + 110, 1e-3f);
    EXPECT_NEAR(P(a).y, 25.f, 1e-3f);
}

// Each axis has its own switch: a group may size its children's heights and leave their widths alone. A
// child it does not size keeps its own and is still aligned.
TEST_F(LayoutFixture, ChildControlIsReadPerAxis) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    h->childAlignment = 4;  // middle centre
    auto* a = Child("A", Vec2(50, 40), -1, 120);
    // The child prefers 120 x 70 but is 50 x 40 itself, so each measured number tells which of the
    // two was used.
    a->GetComponent<LayoutElement>()->preferredHeight = 70;
    struct Case {
        bool width, height;
        float w, h;
    };
    for (const Case& c : {Case{false, true, 50, 70}, Case{true, false, 120, 40}, Case{false, false, 50, 40},
                          Case{true, true, 120, 70}}) {
        // Layout writes the sizes it controls into the child, so they must be reset for each case.
        // Otherwise the 70 from the first case would still be there when the second expects a
        // height of 40.
        a->SetSizeDelta(Vec2(50, 40));
        h->childControlWidth = c.width;
        h->childControlHeight = c.height;
        Layout();
        EXPECT_NEAR(P(a).w, c.w, 1e-3f) << c.width << c.height;
        EXPECT_NEAR(P(a).h, c.h, 1e-3f) << c.width << c.height;
        // Alignment uses the final size, controlled or not: a width of 50 starts at 175 and a
        // width of 120 at 140.
        EXPECT_NEAR(P(a).x, (400 - c.w) / 2, 1e-3f) << c.width << c.height;
        EXPECT_NEAR(P(a).y, (100 - c.h) / 2, 1e-3f) << c.width << c.height;
    }
}

// Across a row the group wants its tallest child's preferred height plus the padding above and below.
TEST_F(LayoutFixture, RowPrefersItsTallestChildPlusPadding) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->padding = {2, 3, 6, 4};
    auto* a = Child("A", Vec2(50, 40));
    a->GetComponent<LayoutElement>()->minHeight = 10;
    Child("B", Vec2(50, 25));
    // The padding adds 6 + 4 on this axis. Across the row the largest child counts and not the
    // sum, so the preferred height is 40 + 10 and B's 25 has no effect.
    EXPECT_NEAR(h->GetMinSize(1), 10 + 10, 1e-3f);
    EXPECT_NEAR(h->GetPreferredSize(1), 40 + 10, 1e-3f);
}

}  // namespace uitest
