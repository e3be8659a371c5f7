#pragma once
// The pages of the level selection: a swipe longer than a small share of the view turns one page, a
// shorter one glides back; between drags the view eases to its page.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
class ScrollRect;
}

class NewScrollMovePage : public engine::Component,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IEndDragHandler {
public:
    // The share of the scroll range a swipe must pass to turn a page.
    static constexpr float kTurnDistance = 0.055f;

    engine::Ref<engine::ui::ScrollRect> rect;
    std::vector<float> page;
    std::function<void(int)> EndDragAction;
    float smooting = 4.f;
    int currentIndex = 0;
    float moveValue = 0.f;
    float targethorizontal = 0.f;
    bool isDrag = false;

    void Start() override;
    void Update() override;
    void MoveToPage(int value);
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    // The page after a swipe that moved the view by delta (normalised).
    int PageAfterSwipe(float delta) const;

private:
    float Position() const;
};
