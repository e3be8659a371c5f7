#pragma once
// Painting by drag: the events it raises.

#include "engine/core/Event.h"

class DragPaint {
public:
    static inline engine::Event<bool, bool, bool> OnGlobalPaintingReal;
    static inline engine::Event<> OnStartPaint;
};
