// A kept part put back on its receiver: which of its renderers wear the head's clay, what is hidden and
// which colliders go quiet, by the receiver's tag; and its reshaped mesh read back from the store only.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/input/Draggable.h"
#include "game/stage/SnapReceiver.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

// One part with a renderer of every kind the rules tell apart, a grip collider first, two mesh colliders
// and a drag handle.
const char* kPart = R"({"format": "template", "root": {
  "name": "dress_part", "components": [{"type": "BoxCollider"}],
  "children": [
    {"name": "Shirt", "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Cylinder",
        "params": {"radius": 0.05, "height": 0.1, "segments": 6}}}},
      {"type": "MeshRenderer"}, {"type": "MeshCollider"}]},
    {"name": "Sleeve", "components": [{"type": "MeshRenderer"}, {"type": "MeshCollider"}]},
    {"name": "PANTS_L", "components": [{"type": "MeshRenderer"}]},
    {"name": "BustModel_Base", "components": [{"type": "MeshRenderer"}]},
    {"name": "Football", "components": [{"type": "MeshRenderer"}]},
    {"name": "bustmodel_trim", "components": [{"type": "MeshRenderer"}]},
    {"name": "Handle", "components": [{"type": "Draggable"}]}]}})";

// Gives each test a content folder with one bundle, a world, an empty head object and one clay
// material. Tests hang receivers on the head with Receiver, then place what Part describes on
// them.
class KeptPartLook : public ::testing::Test {
protected:
    KeptPartLook() {
        // The process id keeps two test processes running at once from wiping each other's folder.
        // Removing it before use clears what an aborted run with the same id left behind.
        dir_ = fs::temp_directory_path() / ("kept_part_look_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const fs::path bundle = dir_ / "content" / "streaming" / "AssetBundles" / "android" / "dress_part";
        fs::create_directories(bundle);
        fs::create_directories(dir_ / "content" / "resources");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the content root is set and anything can read it.
        std::ofstream(bundle / "manifest.json")
            << R"({"format": "bundle", "name": "dress_part", "assets": [{"name": "dress_part", )"
            << R"("file": "dress_part.json"}]})";
        std::ofstream(bundle / "dress_part.json") << kPart;
        engine::Content::SetRoot(dir_ / "content");
        world_ = std::make_unique<engine::World>();
        root_ = GameObject::Create("Head");
        clay_ = std::make_shared<engine::Material>("Sculpt/Paint");
    }
    ~KeptPartLook() override {
        // The world goes first, while the bundle folder and the content root are still in place;
        // the files are deleted last.
        world_.reset();
        engine::Content::SetRoot("");
        fs::remove_all(dir_);
    }
    // Name and tag are set separately: the name is what a stored part refers to, the tag picks the
    // rule for its look.
    SnapReceiver* Receiver(const std::string& name, const std::string& tag) {
        auto* r = GameObject::Create(name, root_->GetTransform())->AddComponent<SnapReceiver>();
        r->snapTag = tag;
        return r;
    }
    // The stored folder does not exist here; only its last component matches the bundle in the
    // fixture's content, and the tests expect the part to load all the same. The offsets and the
    // scale are uneven on purpose, so a pose that was not applied shows up.
    static RepeatCustomerBodyData Part(const std::string& socket) {
        RepeatCustomerBodyData b;
        b.snapReceiverName = socket;
        b.modelBundlePath = "/elsewhere/dress_part";
        b.modelBundleName = "dress_part";
        b.snapReceiverLocalPosition = Vec3(0.f, 0.3f, 0.f);
        b.modelLocalPosition = Vec3(0.f, 0.f, 0.05f);
        b.modelLocalScale = Vec3(2.f);
        return b;
    }
    // Compares by address, so a renderer wearing a copy of the clay would not be counted. Results
    // are keyed by name, which works because the renderers in kPart all have different names.
    std::set<std::string> Clayed(GameObject* part) const {
        std::set<std::string> out;
        for (engine::Renderer* r : part->GetComponentsInChildren<engine::Renderer>(true))
            if (r->GetSharedMaterial() == clay_.get()) out.insert(r->GetGameObject()->GetName());
        return out;
    }
    // The name must be that of a child in kPart, since the found transform is used at once.
    static GameObject* Child(GameObject* part, const char* name) {
        return part->GetTransform()->Find(name)->GetGameObject();
    }
    fs::path dir_;
    std::unique_ptr<engine::World> world_;
    GameObject* root_ = nullptr;
    std::shared_ptr<engine::Material> clay_;
};

// Each row hangs its own receiver on the same head and places the same part there, so earlier
// parts are still in place while later ones are judged.
TEST_F(KeptPartLook, TheReceiversTagDecidesTheClayTheHandleAndTheMeshColliders) {
    struct Case {
        const char* tag;
        std::set<std::string> clayed;
        bool handleShown;
        bool meshCollidersOn;
    };
    // PANTS_L, BustModel_Base and Football stay out. The lower-case bustmodel_trim is in, which
    // pins the bust rule to the exact case of the name.
    const std::set<std::string> body = {"Shirt", "Sleeve", "bustmodel_trim"};
    // LeftEar and Ears must behave alike, and so must Body and UpperBody. Hair and Hat differ only
    // in the mesh colliders, so quieting them belongs to hair and not to every part without clay.
    const Case cases[] = {
        {"LeftEar", {"Shirt"}, true, true},  // an ear: only its first renderer
        {"Ears", {"Shirt"}, true, true},
        {"Body", body, false, true},  // a body: all but the pants and the bust models, no handle
        {"UpperBody", body, false, true},
        {"Hair", {}, true, false},  // hair keeps its look and is never hit again
        {"Hat", {}, true, true},
    };
    for (const Case& c : cases) {
        // A name of its own for each row, so the part cannot land on a receiver left by an earlier
        // row.
        const std::string socket = std::string("Snap_") + c.tag;
        Receiver(socket, c.tag);
        GameObject* part = RepairSculptureUtility::PlaceKeptPart(root_, Part(socket), clay_, dir_.string());
        ASSERT_NE(part, nullptr) << c.tag;
        EXPECT_EQ(Clayed(part), c.clayed) << c.tag;
        EXPECT_EQ(Child(part, "Handle")->IsActiveSelf(), c.handleShown) << c.tag;
        // Both children with a mesh collider are checked, so a rule that reached just the first
        // one would fail.
        for (const char* name : {"Shirt", "Sleeve"})
            EXPECT_EQ(Child(part, name)->GetComponent<engine::MeshCollider>()->IsEnabled(), c.meshCollidersOn)
                << c.tag << " " << name;
        // The box on the part's own root goes quiet whatever the tag. On an ear, for example, it
        // is off while both mesh colliders stay on.
        EXPECT_FALSE(part->GetComponent<engine::BoxCollider>()->IsEnabled()) << c.tag << ": the grip";
        engine::Transform* t = part->GetTransform();
        ASSERT_NE(t->GetParent(), nullptr);
        EXPECT_EQ(t->GetParent()->GetGameObject()->GetName(), socket);
        // The stored pose is split in two: 0.3 moves the receiver, while 0.05 and the scale of 2
        // go to the part below it.
        EXPECT_NEAR(t->GetParent()->GetLocalPosition().y, 0.3f, 1e-5f) << c.tag;
        EXPECT_NEAR(t->GetLocalPosition().z, 0.05f, 1e-5f) << c.tag;
        EXPECT_NEAR(t->GetLocalScale().x, 2.f, 1e-5f) << c.tag;
    }
}

// A null clay and an empty store folder are valid input: the part is still placed, and the tag
// still decides about the handle and the mesh colliders.
TEST_F(KeptPartLook, WithoutClayTheTaggedRulesStillHideAndQuiet) {
    Receiver("Snap_Body", "Body");
    Receiver("Snap_Hair", "Hair");
    GameObject* dressed = RepairSculptureUtility::PlaceKeptPart(root_, Part("Snap_Body"), nullptr, "");
    GameObject* hair = RepairSculptureUtility::PlaceKeptPart(root_, Part("Snap_Hair"), nullptr, "");
    ASSERT_TRUE(dressed && hair);
    EXPECT_FALSE(Child(dressed, "Handle")->IsActiveSelf());
    EXPECT_FALSE(Child(hair, "Sleeve")->GetComponent<engine::MeshCollider>()->IsEnabled());
}

// Vertex counts tell the meshes apart: the stored one has 4, while the Shirt's generated cylinder
// has another number.
TEST_F(KeptPartLook, AReshapedPartTakesItsStoredMeshFromInsideTheStoreOnly) {
    engine::Mesh bent;
    bent.SetVertices({Vec3(0.f), Vec3(0.2f, 0.f, 0.f), Vec3(0.f, 0.2f, 0.f), Vec3(0.f, 0.f, 0.2f)});
    bent.SetTriangles({0, 1, 2, 0, 2, 3});
    const fs::path store = dir_ / "store";
    ASSERT_TRUE(MeshSerializationUtility::SaveMeshData(bent, (store / "Snap_Hair").string()));
    // The same mesh is also saved beside the store, so a refused path cannot be explained by a
    // missing file.
    ASSERT_TRUE(MeshSerializationUtility::SaveMeshData(bent, (dir_ / "Snap_Hair").string()));
    Receiver("Snap_Hair", "Hair");
    struct Case {
        // The third path starts with the store's own path but resolves to the file beside it, so
        // comparing the beginning of the text would not be enough. A count of -1 marks a path that
        // must be refused.
        fs::path stored;
        int vertices;  // on the first filter and the first mesh collider
    } cases[] = {{store / "Snap_Hair", 4}, {dir_ / "Snap_Hair", -1}, {store / ".." / "Snap_Hair", -1}};
    for (const Case& c : cases) {
        RepeatCustomerBodyData b = Part("Snap_Hair");
        b.modelSaveMeshPath = c.stored.string();
        // A new capture for each row, so the error from one refused path cannot satisfy the check
        // for the next.
        engine::Log::Capture log;
        GameObject* part = RepairSculptureUtility::PlaceKeptPart(root_, b, clay_, store.string());
        ASSERT_NE(part, nullptr);
        GameObject* shirt = Child(part, "Shirt");
        const engine::Mesh* shown = shirt->GetComponent<engine::MeshFilter>()->GetSharedMesh();
        // Refusing the stored mesh must not cost the part its own: it is still placed and still
        // shows a mesh.
        ASSERT_NE(shown, nullptr);
        if (c.vertices > 0) {
            EXPECT_EQ(shown->GetVertexCount(), c.vertices) << c.stored;
            // Same object, not just the same shape, so what is hit is what is drawn.
            EXPECT_EQ(shirt->GetComponent<engine::MeshCollider>()->GetSharedMesh(), shown) << c.stored;
        } else {
            EXPECT_NE(shown->GetVertexCount(), 4) << c.stored << " was read from outside the store";
            EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "outside the store")) << c.stored;
        }
        // Empties the receiver at once, since the next row places its part on the same one.
        engine::DestroyImmediate(part);
    }
}

