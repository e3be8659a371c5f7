#pragma once
// The root of an ice block template, with the pieces the second cut pushes aside before it starts.

#include <vector>

#include "engine/core/Component.h"

class IceCutPiece;

class IceObject : public engine::Component {
public:
    std::vector<engine::Ref<IceCutPiece>> m_offsetIceCutPieces;
};
