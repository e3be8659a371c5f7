#pragma once
// Exports a mesh as OBJ text, for checking a generated piece in a modelling tool.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class MeshFilter;
}

class Test_Mesh : public engine::Component {
public:
    // Vertices scaled per axis; the design's UVs carry the material's main texture offset and scale, the
    // logo's (second sub-mesh) stay raw; faces one-based with the winding reversed.
    static std::string MeshToString(engine::MeshFilter* filter, const engine::Vec3& scale);
};
