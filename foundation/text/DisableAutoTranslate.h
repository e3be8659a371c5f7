#pragma once
// Marks a text that must be left alone (a number, a name filled by code).

#include "engine/core/Component.h"

namespace Brae::UI {

class DisableAutoTranslate : public engine::Component {};

}  // namespace Brae::UI
