/*
 * Checks the debug panel with options from two sources: a container built by hand from getter and
 * setter lambdas, and a reflected object whose registered fields and methods become options. Tests
 * write through SetValue or Invoke, then compare the panel's text with the members of the bound
 * object, so both ends of a binding are covered. Further tests tie Find and Instance to the
 * lifetime of a panel and its world, and the last one closes the drawn window with a simulated
 * click. The reflection tests depend on the registration macros placed at global scope between the
 * namespace blocks.
 */
#include "platform/debugpanel/DebugPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

enum class Group { Base = 0, B = 1, C = 2, D = 3, E = 4 };

// A container with computed properties, as a game's options class would register it.
struct GameOptions {
    int day = 1;
    float speed = 1.f;
    bool dense = false;
    Group group = Group::Base;
    std::string note;
    int skips = 0;

    // The lambdas capture this, so the container works on this very object: it must stay in place
    // and outlive the panel. The tests declare the options before the panel, which makes the panel
    // go first.
    DebugOptionContainer Build() {
        DebugOptionContainer c("GameOptions");
        // The lower bound lives in the setter, not in the panel: writing 0 is accepted but stores
        // 1.
        c.AddInt(
            "Levels", "day", [this] { return day; }, [this](int v) { day = std::max(v, 1); });
        c.AddAction("Levels", "Skip", [this] { ++skips; });
        // The setter stores whatever it receives, so the 3.00 seen after writing 9 comes from the
        // 0 to 3 range given here.
        c.AddFloat(
            "Game", "speed", [this] { return speed; }, [this](float v) { speed = v; }, 0.f, 3.f);
        c.AddBool(
            "3.1.1Notfication", "_notfications_dense", [this] { return dense; },
            [this](bool v) { dense = v; });
        // The binding trades in int, and the cast back to Group checks nothing. It relies on the
        // panel refusing numbers outside the listed names, as the case with 9 expects.
        c.AddEnum(
            "3.2.0", "ABTestGroup", {"Base", "B", "C", "D", "E"}, {}, [this] { return int(group); },
            [this](int v) { group = Group(v); });
        c.AddString(
            "Debug", "note", [this] { return note; }, [this](std::string v) { note = std::move(v); });
        // A null setter makes the option read-only: SetValue returns false and the text stays 7.
        c.AddInt(
            "Debug", "readOnly", [] { return 7; }, nullptr);
        return c;
    }
};

// Events follow changes of state, not calls: two Show calls raise OnShown once, and Hide on a
// hidden panel raises nothing.
TEST(DebugPanel, ShowHideAndClosedEvent) {
    DebugPanel panel;
    // Constructing a panel does not publish it; Find returns it after Initialize.
    EXPECT_EQ(DebugPanel::Find(), nullptr);
    panel.Initialize();
    EXPECT_EQ(DebugPanel::Find(), &panel);
    int shown = 0, closed = 0;
    panel.OnShown.Add([&] { ++shown; });
    panel.OnClosed.Add([&] { ++closed; });
    EXPECT_FALSE(panel.IsVisible());
    panel.Hide();  // not shown: no event
    panel.Show();
    panel.Show();
    EXPECT_TRUE(panel.IsVisible());
    panel.Hide();
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    // A back press on a hidden panel returns false and changes nothing. On a visible one it hides
    // the panel, returns true and raises OnClosed, which brings the count to 2.
    EXPECT_FALSE(panel.OnBackPressed());
    panel.Show();
    EXPECT_TRUE(panel.OnBackPressed());
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(closed, 2);
}

// The inner block ends the panel's life. Find must then return null, or callers would get a
// pointer to a destroyed panel.
TEST(DebugPanel, FindIsClearedWhenThePanelGoes) {
    {
        DebugPanel panel;
        panel.Initialize();
        EXPECT_EQ(DebugPanel::Find(), &panel);
    }
    EXPECT_EQ(DebugPanel::Find(), nullptr);
}

