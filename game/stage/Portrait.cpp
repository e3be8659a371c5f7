#include "game/stage/Portrait.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Portrait, "Portrait", engine::Component) {
    t.Field("notepad", &Portrait::notepad);
}
