#pragma once
// Revenge levels: a customer comes back asking for a prank piece for a relative; the level is played
// again and, instead of a rating, the customer laughs at the result before the menu returns.

#include "engine/core/Component.h"

class RevengeManager : public engine::Component {
public:
    static constexpr const char* kIndexKey = "RevengeIndex";
    // Revenge levels finished; chooses the request.
    static int revengeIndex();
    static void setRevengeIndex(int value);
    static RevengeManager* Find();
    float laughSeconds = 3.f;

    void Awake() override;
    void OnDestroy() override;
    void StartRevenge();
    void RevengeEnd();
    void NextLevel();
    static void GlowShowOnLight();
};
