#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace Q = engine::Quaternion;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    engine::World world;
    Transform* parent = GameObject::Create("Parent")->GetTransform();
    Transform* child = GameObject::Create("Child", parent)->GetTransform();
};

TEST_F(TransformTest, WorldPoseFollowsAncestorsLazily) {
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Q::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Forward of a 90 degree yaw is +X; scale 2 doubles the offset.
    ExpectNear(child->GetPosition(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->GetLossyScale(), {2, 2, 2});
    parent->SetPosition({0, 5, 0});  // invalidates the child's cached pose
    ExpectNear(child->GetPosition(), {2, 5, 0});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->InverseTransformVector({2, 0, 0}), {0, 0, 1});
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentKeepsWorldScaleAndAFlatParentGivesNoInfiniteScale) {
    Transform* stand = GameObject::Create("Stand")->GetTransform();
    stand->SetLocalScale({2, 4, 0});  // flattened along z
    Transform* piece = GameObject::Create("Piece")->GetTransform();
    piece->SetLocalScale({3, 2, 5});
    piece->SetParent(stand, true);
    ExpectNear(piece->GetLocalScale(), {1.5f, 0.5f, 0});
    ExpectNear(piece->GetLossyScale(), {3, 2, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPose) {
    Transform* other = GameObject::Create("Other")->GetTransform();
    other->SetPosition({0, 0, 10});
    other->SetEulerAngles({0, 180, 0});
    child->SetPosition({1, 2, 3});
    child->SetParent(other, true);
    ExpectNear(child->GetPosition(), {1, 2, 3});
    ExpectNear(child->GetLocalPosition(), {-1, 2, 7});
    child->SetParent(parent, false);
    ExpectNear(child->GetLocalPosition(), {-1, 2, 7});
    ExpectNear(child->GetPosition(), {-1, 2, 7});
    EXPECT_EQ(other->GetChildCount(), 0);
    EXPECT_EQ(parent->GetChild(0), child);
    child->SetParent(nullptr);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetGameObject()->GetScene(), world.GetActiveScene());
    // Put under an object of another scene, it belongs to that scene.
    engine::Scene* second = world.CreateScene("second");
    GameObject* host = GameObject::Create("Host");
    world.MoveGameObjectToScene(host, second);
    child->SetParent(host->GetTransform(), false);
    EXPECT_EQ(child->GetGameObject()->GetScene(), second);
}

TEST_F(TransformTest, RefusesCycles) {
    Transform* grand = GameObject::Create("Grand", child)->GetTransform();
    parent->SetParent(grand);
    EXPECT_EQ(parent->GetParent(), nullptr);
    EXPECT_TRUE(grand->IsChildOf(parent));
    EXPECT_EQ(grand->GetRoot(), parent);
}

// Taken out of its parent, an object is one of its scene's roots again.
TEST_F(TransformTest, UnparentedObjectIsASceneRoot) {
    engine::Scene* scene = child->GetGameObject()->GetScene();
    ASSERT_NE(scene, nullptr);
    const auto& roots = scene->GetRootGameObjects();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), child->GetGameObject()), 0);
    child->SetParent(nullptr);
    EXPECT_EQ(std::count(roots.begin(), roots.end(), child->GetGameObject()), 1);
    EXPECT_FALSE(child->IsChildOf(nullptr));
}

namespace {
// While its object is torn down it tries to adopt another one.
class AdoptOnDestroy : public engine::Component {
public:
    Transform* orphan = nullptr;
    void OnDestroy() override { orphan->SetParent(GetTransform()); }
};
}  // namespace

// An object being destroyed takes no new children: they would go down with it.
TEST_F(TransformTest, ADyingObjectTakesNoNewChildren) {
    GameObject* dying = GameObject::Create("Dying");
    dying->AddComponent<AdoptOnDestroy>()->orphan = child;
    engine::Log::Capture cap;
    engine::DestroyImmediate(dying);
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "is destroyed"));
    EXPECT_TRUE(engine::IsAlive(child));
    EXPECT_EQ(child->GetParent(), parent);
}

namespace {
// Re-parents its orphan while its own object goes down (OnDisable runs before any component is freed).
class AdoptOnDisable : public engine::Component {
public:
    Transform* orphan = nullptr;
    Transform* into = nullptr;
    void OnDisable() override { orphan->SetParent(into); }
};
}  // namespace

