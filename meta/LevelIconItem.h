#pragma once
// One level on the paged selection: its picture, whether it is the one picked and whether it is done;
// a tap picks it and builds it to play.

#include "engine/core/Component.h"

namespace Game {
struct LevelData;
}
namespace engine {
class Texture;
}
namespace engine::ui {
class Button;
class RawImage;
}  // namespace engine::ui

enum class LevelType { normal = 0, ice = 1, vip = 2 };

class LevelIconItem : public engine::Component {
public:
    // Seconds after an accepted tap in which further taps on the icon are dropped.
    static constexpr double kTapGuardSeconds = 1.0;

    LevelType m_levelType = LevelType::normal;
    engine::Ref<engine::ui::RawImage> icon;
    engine::Ref<engine::GameObject> pickOn;
    engine::Ref<engine::GameObject> complete;
    engine::Ref<engine::GameObject> effectIcon;
    int myIndex = 0;
    bool isComplete = false;

    LevelType levelType() const { return m_levelType; }
    engine::Texture* GetSprite() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override { UpdateState(); }
    void OnDestroy() override;
    void Init(const Game::LevelData* levelData, int index);
    virtual void UpdateState();
    virtual void OnClick();

protected:
    // Picks this level and builds it to play.
    void Enter();
    engine::Ref<engine::ui::Button> button;
    // Seconds since start-up, on the clock that never runs back.
    double lastClickTime = 0.0;
};
