/*
 * Breaks chunks off the ice block and works out which others fall with them. Contact during a
 * press only raises OnIceBrokenTrigger; a chunk changes state in Trigger, which both cascade forms
 * call. A break reaches other chunks through OnIceBroken, which strikes the broken one from their
 * neighbour lists and tells whether they must follow. m_trigger is never cleared here, so a chunk
 * breaks once and a cascade ends.
 */
#include "steps/sculpting/ice/IceBrokenControl.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/input/Pointer.h"
#include "steps/sculpting/ice/IceObject.h"

void IceBrokenControl::Awake() {
    m_rigidBody = GetComponent<engine::Rigidbody>();
}

void IceBrokenControl::OnCollisionStay(const engine::Collision& collision) {
    // The event can repeat with every contact report until Trigger sets m_trigger.
    if (!m_canTriggerEnable || m_trigger || !Pointer::Held()) return;
    // The block's own bodies (the sculpture inside, the cut pieces) touch the chunks all the time; only a
    // tool from outside the block breaks them.
    engine::GameObject* other = collision.gameObject;
    if (!other || other->GetComponentInParent<IceObject>()) return;
    OnIceBrokenTrigger.Invoke(this);
}

bool IceBrokenControl::Trigger() {
    if (m_trigger) return false;
    m_trigger = true;
    // Without a rigidbody the chunk still counts as broken and is still destroyed after the delay.
    if (engine::Rigidbody* rb = m_rigidBody.Get()) {
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
    }
    Invoke("AutoDestroy", 3.f);
    return true;
}

bool IceBrokenControl::OnIceBroken(IceBrokenControl* broken) {
    if (m_trigger) return false;
    auto& n = m_neighboorBrokenControl;
    auto it = std::find_if(n.begin(), n.end(), [broken](const auto& r) { return r.Get() == broken; });
    // Only a neighbour's break loosens this chunk; a far break leaves it as it was.
    if (it == n.end()) return false;
    n.erase(it);
    // Counted after the erase: with 12 neighbours, the first break leaves 11 and the chunk holds,
    // the second leaves 10 and it drops.
    return NeighbourCount() <= kWeakHold;
}

void IceBrokenControl::AutoDestroy() {
    engine::Destroy(GetGameObject());
}

int IceBrokenControl::BreakCascade(IceBrokenControl* first, const std::vector<IceBrokenControl*>& all) {
    if (!first || !first->Trigger()) return 0;
    // Only a chunk's own neighbours can be loosened by its break, so only they are asked, in list order:
    // the order the recursive form breaks them in.
    std::unordered_map<const IceBrokenControl*, size_t> order;
    order.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        order.emplace(all[i], i);
    // Returns a copy, because OnIceBroken erases from the live lists while the cascade runs. Links
    // must be mutual: a chunk missing from this list is not asked, even if it lists this one.
    auto asked = [&](IceBrokenControl* c) {
        std::vector<IceBrokenControl*> n;
        for (const auto& r : c->m_neighboorBrokenControl)
            if (IceBrokenControl* o = r.Get(); o && order.count(o)) n.push_back(o);
        std::sort(n.begin(), n.end(), [&](auto* a, auto* b) { return order[a] < order[b]; });
        return n;
    };
    struct Frame {
        IceBrokenControl* brokenChunk;
        std::vector<IceBrokenControl*> asked;
        size_t next;
    };
    int broken = 1;
    std::vector<Frame> stack;
    stack.push_back({first, asked(first), 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.asked.size()) {
            stack.pop_back();
            continue;
        }
        IceBrokenControl* c = f.asked[f.next++];
        IceBrokenControl* by = f.brokenChunk;
        if (c->OnIceBroken(by) && c->Trigger()) {
            ++broken;
            // Depth first: the new chunk's neighbours are asked before the rest of this frame's.
            // The push may move the frames, so f must not be used after it.
            stack.push_back({c, asked(c), 0});
        }
    }
    return broken;
}

int IceBrokenControl::BreakCascadeRecursive(IceBrokenControl* first,
                                            const std::vector<IceBrokenControl*>& all) {
    int broken = 0;
    std::function<void(IceBrokenControl*)> trigger = [&](IceBrokenControl* c) {
        if (!c->Trigger()) return;
        ++broken;
        // Chunks that are not neighbours, or are already broken, refuse in OnIceBroken.
        for (IceBrokenControl* other : all)
            if (other && other->OnIceBroken(c)) trigger(other);
    };
    if (first) trigger(first);
    return broken;
}

ENGINE_TYPE(IceBrokenControl, "IceBrokenControl", engine::Component) {
    t.Field("m_neighboorBrokenControl", &IceBrokenControl::m_neighboorBrokenControl);
    // Trigger schedules this method by its name, so the two strings must match.
    t.Method("AutoDestroy", &IceBrokenControl::AutoDestroy);
}