// Nor does anything below it, though its transform is still whole while the tree's callbacks run.
TEST_F(TransformTest, NoNewChildrenUnderAnyPartOfADyingTree) {
    struct Case {
        const char* what;
        bool underGrandchild;
    };
    for (const Case c : {Case{"the dying object itself", false}, Case{"a child of the dying object", true}}) {
        GameObject* dying = GameObject::Create("Dying");
        Transform* below = GameObject::Create("Below", dying->GetTransform())->GetTransform();
        Transform* orphan = GameObject::Create("Orphan")->GetTransform();
        auto* adopt = dying->AddComponent<AdoptOnDisable>();
        adopt->orphan = orphan;
        adopt->into = c.underGrandchild ? below : dying->GetTransform();
        engine::Log::Capture cap;
        engine::DestroyImmediate(dying);
        EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "is destroyed")) << c.what;
        EXPECT_TRUE(engine::IsAlive(orphan)) << c.what;
        EXPECT_EQ(orphan->GetParent(), nullptr) << c.what;
    }
}

// Euler angles read back as they were set (mod 360), past 90 degrees on any axis too, locally and in
// the world, where another triple of the same rotation would send an animation the wrong way round.
TEST_F(TransformTest, EulerAnglesReadBackAsSet) {
    parent->SetEulerAngles({30, 40, 50});
    for (float a : {0.f, 89.f, 91.f, -95.f, 179.f, 270.f}) {
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 e(0.f);
            e[axis] = a;
            e[(axis + 1) % 3] = 20.f;  // off the axis a little, so no single-axis shortcut passes
            for (bool world : {false, true}) {
                const Vec3 back = world ? (child->SetEulerAngles(e), child->GetEulerAngles())
                                        : (child->SetLocalEulerAngles(e), child->GetLocalEulerAngles());
                const Quat turned = world ? child->GetRotation() : child->GetLocalRotation();
                EXPECT_LT(Q::Angle(turned, Q::Euler(e)), 0.01f) << "the rotation itself follows";
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(back[i], 0.f);
                    EXPECT_LT(back[i], 360.f);
                    EXPECT_NEAR(engine::Mathf::DeltaAngle(back[i], e[i]), 0.f, 1e-3f)
                        << "axis " << axis << " angle " << a << (world ? " world" : " local");
                }
            }
        }
    }
}

// Once the rotation moves some other way, the read-back is the triple nearest the angles last set.
TEST_F(TransformTest, EulerReadBackStaysNearTheAnglesLastSet) {
    struct Case {
        Vec3 set;
        Vec3 turn;  // then turned by this in its own space
        Vec3 expected;
    };
    const Case cases[] = {
        {{-95, 0, 0}, {-5, 0, 0}, {-100, 0, 0}},
        {{100, 30, 0}, {0, 0, 10}, {100, 30, 10}},
        {{0, 0, 0}, {-95, 0, 0}, {-95, 0, 0}},  // nothing set: nearest no turn at all
    };
    for (const Case& c : cases) {
        child->SetLocalEulerAngles(c.set);
        child->Rotate(c.turn);
        const Vec3 back = child->GetLocalEulerAngles();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(engine::Mathf::DeltaAngle(back[i], c.expected[i]), 0.f, 1e-2f) << i;
    }
    // Straight down or up, yaw and roll share an axis: the roll last set is kept.
    for (const Vec3 set : {Vec3(90, 30, 20), Vec3(270, 30, 20)}) {
        child->SetLocalEulerAngles(set);
        child->SetLocalRotation(-child->GetLocalRotation());  // the same rotation, other numbers
        ExpectNear(child->GetLocalEulerAngles(), set, 2e-2f);
    }
    // A copy reads back what its original was given.
    child->SetLocalEulerAngles({-95, 0, 0});
    GameObject* copy = engine::Instantiate(child->GetGameObject());
    ExpectNear(copy->GetTransform()->GetLocalEulerAngles(), {265, 0, 0}, 1e-3f);
}

// Any change of pose raises the flag, the object's own or an ancestor's; clearing it is up to the reader.
TEST_F(TransformTest, APoseChangeRaisesTheChangedFlag) {
    for (Transform* moved : {child, parent}) {
        child->GetPosition();  // both poses read, so nothing is pending
        child->SetHasChanged(false);
        EXPECT_FALSE(child->HasChanged());
        moved->SetLocalPosition(moved->GetLocalPosition() + Vec3(1, 0, 0));
        EXPECT_TRUE(child->HasChanged()) << (moved == child ? "own" : "parent's");
    }
}

