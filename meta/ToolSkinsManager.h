#pragma once
// The menu's "TOOLS" button: shown while tool skins are on, with a badge counting the skins that are due
// and not taken yet. It also has the end-of-level screen offer the skin whose day comes next.

#include <functional>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

class ToolSkinsManager : public engine::Component {
public:
    static inline ToolSkinsManager* Instance = nullptr;
    engine::Ref<engine::ui::Button> m_SkinButton;
    engine::Ref<engine::Transform> UiRoot;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnSkinButtonClick();
    void UpdateRedDot();
    // The skin due on the coming day, offered in the reward popup under parent; then runs once it closes.
    // False, running nothing, when no skin is due or it was taken already.
    static bool ShowToolSkinReward(engine::Transform* parent, std::function<void()> then);
};
