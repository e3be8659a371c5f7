#pragma once
// Runs the melt: once begun, the sphere grows and melts the bits it reaches; when most of them are gone
// the rest melt away for good and the tools are put away.

#include <vector>

#include "engine/core/Component.h"

class IceSmoothSphereTrigger;
class RotateOnDrag;

class IceSmoothControl : public engine::Component {
public:
    static constexpr float kMeltedScale = 0.1f;
    static constexpr float kEndRatio = 0.8f;

    engine::Ref<IceSmoothSphereTrigger> m_smoothSphereTrigger;
    engine::Ref<engine::GameObject> m_smoothObjParent;
    engine::Ref<engine::GameObject> m_toolWood, m_brushZones, m_axis;
    engine::Ref<RotateOnDrag> m_rotateOnDrag;

    void Start() override;
    void FixedUpdate() override;
    void Begin();
    bool IsBegun() const { return m_isBegin; }
    bool IsEnd() const { return m_isEnd; }
    // The melted share; the parent holder itself never melts and is not counted.
    float MeltedRatio() const;

private:
    std::vector<engine::Ref<engine::Transform>> m_smoothObjs;
    bool m_isBegin = false;
    bool m_isEnd = false;
};
