#include "steps/decorating/StickerStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(StickerStep, "StickerStep", Game::Step) {}
