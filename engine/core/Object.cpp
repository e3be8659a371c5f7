/*
 * Hands out ids from a counter and ties each object to a control block that destruction clears.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : id_(g_nextInstanceId++), control_(std::make_shared<ObjectControl>()) {
    control_->object = this;
}

Object::~Object() {
    MarkDestroyed();
}

std::string CloneName(const std::string& name) {
    std::string out;
    // Seven is the length of the suffix.
    out.reserve(name.size() + 7);
    out.append(name);
    out.append("(Clone)");
    return out;
}

}  // namespace engine
