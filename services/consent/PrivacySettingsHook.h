#pragma once
// The privacy button: the SDK's privacy settings when it has them, else the game's own terms popup.

#include "engine/core/Component.h"

class PrivacySettingsHook : public engine::Component {
public:
    engine::Ref<engine::GameObject> PP_TOU_POPUP;
    void ShowPrivacySettingsButtonHook();
};
