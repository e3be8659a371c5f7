#pragma once
// glTF 2.0 import (.gltf with its buffers, or .glb) into engine meshes.
// Converted to the engine's left-handed space by mirroring X (positions, normals, tangents, node
// placements, bind poses); V is flipped so UV (0,0) is the bottom left of the image.
// Each glTF mesh becomes one Mesh; its primitives become sub-meshes. Morph targets become blend
// shapes with one frame at weight 100; skins give bone weights and bind poses.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace engine {

struct GltfNode {
    std::string name;
    int parent = -1;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    int mesh = -1;  // index into GltfModel::meshes
    int skin = -1;  // index into GltfModel::skins
};

struct GltfSkin {
    std::string name;
    std::vector<int> joints;  // node indices, in bone order
    int skeleton = -1;
};

struct GltfModel {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<GltfNode> nodes;
    std::vector<GltfSkin> skins;
    std::vector<int> roots;  // nodes of the default scene without parents
};

// Loads a .gltf or .glb file. External buffers must sit in the file's folder or below it.
// nullopt (with the reason in *error and the log) on any failure.
std::optional<GltfModel> LoadGltf(const std::string& path, std::string* error = nullptr);
// From bytes; `baseDir` resolves external buffers (empty: none allowed).
std::optional<GltfModel> LoadGltfFromMemory(std::span<const uint8_t> bytes, const std::string& baseDir,
                                            std::string* error = nullptr);

// The first mesh of a file, named after it; null (logged) on failure.
std::shared_ptr<Mesh> LoadGltfMesh(const std::string& path);

// Registers the loader for ".gltf" and ".glb" with Resources (first mesh of the file).
void RegisterGltfLoader();

}  // namespace engine
