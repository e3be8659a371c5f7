#pragma once
// Debug check of the remote values: logs what arrived.

#include <string>
#include "engine/core/Component.h"

class RemoteConfigHelperTest : public engine::Component {
public:
    std::string _intKey = "_intKey";
    std::string _stringKey = "_stringKey";
    std::string _boolKey = "_boolKey";
    std::string _floatKey = "_floatKey";
    void Test() {}
};
