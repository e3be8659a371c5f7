/*
 * Finds buttons and toggles that have no sound yet and attaches one shared click handler to each.
 * Start makes the first search, and each AddButtonAudio event makes another, so controls created
 * later are picked up. The two lists of known controls make a repeated search harmless. Every
 * handled click ends in AutoAudio, which plays the sound and raises the event that haptics follow.
 */
#include "services/feedback/AutoButtonsAudio.h"

#include <algorithm>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "foundation/helpers/Helpers.h"
#include "services/feedback/AddButtonAudio.h"
#include "services/feedback/AudioWidget.h"
#include "services/feedback/ManualButtonAudio.h"

void AutoButtonsAudio::Awake() {
    modifiedButtons.reserve(256);
    modifiedToggles.reserve(64);
    subs_.On(AddButtonAudio::startAdd, [this](AddButtonAudio*) { Refresh(); });
    FeedbackBindings<AutoButtonsAudio>::BindAll(*this, subs_);
    // The reference is checked on each call, so a copy of Play kept elsewhere does nothing once
    // this object is gone.
    Play = [self = engine::Ref<AutoButtonsAudio>(this)] {
        if (self) self->AutoAudioButton();
    };
}

void AutoButtonsAudio::OnDestroy() {
    subs_.Clear();
    // Play is empty from here on, and calling an empty std::function throws, so callers have to
    // test it first.
    Play = nullptr;
}

namespace {
template <class T>
bool Known(const std::vector<engine::Ref<T>>& list, const T* c) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == c; });
}
}  // namespace

void AutoButtonsAudio::Refresh() {
    // Dead references are dropped before the search, which keeps the lists, and the linear lookup
    // in Known, from growing with every scene.
    std::erase_if(modifiedButtons, [](const auto& r) { return !r; });
    std::erase_if(modifiedToggles, [](const auto& r) { return !r; });
    using Brae::Helpers::Helpers;
    for (engine::ui::Button* b : Helpers::FindComponents<engine::ui::Button>(false)) {
        // A control already listed must be skipped: a second handler would play the click twice.
        if (Known(modifiedButtons, b) || b->GetComponent<ManualButtonAudio>()) continue;
        b->onClick.Add(this, &AutoButtonsAudio::AutoAudioButton);
        modifiedButtons.emplace_back(b);
    }
    for (engine::ui::Toggle* t : Helpers::FindComponents<engine::ui::Toggle>(false)) {
        if (Known(modifiedToggles, t) || t->GetComponent<ManualButtonAudio>()) continue;
        t->onValueChanged.Add(this, &AutoButtonsAudio::AutoAudioToggle);
        modifiedToggles.emplace_back(t);
    }
}

void AutoButtonsAudio::AutoAudio(const std::string& id) {
    // With effects switched off the event is not raised either, so the haptic pulse for the click
    // goes too.
    if (!AudioWidget::EnableSfx || id.empty()) return;
    if (engine::World::Current()) {
        engine::SoundLibrary& lib = engine::SoundLibrary::Get();
        if (!lib.IsMuted() && lib.GetGlobalVolume() > 0) lib.PlaySound(id);
    }
    // Raised even when the library is muted or its volume is 0, so the pulse does not depend on
    // the sound being heard.
    OnAutoAudio.Invoke();
}

ENGINE_TYPE(AutoButtonsAudio, "AutoButtonsAudio", engine::Component) {
    t.Field("clickAudio", &AutoButtonsAudio::clickAudio);
    t.Field("toggleAudio", &AutoButtonsAudio::toggleAudio);
}
