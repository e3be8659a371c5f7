/*
 * Convert turns the animators' object names into the converted list, replacing the earlier result;
 * reflection exposes the method and both lists by name.
 */
#include "devtools/CustomersListHelper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"

#include <cctype>

void CustomersListHelper::Convert() {
    // An empty list leaves the earlier result in place.
    if (animators.empty()) return;
    std::vector<std::string> names;
    for (const auto& a : animators) {
        // Unset entries are dropped, so positions in converted need not match those in animators.
        if (!a) continue;
        names.push_back(engine::ToLowerAscii(engine::TrimBlanks(a->GetGameObject()->GetName())));
    }
    converted = std::move(names);
}

ENGINE_TYPE(CustomersListHelper, "CustomersListHelper", engine::Component) {
    t.Field("animators", &CustomersListHelper::animators);
    t.Field("converted", &CustomersListHelper::converted);
    t.Method("Convert", &CustomersListHelper::Convert);
}
