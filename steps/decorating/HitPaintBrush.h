#pragma once
// The tool brush: hand tools swung round the piece by a spherical drag. A ray from the tool's tip onto
// one mesh collider decides where it touches; while it touches a ring fills, and once full the tool's own
// painter switches on after a short delay and paints the relief at the contact point.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class HitScreenPainter;
class MeshCollider;
class Transform;
namespace ui {
class Canvas;
class Image;
}  // namespace ui
}  // namespace engine
class SphericalDrag;

class HitPaintBrush : public engine::Component {
public:
    struct Tool {
        std::string name;
        engine::Ref<engine::GameObject> painter;
        engine::Ref<engine::GameObject> tip;
        engine::Ref<engine::GameObject> rotationAxis;
        engine::Ref<engine::GameObject> toRotateWithYPosition;
        engine::Vec3 toRotateWithYAmount{0, 360, 0};
        float rotationAxisSlerp = 0.35f;
        engine::Ref<engine::GameObject> moveToImpact;
        engine::Vec3 moveToImpactOffset{0, -5.5547f, 0};
        float moveToImpactMoveLerp = 0.3f;
        engine::Vec3 defaultTipPosition{0, 0, 0};
        engine::Quat defaultTipRotation{1, 0, 0, 0};
        engine::Quat defaultMoveToImpactLocalRotation{1, 0, 0, 0};
        engine::Vec3 defaultMoveToImpactLocalPosition{0, 0, 0};
        engine::Quat defaultToRotateWithYRotation{1, 0, 0, 0};

        void Init();
        void Reset();
        void SetVisible(bool visible);
    };

    engine::Ref<engine::ui::Canvas> loadingCanvas;
    engine::Vec3 loadingCanvasRotationOffset{0, 0, 0};
    float loadingCanvasNormalOffset = 0.01f;
    float loadingCanvasRotationSlerp = 0.25f;
    engine::Ref<engine::ui::Image> loading;
    float loadingDuration = 0.75f;
    float activatePaintDelay = 0.15f;
    engine::Vec3 bouncePunch{0.2f, 0.2f, 0.2f};
    float bouncePunchDuration = 0.2f;
    float bouncePunchElasticity = 0.5f;
    int bouncePunchVibrato = 5;
    float rayStartOffset = 0.1f;
    engine::Ref<engine::MeshCollider> meshCollider;
    std::vector<Tool> tools;
    engine::Ref<SphericalDrag> sphericalDrag;

    static inline engine::Event<bool> OnPainting;
    static inline engine::Event<Tool*> OnActivateTool;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init();
    bool isInitialized() const { return initialized; }
    void SelectTool(Tool* tool, bool force);
    Tool* FindTool(const std::string& name);
    Tool* GetSelectedTool() const { return tool; }
    void BounceTool(float delay);
    void Reset();
    SphericalDrag* GetSphericalDrag() const { return sphericalDrag.Get(); }
    void ActivateToolPainterInvoke();
    bool IsToolPainting() const;

private:
    void OnDragged();
    void ResetLoading(bool showRing);
    void StopPainter();
    engine::HitScreenPainter* Painter() const { return hitScreen.Get(); }

    float startLoadingTime = 0.f;
    bool initialized = false;
    Tool* tool = nullptr;
    engine::Ref<engine::HitScreenPainter> hitScreen;
    bool moveToImpactMovedThisFrame = false;
    bool pressFrame = false;
    engine::EventToken dragToken = 0;
};
