#pragma once
// Clay steps and the repeat-customer store: what the level flow and the start-up pass use of them.

#include <string>

#include "game/flow/Step.h"

class CinematicStep : public Game::Step {
public:
    static inline int CanDeformMinLevel = 8;
    static inline bool TapMold = false;
    static inline int SelectDoughMinLevel = 1;
};

class ShowStep : public Game::Step {
public:
    static inline int DeformMinLevel = 4;
    static inline bool AutoNext = true;
};

class BakeClayStep : public Game::Step {
public:
    // Prepares the variant chosen by the baking switch.
    virtual void SetModel() {}
};

class RepairSculptureUtility {
public:
    static inline bool canRecordRegularCustomer = false;
    static inline bool DebugRepeatCustomer = false;
    static inline int repeatCustomerCount = 0;
    // The stored piece of the returning customer, when one is due.
    static inline bool repeatCustomerReady = false;
    static inline int storedLevelIndex = 0;
    static inline std::string storedLevelResource;

    static bool RepeatCustomerReady() { return repeatCustomerReady; }
};
