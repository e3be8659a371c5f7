#include "devtools/CustomersListHelper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <cctype>

void CustomersListHelper::Convert() {
    if (animators.empty()) return;
    std::vector<std::string> names;
    for (const auto& a : animators) {
        if (!a) continue;
        std::string n = a->GetGameObject()->GetName();
        const auto first = n.find_first_not_of(" \t\r\n");
        const auto last = n.find_last_not_of(" \t\r\n");
        n = first == std::string::npos ? std::string() : n.substr(first, last - first + 1);
        for (char& c : n)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(n);
    }
    converted = std::move(names);
}

ENGINE_TYPE(CustomersListHelper, "CustomersListHelper", engine::Component) {
    t.Field("animators", &CustomersListHelper::animators);
    t.Field("converted", &CustomersListHelper::converted);
    t.Method("Convert", &CustomersListHelper::Convert);
}
