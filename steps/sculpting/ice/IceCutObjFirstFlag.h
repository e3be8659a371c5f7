#pragma once
// The pieces the first cut frees; their welding colliders switch on when that cut begins.

#include <vector>

#include "engine/core/Component.h"

class IceCutPiece;

class IceCutObjFirstFlag : public engine::Component {
public:
    void Init();
    const std::vector<engine::Ref<IceCutPiece>>& Pieces() const { return m_pieces; }

protected:
    void Collect();
    std::vector<engine::Ref<IceCutPiece>> m_pieces;
    bool collected = false;
};
