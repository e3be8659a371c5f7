/*
 * Checks how Instantiate clones object trees, components and data assets. Fields listed in the
 * ENGINE_TYPE blocks are copied, references to things inside the cloned tree are turned towards
 * their clones, and references that lead outside it stay as they are. Part carries references of
 * both kinds, single and in a vector, together with fields that are not registered. Other tests
 * cover the pose under a parent, inactive originals and a null original.
 */
#include <gtest/gtest.h>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

namespace inst {

struct Settings : engine::DataAsset {
    int level = 1;
    std::string title;
};

struct Part : engine::Component {
    int value = 0;
    // Not listed in the ENGINE_TYPE block below, so a copy keeps the default 0 whatever the
    // original holds.
    int unreflected = 0;
    engine::Ref<engine::GameObject> self;
    engine::Ref<engine::GameObject> outside;
    engine::Ref<Part> sibling;
    std::vector<engine::Ref<Part>> all;
    engine::Ref<Settings> settings;
    // Tells whether value was already 42 when Awake ran. It is not registered either, so a copy
    // can only get true from its own Awake.
    bool awokeWithValue = false;
    void Awake() override { awokeWithValue = value == 42; }
};

}  // namespace inst

ENGINE_TYPE(inst::Settings, "Inst.Settings", engine::DataAsset) {
    t.Field("level", &inst::Settings::level);
    t.Field("title", &inst::Settings::title);
}
ENGINE_TYPE(inst::Part, "Inst.Part", engine::Component) {
    t.Field("value", &inst::Part::value);
    t.Field("self", &inst::Part::self);
    t.Field("outside", &inst::Part::outside);
    t.Field("sibling", &inst::Part::sibling);
    t.Field("all", &inst::Part::all);
    t.Field("settings", &inst::Part::settings);
}
// Instantiate copies registered fields only, so without this block a cloned Probe would not take
// over its label.
ENGINE_TYPE(probe::Probe, "Test.Probe", engine::Component) {
    t.Field("label", &probe::Probe::label);
}

namespace {

using engine::GameObject;
using inst::Part;

class InstantiateTest : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(InstantiateTest, CopiesTreeAndRemapsInnerReferences) {
    // The template lives in the template store: it never gets callbacks.
    GameObject* tpl = GameObject::CreateInScene("Tpl", world.GetTemplateScene());
    GameObject* kid = GameObject::Create("Kid", tpl->GetTransform());
    GameObject* outside = GameObject::Create("Outside");
    auto* a = tpl->AddComponent<Part>();
    auto* b = kid->AddComponent<Part>();
    auto* settings = engine::DataAsset::CreateInstance<inst::Settings>();
    a->value = 42;
    a->unreflected = 9;
    a->self = tpl;
    a->outside = outside;
    a->sibling = b;
    // Remapping has to reach the elements of a vector too, not just single Ref fields.
    a->all = {a, b};
    a->settings = settings;
    b->sibling = a;
    tpl->SetTag("Piece");
    tpl->SetLayer(5);
    kid->GetTransform()->SetLocalPosition({0, 1, 0});
    EXPECT_FALSE(a->HasAwoken());

