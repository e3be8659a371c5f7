#pragma once
// Something a cutter can cut along the plane of its own transform.

namespace engine {
class Transform;
}

namespace MeshSplitting {

class ISplitable {
public:
    virtual ~ISplitable() = default;
    virtual void Split(engine::Transform* splitTransform) = 0;
};

}  // namespace MeshSplitting
