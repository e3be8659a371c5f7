/*
 * Converts the button style between its record and JSON text. Reading starts from a fresh record
 * and overwrites just the fields whose key is present with the right type.
 */
#include "ui/DynamicButtonData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"

std::string DynamicButtonData::ToJson() {
    const DynamicButtonData d;
    return nlohmann::json{{"buttonText", d.buttonText},           {"buttonTextColor", d.buttonTextColor},
                          {"buttonSize", d.buttonSize},           {"buttonColor", d.buttonColor},
                          {"skipButtonDelay", d.skipButtonDelay}, {"skipButtonText", d.skipButtonText}}
        .dump();
}

std::optional<DynamicButtonData> DynamicButtonData::FromJson(const std::string& json) {
    // Text that fails to parse becomes a null document, so it takes the same exit as valid JSON
    // that is not an object.
    const nlohmann::json doc = engine::JsonRead::ParseLimited(json).value_or(nlohmann::json());
    if (!doc.is_object()) {
        engine::Log::Error("The dynamic button's style could not be read; the button keeps its look");
        return std::nullopt;
    }
    DynamicButtonData d;
    auto str = [&](const char* key, std::string& out) {
        if (auto it = doc.find(key); it != doc.end() && it->is_string()) out = it->get<std::string>();
    };
    auto num = [&](const char* key, float& out) {
        if (auto it = doc.find(key); it != doc.end() && it->is_number()) out = it->get<float>();
    };
    // The keys must match those written by ToJson. With buttonSize 1.2 and skipButtonDelay "5",
    // the size becomes 1.2 and the delay stays 3, since a string is no number.
    str("buttonText", d.buttonText);
    str("buttonTextColor", d.buttonTextColor);
    num("buttonSize", d.buttonSize);
    str("buttonColor", d.buttonColor);
    num("skipButtonDelay", d.skipButtonDelay);
    str("skipButtonText", d.skipButtonText);
    return d;
}
