/*
 * Holds the selection, snapping and placement state of one selector component, with tuning values
 * and scene links in public fields and working state in private ones. A choice enters through
 * OnSelected, candidate receivers are gathered by FindCandidates, and the model then goes either
 * through AutoPlaceSelectionCR or through StartDragPlacement. Listeners follow the outcome through
 * the events, and other code can read it through the getters. PlaceOnSelect and OnGlobalSnapped
 * are static, so selectors share them, while the rest of the data belongs to one instance.
 */
#pragma once
// Turns a choice in an item strip into a model on the piece: it spawns the item's model, finds the snap
// receivers that take it, and places it by a short tween or lets the player drag it into snap range.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"

namespace engine {
// Forward declarations are enough because this header only names these types in Ref handles,
// pointers and parameters. Code that uses their members has to include the full headers.
class Camera;
class Transform;
namespace ui {
class Image;
class RectMask2D;
class RectTransform;
}  // namespace ui
}  // namespace engine
class ItemsFiller;
class ItemsFillerTutorial;
class ItemWidget;
class ModelItemWidget;
class RotateOnDrag;
class SnapReceiver;

class ModelSelector : public engine::Component {
public:
    struct SnapInfo {
        engine::Ref<SnapReceiver> snapReceiver;
        // The default equals invalidDate, so an entry whose placement was never recorded compares
        // equal to that constant.
        int64_t lastPlacement = 0;
    };
    struct ThumbnailSkinColor {
        std::string materialNameFilter;
        engine::Color color{1, 1, 1, 1};
    };

    static constexpr int64_t invalidDate = 0;
    static constexpr const char* pivotName = "Pivot";
    static constexpr const char* placeholderMaterialNameFilter = "placeholder";
    static constexpr const char* placeholderMaterialNameFilter2 = "skin";
    // A mutable static: a change made through one selector applies to the others too, and it
    // outlives the component that made it.
    static inline bool PlaceOnSelect = false;
    // Shared by all selectors, unlike OnSnapped below. A listener added here is not dropped when a
    // single selector goes away, so its owner has to remove it.
    static inline engine::Event<engine::GameObject*> OnGlobalSnapped;

    engine::Ref<engine::Camera> cam;
    engine::Ref<ItemsFiller> selector;
    engine::Ref<engine::Transform> spawnPositionAutoPlace;
    engine::Ref<engine::Transform> spawnPositionManualDrag;
    engine::Ref<engine::Transform> snapsRoot;
    float snapsRadiusMultiplier = 0.5f;
    float autoPlaceDuration = 0.25f;
    float autoPlaceDelay = 0.15f;
    engine::Ease autoPlaceEase = engine::Ease::InQuad;
    float autoPlaceCallbackDelay = 0.2f;
    bool canRotateWithoutSelection = true;
    engine::Ref<engine::GameObject> applyRandomRotationTutorial;
    engine::Ref<ItemsFillerTutorial> itemsFillerTutorial;
    engine::Vec2 teleportOffset{0, 0};
    engine::Ref<RotateOnDrag> rotateOnDrag;
    std::string draggingLayer = "Dragging";
    bool bounceOnSelection = true;
    engine::Vec3 bouncePunch{0.2f, 0.2f, 0.2f};
    float bouncePunchDuration = 0.2f;
    float bouncePunchElasticity = 0.5f;
    int bouncePunchVibrato = 5;
    bool applyRandomRotationToItems = true;
    std::vector<std::string> keepMoldable;
    std::vector<std::string> skinMaterialTags;
    std::vector<ThumbnailSkinColor> skinColors;
    engine::Ref<engine::ui::Image> BottomHider;
    engine::Ref<engine::ui::RectMask2D> Mask2D;
    std::vector<engine::Ref<engine::ui::Image>> SelectorBGList;
    engine::Ref<ItemsFiller> itemFiller;
    engine::Ref<engine::ui::RectTransform> scrollRect;

