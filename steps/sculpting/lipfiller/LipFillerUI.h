#pragma once
// The panel before a lip filler that is unlocked by a rewarded video: try it after the video, or go on
// without it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/GameManager.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class LipFillerUI : public engine::Component {
public:
    static constexpr const char* kPlacement = "face_filler";

    engine::Ref<engine::GameObject> m_rv1, m_rv2;
    engine::Ref<engine::ui::Text> m_buttonText, m_button1Text;
    engine::Ref<engine::ui::Text> m_noneedRV1, m_noneedRV2;
    engine::Ref<engine::ui::Button> m_rv1TryButton, m_rv1NoNeedButton;
    engine::Ref<engine::ui::Button> m_rv2TryButton, m_rv2NoNeedButton;

    std::function<void()> TryLipFiller;
    std::function<void()> SkipLipFiller;
    static inline engine::Event<> RejectLipFiller;

    void Start() override;

    void FreshUI();
    void HideUI() { GetGameObject()->SetActive(false); }
    void SetLipFillerType(Game::ELipFillerLogicType type);
    void OnClickRV1Button() { AskForVideo(); }
    void OnClickRV1NoNeed() { Skip(); }
    void OnClickRV2Button() { AskForVideo(); }
    void OnClickRV2NoNeed() { Skip(); }

private:
    void AskForVideo();
    void Skip();
    bool bound = false;
};
