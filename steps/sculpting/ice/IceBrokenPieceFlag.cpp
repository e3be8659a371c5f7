/*
 * Collects the active breakable chunks directly below this object and links each one to the chunks
 * close to it. The generator method takes one snapshot from Chunks and passes it to
 * CalculateNeighboor for every entry, so distances are checked in pairs and the cost grows with
 * the square of the chunk count.
 */
#include "steps/sculpting/ice/IceBrokenPieceFlag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "steps/sculpting/ice/IceBrokenControl.h"

// Counts every direct child, also inactive ones and those without an IceBrokenControl, so it can
// exceed the size of Chunks.
int IceBrokenPieceFlag::ChildCount() const {
    return GetTransform()->GetChildCount();
}

std::vector<IceBrokenControl*> IceBrokenPieceFlag::Chunks() const {
    std::vector<IceBrokenControl*> out;
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
        engine::GameObject* c = t->GetChild(i)->GetGameObject();
        if (!c->IsActiveSelf()) continue;
        if (IceBrokenControl* b = c->GetComponent<IceBrokenControl>()) out.push_back(b);
    }
    return out;
}

void IceBrokenPieceFlag::CalculateNeighboor(IceBrokenControl* chunk,
                                            const std::vector<IceBrokenControl*>& all) {
    // Emptying the list first keeps a second run from storing neighbours twice.
    chunk->m_neighboorBrokenControl.clear();
    const engine::Vec3 p = chunk->GetTransform()->GetPosition();
    for (IceBrokenControl* o : all)
        if (o != chunk && engine::Vector3::Distance(p, o->GetTransform()->GetPosition()) < kNeighbourDistance)
            chunk->m_neighboorBrokenControl.emplace_back(o);
    if (chunk->NeighbourCount() <= 4) engine::Log::Info(chunk->GetGameObject()->GetName());
}

void IceBrokenPieceFlag::GeneratorBrokenControllerNeighboorData() {
    const auto all = Chunks();
    for (IceBrokenControl* c : all)
        CalculateNeighboor(c, all);
}

ENGINE_TYPE(IceBrokenPieceFlag, "IceBrokenPieceFlag", engine::Component) {
    t.Method("GeneratorBrokenControllerNeighboorData",
             &IceBrokenPieceFlag::GeneratorBrokenControllerNeighboorData);
}
