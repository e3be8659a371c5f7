#pragma once
// The rectangle a UI element occupies, placed relative to its parent's rectangle by anchors and a pivot.
// It sits beside the object's Transform and drives the Transform's local x/y: moving the Transform by hand
// (a tween, say) is read back as a new anchored position on the next query.
//
//   auto* rt = go->AddComponent<engine::ui::RectTransform>();
//   rt->SetAnchorMin({0, 1}); rt->SetAnchorMax({0, 1}); rt->SetPivot({0, 1});
//   rt->SetAnchoredPosition({20, -20}); rt->SetSizeDelta({200, 80});   // top-left, 200 x 80

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform : public Component, public SerializationCallbackReceiver {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();

    Vec2 GetAnchorMin() const { return anchorMin_; }
    Vec2 GetAnchorMax() const { return anchorMax_; }
    Vec2 GetPivot() const { return pivot_; }
    Vec2 GetSizeDelta() const { return sizeDelta_; }
    Vec2 GetAnchoredPosition() const;
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    // Keeps the rectangle's size; the pivot point moves (as when editing the pivot by value).
    void SetPivot(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 GetOffsetMin() const;
    Vec2 GetOffsetMax() const;
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    // In own local space: x, y of the lower-left corner relative to the pivot.
    Rect GetRect() const;
    Vec2 GetSize() const { return GetRect().Size(); }
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vec3 out[4]) const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectTransform* GetParentRect() const;
    // The parent's rectangle size (zero without a parent rectangle).
    Vec2 GetParentSize() const;

    // Writes the placement into the Transform (the canvas does this for the whole tree every frame).
    void ApplyToTransform();
    // Places this tree's transforms top-down.
    void ApplyTree();

    void OnBeforeSerialize() override { SyncFromTransform(); }
    void OnAfterDeserialize() override { fieldsAuthoritative_ = true; }
    void Awake() override;

    static RectTransform* Of(const GameObject* go);
    static RectTransform* Of(const Component* c);

private:
    ENGINE_REFLECTED;
    Vec2 ReferencePoint() const;  // in the parent's local space
    void SyncFromTransform() const;
    void SyncTree() const;

    Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.f};
    mutable Vec2 anchored_{0.f};
    mutable Vec2 written_{0.f};
    mutable bool fieldsAuthoritative_ = true;
    mutable const Transform* parentSeen_ = nullptr;  // the parent the cache below was found for
    mutable Ref<RectTransform> parentRect_;
};

// Screen <-> rectangle conversions. `camera` is null for overlay canvases (world = screen pixels).
namespace RectTransformUtility {
Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vec2& screen, const Camera* camera,
                                        Vec3& world);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vec2& screen, const Camera* camera,
                                        Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform* rect, const Vec2& screen,
                                  const Camera* camera = nullptr);
// Screen-space bounding box of the rectangle.
Rect ScreenRect(const RectTransform* rect, const Camera* camera);
}  // namespace RectTransformUtility

}  // namespace engine::ui
