#pragma once
// The short-lived cutting plane a drawn line makes: a thin kinematic trigger box that cuts once.

#include <optional>

#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace MeshSplitting {

class CutPlane {
public:
    static constexpr const char* kName = "CutPlane";

    // unit(v x d): d runs from start to end, v from the eye to the line's midpoint. None when the line
    // has no length or points at the eye.
    static std::optional<engine::Vec3> Normal(const engine::Vec3& start, const engine::Vec3& end,
                                              const engine::Vec3& eye);
    // The plane object at `at`, side `size`, with no rotation yet.
    static engine::GameObject* Create(const engine::Vec3& at, float size);
};

}  // namespace MeshSplitting
