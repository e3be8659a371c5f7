/*
 * Computes the sizes of UI rectangles and places children inside them, in rows, columns or grids.
 * LayoutRebuilder walks the tree from the top: on each object the size fitters run first, then the
 * layout groups, then the walk goes on to the children. Groups and fitters ask LayoutUtility how
 * large an object wants to be, and it may in turn ask a group on that object, so size queries run
 * up from the children while placement runs down from the parents. Axis 0 is horizontal and axis 1
 * vertical throughout, and width is settled before height because some heights depend on the
 * width. The ENGINE_ blocks at the end register the settings for reflection.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiIndex.h"

namespace engine::ui {

namespace LayoutUtility {

namespace {
// What the object's layout providers say (-1 = nobody). which: 0 min, 1 preferred, 2 flexible.
float Provided(const RectTransform* rt, int axis, int which) {
    // Sources are asked in a fixed order, and the first non-negative answer wins; the answers are
    // not combined. A null rectangle or one without an object counts as nobody answering.
    const GameObject* go = rt ? rt->GetGameObject() : nullptr;
    if (!go) return -1.f;
    if (const auto* le = ComponentIndex<LayoutElement>::First(go); le && !le->ignoreLayout) {
        const float v = which == 0   ? (axis == 0 ? le->minWidth : le->minHeight)
                        : which == 1 ? (axis == 0 ? le->preferredWidth : le->preferredHeight)
                                     : (axis == 0 ? le->flexibleWidth : le->flexibleHeight);
        // A negative field means "not set" and falls through to the next source, so an element can
        // fix the preferred width alone and leave the height to a group or graphic.
        if (v >= 0.f) return v;
    }
    // A group measures its own children here, so nested groups make this recursive down the tree.
    if (const auto* g = ComponentIndex<LayoutGroup>::First(go)) {
        const float v = which == 0   ? g->GetMinSize(axis)
                        : which == 1 ? g->GetPreferredSize(axis)
                                     : g->GetFlexibleSize(axis);
        if (v >= 0.f) return v;
    }
    float out = -1.f;
    // Graphics have an opinion only on preferred size. The callback cannot stop the loop, so the
    // check on out keeps the first graphic's answer.
    if (which == 1)
        ComponentIndex<Graphic>::ForEach(go, [&](const Graphic* g) {
            if (out >= 0.f) return;
            const float v = axis == 0 ? g->GetPreferredWidth() : g->GetPreferredHeight();
            if (v >= 0.f) out = v;
        });
    return out;
}
}  // namespace

float GetMinSize(const RectTransform* rt, int axis) {
    // Turns the -1 for "nobody" into 0, so callers can add sizes up without checking.
    return std::max(Provided(rt, axis, 0), 0.f);
}

float GetPreferredSize(const RectTransform* rt, int axis) {
    // Preferred is never below minimum: with min 50 and preferred 30 the result is 50. ChildSizes
    // and the interpolation in LayoutAxis rely on this order.
    return std::max(GetMinSize(rt, axis), std::max(Provided(rt, axis, 1), 0.f));
}

float GetFlexibleSize(const RectTransform* rt, int axis) {
    return std::max(Provided(rt, axis, 2), 0.f);
}

}  // namespace LayoutUtility

// ---- LayoutGroup ----

std::vector<RectTransform*> LayoutGroup::Children() const {
    // The children that take part in layout, in hierarchy order. Measuring and placing both use
    // this list, so a child left out takes no space and is not moved.
    std::vector<RectTransform*> out;
    const Transform* t = GetTransform();
    if (!t) return out;
    for (Transform* c : t->Children()) {
        GameObject* go = c->GetGameObject();
        // Tests the child's own active flag, not that of its ancestors.
        if (!go->IsActiveSelf()) continue;
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) continue;
        if (const auto* le = ComponentIndex<LayoutElement>::First(go); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The nine alignments form a 3 x 3 grid, row by row from the upper left. Value 5 gives column
    // 2 and row 1, so 1.0 (right) horizontally and 0.5 (middle) vertically. Out-of-range values
    // are clamped first.
    const int a = std::clamp(childAlignment, 0, 8);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = RectTransform::Of(this);
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = rt ? rt->GetRect().Size()[axis] : 0.f;
    // Distance of the content from the left or top edge. With width 200, padding 10 + 10 and
    // content 100, the surplus is 80, so centred content starts at 10 + 40 = 50. If the content is
    // too large the surplus is negative, and centre or end alignment moves the start back past the
    // padding.
    const float surplus = available - (requiredSpaceWithoutPadding + pad);
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    Vec2 amin = child->GetAnchorMin(), amax = child->GetAnchorMax(), sd = child->GetSizeDelta();
    Vec2 ap = child->GetAnchoredPosition();
    // Both anchors collapse onto the parent's left or top edge, so the size delta becomes the
    // child's full size on this axis. The other axis keeps its values.
    amin[axis] = amax[axis] = axis == 0 ? 0.f : 1.f;
    sd[axis] = size;
    const Vec2 pivot = child->GetPivot();
    // pos is measured from the left or top edge to the child's near side, while the anchored
    // position refers to the pivot. Vertical positions grow downwards here but upwards in the
    // rectangle, hence the minus signs: pos 10, size 40 and pivot.y 0.5 give -10 - 20 = -30.
    ap[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.f - pivot.y);
    // Writes only what differs, so a layout pass that changes nothing calls none of the setters.
    if (child->GetAnchorMin() != amin) child->SetAnchorMin(amin);
    if (child->GetAnchorMax() != amax) child->SetAnchorMax(amax);
    if (child->GetSizeDelta() != sd) child->SetSizeDelta(sd);
    if (child->GetAnchoredPosition() != ap) child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    // The current size is read before the anchors collapse, so a stretched child keeps the size it
    // had as a fixed one.
    SetChildAlongAxis(child, axis, pos, child->GetRect().Size()[axis]);
}

// ---- Horizontal / vertical ----

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, bool control,
                                                 bool expand, float& min, float& pref, float& flex) const {
    // A child whose size is not controlled counts with its present size as both minimum and
    // preferred.
    if (!control) {
        min = child->GetRect().Size()[axis];
        pref = min;
        flex = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Also applies to uncontrolled children: their slot grows, but the child itself keeps its size
    // and is aligned within the slot.
    if (expand) flex = std::max(flex, 1.f);
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, int which) const {
    // True when this axis runs across the stacking direction. There the largest child decides;
    // along the direction the children add up.
    const bool alongOther = IsVertical() ? axis == 0 : axis == 1;
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float tMin = pad, tPref = pad, tFlex = 0.f;
    const auto kids = Children();
    for (const RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, mn, pr, fl);
        if (alongOther) {
            tMin = std::max(mn + pad, tMin);
            tPref = std::max(pr + pad, tPref);
            tFlex = std::max(fl, tFlex);
        } else {
            tMin += mn + spacing;
            tPref += pr + spacing;
            tFlex += fl;
        }
    }
    // The loop added a spacing after each child, so the last one comes off again. Three children
    // of 40 with spacing 5 and padding 20 in total give 20 + 3 * 45 - 5 = 150.
    if (!alongOther && !kids.empty()) {
        tMin -= spacing;
        tPref -= spacing;
    }
    tPref = std::max(tMin, tPref);
    return which == 0 ? tMin : which == 1 ? tPref : tFlex;
}

void HorizontalOrVerticalLayoutGroup::LayoutAxis(int axis) {
    const RectTransform* rt = RectTransform::Of(this);
    if (!rt) return;
    const float size = rt->GetRect().Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool alongOther = IsVertical() ? axis == 0 : axis == 1;
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float inner = size - pad;
    auto kids = Children();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    if (alongOther) {
        for (RectTransform* c : kids) {
            float mn, pr, fl;
            ChildSizes(c, axis, control, expand, mn, pr, fl);
            // A flexible child fills the inner space, others stop at their preferred size: with
            // inner 180 and preferred 100 the slot is 180 or 100. The minimum wins even if it
            // overflows. Both upper bounds are raised to mn because std::clamp needs its low bound
            // not to exceed the high one.
            const float required = std::clamp(inner, mn, fl > 0.f ? std::max(size, mn) : std::max(pr, mn));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                const float offsetInCell = (required - c->GetRect().Size()[axis]) * AlignmentOnAxis(axis);
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0.f;
    const float totalMin = GetMinSize(axis), totalPref = GetPreferredSize(axis),
                totalFlex = GetFlexibleSize(axis);
    // The totals include padding, so they are compared with the full size. Spare space goes to the
    // flexible children, or, if there are none, shifts the whole row by the alignment. Without
    // spare space the row starts at the padding.
    const float surplus = size - totalPref;
    if (surplus > 0.f) {
        if (totalFlex == 0.f)
            pos = StartOffset(axis, totalPref - pad);
        else
            flexMultiplier = surplus / totalFlex;
    }
    float minMaxLerp = 0.f;
    // Between minimum and preferred, each child gets the same fraction of its own range: size 120
    // with totals 100 and 200 gives 0.2. The test avoids dividing by zero when the totals are
    // equal.
    if (totalMin != totalPref) minMaxLerp = std::clamp((size - totalMin) / (totalPref - totalMin), 0.f, 1.f);
    for (RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, mn, pr, fl);
        // Flexible weights share the surplus: 60 spare over weights 1 and 2 gives a multiplier of
        // 20, so the children gain 20 and 40.
        const float childSize = mn + (pr - mn) * minMaxLerp + fl * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - c->GetRect().Size()[axis]) * AlignmentOnAxis(axis);
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Width goes first because a child's height can depend on it: a flexible grid inside this
    // group derives its row count from its current width.
    LayoutAxis(0);
    LayoutAxis(1);
}

// ---- Grid ----

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    columns = rows = 1;
    if (count <= 0) return;
    const RectTransform* rt = RectTransform::Of(this);
    const Vec2 size = rt ? rt->GetRect().Size() : Vec2(0.f);
    // At least one, because the count is used as a divisor below.
    const int n = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = n;
        // Division rounded up: 7 children in 3 columns need 3 rows. The fixed number stays as it
        // is even with fewer children, so empty columns still count when the grid is aligned.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
        columns = (count + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        const float step = cellSize.x + spacing.x;
        // n columns have only n - 1 gaps, so one spacing is added to the space before dividing by
        // the step. With 310 inside the padding, cells of 100 and spacing 5, 315 / 105 gives 3.
        // The 0.001 keeps rounding from losing a column that fits exactly, and a step of zero or
        // less falls back to one column.
        columns = step > 0.f
                      ? static_cast<int>(std::floor(
                            (size.x - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) / step))
                      : 1;
        columns = std::clamp(columns, 1, count);
        rows = (count + columns - 1) / columns;
    } else {
        const float step = cellSize.y + spacing.y;
        rows = step > 0.f
                   ? static_cast<int>(std::floor(
                         (size.y - static_cast<float>(padding.Vertical()) + spacing.y + 0.001f) / step))
                   : 1;
        rows = std::clamp(rows, 1, count);
        columns = (count + rows - 1) / rows;
    }
}

float GridLayoutGroup::GetMinSize(int axis) const {
    const int count = static_cast<int>(Children().size());
    int cols = 1, rows = 1;
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount)
            cols = std::max(constraintCount, 1);
        else if (constraint == Constraint::FixedRowCount)
            cols = (count + std::max(constraintCount, 1) - 1) / std::max(constraintCount, 1);
        // A flexible grid can shrink to one column, so that is its minimum width.
        cols = std::max(cols, 1);
        return static_cast<float>(padding.Horizontal()) + cellSize.x * static_cast<float>(cols) +
               spacing.x * static_cast<float>(cols - 1);
    }
    // With flexible columns the row count comes from the current width, so this height is valid
    // only once the width has been set.
    CellCounts(count, cols, rows);
    return static_cast<float>(padding.Vertical()) + cellSize.y * static_cast<float>(rows) +
           spacing.y * static_cast<float>(rows - 1);
}

float GridLayoutGroup::GetPreferredSize(int axis) const {
    if (axis == 1) return GetMinSize(1);
    const int count = static_cast<int>(Children().size());
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount)
        cols = std::max(constraintCount, 1);
    else if (constraint == Constraint::FixedRowCount)
        cols = (count + std::max(constraintCount, 1) - 1) / std::max(constraintCount, 1);
    else
        cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    cols = std::max(cols, 1);
    return static_cast<float>(padding.Horizontal()) + cellSize.x * static_cast<float>(cols) +
           spacing.x * static_cast<float>(cols - 1);
}

void GridLayoutGroup::SetLayout() {
    const auto kids = Children();
    const int count = static_cast<int>(kids.size());
    if (count == 0) return;
    int cols, rows;
    CellCounts(count, cols, rows);
    // Size of the whole block of cells without padding, which StartOffset adds itself.
    const Vec2 required(static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < count; ++i) {
        int x, y;
        // Index to cell: with 3 columns, child 4 lands at x 1, y 1 when filling by rows. Filling
        // by columns divides by the row count instead.
        if (startAxis == Axis::Horizontal) {
            x = i % cols;
            y = i / cols;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Odd corner values are on the right and values from 2 up are at the bottom, so each half
        // mirrors one axis. For LowerRight (3) in a 3 x 2 grid, child 0 goes to x 2, y 1.
        if (corner % 2 == 1) x = cols - 1 - x;
        if (corner / 2 == 1) y = rows - 1 - y;
        RectTransform* c = kids[static_cast<size_t>(i)];
        SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

// ---- Fitter ----

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = RectTransform::Of(this);
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode m = axis == 0 ? horizontalFit : verticalFit;
        if (m == FitMode::Unconstrained) continue;
        // Measures this same object, so the size comes from its own layout element, group or
        // graphic. If none of them gives one, the result is 0 and the rectangle collapses on this
        // axis.
        const float size = m == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                 : LayoutUtility::GetPreferredSize(rt, axis);
        // The tolerance avoids rewriting the size over float rounding.
        if (std::abs(rt->GetRect().Size()[axis] - size) > 1e-4f)
            rt->SetSizeWithCurrentAnchors(
                axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
}

void LayoutElement::OnEnable() {
    // Indexed only between enable and disable, so a disabled element no longer affects the lookups
    // above.
    ComponentIndex<LayoutElement>::Add(this);
}
void LayoutElement::OnDisable() {
    ComponentIndex<LayoutElement>::Remove(this);
}
void LayoutGroup::OnEnable() {
    // Registered under the base type, so one lookup finds horizontal, vertical and grid groups
    // alike.
    ComponentIndex<LayoutGroup>::Add(this);
}
void LayoutGroup::OnDisable() {
    ComponentIndex<LayoutGroup>::Remove(this);
}
void ContentSizeFitter::OnEnable() {
    ComponentIndex<ContentSizeFitter>::Add(this);
}
void ContentSizeFitter::OnDisable() {
    ComponentIndex<ContentSizeFitter>::Remove(this);
}

namespace LayoutRebuilder {

void RebuildTree(RectTransform* root) {
    if (!root) return;
    GameObject* go = root->GetGameObject();
    // An inactive object ends the walk for its whole branch.
    if (!go || !go->IsActiveSelf()) return;
    // The fitter must run before the group, since the group places children inside the size the
    // fitter has set. Children come last because their own groups need the sizes given to them
    // here.
    ComponentIndex<ContentSizeFitter>::ForEach(go, [](ContentSizeFitter* f) { f->SetLayout(); });
    ComponentIndex<LayoutGroup>::ForEach(go, [](LayoutGroup* g) { g->SetLayout(); });
    // A child without a RectTransform is skipped together with everything below it.
    for (Transform* c : go->GetTransform()->Children())
        if (RectTransform* rt = RectTransform::Of(c->GetGameObject())) RebuildTree(rt);
}

void ForceRebuildLayoutImmediate(RectTransform* rt) {
    RebuildTree(rt);
    // Runs once after the whole walk, when the anchors, sizes and positions have been written.
    if (rt) rt->ApplyTree();
}

void MarkLayoutForRebuild(RectTransform*) {
    // Layout runs every frame; nothing to queue.
}

}  // namespace LayoutRebuilder

}  // namespace engine::ui

// Registered as a plain struct because LayoutGroup below lists its padding as a field of this
// type.
ENGINE_STRUCT(engine::ui::RectOffset, "RectOffset") {
    using R = engine::ui::RectOffset;
    t.Field("left", &R::left);
    t.Field("right", &R::right);
    t.Field("top", &R::top);
    t.Field("bottom", &R::bottom);
}

ENGINE_TYPE(engine::ui::LayoutElement, "UI.LayoutElement", engine::Component) {
    using L = engine::ui::LayoutElement;
    t.Field("ignoreLayout", &L::ignoreLayout);
    t.Field("minWidth", &L::minWidth);
    t.Field("minHeight", &L::minHeight);
    t.Field("preferredWidth", &L::preferredWidth);
    t.Field("preferredHeight", &L::preferredHeight);
    t.Field("flexibleWidth", &L::flexibleWidth);
    t.Field("flexibleHeight", &L::flexibleHeight);
}

ENGINE_TYPE(engine::ui::LayoutGroup, "UI.LayoutGroup", engine::Component) {
    using L = engine::ui::LayoutGroup;
    t.Field("padding", &L::padding);
    t.Field("childAlignment", &L::childAlignment);
}

ENGINE_TYPE(engine::ui::HorizontalOrVerticalLayoutGroup, "UI.HorizontalOrVerticalLayoutGroup",
            engine::ui::LayoutGroup) {
    using L = engine::ui::HorizontalOrVerticalLayoutGroup;
    t.Field("spacing", &L::spacing);
    t.Field("childForceExpandWidth", &L::childForceExpandWidth);
    t.Field("childForceExpandHeight", &L::childForceExpandHeight);
    t.Field("childControlWidth", &L::childControlWidth);
    t.Field("childControlHeight", &L::childControlHeight);
    t.Field("reverseArrangement", &L::reverseArrangement);
}

// Nothing of its own to list: the settings are registered with the shared base type named here.
ENGINE_TYPE(engine::ui::HorizontalLayoutGroup, "UI.HorizontalLayoutGroup",
            engine::ui::HorizontalOrVerticalLayoutGroup) {}
ENGINE_TYPE(engine::ui::VerticalLayoutGroup, "UI.VerticalLayoutGroup",
            engine::ui::HorizontalOrVerticalLayoutGroup) {}

// SetLayout does arithmetic on these numbers (odd is right, 2 and up is lower), so they must not
// be reordered.
ENGINE_ENUM(engine::ui::GridLayoutGroup::Corner, "GridLayoutGroup.Corner", {"UpperLeft", 0},
            {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3});
ENGINE_ENUM(engine::ui::GridLayoutGroup::Axis, "GridLayoutGroup.Axis", {"Horizontal", 0}, {"Vertical", 1});
ENGINE_ENUM(engine::ui::GridLayoutGroup::Constraint, "GridLayoutGroup.Constraint", {"Flexible", 0},
            {"FixedColumnCount", 1}, {"FixedRowCount", 2});

ENGINE_TYPE(engine::ui::GridLayoutGroup, "UI.GridLayoutGroup", engine::ui::LayoutGroup) {
    using G = engine::ui::GridLayoutGroup;
    t.Field("startCorner", &G::startCorner);
    t.Field("startAxis", &G::startAxis);
    t.Field("cellSize", &G::cellSize);
    t.Field("spacing", &G::spacing);
    t.Field("constraint", &G::constraint);
    t.Field("constraintCount", &G::constraintCount);
}

ENGINE_ENUM(engine::ui::ContentSizeFitter::FitMode, "ContentSizeFitter.FitMode", {"Unconstrained", 0},
            {"MinSize", 1}, {"PreferredSize", 2});

ENGINE_TYPE(engine::ui::ContentSizeFitter, "UI.ContentSizeFitter", engine::Component) {
    using F = engine::ui::ContentSizeFitter;
    t.Field("horizontalFit", &F::horizontalFit);
    t.Field("verticalFit", &F::verticalFit);
}