TEST(DebugPanel, CategoriesInRegistrationOrderVerbatim) {
    GameOptions o;
    DebugPanel panel;
    panel.AddOptionContainer(o.Build());
    // Build names Levels and Debug twice each, yet each appears once, at the place of its first
    // use. The odd spellings must come through unchanged.
    EXPECT_EQ(panel.Categories(),
              (std::vector<std::string>{"Levels", "Game", "3.1.1Notfication", "3.2.0", "Debug"}));
    const auto levels = panel.OptionsIn("Levels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->name, "day");
    EXPECT_EQ(levels[1]->kind, DebugOptionKind::Action);
}

TEST(DebugPanel, SetGetAndInvoke) {
    GameOptions o;
    DebugPanel panel;
    panel.AddOptionContainer(o.Build());
    struct Case {
        const char* name;
        DebugValue value;
        bool accepted;
        const char* shown;
    };
    // The rows run in order on one object, so a refused row expects the text left by the row
    // before it: speed is clamped to 3.00, and the string "x" leaves it there. Enums take a number
    // or a listed name, while a bool refuses the int 1.
    const Case cases[] = {
        {"day", 12, true, "12"},
        {"day", 0, true, "1"},     // the container's own rule
        {"day", 2.6f, true, "3"},  // rounded to a whole number
        {"speed", 2.5f, true, "2.50"},
        {"speed", 9, true, "3.00"},  // clamped to the range
        {"speed", std::string("x"), false, "3.00"},
        {"_notfications_dense", true, true, "True"},
        {"_notfications_dense", 1, false, "True"},
        {"ABTestGroup", 3, true, "D"},
        {"ABTestGroup", std::string("B"), true, "B"},
        {"ABTestGroup", 9, false, "B"},
        {"ABTestGroup", std::string("Z"), false, "B"},
        {"note", std::string("hello"), true, "hello"},
        {"Debug/note", std::string("by path"), true, "by path"},
        {"readOnly", 3, false, "7"},
        {"Skip", true, false, ""},
        {"missing", 1, false, ""},
    };
    Log::Capture capture;
    for (auto& c : cases) {
        EXPECT_EQ(panel.SetValue(c.name, c.value), c.accepted) << c.name;
        EXPECT_EQ(panel.ValueText(c.name), c.shown) << c.name;
    }
    // What remains is the last accepted write: 2.6 rounded to 3 for day, and B for the group,
    // since 9 and "Z" were refused.
    EXPECT_EQ(o.day, 3);
    EXPECT_EQ(o.group, Group::B);
    EXPECT_TRUE(o.dense);
    // The last write to day was a float, but the value read back must hold an int; std::get throws
    // if the variant holds another type.
    EXPECT_EQ(std::get<int>(*panel.GetValue("day")), 3);
    // An action has no value to read, so the result is empty.
    EXPECT_FALSE(panel.GetValue("Skip"));
    EXPECT_TRUE(panel.Invoke("Skip"));
    // The category and name joined by a slash reach the same action as the bare name, so skips
    // ends at 2. The call on day fails because it is not an action.
    EXPECT_TRUE(panel.Invoke("Levels/Skip"));
    EXPECT_FALSE(panel.Invoke("day"));
    EXPECT_EQ(o.skips, 2);
}

TEST(DebugPanel, RemovedContainerDisappears) {
    GameOptions o;
    DebugPanel panel;
    // The handle is good for one removal; using it again returns false.
    const int h = panel.AddOptionContainer(o.Build());
    EXPECT_TRUE(panel.RemoveOptionContainer(h));
    EXPECT_FALSE(panel.RemoveOptionContainer(h));
    EXPECT_TRUE(panel.Categories().empty());
    EXPECT_FALSE(panel.Invoke("Skip"));
}

// Reflected container.
struct ReflectedOptionsFixture : Object {
    int lives = 3;
    float volume = 0.5f;
    bool cheats = false;
    Group group = Group::C;
    std::string title = "studio";
    Vec3 offset{0, 0, 0};  // not a panel type: left out
    int cleared = 0;
    void ClearSave() { ++cleared; }
    void GiveCoins(int) {}  // takes an argument: not a button
};

}  // namespace
}  // namespace engine

// The panel shows and accepts these names for the reflected field: C is the text at the start, and
// writing "E" stores Group::E.
ENGINE_ENUM(engine::Group, "PanelTestGroup", {"Base", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4});
// A field without a category, such as title, falls under the type's name with its prefix left off.
ENGINE_TYPE(engine::ReflectedOptionsFixture, "PanelTest.ReflectedOptionsFixture", engine::Object) {
    t.Field("lives", &engine::ReflectedOptionsFixture::lives).Category("Cheating").Range(0, 9);
    t.Field("volume", &engine::ReflectedOptionsFixture::volume).Category("Game");
    t.Field("cheats", &engine::ReflectedOptionsFixture::cheats);
    t.Field("group", &engine::ReflectedOptionsFixture::group).Category("3.2.0");
    t.Field("title", &engine::ReflectedOptionsFixture::title);
    t.Field("offset", &engine::ReflectedOptionsFixture::offset);
    t.Method("ClearSave", &engine::ReflectedOptionsFixture::ClearSave);
    t.Method("GiveCoins", &engine::ReflectedOptionsFixture::GiveCoins);
}
// Sets a category from outside the type's registration, for a method as well as a field. It puts
// cheats beside lives under Cheating.
DEBUG_OPTION_CATEGORY(engine::ReflectedOptionsFixture, "ClearSave", "Utilities");
DEBUG_OPTION_CATEGORY(engine::ReflectedOptionsFixture, "cheats", "Cheating");

