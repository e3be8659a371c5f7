#pragma once
// A socket on the piece that accepts objects of one tag and blends them into place.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

class SnapReceiver : public engine::Component {
public:
    float snapRadius = 0.25f;
    engine::Vec3 positionOffset{0, 0, 0};
    engine::Vec3 rotationOffset{0, 0, 0};
    engine::Vec3 scaleOffset{1, 1, 1};
    bool applyScaleOffset = true;
    std::string snapTag;
    float snapDuration = 0.2f;
    static inline engine::Event<> OnSnapped;
    // The placing step's eye tutorial; the placing step listens.
    static inline engine::Event<> OnShowEyeTutorial;
    // The repair visit puts a stored part back to its stored pose after each snap; the repeat-customer
    // store installs it.
    static inline std::function<void(SnapReceiver*)> ResetModelPosition;
    engine::Event<SnapReceiver*> OnEndBlending;

    void LateUpdate() override;

    bool isTaken() const { return takenBy.Get() != nullptr; }
    engine::GameObject* GetTakenBy() const { return takenBy.Get(); }
    bool canAccept(engine::GameObject* go, bool ignoreTaken) const;
    void Snap(engine::GameObject* go, bool parent);
    void Release();
    void AnimateTowardsSnap();
    engine::Vec3 GetTargetPosition() const;
    engine::Quat GetTargetRotation() const;
    engine::Vec3 GetTargetLocalScale(const engine::Vec3& startScale) const;
    static std::vector<SnapReceiver*> FindSnapReceivers(engine::GameObject* root, const std::string& tag);

private:
    engine::Ref<engine::GameObject> takenBy;
    float snapTime = 0.f;
    bool blending = false;
    engine::Vec3 startTakenByPosition{0, 0, 0};
    engine::Quat startTakenByRotation{1, 0, 0, 0};
    engine::Vec3 startTakenByScale{1, 1, 1};
};