// Moved under an inactive parent an object goes inactive in the hierarchy, and active again when taken out.
TEST_F(TransformTest, ReparentingFollowsTheNewParentsActivity) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    child->SetParent(off->GetTransform());
    EXPECT_FALSE(child->GetGameObject()->IsActiveInHierarchy());
    child->SetParent(nullptr);
    EXPECT_TRUE(child->GetGameObject()->IsActiveInHierarchy());
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform* b = GameObject::Create("B", parent)->GetTransform();
    Transform* c = GameObject::Create("C", parent)->GetTransform();
    GameObject::Create("Deep", c);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
    child->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(2), child);
    b->SetSiblingIndex(99);
    EXPECT_EQ(parent->GetChild(2), b);
    EXPECT_EQ(parent->Find("C/Deep")->GetGameObject()->GetName(), "Deep");
    EXPECT_EQ(parent->Find("c/deep"), nullptr);
    EXPECT_NE(parent->FindIgnoreCase("c/deep"), nullptr);
    EXPECT_EQ(parent->FindIgnoreCase("c/deer"), nullptr) << "case aside, names still differ";
    EXPECT_EQ(parent->Find("Missing"), nullptr);
    // Root objects keep an order too.
    Transform* r2 = GameObject::Create("R2")->GetTransform();
    r2->SetSiblingIndex(0);
    EXPECT_EQ(world.GetActiveScene()->GetRootGameObjects().front(), r2->GetGameObject());
}

TEST_F(TransformTest, LookAtRotateAndTranslate) {
    Transform* t = GameObject::Create("T")->GetTransform();
    t->LookAt(Vec3(5, 0, 0));
    ExpectNear(t->Forward(), {1, 0, 0});
    ExpectNear(t->Right(), {0, 0, -1});
    t->SetRotation(Q::Identity());
    t->Rotate({0, 90, 0});
    ExpectNear(t->GetEulerAngles(), {0, 90, 0}, 1e-3f);
    t->Translate({0, 0, 2});  // along its own forward
    ExpectNear(t->GetPosition(), {2, 0, 0});
    t->Translate({0, 0, 2}, engine::Space::World);
    ExpectNear(t->GetPosition(), {2, 0, 2});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t->GetPosition(), {2, 0, -2});
    t->SetForward({1, 1, 0});  // facing up and along X, it keeps its right side level
    ExpectNear(t->Forward(), Vec3(1, 1, 0) / std::sqrt(2.f));
    ExpectNear(t->Right(), {0, 0, -1});
    t->SetForward({0, 0, -1});
    ExpectNear(t->Forward(), {0, 0, -1});
    t->SetUp({1, 0, 0});
    ExpectNear(t->Up(), {1, 0, 0});
    t->SetLocalEulerAngles({0, -90, 0});
    ExpectNear(t->GetLocalEulerAngles(), {0, 270, 0}, 1e-3f);  // read back in 0..360
}

// Turning about X: in its own space an object facing +X pitches its nose up or down; in world space it
// rolls about the way it faces.
TEST_F(TransformTest, RotateTurnsAboutItsOwnOrTheWorldsAxes) {
    Transform* t = GameObject::Create("T")->GetTransform();
    struct Case {
        bool byAxis;
        engine::Space space;
        float forwardX;
    };
    for (const Case& c : {Case{false, engine::Space::Self, 0.f}, Case{false, engine::Space::World, 1.f},
                          Case{true, engine::Space::Self, 0.f}, Case{true, engine::Space::World, 1.f}}) {
        t->SetRotation(Q::Euler(0, 90, 0));
        if (c.byAxis)
            t->Rotate({1, 0, 0}, 90, c.space);
        else
            t->Rotate({90, 0, 0}, c.space);
        const Vec3 f = t->Forward();
        EXPECT_NEAR(f.x, c.forwardX, 1e-4f) << c.byAxis << static_cast<int>(c.space);
        EXPECT_NEAR(std::fabs(f.y), 1.f - c.forwardX, 1e-4f) << c.byAxis << static_cast<int>(c.space);
    }
}

TEST_F(TransformTest, MatricesAreInverse) {
    parent->SetPosition({1, 2, 3});
    parent->SetRotation(Q::Euler(10, 20, 30));
    child->SetLocalScale({1, 3, 0.5f});
    engine::Mat4 m = child->GetLocalToWorldMatrix() * child->GetWorldToLocalMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(m[c][r], c == r ? 1.f : 0.f, 1e-4f);
}

}  // namespace
