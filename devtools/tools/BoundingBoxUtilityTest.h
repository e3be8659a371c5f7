#pragma once
// Frames a set of models with a camera and saves a transparent 512 x 512 picture of them to
// "test.png" in the data folder: the shelf picture's framing, tried on its own.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

class BoundingBoxUtilityTest : public engine::Component {
public:
    static constexpr int kSize = 512;

    engine::Ref<engine::Transform> modelsRoot;
    engine::Ref<engine::Camera> mainCamera;
    engine::Vec3 size{0.f};  // not read

    void Start() override;
    // Returns the picture's path, empty when there was nothing to frame.
    std::string CreateCube();
};
