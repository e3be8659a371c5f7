#pragma once
// The shelf popup: one button per slot. A pending piece goes into the empty slot the player taps; a full
// slot is sold (or sent to auction); a locked slot opens after a video.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

class DisplayShelfSlot;
namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
}

class DisplayShelfPopup : public engine::Component {
public:
    static inline DisplayShelfPopup* Instance = nullptr;
    engine::Ref<engine::ui::Button> backBtn;
    engine::Ref<engine::ui::Button> tipBtn;
    engine::Ref<engine::GameObject> tipGo;
    std::vector<engine::Ref<DisplayShelfSlot>> shelfButtons;
    std::function<void()> OnClosePopupEvent;

    // The open popup, or a new one under the parent.
    static DisplayShelfPopup* Create(engine::Transform* parent);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Close();
    void DelayHideAnim() {}

private:
    void OnSlotPressed(DisplayShelfSlot* slot);
};