    engine::Event<engine::GameObject*> OnSnapped;
    engine::Event<engine::GameObject*> OnAutoPlaced;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init(std::shared_ptr<engine::Material> skin);
    void Clear();
    bool isPlacing() const;
    // Gives a non-owning pointer, which is null while nothing is selected. Check it at each use
    // rather than keeping it.
    engine::GameObject* GetCurrentSelection() const { return currentSelection.Get(); }
    // Returns the live list, not a copy. Code that places or clears models while walking it can
    // invalidate the iteration, so copy it first in that case.
    const std::vector<engine::Ref<engine::GameObject>>& GetPlacedObjects() const { return placedObjects; }
    const std::vector<SnapInfo>& GetSnapInfos() const { return snapInfos; }
    // Returns a new vector of non-owning pointers. Later changes to the selection do not alter a
    // list that was already handed out.
    std::vector<SnapReceiver*> GetSelectedSnaps() const;
    // The pointer does not extend the material's life; that rests on the shared_ptr in
    // skinMaterial and on other shared owners.
    engine::Material* GetSkinMaterial() const { return skinMaterial.get(); }

    void OnSelected(bool userAction, bool fromDrag, ItemWidget* widget);
    void ForceImmediateDrag();
    void OnPreThumbnailLoaded(ModelItemWidget* widget);
    // The receiver's world position when the dragged model comes within snap range of a candidate.
    std::optional<engine::Vec3> EvaluateSnap(const engine::Vec3& position, float radiusMultiplier);
    // The nearest candidate whose centre lies within its snap radius x radiusScale of the position, on
    // screen, in shares of the screen width; the earlier one on a tie.
    static SnapReceiver* NearestInRange(engine::Camera* cam, const engine::Vec3& position,
                                        const std::vector<engine::Ref<SnapReceiver>>& candidates,
                                        float radiusScale, float screenWidth);
    void SnapSelectionTo(SnapReceiver* receiver);
    void EvaluateAllSnapOffsets();
    void AssignSkinMaterial(engine::GameObject* model);
    void Mold(engine::GameObject* model);
    engine::Color GetThumbnailSkinColor(const std::string& materialName) const;
    void CallAutoPlaceCallbackInvoke();

    // These helpers are static and reach no selector state, so they also work on objects that are
    // not the current selection.
    static void ShowSprites(engine::GameObject* root, bool show);
    static void EnableDraggables(engine::GameObject* root, bool enable);
    static void SetLayerRecursive(engine::GameObject* go, int layer);
    static engine::Vec3 GetRelativeScale(engine::Transform* a, engine::Transform* b);

private:
    engine::Camera* Cam();
    void UIABTestInit();
    void ShowSelectorBG(int index);
    // Both sorts concern the same snapInfos vector, so an index or element pointer taken before a
    // reorder may refer to a different receiver afterwards.
    void SortSnapInfosByPosition();
    void SortSnapInfosByPlacement();
    void OnEndBlending(SnapReceiver* receiver);
    void HideSelectedWidget();
    void Bounce(engine::GameObject* model);
    void StartDragPlacement(engine::GameObject* model, float radiusMultiplier);
    void ApplyRotation(engine::GameObject* model, bool canRotate, const engine::Vec3& minRotation,
                       const engine::Vec3& maxRotation);
    // Candidates among the free receivers; else the first taken one, emptied for the new model.
    void FindCandidates(engine::GameObject* model);
    // SnapInfo entries are stored by value in snapInfos. A pointer to one must not be kept across
    // a sort, an insertion or a clear.
    SnapInfo* InfoOf(SnapReceiver* receiver);
    // A coroutine can be suspended between steps, so the selection it started with may have
    // changed or gone by the time it resumes.
    engine::Coroutine AutoPlaceSelectionCR();

    engine::Ref<engine::Transform> temporaryTransform;
    engine::Ref<engine::GameObject> currentSelection;
    int currentSelectionDefaultLayer = 0;
    engine::Ref<ItemWidget> currentWidget;
    std::vector<SnapInfo> snapInfos;
    std::vector<engine::Ref<SnapReceiver>> snapsTakenOnInit;
    bool defaultCanRotateEmpty = true, defaultReverseRelativeDrag = true, defaultReverse = false;
    std::shared_ptr<engine::Material> skinMaterial;
    std::vector<engine::Ref<engine::GameObject>> placedObjects;
    std::vector<engine::Ref<SnapReceiver>> selectedSnaps;
    // Starts at 0, the same value as invalidDate. A stamp taken before the first advance could not
    // be told from an entry that was never placed.
    int64_t placementClock = 0;
};
