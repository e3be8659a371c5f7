#pragma once
// The level selection record: the selected level and the completed ones.

#include "engine/core/Component.h"
#include "meta/LevelCompleteData.h"

class LevelSelectionManager : public engine::Component {
public:
    static inline LevelSelectionManager* inst = nullptr;
    int SelectionScreenLevel = 0;
    bool showLevelSelectionScreen = false;
    LevelCompleteData levelCompleteData;

    void Awake() override;
    void OnDestroy() override;
    void AddCompleteLevel(int index);
    // The next level to offer after index: cyclic, skipping completed levels unless all are.
    int GetNextLevel(int index) const;
    void SaveData();
    void LoadData();
};
