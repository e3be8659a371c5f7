// Materials, sprites and generated meshes as content describes them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Gives the tests a small content folder on disk with one real texture in it. The process id in
// its name keeps test processes that run at the same time out of each other's files. The world is
// held by pointer so that SetUp and TearDown decide when it starts and ends.
class ContentLoaders : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("content_loaders_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "resources/textures");
        Texture2D t(4, 2);
        const auto png = t.EncodeToPNG();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything tries to load it.
        std::ofstream(root_ / "resources/textures/clay.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        Content::SetRoot(root_);
        world_ = std::make_unique<World>();
    }
    void TearDown() override {
        // Assets are unloaded while the world still exists, and the folder is deleted last, when
        // the content root no longer points to it.
        Resources::UnloadAll();
        world_.reset();
        Content::SetRoot({});
        fs::remove_all(root_);
    }
    // The text is handed over directly, and the path only says where the material would live;
    // these helpers write no such file. The result is null if loading fails or gives something
    // other than a Material.
    Material* LoadMaterial(const std::string& text) {
        return dynamic_cast<Material*>(Resources::LoadData(root_ / "resources/materials/test.mat", text,
                                                           "test", AssetWant::Any, nullptr));
    }
    // Writes the file first and then loads it under its bare name, so textures/face.sprite becomes
    // "face". The folder in rel must exist already, and SetUp creates only resources/textures.
    Object* LoadFile(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / "resources" / rel) << text;
        return Resources::LoadFile(root_ / "resources" / rel, fs::path(rel).stem().string(), AssetWant::Any,
                                   nullptr);
    }

    fs::path root_;
    std::unique_ptr<World> world_;
};

}  // namespace

TEST_F(ContentLoaders, MaterialFileSetsEveryKindOfProperty) {
    // The capture has to start before the load, or errors reported during it would be missed.
    Log::Capture log;
    Material* m = LoadMaterial(R"({"shader": "Unlit/Color", "floats": {"_Glossiness": 0.25},
        "ints": {"_PaintUV": 1}, "colors": {"_Color": [1, 0.5, 0.25], "_GlowColor": [0, 0, 1, 0.5]},
        "vectors": {"_Wind": [1, 2, 3, 4]}, "textures": {"_MainTex": "textures/clay"},
        "keywords": ["GLOW", "TWO_SIDED"], "renderQueue": 3000})");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error), 0u);
    EXPECT_EQ(m->GetName(), "test");
    EXPECT_EQ(m->GetShaderName(), "Unlit/Color");
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetInt("_PaintUV"), 1);
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0.25f, 1));  // alpha left out: opaque
    EXPECT_EQ(m->GetColor("_GlowColor"), Color(0, 0, 1, 0.5f));
    EXPECT_EQ(m->GetVector("_Wind"), Vec4(1, 2, 3, 4));
    // The texture is named by its path under resources without the extension. A width of 4 shows
    // that the picture written by SetUp was really read.
    auto* tex = dynamic_cast<Texture2D*>(m->GetTexture("_MainTex"));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetWidth(), 4);
    EXPECT_EQ(tex, Resources::Load<Texture2D>("textures/clay"));  // the shared asset, not a copy
    EXPECT_TRUE(m->IsKeywordEnabled("GLOW"));
    EXPECT_TRUE(m->IsKeywordEnabled("TWO_SIDED"));
    EXPECT_EQ(m->GetRenderQueue(), 3000);
    // Nothing given: the standard shader at its own queue.
    Material* plain = dynamic_cast<Material*>(
        Resources::LoadData(root_ / "resources/plain.mat", "{}", "plain", AssetWant::Any, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetShaderName(), "Standard");
    // Compared with a fresh material instead of a fixed number, so the test follows the shader's
    // own default.
    EXPECT_EQ(plain->GetRenderQueue(), Material("Standard").GetRenderQueue());
}

