#pragma once
// The syringe: while the player drags, a ray from its tip marks the spot on the head (white where it can
// inject, red elsewhere); held still there, a ring loads, and then every drag frame inflates the surface
// under the ray and counts as an injection frame. Between injections the syringe eases back to a pose
// chosen by the quarter of the screen the drag is in.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "game/input/LipFillerDrag.h"
#include "game/input/RotateOnDrag.h"
#include "steps/sculpting/core/SculptableBrush.h"

class LipFillerMesh;
class SculptableMesh;

namespace engine {
struct RaycastHit;
namespace ui {
class Image;
}
}  // namespace engine

class LipFillerBrush : public engine::Component {
public:
    enum BrushType { OwnMesh = 0, OtherSculptable = 1, Inflatable = 2, Elsewhere = 3 };
    // The head height the strength is tuned for.
    static constexpr float TEMP_MESH_HEIGHT = 0.02599314f;

    float brushSize = 0.05f;
    float globalStrengthMultiplier = 1.f;
    engine::AnimationCurve modificationToSensitivity;
    engine::Ref<SculptableMesh> sculptableMesh;
    bool canLipFiller = true;
    float rayStartOffset = 0.1f;
    engine::Ref<engine::GameObject> loadingCanvas;
    engine::Ref<engine::GameObject> loadingProgressGo;
    engine::Ref<engine::GameObject> injectionAreaGo;
    engine::Ref<engine::ui::Image> injectionAreaCircle;
    engine::Vec3 loadingCanvasRotationOffset{0, 0, 0};
    float loadingCanvasNormalOffset = 0.01f;
    float loadingCanvasRotationSlerp = 0.25f;
    engine::Ref<engine::ui::Image> loading;
    float loadingDuration = 0.75f;
    SculptableBrush::Tool tool;
    float m_loadingStayTimeTrigger = 1.f;
    engine::Ref<engine::GameObject> m_rotateTarget;
    engine::Ref<engine::GameObject> m_injectLeftTopRotation, m_injectRightTopRotation;
    engine::Ref<engine::GameObject> m_injectLeftBottomRotation, m_injectRightBottomRotation;
    engine::Vec3 m_injectionOffset{0, 0, 0};
    engine::Ref<engine::GameObject> m_syringTool;
    engine::Ref<engine::GameObject> m_syringToolItem;

    engine::Event<> OnValidateDrag;
    engine::Event<> OnResetDrag;
    engine::Event<> OnInjection;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init(bool initRotateOnDrag);
    void SetRotateOnDrag(RotateOnDrag* control);
    void OnDragged();
    void OnValideDrag();
    int CheckBrushType(const engine::RaycastHit& hit, SculptableMesh*& sculptable,
                       LipFillerMesh*& inflatable);
    void ResetLoading(bool keepLoadingCanvasEnabled);
    void Reset();
    void ResetDrags();

    LipFillerDrag* GetDrag() const { return sphericalDrag.Get(); }
    bool IsInitialized() const { return initialized; }
    float GetScale() const { return m_scale; }
    float GetStayTime() const { return m_stayTime; }
    float GetLoadingFill() const;
    bool IsLoading() const { return needShowLoading; }
    // The pose object for a drag position; both lower quarters take their own side's pose.
    engine::GameObject* PoseFor(engine::Vec2 dragPosition) const;

private:
    bool Aim(engine::RaycastHit& hit) const;
    bool LoadAndInject(int type, const engine::RaycastHit& hit, LipFillerMesh* inflatable);
    void PlaceLoadingCanvas(const engine::RaycastHit& hit);
    void MoveToImpact(const engine::RaycastHit& hit);
    void EaseToPose();
    void SetFill(float f);
    void SetDragSensitivity(float s);

    engine::Ref<LipFillerDrag> sphericalDrag;
    engine::Ref<engine::Transform> defaultDragCenter;
    float defaultDragSensitivity = 5.f;
    bool initialized = false;
    float m_scale = 1.f;
    engine::Vec3 m_recordInjectionPosition{0, 0, 0};
    engine::Vec3 m_localSyringToolPosition{0, 0, 0};
    engine::Vec3 lastBrushPosition{0, 0, 0};
    float m_stayTime = 0.f;
    bool needShowLoading = false;
    float startLoadingTime = 0.f;
    bool moveToImpactMovedThisFrame = false;
    engine::Ref<RotateOnDrag> m_rotateDrag;
    float m_sign = 1.f;
    engine::EventToken dragToken = 0, validToken = 0;
};
