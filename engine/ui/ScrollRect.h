/*
 * Holds the settings of a scrolling component and the state its pointer handlers share with
 * LateUpdate. The handlers set the drag flag, start points and content position; LateUpdate reads
 * them to work out speed, coasting and change events.
 */
#pragma once
// A scroll view: drags move the content inside the viewport, with inertia after release and an elastic
// (or clamped) stop at the edges. normalizedPosition is (0, 0) at the bottom left, (0, 1) at the top.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Decides what happens at an edge: no limit, a damped overshoot that springs back, or a hard
    // stop. The numbers must match the ENGINE_ENUM entries.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // Raised from LateUpdate with the new normalized position, at most once a frame.
    Event<Vec2> onValueChanged;

    ScrollRect();
    RectTransform* GetContent() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // The viewport, or this object's own rectangle when none is set.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    // A disabled axis is skipped by the edge test and held still during drags, wheel steps and
    // coasting.
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Smoothing time of the spring-back; larger values return more slowly.
    float elasticity = 0.1f;
    // When off, the speed is zeroed after release, yet elastic content still springs back.
    bool inertia = true;
    // Share of the speed kept after one second, so values nearer 1 coast longer.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.f;
    Scrollbar* GetHorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* GetVerticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    Vec2 GetNormalizedPosition() const {
        return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(const Vec2& p) {
        SetNormalizedPosition(p.x, 0);
        SetNormalizedPosition(p.y, 1);
    }
    float GetHorizontalNormalizedPosition() const;
    float GetVerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void SetNormalizedPosition(float value, int axis);

    Vec2 GetVelocity() const { return velocity_; }
    // In anchored-position units per second. The next LateUpdate outside a drag applies it,
    // provided inertia is on or the content is springing back.
    void SetVelocity(const Vec2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(0.f); }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;

    // The content's corners in the viewport's space; the viewport's own rectangle.
    Rect GetContentBounds() const;
    Rect GetViewBounds() const;

private:
    ENGINE_REFLECTED;
    Vec2 CalculateOffset(const Vec2& delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void UpdateScrollbars();
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    Vec2 velocity_{0.f};
    bool dragging_ = false;
    // Pointer and content positions at the start of the drag; OnDrag adds the pointer's travel to
    // the second.
    Vec2 pointerStartLocal_{0.f};
    Vec2 contentStartPosition_{0.f};
    Vec2 prevPosition_{0.f};
    Vec2 lastNormalized_{-1.f};
    // False until LateUpdate has stored a prevPosition_ to measure speed from.
    bool hasPrev_ = false;
};

}  // namespace engine::ui
