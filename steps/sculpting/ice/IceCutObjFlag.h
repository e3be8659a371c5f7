#pragma once
// The groups of pieces of the two cuts. The second group's welding colliders stay off until its cut
// begins, so the first cut's stick cannot free them.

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

class IceCutObjSecondFlag : public IceCutObjFirstFlag {
public:
    void Start() override;
};
