/*
 * Registers a few small types with the engine's reflection and checks that they can be reached by
 * string name: building components, setting fields from JSON and writing them back, calling
 * methods, sending messages and starting coroutines. The macros at global scope tie each name to a
 * member pointer. The tests then go through Reflection with those names and mostly check the C++
 * object directly. Tests that create game objects use a fixture that keeps a World alive. The
 * asset resolver is set by a static call and outlasts a test, so each test that sets one puts back
 * nullptr.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace refl {

// Sad skips to 5 so that a value cannot pass for a position in the list: the tests expect 5, where
// a position would give 2.
enum class Mood { Happy = 0, Neutral = 1, Sad = 5 };

// The defaults matter: a JSON record that leaves a member out keeps them. Member order matters
// too, since a test builds one as Reward{4, "x{0}", Mood::Sad}.
struct Reward {
    int quantity = 0;
    std::string format = "{0}";
    Mood mood = Mood::Happy;
};

// An engine object that is neither a game object nor a component, so a Ref to it is registered as
// an asset reference.
struct Mesh : engine::Object {};

// A dictionary saved as two lists, rebuilt after loading.
struct Table : engine::SerializationCallbackReceiver {
    // Parallel lists: keys[i] belongs to values[i]. Only these two are registered, so they alone
    // reach the JSON.
    std::vector<std::string> keys;
    std::vector<int> values;
    // The working form. Being a sorted map, it fills the lists in key order, which makes the saved
    // output predictable.
    std::map<std::string, int> entries;
    void OnBeforeSerialize() override {
        // Emptied first, or saving the same table twice would append every pair again.
        keys.clear();
        values.clear();
        for (const auto& [k, v] : entries) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    void OnAfterDeserialize() override {
        entries.clear();
        // Stops at the shorter list, so three keys with two values give two entries. emplace keeps
        // the first of two equal keys: keys a, a with values 1, 2 leave a = 1.
        for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
            entries.emplace(keys[i], values[i]);
    }
};

class Step : public engine::Component {
public:
    float duration = 1.f;
    engine::Ref<engine::GameObject> root;
    // Raised by Go and by Painter's coroutine, so tests can tell how often either really ran.
    int calls = 0;
    virtual void Go() { ++calls; }
};

// Holds many kinds of field side by side. The starting values double as expectations: after a
// refused write the tests look for count 3 and mood Neutral again.
class Painter : public Step {
public:
    bool on = false;
    int count = 3;
    double precise = 0.5;
    std::string label = "brush";
    engine::Vec3 offset{0, 0, 0};
    engine::Quat tilt{1, 0, 0, 0};
    engine::Color tint{1, 1, 1, 1};
    engine::Color32 tint32{0, 0, 0, 255};
    Mood mood = Mood::Neutral;
    std::vector<int> levels;
    std::vector<Reward> rewards;
    Reward reward;
    engine::Ref<Step> other;
    engine::Ref<Mesh> mesh;
    std::vector<engine::Ref<engine::GameObject>> targets;
    // std::vector<bool> hands out proxies instead of bool references, so element code that works
    // for levels does not fit it as it stands.
    std::vector<bool> flags;
    // JSON object keys are text, so the int keys travel as decimal strings: 10 is written as "10"
    // and parsed on the way back.
    std::map<int, std::string> byDay;
    std::map<std::string, std::vector<Reward>> offers;
    // These two record the last argument a setter received. They are not registered, so only a
    // method call changes them here.
    std::string lastText;
    float lastFloat = 0;

    void SetText(const std::string& s) { lastText = s; }
    void SetAmount(float f) { lastFloat = f; }
    void Toggle(bool b) { on = b; }
    void Choose(Mood m) { mood = m; }
    // Counts before its first wait, so starting it already adds one, and each later resumption
    // adds one more. It never finishes by itself and has to be stopped from outside.
    engine::Coroutine CountCR() {
        for (;;) {
            ++calls;
            co_await engine::NextFrame();
        }
    }

private:
    // Gives the registration below access to private members; without it, taking the address of
    // secret there would not compile.
    ENGINE_REFLECTED;
    int secret = 7;
};

}  // namespace refl

// The pairs repeat the enum by hand, so a new or renumbered mood must be changed in both places.
ENGINE_ENUM(refl::Mood, "Refl.Mood", {"Happy", 0}, {"Neutral", 1}, {"Sad", 5});
ENGINE_STRUCT(refl::Table, "Refl.Table") {
    t.Field("keys", &refl::Table::keys);
    t.Field("values", &refl::Table::values);
}
// The order of these calls is the order ToOrderedJson writes, and a test compares that text
// exactly.
ENGINE_STRUCT(refl::Reward, "Refl.Reward") {
    t.Field("quantity", &refl::Reward::quantity);
    t.Field("format", &refl::Reward::format);
    t.Field("mood", &refl::Reward::mood);
}
ENGINE_TYPE(refl::Step, "Game.Step", engine::Component) {
    t.Field("duration", &refl::Step::duration);
    t.Field("root", &refl::Step::root);
    t.Method("Go", &refl::Step::Go);
}
// Naming refl::Step as the base is what lets a Painter answer to "duration", "root" and "Go",
// which are not repeated here.
ENGINE_TYPE(refl::Painter, "Game.Painter", refl::Step) {
    t.Field("on", &refl::Painter::on);
    // Category and Range apply to the field just added and can be read back from its FieldInfo.
    t.Field("count", &refl::Painter::count).Category("Debug").Range(0, 10);
    t.Field("precise", &refl::Painter::precise);
    t.Field("label", &refl::Painter::label);
    t.Field("offset", &refl::Painter::offset);
    t.Field("tilt", &refl::Painter::tilt);
    t.Field("tint", &refl::Painter::tint);
    t.Field("tint32", &refl::Painter::tint32);
    t.Field("mood", &refl::Painter::mood);
    t.Field("levels", &refl::Painter::levels);
    t.Field("rewards", &refl::Painter::rewards);
    t.Field("reward", &refl::Painter::reward);
    t.Field("other", &refl::Painter::other);
    t.Field("mesh", &refl::Painter::mesh);
    t.Field("targets", &refl::Painter::targets);
    t.Field("secret", &refl::Painter::secret);
    t.Field("flags", &refl::Painter::flags);
    t.Field("byDay", &refl::Painter::byDay);
    t.Field("offers", &refl::Painter::offers);
    t.Method("SetText", &refl::Painter::SetText);
    t.Method("SetAmount", &refl::Painter::SetAmount);
    t.Method("Toggle", &refl::Painter::Toggle);
    t.Method("Choose", &refl::Painter::Choose);
    t.Method("CountCR", &refl::Painter::CountCR);
}

namespace {

using engine::Json;
using engine::Reflection;
using refl::Mood;
using refl::Painter;

class ReflectionTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so no test sees objects left in another's world.
    engine::World world;
};

TEST_F(ReflectionTest, NamesBaseTypesAndFactory) {
    const auto* painter = Reflection::FindType("Game.Painter");
    ASSERT_NE(painter, nullptr);
    // The full and the short name must lead to the same type record, hence the pointer comparison.
    EXPECT_EQ(painter, Reflection::FindType("Painter"));
    EXPECT_EQ(painter->name, "Painter");
    EXPECT_TRUE(painter->IsA(Reflection::FindType("Game.Step")));
    EXPECT_TRUE(painter->IsA(Reflection::Of<engine::Component>()));
    EXPECT_FALSE(Reflection::FindType("Game.Step")->IsA(painter));
    auto* go = engine::GameObject::Create("G");
    // Adding by name returns only a Component pointer, so the cast below proves that a real
    // Painter was built.
    engine::Component* c = go->AddComponent("Game.Painter");
    ASSERT_NE(dynamic_cast<Painter*>(c), nullptr);
    EXPECT_EQ(go->GetComponent("Step"), c);  // instance-of by name
    EXPECT_TRUE(Reflection::IsInstanceOf(c, "Game.Step"));
    // Created before the failing call, since it has to be listening when the error is logged.
    engine::Log::Capture cap;
    EXPECT_EQ(go->AddComponent("Nope"), nullptr);
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "Nope"));
}

TEST_F(ReflectionTest, SetsEveryFieldKindFromJson) {
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    Json fields = Json::parse(R"({
        "duration": 2.5, "on": true, "count": 9, "precise": 0.25, "label": "spray",
        "offset": {"x": 1, "y": 2, "z": 3}, "tilt": [0, 0, 0, 1], "tint": "#FF000080",
        "tint32": {"r": 255, "g": 128, "b": 0, "a": 255},
        "mood": "Sad", "levels": [1, 2, 3],
        "rewards": [{"quantity": 5, "mood": 1}], "reward": {"quantity": 2}, "secret": 11
    })");
    // SetFields returns how many fields it applied, so matching the size means that none of the 14
    // was refused.
    EXPECT_EQ(Reflection::SetFields(p, fields), static_cast<int>(fields.size()));
    EXPECT_FLOAT_EQ(p->duration, 2.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->count, 9);
    EXPECT_EQ(p->label, "spray");
    EXPECT_EQ(p->offset, engine::Vec3(1, 2, 3));
    EXPECT_EQ(p->tint.r, 1.f);
    // The last two digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502,
    // hence the tolerance.
    EXPECT_NEAR(p->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(p->tint32, engine::Color32(255, 128, 0, 255));
    EXPECT_EQ(p->mood, Mood::Sad);
    EXPECT_EQ(p->levels, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->rewards.size(), 1u);
    EXPECT_EQ(p->rewards[0].quantity, 5);
    // The record gave the number 1, while the field above gave the name "Sad": enums accept either
    // form.
    EXPECT_EQ(p->rewards[0].mood, Mood::Neutral);
    EXPECT_EQ(p->reward.quantity, 2);
    EXPECT_EQ(p->reward.format, "{0}");  // missing member keeps its value
    EXPECT_EQ(Reflection::GetField(p, "secret")->get<int>(), 11);
    EXPECT_EQ(Reflection::GetField(p, "mood")->get<int>(), 5);  // enums are written as ints
}

TEST_F(ReflectionTest, BadValuesAreLoggedAndLeaveFieldsUnchanged) {
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    engine::Log::Capture cap;
    struct Case {
        const char* field;
        Json value;
    };
    // Each value has the wrong shape for its field: text for a number, an unknown enum name, an
    // object where a list is wanted, too few colour digits.
    std::vector<Case> cases = {
        {"count", "many"},      {"offset", "up"}, {"mood", "Angry"},
        {"levels", {{"a", 1}}}, {"tint", "#12"},  {"on", "yes"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Reflection::SetField(p, c.field, c.value)) << c.field;
    EXPECT_FALSE(Reflection::SetField(p, "missing", 1));
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->offset, engine::Vec3(0, 0, 0));
    EXPECT_EQ(p->mood, Mood::Neutral);
    // Exactly one error per refusal: six bad values and one unknown field name make 7.
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), cases.size() + 1);
    // Anything but an object sets nothing. It is checked after the count so that whatever it logs
    // cannot disturb it.
    EXPECT_EQ(Reflection::SetFields(p, Json::array()), 0);
}

TEST_F(ReflectionTest, ReferencesResolveThroughContextAndAssetResolver) {
    auto* target = engine::GameObject::Create("Target");
    auto* stepOnTarget = target->AddComponent<refl::Step>();
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    engine::FieldContext ctx;
    ctx.resolveObject = [&](const Json& v, const engine::RefTarget&) -> engine::Object* {
        return v == "Target" ? target : nullptr;
    };
    refl::Mesh mesh;
    // Captures the local mesh by reference but is stored beyond this test, so it must be removed
    // before mesh goes out of scope.
    engine::Reflection::SetAssetResolver([&](const Json& v, const engine::RefTarget& t) -> engine::Object* {
        return (t.isAsset && v == "cube") ? &mesh : nullptr;
    });
    EXPECT_TRUE(Reflection::SetField(p, "root", "Target", &ctx));
    EXPECT_TRUE(Reflection::SetField(p, "other", "Target", &ctx));  // object given for a component: its Step
    EXPECT_TRUE(Reflection::SetField(p, "mesh", "cube", &ctx));
    // null is a valid empty reference: it keeps its place in the list, so the size is 2 and not 1.
    EXPECT_TRUE(Reflection::SetField(p, "targets", Json::array({"Target", nullptr}), &ctx));
    EXPECT_EQ(p->root.Get(), target);
    EXPECT_EQ(p->other.Get(), stepOnTarget);
    EXPECT_EQ(p->mesh.Get(), &mesh);
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1], nullptr);
    engine::Log::Capture cap;
    // A name that resolves to nothing is a failure, not a null reference, so root still points at
    // target.
    EXPECT_FALSE(Reflection::SetField(p, "root", "Elsewhere", &ctx));
    EXPECT_EQ(p->root.Get(), target);
    engine::Reflection::SetAssetResolver(nullptr);
}

TEST_F(ReflectionTest, MapsWithDecimalKeysAndBoolLists) {
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    Json fields = Json::parse(R"({"flags": [true, false, true], "byDay": {"3": "gift", "10": "coins"},
                                  "offers": {"shop": [{"quantity": 2}]}})");
    EXPECT_EQ(Reflection::SetFields(p, fields), 3);
    EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->byDay.at(10), "coins");
    EXPECT_EQ(p->offers.at("shop").at(0).quantity, 2);
    EXPECT_EQ(*Reflection::GetField(p, "byDay"), Json::parse(R"({"3": "gift", "10": "coins"})"));
    engine::Log::Capture cap;
    // "x1" is not a decimal number. The whole map is refused and the two old entries stay, so a
    // bad key cannot leave it half replaced.
    EXPECT_FALSE(Reflection::SetField(p, "byDay", Json::parse(R"({"x1": "bad"})")));
    EXPECT_EQ(p->byDay.size(), 2u);
    auto* q = engine::GameObject::Create("H")->AddComponent<Painter>();
    // The destination comes first: q receives the values of p.
    Reflection::CopyFields(q, p);
    EXPECT_EQ(q->flags, p->flags);
    EXPECT_EQ(q->offers.at("shop").at(0).quantity, 2);
}

TEST_F(ReflectionTest, SerializationCallbacksKeepTwoListDictionaries) {
    refl::Table t;
    t.entries = {{"a", 1}, {"b", 2}};
    // Only entries was filled, so the lists in the result show that OnBeforeSerialize ran before
    // the fields were read.
    Json j = Reflection::ToJson(t);
    EXPECT_EQ(j, Json::parse(R"({"keys":["a","b"],"values":[1,2]})"));
    refl::Table back;
    EXPECT_TRUE(Reflection::FromJson(back, Json::parse(R"({"keys":["a","b","c"],"values":[1,2]})")));
    EXPECT_EQ(back.entries.size(), 2u);  // positions past the shorter list are ignored
    EXPECT_EQ(back.entries.at("b"), 2);
}

TEST_F(ReflectionTest, RecordsRoundTripInDeclaredOrder) {
    refl::Reward r{4, "x{0}", Mood::Sad};
    Json j = Reflection::ToJson(r);
    EXPECT_EQ(j, Json::parse(R"({"quantity":4,"format":"x{0}","mood":5})"));
    // Compares text, which depends on member order; the parsed comparison above does not.
    EXPECT_EQ(Reflection::ToOrderedJson(r).dump(), R"({"quantity":4,"format":"x{0}","mood":5})");
    refl::Reward back;
    EXPECT_TRUE(Reflection::FromJson(back, j));
    EXPECT_EQ(back.quantity, 4);
    EXPECT_EQ(back.mood, Mood::Sad);
    EXPECT_FALSE(Reflection::FromJson(back, Json::parse(R"({"quantity":"four"})")));
}

TEST_F(ReflectionTest, MethodsByNameWithOneArgument) {
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    EXPECT_TRUE(Reflection::CallMethod(p, "Go"));  // inherited
    EXPECT_TRUE(Reflection::CallMethod(p, "SetText", std::string("hi")));
    EXPECT_TRUE(Reflection::CallMethod(p, "SetAmount", 2));  // int converts to float
    EXPECT_TRUE(Reflection::CallMethod(p, "Toggle", true));
    // An int is accepted for an enum parameter, and 5 arrives as Mood::Sad.
    EXPECT_TRUE(Reflection::CallMethod(p, "Choose", 5));
    EXPECT_FALSE(Reflection::CallMethod(p, "Missing"));
    // A null target returns false, just like an unknown method.
    EXPECT_FALSE(Reflection::CallMethod(nullptr, "Go"));
    EXPECT_EQ(p->calls, 1);
    EXPECT_EQ(p->lastText, "hi");
    EXPECT_FLOAT_EQ(p->lastFloat, 2.f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->mood, Mood::Sad);
}

TEST_F(ReflectionTest, SendMessageReachesEveryComponentThatHasTheMethod) {
    auto* go = engine::GameObject::Create("G");
    auto* a = go->AddComponent<Painter>();
    auto* b = go->AddComponent<refl::Step>();
    go->SendMessage("Go");
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    engine::Log::Capture cap;
    go->SendMessage("Nobody");
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "SendMessage Nobody has no receiver!"));
    // The empty braces stand for no argument and are needed to reach the options. The count below
    // stays at 1, so this send logs nothing.
    go->SendMessage("Nobody", {}, engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), 1u);
}

TEST_F(ReflectionTest, SequencesStartByNameAndMessagesTravelTheTree) {
    auto* root = engine::GameObject::Create("Root");
    // Mid gets no component, so messages between leaf and root have to pass through an object that
    // cannot answer them.
    auto* mid = engine::GameObject::Create("Mid", root->GetTransform());
    auto* leaf = engine::GameObject::Create("Leaf", mid->GetTransform());
    auto* r = root->AddComponent<Painter>();
    auto* l = leaf->AddComponent<Painter>();
    EXPECT_TRUE(l->StartCoroutine("CountCR"));
    // The body runs up to its first wait inside StartCoroutine, before any frame. The Step below
    // resumes it once, giving 2.
    EXPECT_EQ(l->calls, 1);
    world.Step(0.01f);
    EXPECT_EQ(l->calls, 2);
    // Stopped so that later frames add nothing: the third count on l then comes from Go alone.
    l->StopAllCoroutines();
    engine::Log::Capture cap;
    leaf->SendMessageUpwards("Go");
    EXPECT_EQ(r->calls, 1);
    EXPECT_EQ(l->calls, 3);
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), 0u) << "it had receivers";
    mid->SendMessageUpwards("Nobody");
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "SendMessage Nobody has no receiver!"));
    root->BroadcastMessage("SetText", std::string("all"));
    EXPECT_EQ(r->lastText, "all");
    EXPECT_EQ(l->lastText, "all");
    r->Invoke("CountCR", 0.f);  // a sequence called by name is started
    world.Step(0.01f);
    // Go left r at 1, and the step starts the coroutine, which counts once before waiting: 2. A
    // plain call that never ran the body would leave it at 1.
    EXPECT_EQ(r->calls, 2);
}

TEST_F(ReflectionTest, DebugPanelHintsAndFieldList) {
    const auto* t = Reflection::FindType("Game.Painter");
    const engine::FieldInfo* f = t->FindField("count");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->category, "Debug");
    EXPECT_TRUE(f->hasRange);
    EXPECT_EQ(f->kind, engine::FieldKind::Int);
    EXPECT_EQ(t->FindField("duration")->kind, engine::FieldKind::Float);  // from the base
    EXPECT_EQ(t->FindField("other")->kind, engine::FieldKind::ObjectRef);
    EXPECT_EQ(t->FindField("mesh")->kind, engine::FieldKind::AssetRef);
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    Json all = Reflection::GetFields(p);
    EXPECT_TRUE(all.contains("duration"));
    EXPECT_TRUE(all.contains("targets"));
}

TEST(MethodArgTest, ConvertsToTheKindTheMethodTakes) {
    struct Case {
        engine::MethodArg arg;
        bool asBool;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Each row is one argument read in four ways. 2.75f is cut to 2 as an int. Text follows its
    // own rule for bool: "12" is the number 12 yet false, while "True" and "1" are true.
    const Case cases[] = {
        {{}, false, 0, 0.f, ""},
        {true, true, 1, 1.f, "True"},
        {false, false, 0, 0.f, "False"},
        {7, true, 7, 7.f, "7"},
        {0, false, 0, 0.f, "0"},
        {2.75f, true, 2, 2.75f, "2.75"},
        {std::string("12"), false, 12, 12.f, "12"},
        {std::string("True"), true, 0, 0.f, "True"},
        {std::string("1"), true, 1, 1.f, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.arg.AsBool(), c.asBool);
        EXPECT_EQ(c.arg.AsInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.arg.AsFloat(), c.asFloat);
        EXPECT_EQ(c.arg.AsString(), c.asString);
        EXPECT_EQ(c.arg.AsObject(), nullptr);
    }
    // A float that is not a number gives no integer rather than an undefined one.
    EXPECT_EQ(engine::MethodArg(std::numeric_limits<float>::infinity()).AsInt(), 0);
    EXPECT_EQ(engine::MethodArg(std::numeric_limits<float>::quiet_NaN()).AsInt(), 0);
}

TEST(MethodArgTest, ObjectArgumentsReadEmptyOnceDestroyed) {
    // Kill ends the object's life for the engine while its memory stays valid on the stack, so
    // reading the argument afterwards is well defined.
    struct Brush : engine::Object {
        void Kill() { MarkDestroyed(); }
    } brush;
    brush.SetName("Brush");
    engine::MethodArg arg(static_cast<engine::Object*>(&brush));
    EXPECT_TRUE(arg.AsBool());
    EXPECT_EQ(arg.AsString(), "Brush");
    EXPECT_EQ(arg.AsObject(), &brush);
    brush.Kill();
    // The argument itself was not touched. Its answers change because they follow the object's
    // current state, not a copy taken when it was made.
    EXPECT_FALSE(arg.AsBool());
    EXPECT_EQ(arg.AsString(), "");
    EXPECT_EQ(arg.AsObject(), nullptr);
}

TEST_F(ReflectionTest, ReferencesWithoutAContextAndOfTheWrongKind) {
    auto* p = engine::GameObject::Create("G")->AddComponent<Painter>();
    refl::Mesh mesh;
    // Ignores what kind of target is asked for, so it offers the mesh even for a component field
    // and leaves the refusal to the type check in SetField.
    Reflection::SetAssetResolver([&](const Json& v, const engine::RefTarget&) -> engine::Object* {
        return v == "cube" ? &mesh : nullptr;
    });
    EXPECT_TRUE(Reflection::SetField(p, "mesh", "cube"));  // assets resolve with no context at all
    EXPECT_EQ(p->mesh.Get(), &mesh);
    // Cleared so that the next check cannot pass on the value left by the first call.
    p->mesh = nullptr;
    // A context with no object resolver set must not block assets, which still go to the asset
    // resolver.
    engine::FieldContext nothingInScene;
    EXPECT_TRUE(Reflection::SetField(p, "mesh", "cube", &nothingInScene));
    EXPECT_EQ(p->mesh.Get(), &mesh);
    engine::Log::Capture cap;
    EXPECT_FALSE(Reflection::SetField(p, "other", "cube"));  // an asset where a component is wanted
    EXPECT_EQ(p->other.Get(), nullptr);
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "not of the expected type"));
    Reflection::SetAssetResolver(nullptr);
}

}  // namespace
