#pragma once
// One attached part of a stored piece: what it was loaded from and where it and its receiver sat.

#include <string>

#include <nlohmann/json.hpp>
#include "engine/math/Types.h"

struct RepeatCustomerBodyData {
    std::string modelSaveMeshPath;
    std::string modelBundlePath;
    std::string modelBundleName;
    engine::Vec3 modelLocalPosition{0.f};
    engine::Vec3 modelLocalEulerAngles{0.f};
    engine::Vec3 modelLocalScale{1.f};
    std::string snapReceiverName;
    engine::Vec3 snapReceiverLocalPosition{0.f};
    engine::Vec3 snapReceiverLocalEulerAngles{0.f};
    engine::Vec3 snapReceiverLocalScale{1.f};

    nlohmann::ordered_json ToJson() const;
    // Missing or mistyped members keep their defaults.
    static RepeatCustomerBodyData FromJson(const nlohmann::json& v);
};