// A broken part is reported once and left out; the rest of the material still loads.
TEST_F(ContentLoaders, BrokenMaterialPartsAreLeftOut) {
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    // Next to its broken part, each case holds a valid green _Color. Finding that colour
    // afterwards shows that the loader went on past the error.
    const Case cases[] = {
        {"floats not an object", R"({"floats": [1], "colors": {"_Color": [0, 1, 0]}})", "expected an object"},
        {"float not a number", R"({"floats": {"_Glossiness": "high"}, "colors": {"_Color": [0, 1, 0]}})", ""},
        {"colour of two numbers", R"({"colors": {"_Color": [0, 1, 0], "_SpecColor": [1, 1]}})",
         "expected 3 or 4 numbers"},
        {"colour of five numbers", R"({"colors": {"_Color": [0, 1, 0], "_SpecColor": [1, 1, 1, 1, 1]}})",
         "expected 3 or 4 numbers"},
        {"colour with a word", R"({"colors": {"_Color": [0, 1, 0], "_SpecColor": [1, "red", 1]}})",
         "expected 3 or 4 numbers"},
        {"missing texture", R"({"colors": {"_Color": [0, 1, 0]}, "textures": {"_MainTex": "textures/none"}})",
         "no texture"},
        {"keyword not a word", R"({"colors": {"_Color": [0, 1, 0]}, "keywords": [5, "GLOW"]})", ""},
        {"queue not a number", R"({"colors": {"_Color": [0, 1, 0]}, "renderQueue": "late"})", ""},
    };
    for (const Case& c : cases) {
        // A new capture for each case starts the count at zero, so exactly one error means that
        // the broken part was reported and nothing else was.
        Log::Capture log;
        Material* m = LoadMaterial(c.text);
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->GetColor("_Color"), Color(0, 1, 0, 1)) << c.what;
        EXPECT_EQ(log.Count(Log::Level::Error), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
        // These two checks run for all the cases, but they matter most for the bad queue and the
        // missing texture, which must leave the default queue and an empty slot.
        EXPECT_EQ(m->GetRenderQueue(), Material("Standard").GetRenderQueue()) << c.what;
        EXPECT_EQ(m->GetTexture("_MainTex"), nullptr) << c.what;
    }
    Material* m = LoadMaterial(R"({"keywords": [5, "GLOW"]})");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsKeywordEnabled("GLOW"));  // the good keyword after a bad one still counts
}

TEST_F(ContentLoaders, SpriteFileWrapsItsWholeTexture) {
    // The texture is named relative to the sprite file's own folder, so "clay.png" is found beside
    // it in textures.
    auto* sprite = dynamic_cast<Sprite*>(LoadFile("textures/face.sprite", R"({"texture": "clay.png",
        "pixelsPerUnit": 50})"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetName(), "face");
    ASSERT_NE(sprite->GetTexture(), nullptr);
    // With no rect in the file, the sprite covers the full 4 x 2 picture.
    EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(sprite->GetPixelsPerUnit(), 50.f);
    auto* plain = dynamic_cast<Sprite*>(LoadFile("textures/plain.sprite", R"({"texture": "clay.png"})"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetPixelsPerUnit(), 100.f);
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    // The second path leads back to a picture that exists, so it is refused for leaving the folder
    // and not because the file is missing.
    const Case broken[] = {
        {"no texture", R"({"pixelsPerUnit": 50})", "needs a \"texture\""},
        {"leaves its folder", R"({"texture": "../textures/clay.png"})", "may not leave its folder"},
        {"missing picture", R"({"texture": "none.png"})", "cannot read its texture"},
    };
    for (const Case& c : broken) {
        Log::Capture log;
        // The same file is overwritten in each round, so a result kept from an earlier round would
        // show up here.
        EXPECT_EQ(LoadFile("textures/bad.sprite", c.text), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
    }
}

// Generator parameters shape the mesh within their bounds; missing, wrong or out-of-range values fall
// back or are clamped.
TEST_F(ContentLoaders, GeneratedMeshesFollowTheirParameters) {
    // A failed generation gives a size of -1, which no real mesh has, so the comparison fails with
    // a message instead of crashing on null.
    auto size = [](Object* o) {
        auto* m = dynamic_cast<Mesh*>(o);
        return m ? m->GetBounds().Size() : Vec3(-1);
    };
    EXPECT_EQ(size(Resources::Generate("Cube", {{"x", 2}, {"y", 3}, {"z", 4}})), Vec3(2, 3, 4));
    // A side that is missing or is not a number falls back to 1. Parameters given as an array
    // instead of an object are ignored as a whole, so the result is again the unit cube.
    EXPECT_EQ(size(Resources::Generate("Cube", {{"x", "wide"}})), Vec3(1));
    EXPECT_EQ(size(Resources::Generate("Cube", nlohmann::json::array({2, 3, 4}))), Vec3(1));
    auto vertices = [](Object* o) {
        auto* m = dynamic_cast<Mesh*>(o);
        return m ? m->GetVertexCount() : -1;
    };
    // A longitude of 1 is raised to 3 and a latitude of 9999 is cut to 512. The mesh is compared
    // with one built directly from those limits, so no vertex count has to be written down here.
    EXPECT_EQ(vertices(Resources::Generate("Sphere", {{"longitude", 1}, {"latitude", 9999}})),
              Primitives::UVSphere(0.5f, 3, 512)->GetVertexCount());
    // Values within the limits pass through unchanged, and UVSphere is accepted as a generator
    // name as well as Sphere.
    EXPECT_EQ(vertices(Resources::Generate("UVSphere", {{"longitude", 8}, {"latitude", 4}})),
              Primitives::UVSphere(0.5f, 8, 4)->GetVertexCount());
    auto* ball = dynamic_cast<Mesh*>(Resources::Generate("Sphere", {{"radius", 2}}));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetName(), "Sphere");
    // The radius is half the size, so 2 gives 4 across. The small tolerance allows for rounding in
    // the computed vertices.
    EXPECT_NEAR(ball->GetBounds().Size().x, 4.f, 1e-4f);
}
