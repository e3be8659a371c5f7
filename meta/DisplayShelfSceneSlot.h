#pragma once
// A slot of the 3D shelf in the studio: shows the kept piece's picture, hidden while empty.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class DisplayShelfSceneSlot : public engine::Component {
public:
    int SlotIndex = 0;
    engine::Ref<engine::MeshRenderer> BoundsRenderer;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateView();

private:
    std::shared_ptr<engine::Material> material_;
};
