#include "meta/MiniGameRewardUI.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(MiniGameRewardUI, "MiniGameRewardUI", engine::Component) {}
