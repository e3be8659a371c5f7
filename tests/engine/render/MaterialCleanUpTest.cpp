// A level's clean-up of unused assets sees a material through a renderer's field, but the textures in the
// material's slots through nothing else: they must live exactly as long as a material in use holds them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;
using engine::Material;
using engine::Ref;
using engine::Resources;
using engine::Texture2D;

// Gives each test a content root on disk with two materials, "paper" and "loose", each naming its
// own texture, so both start out the same and differ only in whether a renderer uses them.
class MaterialCleanUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("material_cleanup_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "resources/textures");
        fs::create_directories(root_ / "resources/materials");
        for (const char* name : {"paper", "loose"}) {
            Texture2D t(2, 2);
            const auto png = t.EncodeToPNG();
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before anything loads it.
            std::ofstream(root_ / "resources/textures" / (std::string(name) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            // The raw strings join around the name; for "paper" the slot reads "textures/paper", a
            // path below the resources folder without its extension.
            std::ofstream(root_ / "resources/materials" / (std::string(name) + ".mat"))
                << R"({"shader": "Standard", "textures": {"_MainTex": "textures/)" << name << R"("}})";
        }
        engine::Content::SetRoot(root_);
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // Assets and world go first, while the root is still set; the folder is deleted last.
        Resources::UnloadAll();
        world_.reset();
        engine::Content::SetRoot({});
        fs::remove_all(root_);
    }
    // Asks for the unload and then steps the world one frame, so the checks that follow see the
    // state after both.
    void CleanUp() {
        Resources::UnloadUnusedAssets();
        world_->Step(1.f / 60);
    }

    fs::path root_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(MaterialCleanUpTest, AMaterialInUseKeepsItsSlotTexturesAndAnUnusedOneLosesThem) {
    // These refs watch without keeping anything alive: the test expects them to turn false once
    // their object is freed.
    Ref<Material> paper(Resources::Load<Material>("materials/paper"));
    Ref<Material> loose(Resources::Load<Material>("materials/loose"));
    ASSERT_TRUE(paper && loose);
    Ref<engine::Texture> paperTex(paper->GetTexture("_MainTex"));
    Ref<engine::Texture> looseTex(loose->GetTexture("_MainTex"));
    ASSERT_TRUE(paperTex && looseTex);
    auto* box = engine::GameObject::Create("box")->AddComponent<engine::MeshRenderer>();
    box->SetSharedMaterial(paper.Get());

    CleanUp();
    EXPECT_TRUE(paper);
    EXPECT_TRUE(paperTex) << "freed under a material in use";
    // Comparing pointers shows the slot still holds the very same texture, not a reloaded one.
    EXPECT_EQ(paper->GetTexture("_MainTex"), paperTex.Get());
    EXPECT_FALSE(loose);
    EXPECT_FALSE(looseTex) << "kept by nothing in use";

    // Once no renderer holds the material, the next clean-up takes both.
    box->SetSharedMaterial(nullptr);
    CleanUp();
    EXPECT_FALSE(paper);
    EXPECT_FALSE(paperTex);
}

TEST(MaterialTextures, ListsTheFilledSlotsOnly) {
    auto a = std::make_shared<Texture2D>(1, 1);
    // Declared before the material, so it is destroyed after it and the raw pointer put in a slot
    // below never outlives its texture.
    Texture2D b(1, 1);
    Material m;
    EXPECT_TRUE(m.GetTextures().empty()) << "shader defaults are no textures";
    m.SetTexture("_MainTex", a);
    m.SetTexture("_Mask", &b);
    // A slot set to null counts as empty, which is why two textures are expected from three calls.
    m.SetTexture("_Paint", nullptr);
    const auto textures = m.GetTextures();
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_NE(std::find(textures.begin(), textures.end(), a.get()), textures.end());
    EXPECT_NE(std::find(textures.begin(), textures.end(), &b), textures.end());
}

}  // namespace
