#pragma once
// What both mesh splitters offer: cap UV settings, the cut, and closing the cut faces.

#include "engine/math/Types.h"

namespace MeshSplitting {

class IMeshSplitter {
public:
    virtual ~IMeshSplitter() = default;
    virtual void SetCapUV(bool useCapUV, bool customUV, engine::Vec2 uvMin, engine::Vec2 uvMax) = 0;
    virtual void MeshSplit() = 0;
    virtual void MeshCreateCaps() = 0;
};

}  // namespace MeshSplitting
