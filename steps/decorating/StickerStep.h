#pragma once
// The sticker step: after the start panel, stickers are dragged from a strip onto the piece, then picked
// to move, turn, scale or remove them with the handle. The sequencer knows it by the name "stepstickers".

#include <vector>

#include "game/flow/Step.h"

namespace engine {
class Camera;
namespace ui {
class GraphicRaycaster;
}
}  // namespace engine
class StickerControl;
class StickerUI;

class StickerStep : public Game::Step {
public:
    static constexpr const char* stickersFolder = "Stickers/photo";
    static inline engine::Ref<StickerStep> inst;

    engine::Ref<StickerUI> stickerUI;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::GameObject>> stickers;
    engine::Ref<StickerControl> stickerControl;
    engine::Ref<engine::GameObject> stickerItem;
    engine::Ref<engine::Transform> itemParent;
    engine::Ref<engine::ui::GraphicRaycaster> uiRaycaster;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    std::string GetLocation() override { return m_skipSticker ? "stickersSkip" : "NoPlayAd"; }
    float GetProgression() override;
    int GetScore() override { return 0; }
    bool StickerLevelsOnly() const override { return true; }
    void Complete() override;
    void Reset() override;
    bool CanShowEndEmoji() override { return !m_skipSticker; }

    void CreatItems();
    void StartSticker();
    void SkipStep();
    void OnDragScale(float value);
    void OnDragRotate(float value);
    void OnSelectSticker();
    void OnRemoveSticker();
    // Takes a sticker off the list (the caller destroys it).
    void RemoveSticker(engine::GameObject* sticker);
    bool WasSkipped() const { return m_skipSticker; }

private:
    void Unsubscribe();
    bool m_skipSticker = false;
};
