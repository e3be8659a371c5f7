#pragma once
// Gives the materials of loaded bundles the shaders of this build.

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace Game {

class BundlesShadersPatcher {
public:
    static void PatchShaders(engine::GameObject* root);
    static void PatchShader(engine::Material* material);
};

}  // namespace Game
