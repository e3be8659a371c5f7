#pragma once
// The rig that photographs a finished piece for the shelf: a square picture on a clear background,
// framed on the piece's bounds.

#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class DisplayShelfShoot : public engine::Component {
public:
    static constexpr int kSize = 512;
    engine::Ref<engine::Transform> modelsRoot;
    engine::Ref<engine::Camera> mainCamera;

    // A copy of the rig far above the studio, shooting the piece into the file; none without the rig.
    static DisplayShelfShoot* CreateDisplayShelfShoot(engine::GameObject* pieceRoot, const std::string& path);
    // Renders the camera into a 512 x 512 picture (white, fully transparent where nothing is) as PNG.
    static bool CaptureTransparentBackground(engine::Camera& camera, const std::string& path);
    void Shoot(engine::GameObject* pieceRoot, const std::string& path);

private:
    engine::Coroutine ShootCR(std::string path);
    void PutBack();

    engine::Ref<engine::GameObject> headRoot;
    engine::Ref<engine::Transform> oldParent;
    engine::Vec3 oldPosition{0.f}, oldEur{0.f}, oldSize{1.f};
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> children_;
};