TEST_F(KeptPartLook, TheHeldPartsAreDescribedAndOnlyReshapedOnesKeepAMeshFile) {
    Receiver("Snap_Hair", "Hair");
    Receiver("Snap_Bolt", "Bolt");
    Receiver("Snap_Empty", "Hair");
    for (const char* socket : {"Snap_Hair", "Snap_Bolt"}) {
        GameObject* part = RepairSculptureUtility::PlaceKeptPart(root_, Part(socket), clay_, "");
        ASSERT_NE(part, nullptr);
        // As the player left it: a shape of its own.
        auto shape = std::make_shared<engine::Mesh>();
        // Three vertices, unlike the template's cylinder, so a file that reads back with 3 holds
        // the shape given here.
        shape->SetVertices({Vec3(0.f), Vec3(0.1f, 0.f, 0.f), Vec3(0.f, 0.1f, 0.f)});
        shape->SetTriangles({0, 1, 2});
        Child(part, "Shirt")->GetComponent<engine::MeshFilter>()->SetSharedMesh(shape);
    }
    const fs::path store = dir_ / "kept";
    // An empty folder asks for the description alone: no part gets a mesh path then, not even the
    // hair.
    struct Case {
        std::string folder;
        bool hairFile;
    } cases[] = {{store.string(), true}, {"", false}};
    for (const Case& c : cases) {
        const std::vector<RepeatCustomerBodyData> parts =
            RepairSculptureUtility::DescribeParts(root_, c.folder);
        ASSERT_EQ(parts.size(), 2u) << "an empty receiver is no part";
        for (const RepeatCustomerBodyData& b : parts) {
            EXPECT_EQ(b.modelBundleName, "dress_part");
            EXPECT_NEAR(b.modelLocalScale.x, 2.f, 1e-5f);
            EXPECT_NEAR(b.snapReceiverLocalPosition.y, 0.3f, 1e-5f);
            const bool hair = b.snapReceiverName == "Snap_Hair";
            // With a folder, the hair must have a path and the bolt none; without one, both sides
            // are false for the two parts.
            EXPECT_EQ(!b.modelSaveMeshPath.empty(), hair && c.hairFile) << b.snapReceiverName;
            if (!b.modelSaveMeshPath.empty()) {
                EXPECT_EQ(fs::path(b.modelSaveMeshPath).parent_path(), store);
                auto mesh = MeshSerializationUtility::LoadMeshData(b.modelSaveMeshPath);
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(mesh->GetVertexCount(), 3);
            }
        }
    }
    // The bolt was given a shape of its own too, so the missing file comes from the kind of part
    // and not from an unchanged mesh.
    EXPECT_FALSE(fs::exists(store / "Snap_Bolt")) << "a bolt is not reshaped";
}

}  // namespace
