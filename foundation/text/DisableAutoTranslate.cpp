/*
 * Registers the marker component AutoTranslate looks for; it has no fields.
 */
#include "foundation/text/DisableAutoTranslate.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Brae::UI::DisableAutoTranslate, "Brae.UI.DisableAutoTranslate", engine::Component) {}
