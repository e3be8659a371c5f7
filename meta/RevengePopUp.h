#pragma once
// The revenge invitation: the returning customer's request, started for free or after a video.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class RevengePopUp : public engine::Component {
public:
    std::function<void(bool)> OnClose;
    engine::Ref<engine::ui::Button> Rv;
    engine::Ref<engine::ui::Button> free;
    engine::Ref<engine::ui::Button> skipButton;
    engine::Ref<engine::ui::Text> speakText;
    std::vector<std::string> revengeText = {
        "Spook my sister, she loves skulls!",     "My mother hates comics and clowns!",
        "My brother deserves a spooky surprise!", "It's cristmas, and my dad loves his dog!",
        "Let's spook my sister again!",           "My son just had a sweet baby!"};

    static RevengePopUp* Creat();
    static bool IsDue();
    // The request for a revenge index; empty without texts.
    std::string Request(int index) const;

    void Awake() override;
    void OnDestroy() override;
    void ShowSkipBtn();

private:
    void Start(bool viaVideo);
    void Finish(bool started);
};
