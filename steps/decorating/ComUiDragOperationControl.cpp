/*
 * Passes presses and releases on while counting the pointers held down, and tells when none is
 * left.
 */
#include "steps/decorating/ComUiDragOperationControl.h"

#include "engine/core/Reflection.h"

void ComUiDragOperationControl::OnPointerDown(engine::ui::PointerEventData& e) {
    if (PressEvent.HasSubscribers()) PressEvent.Invoke(true, e);
    ++m_touchNum;
}

void ComUiDragOperationControl::OnPointerUp(engine::ui::PointerEventData& e) {
    if (PressEvent.HasSubscribers()) PressEvent.Invoke(false, e);
    // A release without a press stays at zero and still raises NoPressEvent.
    m_touchNum = m_touchNum > 0 ? m_touchNum - 1 : 0;
    if (m_touchNum <= 0 && NoPressEvent.HasSubscribers()) NoPressEvent.Invoke();
}

ENGINE_TYPE(ComUiDragOperationControl, "ComUiDragOperationControl", engine::Component) {}
