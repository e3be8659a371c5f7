#pragma once
// The sticker step.

#include "game/flow/Step.h"

class StickerStep : public Game::Step {};
