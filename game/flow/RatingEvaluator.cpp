/*
 * Groups a level's steps by scoring type, averages each group into 0..1 and turns the three
 * averages into stars. Evaluate also writes the values back through its reference parameters,
 * raising some to a full 1 once they pass. A type with no counting step logs an error and averages
 * 0.
 */
#include "game/flow/RatingEvaluator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "game/flow/GameManager.h"
#include "game/flow/Step.h"
#include "game/flow/Steps.h"
#include "services/startup/switches/ABTest2_7_0.h"

namespace Game {

const char* RatingEvaluator::ScoringTypeName(ScoringType type) {
    switch (type) {
        case ScoringType::Ressemblance:
            return "Ressemblance";
        case ScoringType::Art:
            return "Art";
        case ScoringType::Color:
            return "Color";
        default:
            return "None";
    }
}

std::vector<Step*> RatingEvaluator::GetStepsFor(Steps* steps, ScoringType scoringType,
                                                bool showErrorOnEmpty) {
    std::vector<Step*> out;
    if (steps)
        for (const auto& ref : steps->steps) {
            Step* s = ref.Get();
            if (s && s->scoringType == scoringType && s->GetScore() != -1) out.push_back(s);
        }
    if (out.empty() && showErrorOnEmpty)
        engine::Log::Error(
            std::string("Cannot find ") + ScoringTypeName(scoringType) +
            " scoring type in steps of: " + (steps ? steps->GetGameObject()->GetName() : "none"));
    return out;
}

float RatingEvaluator::GetAverageScoreValue(const std::vector<Step*>& steps) {
    if (steps.empty()) return 0.f;
    double sum = 0;
    for (Step* s : steps)
        sum += s->GetScore();
    // Rounding up happens on the 0..100 scale: scores 50 and 51 average 50.5, become 51 and return
    // 0.51, which just meets the default minRessemblance.
    const double mean = std::ceil(sum / static_cast<double>(steps.size()));
    return engine::Mathf::Clamp01(static_cast<float>(mean / 100.0));
}

int RatingEvaluator::Evaluate(Steps* steps, float& ressemblanceValue, float& artValue, float& colorValue) {
    const float r = GetAverageScoreValue(GetStepsFor(steps, ScoringType::Ressemblance, true));
    ressemblanceValue = r >= minRessemblance ? 1.f : r;
    artValue = GetAverageScoreValue(GetStepsFor(steps, ScoringType::Art, true));
    colorValue = GetAverageScoreValue(GetStepsFor(steps, ScoringType::Color, true));
    const bool firstLevel = GameManager::inst && GameManager::inst->GetCurrentLevel() == 0;
    // The waivers apply on level index 0 only, and only after the likeness has passed. They must
    // run before the stars are counted, because they work by filling the values the count reads.
    if (firstLevel && ABTest2_7_0::IsOneLevelSkip() && ressemblanceValue == 1.f) {
        if (ABTest2_7_0::IsSkipSpray()) colorValue = 1.f;
        if (ABTest2_7_0::IsSkipAccessories()) artValue = 1.f;
    }
    int stars = 0;
    if (ressemblanceValue >= 1.f) ++stars;
    // Art has no lower pass mark, so it needs a full 1; scores 99 and 100 still get there, as 99.5
    // rounds up to 100.
    if (artValue >= 1.f) ++stars;
    if (colorValue >= minColorValueForVictory) {
        ++stars;
        // Filled only after the test: with the default mark, a colour value of 0.5 earns the star
        // and is reported as 1, while 0.49 is reported unchanged.
        colorValue = 1.f;
    }
    return stars;
}

}  // namespace Game
