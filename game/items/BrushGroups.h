/*
 * Declares the colour groups and the one instance through which other code finds them. A
 * registered brush joins the nearest group within the tolerances or founds a new one, and its
 * group is later looked up by the brush's name.
 */
#pragma once
// Gathers brushes of similar colour into groups that share one id (one lock, one price).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/items/BrushItem.h"

class BrushGroups : public engine::Component {
public:
    struct BrushGroup {
        std::string id;
        engine::Color color{1.f, 1.f, 1.f, 1.f};
        bool subtractive = false;
        std::vector<engine::Ref<BrushItem>> brushes;
        Glitter glitter = Glitter::None;

        // Compares by pointer, not by name or colour.
        bool Contains(const BrushItem* brush) const;
        void AddBrush(BrushItem* brush);
        void Remove(const BrushItem* brush);
        bool BelongsToGroup(const engine::Color& c, float hueTolerance, float saturationTolerance,
                            float brightnessTolerance, float& distance) const;
    };

    // Largest differences in hue, saturation and brightness, each tested on its own, so one
    // channel too far off rules a group out.
    float hueTolerance = 0.1f;
    float saturationTolerance = 0.15f;
    float brightnessTolerance = 0.125f;
    std::vector<BrushGroup> groups;
    static inline BrushGroups* inst = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void RegisterBrushes(const std::vector<engine::Ref<BrushItem>>* brushes);
    void RegisterBrush(BrushItem* brush);
    const BrushGroup* FindGroupByBrushName(const std::string& name) const;
};
