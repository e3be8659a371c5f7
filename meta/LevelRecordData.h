#pragma once
// One piece kept on the display shelf: the level it was made on and what it sells for. Its folder, named
// after its key, holds "data.json" and the picture "icon.png".

#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include "steps/sculpting/clay/KeptPieceLevel.h"

class LevelRecordData : public KeptPieceLevel {
public:
    std::string savekey;
    int levelMode = 0;
    // Placed body parts to re-attach on a rebuild, kept as stored.
    nlohmann::ordered_json body = nlohmann::ordered_json::array();
    int reward = 0;

    // A fresh random 128-bit key as 32 lower-case hex digits in groups of 8-4-4-4-12.
    static std::string NewKey();
    nlohmann::ordered_json ToJson() const;
    // None (logged) when the text is not a record or its key is not a key.
    static std::optional<LevelRecordData> FromJson(const std::string& text, const std::string& where);
    // Writes "data.json" in the record's folder, creating it; false (logged) when the key is refused.
    bool SaveJson() const;
};
