#pragma once
// Automatic layout: groups that place their children in a row, a column or a grid, elements that state
// their own sizes, and fitters that size a rectangle to its content. The UI system runs it every frame
// before drawing and hit testing; LayoutRebuilder::ForceRebuildLayoutImmediate runs it at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Types.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

// Overrides of the sizes layout groups read (-1 = not set).
class LayoutElement : public Component {
public:
    LayoutElement() { SetFrameCallbacks(0); }
    void OnEnable() override;
    void OnDisable() override;
    bool ignoreLayout = false;
    float minWidth = -1.f, minHeight = -1.f;
    float preferredWidth = -1.f, preferredHeight = -1.f;
    float flexibleWidth = -1.f, flexibleHeight = -1.f;
    int layoutPriority = 1;
};

namespace LayoutUtility {
// axis 0 horizontal, 1 vertical.
float GetMinSize(const RectTransform* rt, int axis);
float GetPreferredSize(const RectTransform* rt, int axis);  // at least the minimum
float GetFlexibleSize(const RectTransform* rt, int axis);
}  // namespace LayoutUtility

class LayoutGroup : public Component {
public:
    LayoutGroup() { SetFrameCallbacks(0); }
    void OnEnable() override;
    void OnDisable() override;
    RectOffset padding;
    int childAlignment = 0;  // TextAnchor order: UpperLeft .. LowerRight

    // Sizes this group asks for on an axis, from its children.
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetFlexibleSize(int axis) const = 0;
    // Places the children within the group's current rectangle.
    virtual void SetLayout() = 0;

protected:
    std::vector<RectTransform*> Children() const;  // active ones that take part
    float AlignmentOnAxis(int axis) const;
    // Offset from the inner rectangle's start that aligns `requiredSpace` in the group (pixels from the
    // left or the top).
    float StartOffset(int axis, float requiredSpace) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = true, childControlHeight = true;
    bool reverseArrangement = false;

    float GetMinSize(int axis) const override { return Total(axis, 0); }
    float GetPreferredSize(int axis) const override { return Total(axis, 1); }
    float GetFlexibleSize(int axis) const override { return Total(axis, 2); }
    void SetLayout() override;

protected:
    virtual bool IsVertical() const = 0;

private:
    void ChildSizes(const RectTransform* child, int axis, bool control, bool expand, float& min, float& pref,
                    float& flex) const;
    float Total(int axis, int which) const;
    void LayoutAxis(int axis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return true; }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{0.f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int) const override { return -1.f; }
    void SetLayout() override;
    // Columns and rows the current rectangle holds for `count` children.
    void CellCounts(int count, int& columns, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter() { SetFrameCallbacks(0); }
    void OnEnable() override;
    void OnDisable() override;
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout();
};

namespace LayoutRebuilder {
// Runs fitters and layout groups down the tree from `root`.
void RebuildTree(RectTransform* root);
void ForceRebuildLayoutImmediate(RectTransform* rt);
void MarkLayoutForRebuild(RectTransform* rt);
}  // namespace LayoutRebuilder

}  // namespace engine::ui
