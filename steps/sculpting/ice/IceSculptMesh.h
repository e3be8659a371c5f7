#pragma once
// Marks the ice sculpture's mesh: on ice levels the customer stage and the end photo look for it.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class IceSculptMesh : public engine::Component {
public:
    engine::Ref<engine::Transform> center;
};
