#pragma once
// Revenge levels.

#include "engine/core/Component.h"

class RevengeManager : public engine::Component {
public:
    static int revengeIndex();
};
