#pragma once
// Turns the scores of a level's steps into the customer's rating: three values 0..1 and 0..3 stars.

#include <vector>

#include "game/flow/Step.h"

namespace Game {

class Steps;

class RatingEvaluator {
public:
    static inline float minColorValueForVictory = 0.5f;
    // Kept for the tuning tables; the rating does not read it.
    static inline float minRatingForOneStar = 0.42f;
    static inline float minRessemblance = 0.51f;

    static int Evaluate(Steps* steps, float& ressemblanceValue, float& artValue, float& colorValue);
    // The steps of that scoring type that count (score not -1), in list order.
    static std::vector<Step*> GetStepsFor(Steps* steps, ScoringType scoringType, bool showErrorOnEmpty);
    // Mean score rounded up, as 0..1.
    static float GetAverageScoreValue(const std::vector<Step*>& steps);
    static const char* ScoringTypeName(ScoringType type);
};

}  // namespace Game
