/*
 * Registers one field each of Customers and Portrait with reflection, under the field's own name.
 */
#include "game/stage/Stage.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Customers, "Customers", engine::Component) {
    t.Field("lookAtResultTransform", &Customers::lookAtResultTransform);
}
ENGINE_TYPE(Portrait, "Portrait", engine::Component) {
    t.Field("notepad", &Portrait::notepad);
}
