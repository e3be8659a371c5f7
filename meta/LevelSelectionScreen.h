#pragma once
// The paged level selection: every level of the list as an icon, sixteen to a page, the picked one lit,
// a page marker per page, and Play.

#include <vector>

#include "engine/core/Component.h"

class LevelIconItem;
class NewScrollMovePage;
class VipLevelIconItem;
namespace engine::ui {
class Button;
class Graphic;
}  // namespace engine::ui

class LevelSelectionScreen : public engine::Component {
public:
    static constexpr int kIconsPerPage = 16;

    std::vector<engine::Ref<engine::ui::Graphic>> labels;
    engine::Ref<LevelIconItem> normal;
    engine::Ref<VipLevelIconItem> vip;
    std::vector<engine::Ref<engine::GameObject>> pagePanels;
    engine::Ref<engine::Transform> light;
    engine::Ref<engine::ui::Button> playButton;

    // Every icon in level-list order, built once in a run.
    static inline std::vector<engine::Ref<LevelIconItem>> allLevelIconItems;
    // The icon of the picked level; none before the icons are built.
    static LevelIconItem* currentLevelItem();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void InitLevelIcon();
    // Builds the icons unless this screen already has; the VIP screen asks before the first opening.
    void EnsureIcons();
    void SetLight();
    void SetLabel();
    void ShowLabel(int value);
    void Play();
    static int PageOf(int index) { return index / kIconsPerPage; }

private:
    void Launch(bool afterVideo);
    engine::Ref<NewScrollMovePage> newScrollMovePage;
    bool videoPending_ = false;
    bool built_ = false;
};
