#pragma once
// Turns the progress of the older, linear version of the game (a count of played levels) into the level
// selection record, once. It runs in the start-up scene, before the record is read in the main scene, so
// that the record does not write its empty copy over the converted one.

#include "engine/core/Component.h"
#include "meta/LevelCompleteData.h"

class WriteOldData : public engine::Component {
public:
    // Levels an older save may carry over.
    static constexpr int kMaxLevels = 54;

    void Start() override;
    // The record an older player with this many played levels continues with.
    static LevelCompleteData Convert(int playedLevels);
};
