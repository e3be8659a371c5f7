/*
 * Keeps definitions apart from progress: skills is set from outside, savedSkills is built from it
 * in Awake, and each saved entry borrows a pointer to its definition. Listeners learn of changes
 * through the events, which pass that entry.
 */
#pragma once
// Each studio skill's definition (levels, each a list of named values) and its saved level.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/skills/SkillType.h"

class Skills : public engine::Component {
public:
    struct SkillModifier {
        std::string name;
        float value = 0.f;
        std::string ToString() const;
    };
    struct SkillLevel {
        std::vector<SkillModifier> modifiers;
    };
    struct Skill {
        SkillType skillType = SkillType::Shop;
        std::vector<SkillLevel> levels;
        std::string ToString() const { return SkillTypeName(skillType); }
        static std::string GetLockId(SkillType type, int level);
    };
    struct SavedSkill {
        // Points into Skills::skills and does not own it, so it is valid as long as that list is
        // not reallocated.
        const Skill* skill = nullptr;
        // Zero-based index into the definition's levels.
        int level = 0;
        // Null if there are no levels; otherwise it clamps level first.
        const SkillLevel* GetSkillLevel();
        void ClampLevel();
        bool isUpgradable() const;
        std::string GetLockId() const;
        bool isUnlocked() const;
    };

    std::vector<Skill> skills;
    std::string savePrefix = "s_";
    engine::Event<SavedSkill*> OnModified;
    engine::Event<SavedSkill*> OnUpgraded;
    // Static, so a listener hears upgrades from any Skills component without holding one.
    static inline engine::Event<SavedSkill*> OnGlobalUpgraded;

    void Awake() override;
    std::vector<SavedSkill> Load(const std::string& prefix);
    void Save(bool writeFile);
    const Skill* GetSkill(SkillType type) const;
    SavedSkill* GetSavedSkill(SkillType type);
    bool UpgradeSkill(const Skill* skill);
    void ResetSkill(const Skill* skill);
    const std::vector<SavedSkill>& SavedSkills() const { return savedSkills; }

private:
    std::vector<SavedSkill> savedSkills;
};
