#pragma once
// Lists the customers' names from their animators, for the level tables.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

class CustomersListHelper : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> animators;
    std::vector<std::string> converted;

    // Each set animator's object name, trimmed and lower-cased.
    void Convert();
};
