// The end of a revenge level hands the studio back in daylight when its piece's show turned the light off.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "meta/RevengeManager.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/GlowNailLight.h"
#include "ui/UIManager.h"

using engine::GameObject;
using Game::GameManager;

namespace {

// Builds a studio whose last show ended in the dark, ends a revenge level with NextLevel and looks
// at whether daylight came back. The constructor wires a UIManager to its HUD pieces and adds a
// nail light; DarkShow then puts the flags, the HUD and the nail into night, and HudBack reads the
// HUD afterwards. The glow and level flags are static, so the destructor resets them and each case
// starts from the same state.
struct RevengeLight {
    engine::World world;
    UIManager* ui = nullptr;
    GlowNailLight* nail = nullptr;
    RevengeManager* revenge = nullptr;
    // The two colours differ, so the fade's target alone tells whether the nail is heading for day
    // or night.
    const engine::Color day{0.9f, 0.8f, 0.2f, 1.f}, night{0.1f, 0.1f, 0.3f, 1.f};

    RevengeLight() {
        ui = GameObject::Create("UI")->AddComponent<UIManager>();
        auto piece = [&](const char* name) {
            return GameObject::Create(name, ui->GetTransform())->GetTransform();
        };
        ui->StepUI = piece("StepUI");
        ui->HomeBtnUI = piece("Home");
        ui->CoinUI = piece("Coins");
        ui->VIPUI = piece("Vip");
        nail = GameObject::Create("Nail")->AddComponent<GlowNailLight>();
        nail->fade.day_col = day;
        nail->fade.night_col = night;
        revenge = GameObject::Create("RevengeManager")->AddComponent<RevengeManager>();
    }
    ~RevengeLight() {
        GlowDataManager::Glow_For_RV = 0;
        GlowDataManager::haveglowClay = false;
        GlowDataManager::isOnLight = true;
        GameManager::isRevengeLevel = false;
    }
    // The piece's show ended in the dark: the HUD stepped aside and the glow surfaces went to night.
    void DarkShow(bool glowOffered, bool glowClay) {
        // The switch and the piece's glow clay are set apart from each other, because the light
        // should return only when both are on.
        GlowDataManager::Glow_For_RV = glowOffered ? 1 : 0;
        GlowDataManager::haveglowClay = glowClay;
        GlowDataManager::isOnLight = false;
        ui->LightOff();
        nail->OnLightOff();
    }
    bool HudBack() const {
        for (engine::Transform* t : {ui->StepUI.Get(), ui->HomeBtnUI.Get(), ui->CoinUI.Get()})
            if (!t->GetGameObject()->IsActiveSelf()) return false;
        // The VIP piece is judged by its scale, not by being active like the other three: back
        // means full size.
        return ui->VIPUI->GetLocalScale() == engine::Vec3(1.f);
    }
};

TEST(RevengeLightTest, TheLightComesBackAfterAGlowShowOnly) {
    const struct {
        const char* name;
        bool glowOffered, glowClay, lightBack;
    } cases[] = {
        {"glow clay shown in the dark", true, true, true},
        {"glow switch off", false, true, false},
        {"no glow on the piece", true, false, false},
    };
    for (const auto& c : cases) {
        // A new scene for each row; the old one's destructor has reset the flags by then.
        RevengeLight s;
        s.DarkShow(c.glowOffered, c.glowClay);
        GameManager::isRevengeLevel = true;
        s.revenge->NextLevel();
        // The revenge flag is cleared in each case, whether or not the light comes back.
        EXPECT_FALSE(GameManager::isRevengeLevel) << c.name;
        EXPECT_EQ(GlowDataManager::isOnLight, c.lightBack) << c.name;
        EXPECT_EQ(s.HudBack(), c.lightBack) << c.name;
        // This compares the colour the fade is heading for, not the one reached, so the world
        // needs no steps.
        EXPECT_EQ(s.nail->fade.target_col == s.day, c.lightBack) << c.name;
    }
}

}  // namespace
