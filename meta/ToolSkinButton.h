#pragma once
// One skin in the tool-skin popup: its icon, unlock day and in-use, video or day lock mark.

#include <functional>

#include "engine/core/Component.h"
#include "meta/ToolSkinModel.h"

namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

class ToolSkinButton : public engine::Component {
public:
    ToolSkinType m_SkinType = ToolSkinType::Tool001;
    engine::Ref<engine::GameObject> m_SelectGo, m_RvLockGo, m_LevelLockGo;
    engine::Ref<engine::ui::Text> m_UnlockDayText;
    engine::Ref<engine::ui::RawImage> m_IconImage;
    engine::Ref<engine::ui::Button> button;
    std::function<void(ToolSkinButton*)> OnButtonClick;

    void Awake() override;
    void RefreshState();
    ToolSkinType SkinType() const { return m_SkinType; }
    ToolSkinState SkinState() const { return skinState; }

private:
    ToolSkinState skinState = ToolSkinState::None;
};
