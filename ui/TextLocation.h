#pragma once
// A static caption looked up once in the "global" texts, with the designer's own words when the key has
// no translation; "\n" in either becomes a line break.

#include <string>

#include "engine/core/Component.h"

class TextLocation : public engine::Component {
public:
    std::string location;
    std::string oldMessage;

    void Start() override;
    // The caption for a key as shown: the translation, else the fallback.
    static std::string Resolve(const std::string& key, const std::string& fallback);
};
