#pragma once
// A cutter: whatever cuttable object its trigger touches is cut along the cutter's own plane (its
// position, with its up direction as the normal).

#include "engine/core/Component.h"

namespace MeshSplitting {

class ISplitable;

class Splitter : public engine::Component {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

protected:
    virtual void SplitObject(ISplitable* splitable, engine::GameObject* go);

    engine::Transform* _transform = nullptr;
};

}  // namespace MeshSplitting
