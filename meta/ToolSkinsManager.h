#pragma once
// The menu's "TOOLS" button: shown while tool skins are on, with a badge counting the skins that are due
// and not taken yet.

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
};