namespace engine {
namespace {

TEST(DebugPanelReflection, FieldsAndMethodsFromTheRegistry) {
    ReflectedOptionsFixture o;
    DebugPanel panel;
    panel.AddOptionContainer(&o);
    // Follows registration order: lives opens Cheating, volume opens Game, cheats joins Cheating,
    // then come group, title and the method ClearSave.
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"Cheating", "Game", "3.2.0",
                                                            "ReflectedOptionsFixture", "Utilities"}));
    EXPECT_FALSE(panel.FindOption("offset"));
    EXPECT_FALSE(panel.FindOption("GiveCoins"));
    EXPECT_EQ(panel.FindOption("cheats")->category, "Cheating");
    EXPECT_EQ(panel.FindOption("title")->category, "ReflectedOptionsFixture");

    EXPECT_TRUE(panel.SetValue("lives", 42));
    EXPECT_EQ(o.lives, 9);  // the field's range
    EXPECT_TRUE(panel.SetValue("volume", 0.25f));
    EXPECT_FLOAT_EQ(o.volume, 0.25f);
    EXPECT_TRUE(panel.SetValue("cheats", true));
    EXPECT_TRUE(o.cheats);
    EXPECT_EQ(panel.ValueText("group"), "C");
    EXPECT_TRUE(panel.SetValue("group", std::string("E")));
    EXPECT_EQ(o.group, Group::E);
    EXPECT_TRUE(panel.SetValue("title", std::string("shop")));
    EXPECT_EQ(o.title, "shop");
    EXPECT_TRUE(panel.Invoke("Utilities/ClearSave"));
    EXPECT_EQ(o.cleared, 1);
}

// The panel does not own the reflected object and must notice its destruction: the text goes from
// 5 to 0 instead of being read from freed memory.
TEST(DebugPanelReflection, DestroyedContainerGoesQuiet) {
    auto o = std::make_unique<ReflectedOptionsFixture>();
    DebugPanel panel;
    panel.AddOptionContainer(o.get());
    o->lives = 5;
    EXPECT_EQ(panel.ValueText("lives"), "5");
    o.reset();
    EXPECT_EQ(panel.ValueText("lives"), "0");
    EXPECT_TRUE(panel.SetValue("lives", 2));  // accepted by the model, ignored by the dead object
    EXPECT_TRUE(panel.Invoke("ClearSave"));   // no crash, nothing called
}

TEST(DebugPanelWorld, OnePanelPerWorld) {
    DebugPanel* first = nullptr;
    {
        World world;
        first = &DebugPanel::Instance();
        first->Initialize();
        EXPECT_EQ(DebugPanel::Find(), first);
        EXPECT_EQ(&DebugPanel::Instance(), first);
    }
    // The panel went with its world, so first now dangles and must not be used.
    EXPECT_EQ(DebugPanel::Find(), nullptr);
    World world;
    // Tests the state, not the address, because a new panel may be allocated where the old one
    // was.
    EXPECT_FALSE(DebugPanel::Instance().IsInitialized());
}

}  // namespace
}  // namespace engine

#include "tests/platform/HeadlessImGui.h"

namespace engine {
namespace {

TEST(DebugPanelDrawing, DrawsEveryKindAndClosesFromItsWindow) {
    testing::HeadlessImGui ui(1280, 720);
    GameOptions o;
    DebugPanel panel;
    panel.AddOptionContainer(o.Build());
    int closed = 0;
    panel.OnClosed.Add([&] { ++closed; });
    auto draw = [&] { panel.DrawImGui(); };
    ui.Frame(draw);  // hidden: nothing
    panel.Show();
    // The window gets a few frames to settle before its title bar is clicked.
    for (int i = 0; i < 3; ++i)
        ui.Frame(draw);
    // The window's close cross sits at the right end of its title bar.
    const ImVec2 pos(1280 * 0.05f, 720 * 0.05f), size(1280 * 0.9f, 720 * 0.9f);
    // Title bar height is the font size plus the frame padding above and below: a size of 13 and a
    // padding of 3 would give 19.
    const float bar = ImGui::GetFontSize() + ImGui::GetStyle().FramePadding.y * 2;
    // The right edge is at 64 + 1152 = 1216; going in by the padding and half the font size hits
    // the middle of the cross. The margins repeat the placement used by DrawImGui, so the two must
    // change together.
    ui.Click(pos.x + size.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() * 0.5f,
             pos.y + bar * 0.5f, draw);
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace engine
