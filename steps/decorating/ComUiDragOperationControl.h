/*
 * Lets other code listen to a UI element's pointer without implementing the handler interfaces
 * itself. Each callback goes straight to its event with the same event data, passed by reference,
 * so what a listener changes in it is seen by whoever reads it next. Only the press count is kept
 * between calls.
 */
#pragma once
// Forwards a UI element's pointer events (drag begin 0, drag 1, drag end 2, click, press and release).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

class ComUiDragOperationControl : public engine::Component,
                                  public engine::ui::IBeginDragHandler,
                                  public engine::ui::IDragHandler,
                                  public engine::ui::IEndDragHandler,
                                  public engine::ui::IPointerClickHandler,
                                  public engine::ui::IPointerDownHandler,
                                  public engine::ui::IPointerUpHandler {
public:
    engine::Event<int, engine::ui::PointerEventData&> DragEvent;
    engine::Event<engine::ui::PointerEventData&> ClickEvent;
    engine::Event<bool, engine::ui::PointerEventData&> PressEvent;
    // Raised after PressEvent, on a release that brings the count to zero.
    engine::Event<> NoPressEvent;

    void OnBeginDrag(engine::ui::PointerEventData& e) override { Drag(0, e); }
    void OnDrag(engine::ui::PointerEventData& e) override { Drag(1, e); }
    void OnEndDrag(engine::ui::PointerEventData& e) override { Drag(2, e); }
    void OnPointerClick(engine::ui::PointerEventData& e) override {
        if (ClickEvent.HasSubscribers()) ClickEvent.Invoke(e);
    }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    // PressEvent runs before the count changes: its listeners read 0 on the first press and 1 on
    // the last release.
    int GetTouchCount() const { return m_touchNum; }

private:
    void Drag(int state, engine::ui::PointerEventData& e) {
        if (DragEvent.HasSubscribers()) DragEvent.Invoke(state, e);
    }
    int m_touchNum = 0;
};
