#pragma once
// The VIP level's unlock screen: its picture, a start button that plays it after a video, and a later
// button that appears after a few seconds.

#include "engine/core/Component.h"

class LevelIconItem;
namespace engine::ui {
class Button;
class RawImage;
}  // namespace engine::ui

class VipUnlockScreen : public engine::Component {
public:
    engine::Ref<engine::ui::Button> startButton;
    engine::Ref<engine::ui::Button> laterButton;
    engine::Ref<engine::ui::RawImage> icon;
    engine::Ref<engine::Transform> light;
    float laterDelay = 3.f;
    float startDelay = 3.f;
    // The selection before the screen opened, restored by Later.
    int previousSelection = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowLater();
    // The light shrunk away and the picked level's picture on the icon (for the screen's animation).
    void UpdateIcon();
    // Hides the paged selection screen, when it is up.
    void Close();
    void VipPlay();
    void Later();
    // Opens the screen for the level at index of the game's list.
    static void ShowFor(int index);

private:
    // The paged screen builds its icons first, so that the picked level's icon is there to show.
    static LevelIconItem* PickedIcon();
    void ShowPicture();
    bool videoPending_ = false;
};
