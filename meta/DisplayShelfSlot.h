#pragma once
// One slot button of the shelf popup: its empty, locked or occupied look with the piece's picture.

#include <functional>

#include "engine/core/Component.h"
#include "meta/DisplayShelfSlotData.h"

namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

class DisplayShelfSlot : public engine::Component {
public:
    int slotIndex = 0;
    engine::Ref<engine::ui::Button> slotBtn;
    engine::Ref<engine::GameObject> usedRoot;
    engine::Ref<engine::GameObject> lockedRoot;
    engine::Ref<engine::GameObject> emptyRoot;
    engine::Ref<engine::ui::RawImage> iconImage;
    engine::Ref<engine::GameObject> tip;
    engine::Ref<engine::ui::Text> buttonText;
    std::function<void(DisplayShelfSlot*)> OnSlotBtnClickEvent;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Takes the data only when it is this slot's.
    void SetData(DisplayShelfSlotData* data);
    SlotState State() const { return state_; }
    int RefreshCount() const { return refreshCount; }
    void OpenButton();

private:
    void Refresh();
    DisplayShelfSlotData* data_ = nullptr;
    SlotState state_ = SlotState::None;
    int refreshCount = 0;
};
