/*
 * Hands the first cuttable component of a touched object to SplitObject, which a subclass may
 * extend. The cutter's own transform travels on to Split as the cutting plane.
 */
#include "devtools/splitters/Splitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "steps/decorating/splitter/ISplitable.h"

namespace MeshSplitting {

void Splitter::Awake() {
    _transform = GetTransform();
    // The cut starts from a trigger callback, so the collider must be a trigger.
    if (auto* c = GetComponent<engine::Collider>()) c->SetTrigger(true);
}

void Splitter::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other ? other->GetGameObject() : nullptr;
    if (!go) return;
    for (engine::Component* c : go->GetComponents<engine::Component>()) {
        // The component list is typed by the engine's base class, so the cast finds out at run
        // time which entry can be split.
        if (auto* s = dynamic_cast<ISplitable*>(c)) {
            SplitObject(s, go);
            return;
        }
    }
}

void Splitter::SplitObject(ISplitable* splitable, engine::GameObject*) {
    splitable->Split(_transform);
}

}  // namespace MeshSplitting

ENGINE_TYPE(MeshSplitting::Splitter, "MeshSplitting.Splitters.Splitter", engine::Component) {}
