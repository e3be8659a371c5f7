#pragma once
// The menu's shelf button: shown when the shelf is on and the player has finished a level; a press opens
// the shelf popup over the menu.

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

class DisplayShelfManager : public engine::Component {
public:
    static inline DisplayShelfManager* Instance = nullptr;
    engine::Ref<engine::ui::Button> displayShelfButton;
    engine::Ref<engine::Transform> uiRoot;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OpenShelf();

private:
    void Refresh();
};
