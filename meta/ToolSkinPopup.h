#pragma once
// The tool-skin popup: one button per skin; a tap equips an available skin or, in video mode, takes one
// whose day has come after a video.

#include <vector>

#include "engine/core/Component.h"
#include "meta/ToolSkinModel.h"

class ToolSkinButton;
namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
}

class ToolSkinPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Button> backBtn;

    static ToolSkinPopup* Create(engine::Transform* parent);
    void Awake() override;
    void OnDestroy() override;
    void OnSkinButtonClick(ToolSkinButton* button);
    void UseSkin(ToolSkinType t);
    void RefreshState();
    void ClosePopup();

private:
    std::vector<engine::Ref<ToolSkinButton>> skinButtons;
};
