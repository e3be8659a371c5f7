/*
 * Drives toggles, sliders and buttons with simulated taps, pointer moves and direct setters, then
 * checks the value, the visuals that follow it and the callbacks that fire. Each test builds its
 * own canvas, and taps aim at (400, 300), where a widget lands by default. Two kinds of listener
 * are covered: C++ lambdas added to an event, and persistent calls that name a method as text. The
 * second kind finds its method through the ENGINE_TYPE registrations placed between the tests.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"

namespace uitest {

// The mark is hidden by fading its alpha to 0, not by removing it, so the graphic can be queried
// in both states. The first tap takes the toggle from on to off and the second brings it back,
// which gives the recorded sequence false, true.
TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    Canvas* canvas = MakeCanvas();
    Toggle* t = CreateToggle(canvas->GetTransform(), "Sound", true);  // centred at (400, 300)
    std::vector<bool> seen;
    t->onValueChanged += [&](bool on) { seen.push_back(on); };
    Tap(Vec2(400, 300));
    EXPECT_FALSE(t->GetIsOn());
    EXPECT_EQ(t->GetGraphic()->GetCrossFadeAlpha(), 0.f);
    Tap(Vec2(400, 300));
    EXPECT_TRUE(t->GetIsOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // A silent set skips the listeners but must still update the mark, otherwise the toggle would
    // look on while its value is off.
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(t->GetGraphic()->GetCrossFadeAlpha(), 0.f);
    t->SetIsOn(false);  // no change, no call
    EXPECT_EQ(seen.size(), 2u);
}

// Covers the group rule from both sides: turning one member on turns the previous one off through
// its normal notification, and turning the last one off is refused until allowSwitchOff is set.
TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->GetGameObject()->AddComponent<ToggleGroup>();
    Toggle* a = CreateToggle(canvas->GetTransform(), "A", true);
    Toggle* b = CreateToggle(canvas->GetTransform(), "B", false);
    Toggle* c = CreateToggle(canvas->GetTransform(), "C", false);
    // The toggles join after creation with just one of them on, so joining has no conflict to
    // settle.
    for (Toggle* t : {a, b, c})
        t->SetGroup(group);
    int aOff = 0;
    a->onValueChanged += [&](bool on) { aOff += on ? 0 : 1; };
    b->SetIsOn(true);
    EXPECT_FALSE(a->GetIsOn());
    EXPECT_EQ(aOff, 1);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    b->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(b->GetIsOn());
    // With allowSwitchOff set, the same call that was refused above now takes effect and leaves
    // the group with no active member.
    group->allowSwitchOff = true;
    b->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    c->SetIsOn(true);
    int cOff = 0;
    c->onValueChanged += [&](bool on) { cOff += on ? 0 : 1; };
    group->SetAllTogglesOff();
    EXPECT_FALSE(c->GetIsOn());
    EXPECT_EQ(cOff, 1) << "switched off all together, each still says so";
    // A destroyed member leaves the group.
    DestroyImmediate(c->GetGameObject());
    a->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

// One row of the slider table: the range, the rounding switch and the value to set, followed by
// the value and the 0 to 1 position expected back.
struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float value;
    float normalized;
};

class SliderTable : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

// The range and rounding are in place before SetValue, so the row's value is judged against its
// own limits. The fill's right anchor and the handle's left anchor must both equal the normalized
// value, which ties the visuals to the same number.
TEST_P(SliderTable, ValueIsClampedRoundedAndNormalized) {
    const SliderCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    Slider* s = CreateSlider(canvas->GetTransform(), "S");
    s->SetMinValue(c.min);
    s->SetMaxValue(c.max);
    s->SetWholeNumbers(c.whole);
    s->SetValue(c.set);
    EXPECT_NEAR(s->GetValue(), c.value, 1e-4f);
    EXPECT_NEAR(s->GetNormalizedValue(), c.normalized, 1e-4f);
    EXPECT_NEAR(s->GetFillRect()->GetAnchorMax().x, c.normalized, 1e-4f);
    EXPECT_NEAR(s->GetHandleRect()->GetAnchorMin().x, c.normalized, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderTable,
                         ::testing::Values(SliderCase{"inside", 0, 1, false, 0.25f, 0.25f, 0.25f},
                                           SliderCase{"belowMin", 0, 1, false, -3.f, 0.f, 0.f},
                                           SliderCase{"aboveMax", 10, 20, false, 99.f, 20.f, 1.f},
                                           SliderCase{"whole", 0, 10, true, 3.6f, 4.f, 0.4f},
                                           SliderCase{"nan", 0, 10, false, NAN, 0.f, 0.f},
                                           SliderCase{"flatRange", 5, 5, false, 7.f, 5.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SliderFollowsThePointerAndReportsChanges) {
    Canvas* canvas = MakeCanvas();
    Slider* s = CreateSlider(canvas->GetTransform(), "S", Vec2(600, 60));  // x 100..700 at y 300
    std::vector<float> seen;
    s->onValueChanged += [&](float v) { seen.push_back(v); };
    auto& feed = world.GetInputFeed();
    // The track is 600 wide and starts at x 100, so x 250 gives (250 - 100) / 600 = 0.25. Moving
    // on to x 1000 is past the right end and clamps to 1.
    feed.PointerMove(Vec2(250, 300));
    feed.PointerDown(Vec2(250, 300));
    Frame();
    EXPECT_NEAR(s->GetValue(), 0.25f, 1e-3f);
    feed.PointerMove(Vec2(1000, 300));
    Frame();
    EXPECT_NEAR(s->GetValue(), 1.f, 1e-4f);
    feed.PointerUp(Vec2(1000, 300));
    Frame();
    // The press and the drag report one change each. The release adds none because the value is
    // already 1.
    EXPECT_EQ(seen.size(), 2u);
    s->SetDirection(SliderDirection::RightToLeft);
    s->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(seen.size(), 2u);
    // From right to left the fill grows from the right edge, so a value of 0.25 puts its left
    // anchor at 1 - 0.25 = 0.75.
    EXPECT_NEAR(s->GetFillRect()->GetAnchorMin().x, 0.75f, 1e-4f);
    s->SetInteractable(false);
    // In this direction x 650 would mean about 0.08, so a value still at 0.25 shows that the tap
    // was ignored.
    Tap(Vec2(650, 300));
    EXPECT_NEAR(s->GetValue(), 0.25f, 1e-4f);
}

// A filled image shows the value through its fill amount, so the rect must stay at full width.
// Moving the anchor as well would shrink the fill twice.
TEST_F(UiTest, SliderWithAFilledImageSetsItsFillAmount) {
    Canvas* canvas = MakeCanvas();
    Slider* s = CreateSlider(canvas->GetTransform(), "S");
    auto* fill = s->GetFillRect()->GetComponent<Image>();
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    s->SetValue(0.6f);
    EXPECT_NEAR(fill->GetFillAmount(), 0.6f, 1e-5f);
    EXPECT_EQ(s->GetFillRect()->GetAnchorMax().x, 1.f);
}

// A component with a method the button calls by name.
class Counter : public Component {
public:
    int hits = 0;
    std::string last;
    void Hit() { ++hits; }
    void Say(std::string s) { last = std::move(s); }
};

}  // namespace uitest

// Maps the method names used in content to member functions. A persistent call holds just the
// text, so a method left out here could not be found by it.
ENGINE_TYPE(uitest::Counter, "UiTest.Counter", engine::Component) {
    t.Method("Hit", &uitest::Counter::Hit);
    t.Method("Say", &uitest::Counter::Say);
}

namespace uitest {

TEST_F(UiTest, ButtonRunsCallsSetUpInContent) {
    Canvas* canvas = MakeCanvas();
    Button* b = CreateButton(canvas->GetTransform(), "Go", Vec2(100, 100));
    auto* counter = GameObject::Create("Target")->AddComponent<Counter>();
    // The targets are null because JSON cannot point at a live object, so the loop below fills
    // them in. The key is "onClick" while the calls land in onClickCalls, and the 1 expected from
    // SetFields matches that single key. The second entry carries its own argument, "hi", which
    // its String mode hands to Say.
    const nlohmann::json fields = {
        {"onClick",
         {{{"target", nullptr}, {"method", "Hit"}},
          {{"target", nullptr}, {"method", "Say"}, {"mode", "String"}, {"stringArgument", "hi"}}}}};
    ASSERT_EQ(Reflection::SetFields(b, fields), 1);
    ASSERT_EQ(b->onClickCalls.size(), 2u);
    for (PersistentCall& c : b->onClickCalls)
        c.target = counter;
    Tap(Vec2(400, 300));
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(counter->last, "hi");
    // Content often names the object: the call goes to the component that has the method.
    b->onClickCalls[0].target = counter->GetGameObject();
    Tap(Vec2(400, 300));
    EXPECT_EQ(counter->hits, 2);
    b->onClickCalls[1].target = GameObject::Create("Plain");
    {
        // The capture lives for this one tap, so the warning found in it must come from the object
        // that has no Say method.
        Log::Capture cap;
        Tap(Vec2(400, 300));
        EXPECT_TRUE(cap.Contains(Log::Level::Warning, "no method Say"));
    }
    // A destroyed target is skipped.
    Destroy(counter->GetGameObject());
    Frame();
    Tap(Vec2(400, 300));
}

}  // namespace uitest

namespace uitest {

// Receives one bool and one float, so both kinds of widget value can be seen arriving. The
// starting values differ from the ones the test sends first.
class Settings : public Component {
public:
    bool sound = true;
    float volume = 0.f;
    void SetSound(bool on) { sound = on; }
    void SetVolume(float v) { volume = v; }
};

}  // namespace uitest

ENGINE_TYPE(uitest::Settings, "UiTest.Settings", engine::Component) {
    t.Method("SetSound", &uitest::Settings::SetSound);
    t.Method("SetVolume", &uitest::Settings::SetVolume);
}

namespace uitest {

// In Dynamic mode the argument is the widget's new value, not one stored with the call. That is
// why neither entry below lists an argument.
TEST_F(UiTest, TogglesAndSlidersPassTheirValueToContentCalls) {
    Canvas* canvas = MakeCanvas();
    auto* settings = GameObject::Create("Settings")->AddComponent<Settings>();
    Toggle* t = CreateToggle(canvas->GetTransform(), "Sound", true);
    ASSERT_EQ(Reflection::SetFields(t, {{"onValueChanged", {{{"method", "SetSound"}, {"mode", "Dynamic"}}}}}),
              1);
    t->onValueChangedCalls[0].target = settings;
    Slider* s = CreateSlider(canvas->GetTransform(), "Volume");
    ASSERT_EQ(
        Reflection::SetFields(s, {{"onValueChanged", {{{"method", "SetVolume"}, {"mode", "Dynamic"}}}}}), 1);
    s->onValueChangedCalls[0].target = settings;
    // The toggle's own hide switch is a fixed-argument call next to the dynamic one.
    PersistentCall hide;
    // SetActive receives the toggle's value here, so off hides the slider's object and on shows it
    // again. Both calls in the list run from the same change.
    hide.target = s->GetGameObject();
    hide.method = "SetActive";
    hide.mode = PersistentCall::Mode::Dynamic;
    t->onValueChangedCalls.push_back(hide);
    t->SetIsOn(false);
    EXPECT_FALSE(settings->sound);
    EXPECT_FALSE(s->GetGameObject()->IsActiveSelf());
    t->SetIsOn(true);
    EXPECT_TRUE(settings->sound);
    EXPECT_TRUE(s->GetGameObject()->IsActiveSelf());
    s->SetValue(0.75f);
    EXPECT_FLOAT_EQ(settings->volume, 0.75f);
    // The silent setter must bypass persistent calls as well as lambdas, so the volume keeps 0.75.
    s->SetValueWithoutNotify(0.1f);
    EXPECT_FLOAT_EQ(settings->volume, 0.75f);
}

}  // namespace uitest
