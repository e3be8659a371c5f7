#include "ui/EndEmojiPopup.h"

#include "engine/core/Reflection.h"

EndEmojiPopup* EndEmojiPopup::Create() {
    return CreateFrom<EndEmojiPopup>("EndEmojiPopup");
}

ENGINE_TYPE(EndEmojiPopup, "EndEmojiPopup", EndPopupBase) {}
