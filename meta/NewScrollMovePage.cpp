/*
 * Keeps a horizontal scroll view resting on one of a list of page positions. A drag suspends the
 * easing in Update; its end measures the distance moved, picks the page and sets the target that
 * Update then glides to.
 */
#include "meta/NewScrollMovePage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void NewScrollMovePage::Start() {
    if (!rect.Get()) rect = GetComponent<engine::ui::ScrollRect>();
}

float NewScrollMovePage::Position() const {
    const engine::ui::ScrollRect* r = rect.Get();
    return r ? r->GetHorizontalNormalizedPosition() : 0.f;
}

void NewScrollMovePage::Update() {
    engine::ui::ScrollRect* r = rect.Get();
    if (isDrag || !r) return;
    // The step is a share of the remaining distance: 0.02 s at a smooting of 4 gives 0.08. The
    // limit of 1 keeps a long frame from overshooting the target.
    const float t = std::clamp(engine::Time::DeltaTime() * smooting, 0.f, 1.f);
    const float p = Position();
    r->SetHorizontalNormalizedPosition(p + (targethorizontal - p) * t);
}

void NewScrollMovePage::MoveToPage(int value) {
    if (page.empty()) return;
    // A page the designer list does not have is its last one.
    currentIndex = std::clamp(value, 0, static_cast<int>(page.size()) - 1);
    targethorizontal = page[static_cast<size_t>(currentIndex)];
}

int NewScrollMovePage::PageAfterSwipe(float delta) const {
    const int last = std::max(0, static_cast<int>(page.size()) - 1);
    if (std::fabs(delta) <= kTurnDistance) return currentIndex;
    // With three pages, a delta of 0.1 turns page 1 to 2, and at page 2 it stays there.
    return delta > 0.f ? std::min(currentIndex + 1, last) : std::max(currentIndex - 1, 0);
}

void NewScrollMovePage::OnBeginDrag(engine::ui::PointerEventData&) {
    isDrag = true;
    moveValue = Position();
}

void NewScrollMovePage::OnEndDrag(engine::ui::PointerEventData&) {
    isDrag = false;
    // Until here moveValue held the start position; now it becomes the signed distance.
    moveValue = Position() - moveValue;
    currentIndex = PageAfterSwipe(moveValue);
    if (EndDragAction) EndDragAction(currentIndex);
    MoveToPage(currentIndex);
}

ENGINE_TYPE(NewScrollMovePage, "NewScrollMovePage", engine::Component) {
    t.Field("rect", &NewScrollMovePage::rect);
    t.Field("page", &NewScrollMovePage::page);
    t.Field("smooting", &NewScrollMovePage::smooting);
}
