// Studio skills: levels, saving, the upgrade button through the purchase intent, the decoration event,
// and the studio view's upgrade effects.

#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/stage/Shop.h"
#include "services/skills/SkillWidget.h"
#include "services/unlocks/LockWidget.h"
#include "tests/services/EconomyWorld.h"

namespace {

using economy_unit::Entry;

// Builds a Skills component with three skill types, each with the same number of levels. Levels
// count from 0, so MakeSkills(4) gives levels 0 to 3.
class Studio : public economy_unit::EconomyWorld {
protected:
    Skills* MakeSkills(int levels) {
        engine::GameObject* go = engine::GameObject::Create("Skills");
        // The list has to be filled before the object is switched on, since saved levels are
        // matched against it from then on.
        go->SetActive(false);
        auto* s = go->AddComponent<Skills>();
        for (SkillType t : {SkillType::Shop, SkillType::OfflineGains, SkillType::Canon}) {
            Skills::Skill skill;
            skill.skillType = t;
            // Each level carries one value "v" of ten times its index: 0, 10, 20 and 30 for four
            // levels.
            for (int i = 0; i < levels; ++i)
                skill.levels.push_back({{{"v", 10.f * static_cast<float>(i)}}});
            s->skills.push_back(skill);
        }
        go->SetActive(true);
        return s;
    }
};

TEST_F(Studio, SkillsGrowOneLevelAtATimeUpToTheLastAndAreSaved) {
    Skills* s = MakeSkills(4);
    const Skills::Skill* shop = s->GetSkill(SkillType::Shop);
    // Four levels allow three upgrades, from 0 to 3. Each one must reach the disk under "s_" plus
    // the type name before the next is made.
    for (int expected = 1; expected <= 3; ++expected) {
        EXPECT_TRUE(s->UpgradeSkill(shop));
        EXPECT_EQ(s->GetSavedSkill(SkillType::Shop)->level, expected);
        EXPECT_EQ(Disk("s_Shop"), expected);
    }
    engine::Log::Capture log;
    // Level 3 is the last index, so the call is refused, logged, and leaves the level where it
    // was.
    EXPECT_FALSE(s->UpgradeSkill(shop));
    EXPECT_TRUE(log.Contains("Skill: Shop cannot be upgraded, it's maxed"));
    EXPECT_EQ(s->GetSavedSkill(SkillType::Shop)->level, 3);
    EXPECT_FALSE(s->GetSavedSkill(SkillType::Shop)->isUpgradable());
    // The id is the type name in lower case and the level plus 2, so level 0 asks for entry 2. The
    // widget test below relies on the same step with "shop_2".
    EXPECT_EQ(Skills::Skill::GetLockId(SkillType::OfflineGains, 0), "offlinegains_2");
}

TEST_F(Studio, AStoredLevelPastTheLastReadsAsTheLast) {
    // Stored before MakeSkills, because the level is read when the component comes up. Three
    // levels end at index 2, so 9 is out of range.
    engine::PlayerPrefs::SetInt("s_Canon", 9);
    Skills* s = MakeSkills(3);
    Skills::SavedSkill* canon = s->GetSavedSkill(SkillType::Canon);
    ASSERT_NE(canon->GetSkillLevel(), nullptr);
    EXPECT_EQ(canon->level, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("s_Canon", 0), 9);  // clamped in memory only
}

TEST_F(Studio, TheUpgradeButtonPaysThroughTheIntentAndSendsTheDecorationEvent) {
    engine::GameObject::Create("Text")->AddComponent<Brae::Txt::TextManager>();
    // Only the entry for the first upgrade exists. The second upgrade, which needs "shop_3", finds
    // none.
    Unlocks({Entry("shop_2", 0, Currency::Coin, 40)});
    Skills* s = MakeSkills(4);
    std::vector<std::string> events;
    // Only number 2 has a name here, so "floor" in the event shows that the number from the lock
    // id was the one passed on.
    GameHooks::Get().shopItemTypeName = [](int n) {
        return n == 2 ? std::string("floor") : std::string("None");
    };
    GameHooks::Get().storeDecoration = [&](const std::string& kind, const std::string& pay, int n,
                                           int amount) {
        events.push_back(kind + " " + pay + " " + std::to_string(n) + " " + std::to_string(amount));
    };
    engine::GameObject* go = engine::GameObject::Create("Widget", Canvas()->GetTransform());
    // The widget gets its skills, button and level text while the object is off, so all three are
    // set when it first becomes active.
    go->SetActive(false);
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* w = go->AddComponent<SkillWidget>();
    w->skills = s;
    w->upgrade = button;
    w->level = engine::GameObject::Create("Level", go->GetTransform())->AddComponent<engine::ui::Text>();
    go->SetActive(true);
    Frames(1);

    // The intent decides: refused leaves the level, granted upgrades.
    std::function<void()> grant;
    // The listener keeps the approval callback instead of calling it, so the test can look at the
    // state between the tap and the approval.
    auto token = SkillWidget::OnUpgradeIntent.Add(
        [&](std::string id, std::function<void()> ok, SkillWidget::FailureCallback) {
            EXPECT_EQ(id, "shop_2");
            grant = ok;
        });
    button->Press();
    // The tap alone changes nothing: with a listener present the level moves only when the
    // callback runs.
    EXPECT_EQ(s->GetSavedSkill(SkillType::Shop)->level, 0);
    ASSERT_TRUE(grant);
    grant();
    EXPECT_EQ(s->GetSavedSkill(SkillType::Shop)->level, 1);
    // The parts are the name for number 2, the currency, the number itself and the price of 40
    // from the unlock entry.
    EXPECT_EQ(events, std::vector<std::string>{"floor coins 2 40"});
    // Removed here both because the handler writes to locals and because the next tap must find no
    // listener.
    SkillWidget::OnUpgradeIntent.Remove(token);

    // Without a listener the tap upgrades at once; a missing shop entry only skips the event.
    engine::Log::Capture log;
    button->Press();
    EXPECT_EQ(s->GetSavedSkill(SkillType::Shop)->level, 2);
    EXPECT_TRUE(log.Contains("没有找到对应的item"));
    EXPECT_EQ(events.size(), 1u);
    // The level is 2 counted from 0, and the label shows it counted from 1.
    EXPECT_EQ(w->level->GetText(), "LEVEL 3");
}

// Adds a Shop view with one hidden object per decoration, so a test can tell from the active flags
// what the room shows.
class StudioView : public Studio {
protected:
    Shop* MakeShop(Skills* s, int pieces) {
        engine::GameObject* camGo = engine::GameObject::Create("Cam");
        camGo->AddComponent<engine::Camera>();
        engine::GameObject* go = engine::GameObject::Create("Shop");
        go->SetActive(false);
        auto* shop = go->AddComponent<Shop>();
        shop->cam = camGo->GetComponent<engine::Camera>();
        // Short blends and waits let two whole upgrade animations finish within the three seconds
        // the test runs.
        shop->camBlendDuration = shop->camBlendBackDuration = 0.2f;
        shop->upgradeLookatDelay = 0.1f;
        shop->upgradeLookatWait = 0.2f;
        shop->visualUpgrades.resize(static_cast<size_t>(pieces));
        // Slot 0 stays empty because level 0 has no decoration. Piece i therefore stands for level
        // i.
        for (int i = 1; i < pieces; ++i) {
            engine::GameObject* piece = engine::GameObject::Create("Piece" + std::to_string(i));
            piece->SetActive(false);
            shop->visualUpgrades[static_cast<size_t>(i)].toActivate.push_back(piece);
        }
        shop->skills = s;
        go->SetActive(true);
        return shop;
    }
    // Reads the first object of slot i, so i must be at least 1 and below the piece count: slot 0
    // has no object to read.
    static bool Shown(Shop* shop, int i) {
        return shop->visualUpgrades[static_cast<size_t>(i)].toActivate[0]->IsActiveSelf();
    }
};

TEST_F(StudioView, TheStudioShowsEveryDecorationBoughtAndAnimatesOneAtATime) {
    // With level 1 saved beforehand, piece 1 is visible as soon as the shop is switched on, with
    // no animation.
    engine::PlayerPrefs::SetInt("s_Shop", 1);
    Skills* s = MakeSkills(4);
    Shop* shop = MakeShop(s, 4);
    EXPECT_TRUE(Shown(shop, 1));
    EXPECT_FALSE(Shown(shop, 2));
    std::vector<bool> edges;
    auto token = Shop::OnUpgrading.Add([&](bool on) { edges.push_back(on); });
    // Two upgrades in a row, to levels 2 and 3, before any frame runs. The second arrives while
    // the first has not been shown yet.
    s->UpgradeSkill(s->GetSkill(SkillType::Shop));
    s->UpgradeSkill(s->GetSkill(SkillType::Shop));
    Frames(3);
    EXPECT_TRUE(shop->isUpgrading());
    world().RunFor(3.f);
    EXPECT_FALSE(shop->isUpgrading());
    // Two separate on/off pairs. Overlapping animations would give true, true, or a single pair.
    EXPECT_EQ(edges, (std::vector<bool>{true, false, true, false})) << "the second waits for the first";
    EXPECT_TRUE(Shown(shop, 3));
    // Switched off (outside the studio screen), a purchase still shows in the room.
    shop->GetGameObject()->SetActive(false);
    // Sets the level back by hand and has the view follow it. Piece 2 must disappear again, or the
    // next check would prove nothing.
    s->GetSavedSkill(SkillType::Shop)->level = 1;
    shop->ShowVisualUpgradeImmediate(1);
    EXPECT_FALSE(Shown(shop, 2));
    s->UpgradeSkill(s->GetSkill(SkillType::Shop));
    // No frame runs between the upgrade and this check: the piece is shown directly, not by an
    // animation.
    EXPECT_TRUE(Shown(shop, 2));
    Shop::OnUpgrading.Remove(token);
}

TEST_F(StudioView, TheLauncherFountainSpawnsOnlyTemplatesThatExistAndIsClearedWhenLeft) {
    Skills* s = MakeSkills(3);
    Shop* shop = MakeShop(s, 1);
    shop->canonUpgradeSpawnPosition = shop->GetTransform();
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->SetActive(false);
    // Slot 0 has no template and slot 1 has one, so the fountain has to cope with a gap in its
    // list.
    shop->canonPrefabs = {nullptr, ball};
    std::vector<bool> upgrading;
    auto token = Shop::OnUpgrading.Add([&](bool on) { upgrading.push_back(on); });
    shop->ShowCanonUpgrade(7);  // past the list: nothing, no crash
    Frames(2);
    EXPECT_EQ(shop->SpawnedCount(), 0u);
    shop->ShowCanonUpgrade(1);
    Frames(3);
    EXPECT_GT(shop->SpawnedCount(), 0u);
    // Three frames at five each make 15, and the limit of 20 leaves room for one frame more.
    EXPECT_LE(shop->SpawnedCount(), 20u);  // five a frame
    shop->GetGameObject()->SetActive(false);
    EXPECT_EQ(shop->SpawnedCount(), 0u);
    EXPECT_TRUE(upgrading.empty()) << "no decoration animation ran";
    Shop::OnUpgrading.Remove(token);
}

}  // namespace
