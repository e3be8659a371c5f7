// Small pieces of the screen layer: captions with a fallback, the white flash, the breathing button, the
// two-layout block and the remotely styled button.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/behaviours/EnableInClaimReward.h"
#include "ui/AnimatedButtonViewL.h"
#include "ui/DynamicButton.h"
#include "ui/GameRTSet.h"
#include "ui/GameSceneFlash.h"
#include "ui/TextLocation.h"

using namespace engine;

namespace {

// Builds each small component in a test World, then reads back the text, colour, scale or
// rectangle it leaves on the engine objects. Components that run over time are moved on with steps
// of kDt or with RunFor, while the others are called directly. The language source, the button
// style and the preferences are static state that outlives a World, so the code that sets them
// also puts them back.
constexpr float kDt = 1.f / 60.f;

TEST(TextLocationTest, ShowsTheTranslationElseTheDesignersWordsWithLineBreaks) {
    World world;
    Brae::Txt::TextManager::SystemLanguageSource = [] { return Brae::Txt::SystemLanguage::English; };
    auto* tm = GameObject::Create("Texts")->AddComponent<Brae::Txt::TextManager>();
    // In this literal "\n" ends a row, while "\\n" in the split row puts a backslash and an n into
    // the cell. The caption has to turn those two characters into a real line break, in
    // translations and fallbacks alike.
    ASSERT_TRUE(tm->LoadLanguageData(
        "key;english\nplay;Play now\nworld;The global studio\nsplit;Tap\\nhere\n", "english", "global"));
    struct Case {
        const char *key, *fallback, *shown;
    } cases[] = {
        {"play", "PLAY", "Play now"},
        // A translation may say "global" and still be one.
        {"world", "WORLD", "The global studio"},
        {"split", "-", "Tap\nhere"},
        {"nothere", "Tap to\\nplay", "Tap to\nplay"},
        {"", "Empty key", "Empty key"},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Caption");
        auto* text = go->AddComponent<ui::Text>();
        // No case expects this text, so a caption that was not written at all fails the check.
        text->SetText("scene text");
        auto* loc = go->AddComponent<TextLocation>();
        loc->location = c.key;
        loc->oldMessage = c.fallback;
        // The key and the fallback are set after AddComponent, so the text is read only after a
        // frame has run with both in place.
        world.Step(kDt);
        EXPECT_EQ(text->GetText(), c.shown) << c.key;
    }
    Brae::Txt::TextManager::SystemLanguageSource = nullptr;
}

TEST(TextLocationTest, WithoutTextsTheFallbackShows) {
    World world;
    // This World has no TextManager, so Resolve must cope without one and still convert the line
    // break.
    EXPECT_EQ(TextLocation::Resolve("play", "PLAY\\nNOW"), "PLAY\nNOW");
}

TEST(GameSceneFlashTest, FadesInThenOutAndClosesItself) {
    World world;
    ui::Canvas* canvas = ui::CreateCanvas("Canvas", 0);
    GameObject* root = GameObject::Create("Flash", canvas->GetTransform());
    // Kept inactive while the component is added and its image assigned, so the first activation
    // finds flashImage set.
    root->SetActive(false);
    ui::Image* white = ui::CreateImage(root->GetTransform(), "White", Color(1, 1, 1, 1), Vec2(100, 100));
    auto* flash = root->AddComponent<GameSceneFlash>();
    flash->flashImage = white;
    root->SetActive(true);
    // The image was created with alpha 1. Activation alone, before a step has run, must already
    // have made it transparent.
    EXPECT_FLOAT_EQ(white->GetColor().a, 0.f);
    // Frame by frame: how bright, when, and when it went.
    float peak = 0.f, peakAt = 0.f, atQuarter = 0.f, goneAt = -1.f;
    // 90 frames are 1.5 s, a limit for a flash that does not end. In that case goneAt stays at -1
    // and the closing-time check fails.
    for (int f = 1; f <= 90 && goneAt < 0.f; ++f) {
        world.Step(kDt);
        const float t = static_cast<float>(f) * kDt, a = white->GetColor().a;
        // The strict comparison keeps the first frame of the greatest brightness, so a level
        // stretch at the top does not push peakAt later.
        if (a > peak) {
            peak = a;
            peakAt = t;
        }
        // Frame 15 is 15 / 60 = 0.25 s.
        if (f == 15) atQuarter = a;
        if (!root->IsActiveSelf()) goneAt = t;
    }
    EXPECT_GT(peak, 0.95f);
    EXPECT_NEAR(peakAt, GameSceneFlash::kFadeSeconds, 0.05f);
    // Ease-in: still dim a quarter of a second in.
    EXPECT_GT(atQuarter, 0.f);
    EXPECT_LT(atQuarter, 0.3f);
    EXPECT_NEAR(goneAt, GameSceneFlash::kCloseSeconds, 0.05f);
    // Shown again, it flashes again.
    root->SetActive(true);
    world.RunFor(0.5f);
    EXPECT_GT(white->GetColor().a, 0.8f);
}

TEST(AnimatedButtonViewLTest, PulsesAboveOneWithTheSizeOfTheSine) {
    World world;
    auto* pulse = GameObject::Create("Button")->AddComponent<AnimatedButtonViewL>();
    // The sine takes _frequency * t, so a quarter of its period is (pi / 2) / _frequency. At 0, 1,
    // 2 and 3 quarters the sine is 0, 1, 0 and -1, and the expected scales 1, 1.15, 1 and 1.15 fit
    // 1 + 0.15 * |sine|.
    const float quarter = 3.14159265f / 2.f / pulse->_frequency;
    EXPECT_FLOAT_EQ(pulse->ScaleAt(0.f), 1.f);
    EXPECT_NEAR(pulse->ScaleAt(quarter), 1.15f, 1e-5f);
    EXPECT_NEAR(pulse->ScaleAt(2.f * quarter), 1.f, 1e-5f);
    // The trough of the sine swells too.
    EXPECT_NEAR(pulse->ScaleAt(3.f * quarter), 1.15f, 1e-5f);
    world.RunFor(0.5f);
    // Evaluated after the run, from the same clock the component reads, so no frame count has to
    // be worked out here.
    const float s = pulse->ScaleAt(Time::GetTime());
    EXPECT_NEAR(pulse->GetTransform()->GetLocalScale().x, s, 1e-5f);
    EXPECT_NEAR(pulse->GetTransform()->GetLocalScale().z, s, 1e-5f);
    // Without this check, a button left at scale 1 on a zero of the sine would pass the two
    // comparisons above.
    EXPECT_GT(s, 1.f);
}

TEST(GameRTSetTest, MovesBetweenTheMadeLayoutAndTheTarget) {
    World world;
    ui::Canvas* canvas = ui::CreateCanvas("Canvas", 0);
    ui::Image* block = ui::CreateImage(canvas->GetTransform(), "Block", Color(1, 1, 1, 1), Vec2(200, 80));
    ui::RectTransform* rt = block->GetRectTransform();
    // An offset other than zero lets the way back be told apart from a plain reset to the origin.
    rt->SetAnchoredPosition(Vec2(10, 20));
    auto* set = block->GetGameObject()->AddComponent<GameRTSet>();
    set->anchorMin = Vec2(0, 1);
    set->anchorMax = Vec2(0, 1);
    set->pivot = Vec2(0, 1);
    set->anchoredPosition = Vec2(40, -40);
    set->SetSize(Vec2(300, 120));
    set->OnChange(true);
    EXPECT_EQ(rt->GetAnchorMin(), Vec2(0, 1));
    EXPECT_EQ(rt->GetPivot(), Vec2(0, 1));
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(40, -40));
    EXPECT_EQ(rt->GetSizeDelta(), Vec2(300, 120));
    // The made layout was never handed to the component, so it must have recorded it before the
    // target overwrote the rectangle. The centred anchors and pivot checked below are the ones
    // CreateImage gave the block.
    set->OnChange(false);
    EXPECT_EQ(rt->GetAnchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->GetAnchorMax(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->GetPivot(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->GetAnchoredPosition(), Vec2(10, 20));
    EXPECT_EQ(rt->GetSizeDelta(), Vec2(200, 80));
}

// Builds a claim screen whose root stays inactive. A test first sets a style, or none, and then
// activates the root, which is the moment the style is applied.
class DynamicButtonTest : public ::testing::Test {
protected:
    DynamicButtonTest() {
        canvas = ui::CreateCanvas("Canvas", 0);
        root = GameObject::Create("Claim", canvas->GetTransform());
        root->SetActive(false);
        button = ui::CreateButton(root->GetTransform(), "Button", Vec2(300, 100));
        label = ui::CreateText(button->GetTransform(), "CLAIM");
        noNeed = ui::CreateText(root->GetTransform(), "NO THANKS");
        skip = GameObject::Create("Skip", root->GetTransform())->AddComponent<EnableInClaimReward>();
        dyn = root->AddComponent<DynamicButton>();
        dyn->m_buttonText = label;
        dyn->m_button = button;
        dyn->m_buttonImg = button->GetComponent<ui::Image>();
        dyn->m_claimReward = skip;
        dyn->m_noNeedText = noNeed;
    }
    // The body runs before the World member is destroyed. It clears both style records, the raw
    // string, the debug switch, the shared delay and the preferences, since a value left behind
    // would restyle the button of a later test.
    ~DynamicButtonTest() override {
        DynamicButton::m_dynamicButtonData.reset();
        DynamicButton::m_debugButtonData.reset();
        DynamicButton::DynamicButtonStr.clear();
        DynamicButton::DynamicButtonDebugMode = false;
        EnableInClaimReward::Delay = 3.f;
        PlayerPrefs::DeleteAll();
    }
    World world;
    ui::Canvas* canvas = nullptr;
    GameObject* root = nullptr;
    ui::Button* button = nullptr;
    ui::Text *label = nullptr, *noNeed = nullptr;
    EnableInClaimReward* skip = nullptr;
    DynamicButton* dyn = nullptr;
};

TEST_F(DynamicButtonTest, WithoutAStyleTheButtonKeepsItsSceneLook) {
    root->SetActive(true);
    EXPECT_EQ(label->GetText(), "CLAIM");
    EXPECT_EQ(noNeed->GetText(), "NO THANKS");
    EXPECT_FLOAT_EQ(button->GetTransform()->GetLocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(EnableInClaimReward::Delay, 3.f);
}

TEST_F(DynamicButtonTest, ARemoteStyleIsAppliedWhenTheButtonShows) {
    // Set while the root is inactive. A colour of six hex digits gets full alpha, so "#FF0000"
    // must arrive as (1, 0, 0, 1).
    DynamicButton::SetDynamicButtonStr(
        R"({"buttonText":"GET IT","buttonTextColor":"#FF0000","buttonSize":1.2,"buttonColor":"#00FF00",)"
        R"("skipButtonDelay":5,"skipButtonText":"LATER"})");
    root->SetActive(true);
    EXPECT_EQ(label->GetText(), "GET IT");
    EXPECT_EQ(label->GetColor(), Color(1, 0, 0, 1));
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().y, 1.2f, 1e-5f);
    EXPECT_EQ(button->GetComponent<ui::Image>()->GetColor(), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(EnableInClaimReward::Delay, 5.f);
    // The delay has to reach the existing skip component as well as the static default checked
    // above.
    EXPECT_FLOAT_EQ(skip->delay, 5.f);
    EXPECT_EQ(noNeed->GetText(), "LATER");
}

TEST_F(DynamicButtonTest, TheDebugStyleComesFromThePreferencesWithFreshDefaults) {
    // Just the text and the size are stored, so the skip delay has to come from the defaults of a
    // new record, 3 s.
    PlayerPrefs::SetString("dynamic_button_button_text", "DEBUG");
    PlayerPrefs::SetFloat("dynamic_button_button_size", 0.8f);
    DynamicButton::SetDynamicButtonStr("");
    // With no remote record held, the text and size seen below can come only from the preferences.
    EXPECT_FALSE(DynamicButton::m_dynamicButtonData.has_value());
    DynamicButton::DynamicButtonDebugMode = true;
    root->SetActive(true);
    EXPECT_EQ(label->GetText(), "DEBUG");
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().x, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(EnableInClaimReward::Delay, 3.f);
}

TEST_F(DynamicButtonTest, AnUnreadableStyleIsLoggedAndTheLookKept) {
    // Opened before the style is set, so the error is caught whether it is logged on setting or on
    // showing.
    Log::Capture log;
    DynamicButton::SetDynamicButtonStr("{broken");
    root->SetActive(true);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "dynamic button"));
    EXPECT_EQ(label->GetText(), "CLAIM");
}

TEST(DynamicButtonDataTest, AFreshRecordRoundTrips) {
    // ToJson is called without a record, so it writes the defaults. FromJson gives an optional,
    // and the ASSERT ends the test before an empty one is dereferenced.
    const auto d = DynamicButtonData::FromJson(DynamicButtonData::ToJson());
    ASSERT_TRUE(d.has_value());
    EXPECT_FLOAT_EQ(d->buttonSize, 1.f);
    EXPECT_FLOAT_EQ(d->skipButtonDelay, 3.f);
    EXPECT_EQ(d->buttonText, "");
}

}  // namespace
