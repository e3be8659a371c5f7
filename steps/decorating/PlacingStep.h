#pragma once
// The placing step: the player dresses the piece with accessories and body parts from a strip, each
// snapping onto a receiver of its tag. The level's items are unlocked for the step only.

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "game/flow/Step.h"

namespace engine {
class Collider;
namespace ui {
class Text;
}
}  // namespace engine
class ModelItem;
class ModelSelector;
class SnapReceiver;

class PlacingStep : public Game::Step {
public:
    // What the repeat-customer store offers a repair visit; installed by the store, empty otherwise.
    struct RepairHooks {
        std::function<void(Game::Level*, engine::GameObject*)> rebuildSculpture;
        // Asset names of the stored parts the damage knocked off.
        std::function<std::vector<std::string>()> missingBodyAssetNames;
    };
    static inline RepairHooks Repair;
    static inline bool EnableAutoSkip = false;
    static inline bool DEBUGFillWithAllItems = false;
    // Kept in the store while a step holds temporary unlocks, so a killed run can take them back.
    static constexpr const char* pendingUnlocksKey = "placing_pending_unlocks";

    engine::Ref<engine::ui::Text> title;
    engine::Ref<ModelSelector> modelSelector;
    bool disableDragRotatesWhenDone = false;
    bool disableCollidersDuringPlacement = false;
    bool hideSpritesWhenDone = true;
    bool disableIKWhenDone = true;
    bool disableDraggablesWhenDone = true;
    bool useSecondaryItems = false;
    bool unpurchaseItems = true;
    bool fillWithUnlockedItems = true;
    bool fillWithLockedItems = false;
    bool isBodyStep = false;
    std::string paintTextureSlot = "_Paint";
    std::string paintMaskTextureSlot = "_PaintMask";
    std::vector<std::string> tagsForAll;
    std::vector<std::string> keepMoldable;
    bool needCreateNewSculpture = false;
    bool isShowEmoji = true;
    engine::Ref<engine::GameObject> EyeFtue;
    engine::Ref<engine::ui::Text> EyeText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitWith(Game::Level* level, const Game::Level::Override* levelOverride,
                  engine::GameObject* root) override;
    std::string GetLocation() override;
    float GetProgression() override;
    int GetScore() override;
    void DisableUI() override;
    void Complete() override;
    bool GoesAutomaticallyToNextStep() override;
    void Reset() override;
    bool CanShowEndEmoji() override { return isShowEmoji; }

    bool hasTag(const std::string& tag) const;
    void ShowEyeFtue();
    void HiedeEyeFtue();
    const std::vector<ModelItem*>& GetModelItems() const { return modelItems; }
    const std::vector<std::string>& GetUnlockedItems() const { return unlockedItems; }
    bool HasTagsToPlace() const { return hasTagsToPlace; }

    static std::string CleanupLeftRight(const std::string& text);
    static std::string SortLeftRight(const std::string& text);
    static int SortNotFoundAtTheEnd(int index);
    // Locks again what a run that never ended left unlocked.
    static void RelockPendingUnlocks();

private:
    void BuildLevelList(Game::Level::PartInfo* part);
    void BuildRepairList(Game::Level::PartInfo* part);
    void BuildDebugList();
    void FillFromCatalogue(const std::vector<ModelItem*>& list, const std::vector<std::string>& tags);
    void SortStrip(const std::vector<ModelItem*>& levelList, const std::vector<std::string>& sortTags);
    void PrepareSelector();
    void OnStripSelected(bool userAction, bool fromDrag, class ItemWidget* widget);
    void RelockTemporaryUnlocks();
    engine::Coroutine TrackPlacingCR();

    bool disableAutoSkip = false;
    bool initialized = false;
    std::vector<engine::Ref<engine::Collider>> colliders;
    float previousProgression = 0.f;
    bool wasPlacing = false;
    std::vector<engine::Ref<SnapReceiver>> snapReceivers;
    std::vector<ModelItem*> modelItems;
    std::vector<engine::Ref<ModelItem>> modelItemRefs;
    std::vector<std::string> tagsToPlace;
    bool hasTagsToPlace = false;
    std::vector<std::string> unlockedItems;
    bool selectionHooked = false;
};
