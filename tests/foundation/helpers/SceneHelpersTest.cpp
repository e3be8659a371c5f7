/*
 * Exercises the scene helpers: searches by name, tag and component, placing and copying objects,
 * texture scaling, and the small components that follow another object, the camera or a toggle.
 * The search tests share one small tree with an inactive branch and two objects of the same name,
 * so that search order and the handling of inactive objects show in the result. The component
 * tests set fields first, then enable the object or step the world, and check the state left
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "foundation/helpers/ActivateBasedOnOther.h"
#include "foundation/helpers/Billboard.h"
#include "foundation/helpers/Helpers.h"
#include "foundation/helpers/ToggleSwapSprites.h"
#include "foundation/helpers/UIUtils.h"

using Brae::Helpers::Helpers;
using engine::GameObject;
using engine::Vec3;

namespace {

// An empty marker type, so a typed search in these tests finds just the objects a test has put it
// on.
class Tagged : public engine::Component {};

class SceneHelpersTest : public ::testing::Test {
protected:
    // root -> a -> deep ; root -> b (inactive) -> target ; root -> Target
    void SetUp() override {
        root = GameObject::Create("Root");
        a = GameObject::Create("A", root->GetTransform());
        // This Target is created before the one directly under the root and sits deeper, which is
        // what tells a depth-first search from a breadth-first one.
        deep = GameObject::Create("Target", a->GetTransform());
        b = GameObject::Create("B", root->GetTransform());
        hidden = GameObject::Create("hidden_icon", b->GetTransform());
        // Only B is switched off. hidden_icon keeps its own active flag and is inactive through
        // its parent, so a search that looked at an object's own flag alone would wrongly accept
        // it.
        b->SetActive(false);
        shallow = GameObject::Create("Target", root->GetTransform());
    }
    // A member, so that it already exists when SetUp creates the tree; the fixture keeps plain
    // pointers and deletes none of the objects itself.
    engine::World world;
    GameObject *root, *a, *deep, *b, *hidden, *shallow;
};

}  // namespace

TEST_F(SceneHelpersTest, UIUtilsSearchesDepthFirst) {
    EXPECT_EQ(UIUtils::FindInChildren(root, "Target"), deep);
    // The object the search starts from is not a candidate, even when its name matches.
    EXPECT_EQ(UIUtils::FindInChildren(root, "Root"), nullptr);
    EXPECT_EQ(UIUtils::FindInChildren(nullptr, "Target"), nullptr);
    // The suffix search also goes into the inactive branch.
    EXPECT_EQ(UIUtils::FindInChilderWithEnd(root, "_icon"), hidden);
    deep->AddComponent<Tagged>();
    EXPECT_NE(UIUtils::FindComponentInChildren<Tagged>(root, "Target"), nullptr);
    // A matching name is not enough: A exists but carries no Tagged, so the result is null.
    EXPECT_EQ(UIUtils::FindComponentInChildren<Tagged>(root, "A"), nullptr);
    EXPECT_EQ(UIUtils::GetNumValueStr(1234567), "1,234,567");
    EXPECT_EQ(UIUtils::GetNumValueStr(-5), "-5");
}

TEST_F(SceneHelpersTest, UIUtilsComponentLists) {
    root->AddComponent<Tagged>();
    deep->AddComponent<Tagged>();
    hidden->AddComponent<Tagged>();
    EXPECT_EQ(UIUtils::GetObjectComponentsInChildrenIncludSelf<Tagged>(root).size(),
              2u);  // each once, active only
    // With a Tagged already on the root, the call hands that one back and does not add a second.
    EXPECT_EQ(UIUtils::AddSingleComponent<Tagged>(root), root->GetComponent<Tagged>());
    EXPECT_EQ(UIUtils::GetComponentInChildren<Tagged>(a, false, false), deep->GetComponent<Tagged>());
    // B itself is inactive, so with these flags the search has to accept inactive objects to reach
    // hidden_icon.
    EXPECT_EQ(UIUtils::GetComponentInChildren<Tagged>(b, true, true), hidden->GetComponent<Tagged>());
}

TEST_F(SceneHelpersTest, ResetTransformSitsTheObjectAtItsNewParentUnrotatedAndUnscaled) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition(Vec3(5, 0, 0));
    // Position, turn and scale of the parent all differ from the defaults, so a reset in the wrong
    // space shows up in at least one of the checks below.
    parent->GetTransform()->SetEulerAngles(Vec3(0, 90, 0));
    parent->GetTransform()->SetLocalScale(Vec3(2, 2, 2));
    GameObject* item = GameObject::Create("Item", a->GetTransform());
    item->GetTransform()->SetPosition(Vec3(1, 2, 3));
    item->GetTransform()->SetEulerAngles(Vec3(30, 0, 10));
    item->GetTransform()->SetLocalScale(Vec3(3, 1, 1));

    UIUtils::ResetTransform(item, parent->GetTransform());
    engine::Transform* t = item->GetTransform();
    EXPECT_EQ(t->GetParent(), parent->GetTransform());
    const Vec3 p = t->GetPosition();
    EXPECT_NEAR(glm::length(p - Vec3(5, 0, 0)), 0.f, 1e-4f);
    // The world rotation is cleared, not the local one under a turned parent.
    const engine::Quat q = t->GetRotation();
    // A quaternion and its negative describe the same rotation, so identity is recognised by w
    // being 1 or -1.
    EXPECT_NEAR(std::abs(q.w), 1.f, 1e-4f);
    // Scale is reset locally, unlike rotation: under this parent the item still appears at twice
    // its size.
    EXPECT_NEAR(t->GetLocalScale().x, 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(t->GetLocalScale() - Vec3(1.f)), 0.f, 1e-5f);

    // A null parent detaches the item and puts it at the world origin.
    UIUtils::ResetTransform(item, nullptr);
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_NEAR(glm::length(t->GetPosition()), 0.f, 1e-4f);
    // A null item has to be accepted quietly; the check is that the call returns.
    UIUtils::ResetTransform(nullptr, parent->GetTransform());
}

TEST_F(SceneHelpersTest, ChildSearches) {
    EXPECT_EQ(Helpers::FindChildNamed(root->GetTransform(), "Root", true), nullptr);
    // The last argument decides whether inactive objects count: the same name gives null with
    // false and the object with true.
    EXPECT_EQ(Helpers::FindChildNamed(root->GetTransform(), "hidden_icon", false), nullptr);
    EXPECT_EQ(Helpers::FindChildNamed(root->GetTransform(), "hidden_icon", true), hidden->GetTransform());
    const std::vector<std::string> names{"ROOT"};
    // Unlike FindChildNamed, this search ignores case and includes the starting transform itself.
    EXPECT_EQ(Helpers::FindInChildren(root->GetTransform(), &names), root->GetTransform());
    // One matching name in the list is enough, and this search enters inactive branches without
    // being told to.
    const std::vector<std::string> hiddenName{"Hidden_Icon", "nothing"};
    EXPECT_EQ(Helpers::FindInChildren(root->GetTransform(), &hiddenName), hidden->GetTransform());
    EXPECT_EQ(Helpers::FindInChildren(root->GetTransform(), nullptr), nullptr);

    hidden->SetTag("Player");
    EXPECT_EQ(Helpers::FindChildWithTag(root, "Player", false), nullptr);
    EXPECT_EQ(Helpers::FindChildWithTag(root, "Player", true), hidden);
    EXPECT_EQ(Helpers::FindChildWithTag(root, "", true), nullptr);
    EXPECT_TRUE(Helpers::HasOnlyUntaggedParents(deep->GetTransform()));
    // Deep has the parents A and Root. Tagging A alone turns the answer, so the check goes through
    // the ancestors and one tagged parent is enough to fail it.
    a->SetTag("Player");
    EXPECT_FALSE(Helpers::HasOnlyUntaggedParents(deep->GetTransform()));
}

TEST_F(SceneHelpersTest, LayersTeleportAndDestroy) {
    Helpers::SetLayerRecursive(root, 4);
    EXPECT_EQ(root->GetLayer(), 4);
    EXPECT_EQ(hidden->GetLayer(), 4);

    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition(Vec3(1, 2, 3));
    target->GetTransform()->SetEulerAngles(Vec3(0, 45, 0));
    GameObject* source = GameObject::Create("Source");
    // The target's y of 2 plus the offset of 1 gives the 3 expected below. The target is turned
    // about y, which leaves an offset along y unchanged, so the result is the same in local and
    // world space.
    Helpers::Teleport(source->GetTransform(), target->GetTransform(), true, Vec3(0, 1, 0));
    const Vec3 p = source->GetTransform()->GetPosition();
    EXPECT_NEAR(p.y, 3.f, 1e-4);
    EXPECT_EQ(source->GetTransform()->GetParent(), target->GetTransform());
    Helpers::Teleport(nullptr, target->GetTransform(), true, Vec3(0.f));

    Helpers::DestroyAllChildren(root->GetTransform());
    // The children must be gone as soon as the call returns, with no world step in between.
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 0);
}

TEST_F(SceneHelpersTest, FindComponentsSkipsTemplatesAndInactive) {
    a->AddComponent<Tagged>();
    hidden->AddComponent<Tagged>();
    // A third Tagged, in the template scene. It is left out of every count below, with or without
    // the active-only flag.
    GameObject::CreateInScene("Prefab", world.GetTemplateScene())->AddComponent<Tagged>();
    EXPECT_EQ(Helpers::FindComponents<Tagged>(false).size(), 2u);
    // True keeps active objects only: the one on hidden_icon drops out and the one on A remains.
    EXPECT_EQ(Helpers::FindComponents<Tagged>(true).size(), 1u);
    EXPECT_EQ(Helpers::FindComponent<Tagged>(true), a->GetComponent<Tagged>());
    // The optional name limits the search to one scene; an unknown name gives an empty list, not a
    // search of everything.
    EXPECT_TRUE(Helpers::FindComponents<Tagged>(false, "NoSuchScene").empty());
    const std::string scene = a->GetScene()->GetName();
    EXPECT_EQ(Helpers::FindComponents<Tagged>(false, scene).size(), 2u);
}

TEST_F(SceneHelpersTest, NonSceneObjectsAreTemplatesOutsidersAndFlaggedOnes) {
    EXPECT_FALSE(Helpers::isNonSceneObject(a));
    // Null is classed with the non-scene objects, so a caller that filters on this function also
    // drops null.
    EXPECT_TRUE(Helpers::isNonSceneObject(nullptr));
    EXPECT_TRUE(Helpers::isNonSceneObject(GameObject::CreateInScene("Prefab", world.GetTemplateScene())));
    // Only these two exact flag sets count; other flags leave a scene object as it is.
    const struct {
        int flags;
        bool nonScene;
    } cases[] = {{engine::HideFlagsNone, false},  {engine::NotEditable, true},
                 {engine::HideAndDontSave, true}, {engine::HideInHierarchy, false},
                 {engine::DontSave, false},       {engine::NotEditable | engine::HideInHierarchy, false}};
    for (const auto& c : cases) {
        a->SetHideFlags(c.flags);
        EXPECT_EQ(Helpers::isNonSceneObject(a), c.nonScene) << "flags " << c.flags;
    }
    a->AddComponent<Tagged>();
    // A holds the only Tagged here, so an empty result shows that FindComponents applies the same
    // flag rule, even when inactive objects are allowed.
    a->SetHideFlags(engine::HideAndDontSave);
    EXPECT_TRUE(Helpers::FindComponents<Tagged>(false).empty());
}

TEST_F(SceneHelpersTest, ActivateBasedOnOtherFollowsAfterUpdates) {
    GameObject* other = GameObject::Create("Other");
    GameObject* follower = GameObject::Create("Follower");
    // The link sits on a third object, so switching the other two on and off does not switch off
    // the link itself.
    auto* link = GameObject::Create("Link")->AddComponent<Brae::Entities::ActivateBasedOnOther>();
    link->other = other;
    link->toActivate = follower;
    // The follower's state is the other's state, inverted while negate is set. On with negate
    // gives off, off with negate gives on, and off without negate gives off. Each change shows
    // after the next step.
    link->negate = true;
    world.Step(0.02f);
    EXPECT_FALSE(follower->IsActiveSelf());
    other->SetActive(false);
    world.Step(0.02f);
    EXPECT_TRUE(follower->IsActiveSelf());
    link->negate = false;
    world.Step(0.02f);
    EXPECT_FALSE(follower->IsActiveSelf());
}

TEST_F(SceneHelpersTest, BillboardFacesTheCameraDirectionAndKeepsItsScale) {
    GameObject* camGo = GameObject::Create("Cam");
    // The billboard is given no camera reference; this tag marks the camera it is meant to follow.
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->GetTransform()->SetEulerAngles(Vec3(0, 90, 0));
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetLocalScale(Vec3(2, 2, 2));
    GameObject* bubble = GameObject::Create("Bubble", parent->GetTransform());
    auto* board = bubble->AddComponent<Brae::Entities::Billboard>();
    // The parent doubles everything beneath it, so a world scale of 1 needs a local scale of 0.5
    // on the bubble.
    board->NeutralizeScale = true;
    world.Step(0.02f);
    const Vec3 f = bubble->GetTransform()->Forward();
    const Vec3 cf = camGo->GetTransform()->Forward();
    // The billboard copies the camera's viewing direction; it does not turn to point at the
    // camera's position.
    EXPECT_NEAR(f.x, cf.x, 1e-4);
    EXPECT_NEAR(f.z, cf.z, 1e-4);
    const Vec3 s = bubble->GetTransform()->GetLossyScale();
    EXPECT_NEAR(s.x, 1.f, 1e-4);
    EXPECT_NEAR(s.y, 1.f, 1e-4);
}

TEST_F(SceneHelpersTest, BillboardTurnsByItsOffsetOnEnableAndRestsWhileDisabled) {
    GameObject* camGo = GameObject::Create("Cam");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->GetTransform()->SetEulerAngles(Vec3(0, 30, 0));
    GameObject* bubble = GameObject::Create("Bubble");
    // Kept off until the offset is set, because the first turn happens on enabling and would
    // otherwise miss it.
    bubble->SetActive(false);
    auto* board = bubble->AddComponent<Brae::Entities::Billboard>();
    board->rotationOffset = Vec3(0, 90, 0);
    bubble->SetActive(true);
    // Turned as soon as it is enabled, before any frame: the camera's way plus a quarter turn.
    Vec3 f = bubble->GetTransform()->Forward();
    // Yaw is measured from z towards x: the camera's 30 degrees plus the offset of 90 make 120.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 120.f, 1e-2f);

    board->SetEnabled(false);
    camGo->GetTransform()->SetEulerAngles(Vec3(0, -60, 0));
    // The camera has moved, but a disabled billboard must not follow, so the yaw stays at 120
    // through this step.
    world.Step(0.02f);
    f = bubble->GetTransform()->Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 120.f, 1e-2f);
    // Enabling turns it at once, without a step: -60 + 90 = 30.
    board->SetEnabled(true);
    f = bubble->GetTransform()->Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 30.f, 1e-2f);
}

#include "engine/render/Texture2D.h"

TEST(UIUtilsTexture, ScaleKeepsFormatAndSamples) {
    engine::Texture2D source(2, 2, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            source.SetPixel(x, y, engine::Color(1, 0, 0, 1));
    // Different width and height, so swapping the two would be noticed.
    auto scaled = UIUtils::ScaleTexture(&source, 4, 3);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetWidth(), 4);
    EXPECT_EQ(scaled->GetHeight(), 3);
    EXPECT_EQ(scaled->GetFormat(), source.GetFormat());
    EXPECT_NEAR(scaled->GetPixel(1, 1).r, 1.f, 0.01f);
    EXPECT_EQ(UIUtils::ScaleTexture(nullptr, 4, 4), nullptr);
    // A zero width is refused with null, just like a missing source.
    EXPECT_EQ(UIUtils::ScaleTexture(&source, 0, 4), nullptr);
}

#include "engine/core/Reflection.h"

namespace {
class Copyable : public engine::Component {
public:
    int count = 0;
    std::string label;
};
}  // namespace
// Registers both fields for reflection under their names; a field added to the class but not
// listed here would have no entry.
ENGINE_TYPE(Copyable, "FoundationTest.Copyable", engine::Component) {
    t.Field("count", &Copyable::count);
    t.Field("label", &Copyable::label);
}

TEST(HelpersCopy, CopyComponentCopiesDesignerFields) {
    engine::World world;
    auto* source = GameObject::Create("Source")->AddComponent<Copyable>();
    source->count = 3;
    source->label = "hi";
    GameObject* dest = GameObject::Create("Dest");
    // CopyComponent returns a general pointer, so the cast also proves that the new component has
    // the source's concrete type.
    auto* copy = dynamic_cast<Copyable*>(Helpers::CopyComponent(source, dest));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(copy->label, "hi");
    source->count = 4;
    EXPECT_EQ(Helpers::CopyComponent(source, dest), copy);  // reuses the one already there
    EXPECT_EQ(copy->count, 4);
    EXPECT_EQ(Helpers::CopyComponent(nullptr, dest), nullptr);
}

#include "engine/ui/EventSystem.h"
#include "tests/foundation/LogCapture.h"

TEST(UIUtilsPointer, NoEventSystemIsReportedAsNotOver) {
    engine::World world;
    foundation_test::LogCapture log;
    // The world has no event system, so the answer falls back to false and the reason goes to the
    // log, which is why the capture is in place first.
    EXPECT_FALSE(UIUtils::IsPointerOverUIObject(engine::Vec2(10, 10)));
    EXPECT_TRUE(log.Contains("IsPointerOverUIObject no event system : "));
}

#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

TEST(HelpersVisibility, NothingUnderTheTransformIsNotVisible) {
    engine::World world;
    GameObject* empty = GameObject::Create("Empty");
    GameObject* camGo = GameObject::Create("Cam");
    // A camera is supplied so that the false result comes from the empty transform and not from a
    // missing camera.
    auto* cam = camGo->AddComponent<engine::Camera>();
    EXPECT_FALSE(Helpers::isAnyRendererOrGraphicVisible(empty->GetTransform(), cam));
    EXPECT_FALSE(Helpers::isAnyRendererOrGraphicVisible(nullptr, cam));
}

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

TEST(ToggleSwapSprites, ImageFollowsTheToggleBeforeTheEvent) {
    engine::World world;
    engine::Sprite on, off;
    GameObject* go = GameObject::Create("Toggle");
    // The object stays off while the parts are added and the sprites set, so enabling it finds a
    // complete setup.
    go->SetActive(false);
    go->AddComponent<engine::ui::RectTransform>();
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* swap = go->AddComponent<Brae::UI::ToggleSwapSprites>();
    swap->onSprite = &on;
    swap->offSprite = &off;
    swap->onColor = engine::Color(0, 1, 0, 1);
    swap->offColor = engine::Color(1, 0, 0, 1);
    swap->image = image;
    // The toggle's state is set before enabling and without raising its event, so the off sprite
    // checked below comes from enabling alone.
    toggle->SetIsOnWithoutNotify(false);
    go->SetActive(true);
    EXPECT_EQ(image->GetSprite(), &off);
    std::vector<std::pair<bool, engine::Sprite*>> seen;
    // Records the sprite at the moment the event arrives. Looking only after SetIsOn returned
    // would not show whether the image or the event came first.
    swap->OnValueChanged.Add([&](bool v) { seen.push_back({v, image->GetSprite()}); });
    toggle->SetIsOn(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].first);
    EXPECT_EQ(seen[0].second, &on);
    EXPECT_EQ(image->GetColor(), engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(swap->GetValue());
}
