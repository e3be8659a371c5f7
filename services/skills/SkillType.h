#pragma once
// The studio's upgradable skills.

#include <string>

enum class SkillType { Shop = 0, OfflineGains = 1, Canon = 2 };

std::string SkillTypeName(SkillType t);
