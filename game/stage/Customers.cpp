#include "game/stage/Customers.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Customers, "Customers", engine::Component) {
    t.Field("lookAtResultTransform", &Customers::lookAtResultTransform);
}
