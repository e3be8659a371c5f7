#pragma once
// The face of a settings switch: the ON face while its toggle is on, the OFF face otherwise. The toggle's
// own mark fades one graphic only, and a face is a pill with a caption, so each face is shown whole.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

class SwitchFace : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggle;  // the same object's when unset
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;

    void Awake() override;
    void OnEnable() override;
    // Polled: the widgets set their stored state without a notice.
    void LateUpdate() override;
    void Show(bool isOn);
};
