#include "ui/EndWordAnimPopup.h"

#include "engine/core/Reflection.h"

EndWordAnimPopup* EndWordAnimPopup::Create() {
    return CreateFrom<EndWordAnimPopup>("EndWordAnimPopup");
}

ENGINE_TYPE(EndWordAnimPopup, "EndWordAnimPopup", EndPopupBase) {}
