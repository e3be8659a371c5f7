// The launcher's projectile follows the launcher skill's level; a level past the list keeps the last.

#include "steps/decorating/CanonUpgrades.h"
#include "tests/services/EconomyWorld.h"

namespace {

using Launcher = economy_unit::EconomyWorld;

TEST_F(Launcher, TheProjectileIsTheTemplateOfTheForcedOrFallbackLevel) {
    std::vector<engine::Ref<engine::GameObject>> balls;
    for (const char* n : {"Small", "Big"})
        balls.push_back(engine::GameObject::Create(n));
    engine::GameObject* go = engine::GameObject::Create("Launcher");
    go->SetActive(false);
    auto* c = go->AddComponent<CanonUpgrades>();
    c->prefabs = balls;
    go->SetActive(true);  // no game controller: level 0
    EXPECT_EQ(c->toLaunch.Get(), balls[0].Get());
    const std::pair<int, int> cases[] = {{1, 1}, {7, 1}, {-5, 0}};
    for (const auto& [forced, expected] : cases) {
        go->SetActive(false);
        c->DEBUGForceLevel = forced;
        go->SetActive(true);
        EXPECT_EQ(c->toLaunch.Get(), balls[static_cast<size_t>(expected)].Get()) << forced;
    }
}

}  // namespace
