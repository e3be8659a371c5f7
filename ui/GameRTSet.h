#pragma once
// A UI block that moves between two layouts: the one it was made with and a target one.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine::ui {
class RectTransform;
}

class GameRTSet : public engine::Component {
public:
    engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition{0.f, 0.f},
        size{100.f, 100.f};

    void Awake() override;
    void OnDestroy() override {}
    // true: the target layout; false: the initial one.
    virtual void OnChange(bool toTarget);
    virtual void ToTarget();
    virtual void ToInit();
    void SetSize(engine::Vec2 s) { size = s; }

protected:
    engine::Vec2 initAnchorMin, initAnchorMax, initPivot, initAnchoredPosition, initSize;
    engine::ui::RectTransform* rectTransform = nullptr;

private:
    void Apply(engine::Vec2 aMin, engine::Vec2 aMax, engine::Vec2 p, engine::Vec2 pos, engine::Vec2 s);
};
