#pragma once
// Gives every button and toggle of the loaded scenes a click sound, except those marked ManualButtonAudio.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "services/feedback/FeedbackBindings.h"
#include "services/feedback/FeedbackSubscriptions.h"

class AutoButtonsAudio : public engine::Component {
public:
    std::string clickAudio = "clic";
    std::string toggleAudio = "clic";

    // Other code plays the click through here.
    static inline std::function<void()> Play;
    // Every automatic control sound; haptics follow it.
    static inline engine::Event<> OnAutoAudio;

    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

    void Refresh();
    void AutoAudio(const std::string& id);
    void AutoAudioButton() { AutoAudio(clickAudio); }
    void AutoAudioToggle(bool) { AutoAudio(toggleAudio); }
    size_t SoundedButtons() const { return modifiedButtons.size(); }
    size_t SoundedToggles() const { return modifiedToggles.size(); }

private:
    std::vector<engine::Ref<engine::ui::Button>> modifiedButtons;
    std::vector<engine::Ref<engine::ui::Toggle>> modifiedToggles;
    FeedbackSubscriptions subs_;
};
