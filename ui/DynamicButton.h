#pragma once
// A button whose words, colours, size and skip delay can come from a remote style; without one it keeps
// the look it has in the scene.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "ui/DynamicButtonData.h"

class EnableInClaimReward;
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class DynamicButton : public engine::Component {
public:
    static inline std::string DynamicButtonStr;
    static inline bool DynamicButtonDebugMode = false;
    static inline std::optional<DynamicButtonData> m_dynamicButtonData;
    static inline std::optional<DynamicButtonData> m_debugButtonData;

    engine::Ref<engine::ui::Text> m_buttonText;
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_buttonImg;
    engine::Ref<EnableInClaimReward> m_claimReward;
    engine::Ref<engine::ui::Text> m_noNeedText;

    // Stores the remote style and builds the debug one from the preferences.
    static void SetDynamicButtonStr(const std::string& json);
    void OnEnable() override;

private:
    void Apply(const DynamicButtonData& d);
};
