#pragma once
// Marks the object whose children are the ice block's breakable chunks, and finds their neighbours.

#include <vector>

#include "engine/core/Component.h"

class IceBrokenControl;

class IceBrokenPieceFlag : public engine::Component {
public:
    static constexpr float kNeighbourDistance = 0.3f;

    int ChildCount() const;
    std::vector<IceBrokenControl*> Chunks() const;
    // Stores every chunk's neighbours (chunks nearer than the neighbour distance).
    void GeneratorBrokenControllerNeighboorData();
    static void CalculateNeighboor(IceBrokenControl* chunk, const std::vector<IceBrokenControl*>& all);
};
