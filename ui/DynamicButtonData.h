#pragma once
// The look of a remotely styled button, as its JSON record.

#include <optional>
#include <string>

struct DynamicButtonData {
    std::string buttonText;
    std::string buttonTextColor;
    float buttonSize = 1.f;
    std::string buttonColor;
    float skipButtonDelay = 3.f;
    std::string skipButtonText;

    // The JSON text of a fresh record.
    static std::string ToJson();
    // Missing keys keep a fresh record's values; text that is not a JSON object gives none.
    static std::optional<DynamicButtonData> FromJson(const std::string& json);
};
