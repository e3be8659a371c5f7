#pragma once
// One breakable chunk of the ice block: held until the chisel touches it while the finger is down, then it
// drops, and neighbours left weakly held drop with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

class IceBrokenControl : public engine::Component {
public:
    // A chunk with this many neighbours left or fewer drops when a neighbour does.
    static constexpr int kWeakHold = 10;

    std::vector<engine::Ref<IceBrokenControl>> m_neighboorBrokenControl;

    static inline engine::Event<IceBrokenControl*> OnIceBrokenTrigger;

    void Awake() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void EnableCanTrigger() { m_canTriggerEnable = true; }
    bool CanTrigger() const { return m_canTriggerEnable; }
    // Breaks this chunk; returns whether it broke now.
    bool Trigger();
    // Another chunk broke: forget it, and report whether this one is now weakly held and should break.
    bool OnIceBroken(IceBrokenControl* broken);
    void AutoDestroy();
    bool IsBroken() const { return m_trigger; }
    int NeighbourCount() const { return static_cast<int>(m_neighboorBrokenControl.size()); }
    // Breaks a chunk and every chunk the break frees, as a worklist in the order a recursion would take.
    static int BreakCascade(IceBrokenControl* first, const std::vector<IceBrokenControl*>& all);
    // The recursive form: every break walks all chunks again.
    static int BreakCascadeRecursive(IceBrokenControl* first, const std::vector<IceBrokenControl*>& all);

private:
    bool m_trigger = false;
    bool m_canTriggerEnable = false;
    engine::Ref<engine::Rigidbody> m_rigidBody;
};
