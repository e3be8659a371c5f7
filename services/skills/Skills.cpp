/*
 * Loads, raises and stores the level of each defined skill. Awake builds savedSkills from the
 * definitions and PlayerPrefs, one entry per definition, each pointing into the skills list.
 * UpgradeSkill raises a level, tells the listeners and then saves. Levels count from 0, while the
 * lock ids that link them to the UnlockManager count from 1 and name the level to be bought.
 */
#include "services/skills/Skills.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/io/PlayerPrefs.h"
#include "services/unlocks/UnlockManager.h"

// These names are part of the PlayerPrefs keys and, in lower case, of the lock ids. Changing one
// would lose saved levels and break the match with unlock entries.
std::string SkillTypeName(SkillType t) {
    switch (t) {
        case SkillType::Shop:
            return "Shop";
        case SkillType::OfflineGains:
            return "OfflineGains";
        case SkillType::Canon:
            return "Canon";
    }
    return "Skill" + std::to_string(static_cast<int>(t));
}

std::string Skills::SkillModifier::ToString() const {
    if (name.empty()) return "UNASSIGNED";
    return name + " = " + engine::Format::CSharp("{0}", value);
}

std::string Skills::Skill::GetLockId(SkillType type, int level) {
    // One is added to reach the next level and one more because ids count from 1: Shop at level 0
    // gives "shop_2".
    return engine::ToLowerAscii(SkillTypeName(type)) + "_" + std::to_string(level + 2);
}

const Skills::SkillLevel* Skills::SavedSkill::GetSkillLevel() {
    if (!skill || skill->levels.empty()) return nullptr;
    // A stored level may exceed a list that has become shorter, so it is brought into range before
    // it is used as an index.
    ClampLevel();
    return &skill->levels[static_cast<size_t>(level)];
}

void Skills::SavedSkill::ClampLevel() {
    const int count = skill ? static_cast<int>(skill->levels.size()) : 0;
    // With 3 levels, a stored 7 becomes 2 and a negative value 0. The inner max keeps the upper
    // bound at 0 for an empty list, as clamp needs a bound no lower than 0.
    level = std::clamp(level, 0, std::max(0, count - 1));
}

bool Skills::SavedSkill::isUpgradable() const {
    // With 3 levels, 0 and 1 can still rise and 2 is maxed. The cast to int makes an empty list
    // give -1; unsigned arithmetic would wrap to a huge number and call it upgradable.
    return skill && level < static_cast<int>(skill->levels.size()) - 1;
}

std::string Skills::SavedSkill::GetLockId() const {
    return skill ? Skill::GetLockId(skill->skillType, level) : std::string();
}

bool Skills::SavedSkill::isUnlocked() const {
    UnlockManager* m = UnlockManager::Instance();
    // Asks about the lock of the next level, not the current one. Without an UnlockManager nothing
    // is locked.
    return !m || m->GetUnlockType(GetLockId(), UnlockManager::UnlockType::Unlocked) ==
                     UnlockManager::UnlockType::Unlocked;
}

void Skills::Awake() {
    savedSkills = Load(savePrefix);
}

// The entries point into skills, so that list must not grow, shrink or be reordered afterwards. A
// skill with no stored value starts at 0; the key for Shop with the default prefix is "s_Shop".
// Levels are taken as stored and clamped later by GetSkillLevel.
std::vector<Skills::SavedSkill> Skills::Load(const std::string& prefix) {
    std::vector<SavedSkill> out;
    out.reserve(skills.size());
    for (const Skill& s : skills)
        out.push_back({&s, engine::PlayerPrefs::GetInt(prefix + SkillTypeName(s.skillType), 0)});
    return out;
}

void Skills::Save(bool writeFile) {
    if (savedSkills.empty()) {
        engine::Log::Error("No skills to save");
        return;
    }
    for (const SavedSkill& s : savedSkills)
        engine::PlayerPrefs::SetInt(savePrefix + SkillTypeName(s.skill->skillType), s.level);
    // Passing false leaves the values set but not yet flushed, for a caller that saves later
    // itself.
    if (writeFile) engine::PlayerPrefs::Save();
}

const Skills::Skill* Skills::GetSkill(SkillType type) const {
    for (const Skill& s : skills)
        if (s.skillType == type) return &s;
    return nullptr;
}

Skills::SavedSkill* Skills::GetSavedSkill(SkillType type) {
    for (SavedSkill& s : savedSkills)
        if (s.skill && s.skill->skillType == type) return &s;
    return nullptr;
}

// Returns true only if the level went up. An unknown or null skill and a maxed one return false
// with no event and no save. It checks no price or lock; callers settle that first.
bool Skills::UpgradeSkill(const Skill* skill) {
    SavedSkill* saved = skill ? GetSavedSkill(skill->skillType) : nullptr;
    if (!saved) return false;
    const std::string name = SkillTypeName(skill->skillType);
    if (saved->level >= static_cast<int>(saved->skill->levels.size()) - 1) {
        engine::Log::Error("Skill: {} cannot be upgraded, it's maxed", name);
        return false;
    }
    ++saved->level;
    engine::Log::Info("Skill: {} was upgraded to level: {}", name, saved->level);
    // Listeners run after the level has changed, so they read the new one, and before the save.
    // OnModified comes first, which redraws the widgets ahead of the upgrade listeners.
    if (OnModified.HasSubscribers()) OnModified.Invoke(saved);
    if (OnUpgraded.HasSubscribers()) OnUpgraded.Invoke(saved);
    if (OnGlobalUpgraded.HasSubscribers()) OnGlobalUpgraded.Invoke(saved);
    Save(true);
    return true;
}

void Skills::ResetSkill(const Skill* skill) {
    SavedSkill* saved = skill ? GetSavedSkill(skill->skillType) : nullptr;
    if (!saved) return;
    // Nothing in the game resets a skill; the level stays, the widgets redraw.
    engine::Log::Info("Skill: {} was reset", SkillTypeName(skill->skillType));
    // The two upgrade events stay silent here, since no level was gained.
    if (OnModified.HasSubscribers()) OnModified.Invoke(saved);
    Save(true);
}

// These numbers must match the enum's values.
ENGINE_ENUM(SkillType, "SkillType", {"Shop", 0}, {"OfflineGains", 1}, {"Canon", 2});
ENGINE_STRUCT(Skills::SkillModifier, "Skills.SkillModifier") {
    t.Field("name", &Skills::SkillModifier::name);
    t.Field("value", &Skills::SkillModifier::value);
}
ENGINE_STRUCT(Skills::SkillLevel, "Skills.SkillLevel") {
    t.Field("modifiers", &Skills::SkillLevel::modifiers);
}
ENGINE_STRUCT(Skills::Skill, "Skills.Skill") {
    t.Field("skillType", &Skills::Skill::skillType);
    t.Field("levels", &Skills::Skill::levels);
}
// The saved levels are not registered: Awake rebuilds them from PlayerPrefs.
ENGINE_TYPE(Skills, "Skills", engine::Component) {
    t.Field("skills", &Skills::skills);
    t.Field("savePrefix", &Skills::savePrefix);
}
