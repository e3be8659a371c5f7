#pragma once
// A cut that runs on its own wherever the ice block carries it: it draws its line from the outline of its
// mesh, brings its own stick in, moves it along the line with its drag, and reports when the line is cut.
// The faster the finger moves along the line, the faster it cuts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace engine {
class LineRenderer;
class Material;
class SplineContainer;
class Transform;
}  // namespace engine
class IceCutPiece;
class IceCutStick;
class IceSculptingDrag;

class IceCuttingControl : public engine::Component {
public:
    engine::Ref<engine::SplineContainer> m_spline;
    int m_pieces = 30;
    engine::AnimationCurve m_animCurve;
    float m_leftProgress = 0.f;
    float m_rightProgress = 1.f;
    engine::Ref<IceSculptingDrag> m_drag;
    float m_moveDeltaSpeed = 0.3f;
    engine::Ref<IceCutStick> m_stick;
    engine::Ref<engine::Transform> m_stickOutPoint;
    engine::Ref<engine::GameObject> m_cutObj;
    engine::Ref<engine::Material> m_material;

    engine::Event<> OnCutControlEnd;

    void OnEnable() override;
    void OnDrag();

    bool HasLine() const { return !m_samples.empty(); }
    const std::vector<engine::Vec3>& Samples() const { return m_samples; }
    engine::LineRenderer* GetLineRenderer() const;
    float CurrentProgress() const { return m_currentProgress; }
    bool IsCutting() const { return m_cutting; }
    bool IsEnded() const { return m_ended; }
    const std::vector<engine::Ref<IceCutPiece>>& CutPieces() const { return m_cutPieces; }

private:
    void BuildLine();
    void OnStickIn();
    void End();
    IceSculptingDrag* Drag() const;

    engine::Ref<engine::LineRenderer> m_lineRenderer;
    std::vector<engine::Keyframe> m_keyFrames;
    std::vector<engine::Vec3> m_samples;
    float m_currentProgress = 0.f;
    std::vector<engine::Ref<IceCutPiece>> m_cutPieces;
    bool m_cutting = false;
    bool m_ended = false;
};
