/*
 * Shows one shelf slot and reports taps on it. Start subscribes to the store's change event,
 * SetData takes the data meant for this index and caches its state, and Refresh switches the three
 * looks from that state. Taps go out through OnSlotBtnClickEvent, with the button locked for half
 * a second. The slot data is kept as a bare pointer, so it must outlive this component.
 */
#include "meta/DisplayShelfSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/TapFeedback.h"
#include "services/startup/switches/ABTest2_9_0.h"

void DisplayShelfSlot::Awake() {
    TapFeedback::Bind(slotBtn.Get(), this, [this] {
        // Turning the button off first makes a quick double tap send one event. Invoke names the
        // method as text, so it must match the name registered at the end.
        if (engine::ui::Button* b = slotBtn.Get()) b->SetInteractable(false);
        Invoke("OpenButton", 0.5f);
        if (OnSlotBtnClickEvent) OnSlotBtnClickEvent(this);
    });
}

void DisplayShelfSlot::Start() {
    DisplayShelfUtility::OnSlotDataChanged.Add(this, [this](DisplayShelfSlotData* d) { SetData(d); });
    if (engine::ui::Text* t = buttonText.Get()) {
        const bool auction = ABTest2_9_0::IsDisplayShelfAuction();
        t->SetText(auction ? "AUCTION" : "SELL");
        t->SetFontSize(auction ? 40 : 50);
    }
}

void DisplayShelfSlot::OnDestroy() {
    // The event is static and its handler holds this, so a handler left behind would run on a
    // destroyed slot.
    DisplayShelfUtility::OnSlotDataChanged.RemoveAll(this);
}

void DisplayShelfSlot::OpenButton() {
    if (engine::ui::Button* b = slotBtn.Get()) b->SetInteractable(true);
}

void DisplayShelfSlot::SetData(DisplayShelfSlotData* data) {
    if (!data || data->slotIndex != slotIndex) return;
    data_ = data;
    state_ = data->state();
    Refresh();
}

void DisplayShelfSlot::Refresh() {
    ++refreshCount;
    auto show = [](const engine::Ref<engine::GameObject>& g, bool on) {
        if (g.Get()) g->SetActive(on);
    };
    show(usedRoot, state_ == SlotState::Occupied);
    show(lockedRoot, state_ == SlotState::RvLocked);
    show(emptyRoot, state_ == SlotState::Empty);
    if (state_ == SlotState::Occupied && data_) {
        if (engine::ui::RawImage* img = iconImage.Get()) img->SetTexture(data_->iconTexture());
        // A change while the popup is open pulses; the opening itself does not.
        if (refreshCount > 1 && usedRoot.Get()) {
            engine::Transform* t = usedRoot->GetTransform();
            // A pulse still running is finished first, so two quick changes do not scale the same
            // transform at once.
            engine::Tweens::Complete(t);
            engine::Sequence::Create()
                .Append(engine::DOScale(t, engine::Vec3(1.1f), 0.3f))
                .Append(engine::DOScale(t, engine::Vec3(1.f), 0.3f))
                .SetUpdate(true);
        }
    }
    show(tip, false);
    // The tip belongs to slot 0 while tempDisplayShelfKey is set. The saved flag is written as
    // soon as the tip shows, so the next refresh hides it for good.
    if (slotIndex == 0 && state_ == SlotState::Empty && !DisplayShelfUtility::tempDisplayShelfKey.empty() &&
        engine::PlayerPrefs::GetInt("DisplayShelfTip", 0) == 0) {
        show(tip, true);
        engine::PlayerPrefs::SetInt("DisplayShelfTip", 1);
    }
}

ENGINE_TYPE(DisplayShelfSlot, "DisplayShelfSlot", engine::Component) {
    t.Field("slotIndex", &DisplayShelfSlot::slotIndex);
    t.Field("slotBtn", &DisplayShelfSlot::slotBtn);
    t.Field("usedRoot", &DisplayShelfSlot::usedRoot);
    t.Field("lockedRoot", &DisplayShelfSlot::lockedRoot);
    t.Field("emptyRoot", &DisplayShelfSlot::emptyRoot);
    t.Field("iconImage", &DisplayShelfSlot::iconImage);
    t.Field("tip", &DisplayShelfSlot::tip);
    t.Field("buttonText", &DisplayShelfSlot::buttonText);
    t.Method("OpenButton", &DisplayShelfSlot::OpenButton);
}
