#pragma once
// One photo of the album: the picture of a finished level, its stars and a button that replays it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class RawImage;
}  // namespace engine::ui

class PolaroidWidget : public engine::Component {
public:
    // The level to replay; the UI root listens.
    static inline engine::Event<int> OnPlay;

    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::ui::RawImage> polaroid;
    engine::Ref<engine::ui::Button> playButton;
    // Shown over the photo when its picture is missing (optional).
    engine::Ref<engine::GameObject> emptyPhoto;
    int level = -1;

    void Awake() override;
    void OnEnable() override { RefreshUI(); }
    void OnDisable() override;

    void InitWith(int lvl);
    void RefreshUI();
    void OnTapPlay();

private:
    void ReleasePicture();
};