    GameObject* copy = engine::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Tpl(Clone)");
    EXPECT_EQ(copy->GetScene(), world.GetActiveScene());
    EXPECT_EQ(copy->GetTag(), "Piece");
    EXPECT_EQ(copy->GetLayer(), 5);
    auto* ca = copy->GetComponent<Part>();
    // Only the root's name gets "(Clone)" added. The child is still found as "Kid".
    GameObject* ckid = copy->GetTransform()->Find("Kid")->GetGameObject();
    auto* cb = ckid->GetComponent<Part>();
    EXPECT_TRUE(ca->awokeWithValue);  // fields are in place before Awake
    EXPECT_EQ(ca->value, 42);
    EXPECT_EQ(ca->unreflected, 0);
    EXPECT_EQ(ca->self.Get(), copy);
    EXPECT_EQ(ca->outside.Get(), outside);  // outside the tree: unchanged
    EXPECT_EQ(ca->sibling.Get(), cb);
    EXPECT_EQ(cb->sibling.Get(), ca);
    EXPECT_EQ(ca->all, (std::vector<engine::Ref<Part>>{ca, cb}));
    EXPECT_EQ(ca->settings.Get(), settings);  // assets are shared
    EXPECT_EQ(ckid->GetTransform()->GetLocalPosition(), engine::Vec3(0, 1, 0));
    EXPECT_FALSE(a->HasAwoken());
}

TEST_F(InstantiateTest, UnderParentKeepsLocalPoseOrUsesGivenPose) {
    GameObject* tpl = GameObject::Create("Tpl");
    tpl->GetTransform()->SetPosition({1, 0, 0});
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({0, 10, 0});
    // By default the local position is kept: (1, 0, 0) under a parent at (0, 10, 0) ends up at (1,
    // 10, 0) in the world.
    GameObject* local = engine::Instantiate(tpl, parent->GetTransform());
    EXPECT_EQ(local->GetTransform()->GetPosition(), engine::Vec3(1, 10, 0));
    // With true the world position is kept instead, so the copy stays at (1, 0, 0) although its
    // parent is at (0, 10, 0).
    GameObject* world1 = engine::Instantiate(tpl, parent->GetTransform(), true);
    EXPECT_EQ(world1->GetTransform()->GetPosition(), engine::Vec3(1, 0, 0));
    // A given position is taken in world space, so the parent's offset is not added to it.
    GameObject* placed =
        engine::Instantiate(tpl, {5, 5, 5}, engine::Quat(1, 0, 0, 0), parent->GetTransform());
    EXPECT_EQ(placed->GetTransform()->GetPosition(), engine::Vec3(5, 5, 5));
    EXPECT_EQ(placed->GetTransform()->GetParent(), parent->GetTransform());
}

TEST_F(InstantiateTest, ComponentOriginalReturnsMatchingCopyAndInactiveCopyWaits) {
    probe::Journal().clear();
    GameObject* tpl = GameObject::CreateInScene("Tpl", world.GetTemplateScene());
    tpl->AddComponent<Part>();
    auto* p = tpl->AddComponent<probe::Probe>();
    p->label = "copy";
    // The active flag is copied as well, so the clone starts inactive and gets no callbacks until
    // it is switched on.
    tpl->SetActive(false);
    // Given a component, Instantiate clones the object it sits on and returns the clone's
    // counterpart of that component.
    probe::Probe* c = engine::Instantiate(p);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, p);
    EXPECT_EQ(c->label, "copy");
    EXPECT_TRUE(probe::Journal().empty());
    c->GetGameObject()->SetActive(true);
    // The label is already "copy" in the Awake line, so the fields were filled in before the first
    // callback.
    EXPECT_EQ(probe::Journal(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

TEST_F(InstantiateTest, DataAssetsByNameAndCopy) {
    // Creation by name returns the base type. The cast gives null if the name stood for some other
    // asset type.
    auto* s = dynamic_cast<inst::Settings*>(engine::DataAsset::CreateInstance("Inst.Settings"));
    ASSERT_NE(s, nullptr);
    s->level = 4;
    s->SetName("Cfg");
    inst::Settings* copy = engine::Instantiate(s);
    EXPECT_EQ(copy->level, 4);
    EXPECT_EQ(copy->GetName(), "Cfg(Clone)");
    // A search by type finds data assets too: here the original and its copy.
    EXPECT_EQ(engine::FindObjectsOfType<inst::Settings>().size(), 2u);
    engine::Ref<inst::Settings> ref(copy);
    engine::Destroy(copy);
    world.Step(0.01f);
    EXPECT_FALSE(ref);
    // This name is registered, but for a component, so no data asset can be made from it.
    EXPECT_EQ(engine::DataAsset::CreateInstance("Inst.Part"), nullptr);
}

TEST_F(InstantiateTest, NullOriginalIsAnError) {
    // The cast gives the null a type, which a bare nullptr would lack when the overload is chosen.
    EXPECT_EQ(engine::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

}  // namespace
