// Strip pictures drawn by our renderer off-screen: the model fills the frame on a transparent background,
// in its own colour, wherever it stands; and the shipped catalogue's pictures are such drawings.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/items/ModelItem.h"
#include "game/items/ThumbnailRenderer.h"

namespace {

// Opaque pixels of a picture and the box they cover.
struct Coverage {
    // The minimums start at 2^20 and the maximums at -1, so the first opaque pixel sets both ends
    // of the box. A picture with no opaque pixel keeps maxX - minX far below zero, which makes the
    // width check fail as it should.
    int opaque = 0, minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    // Alpha has to be above 128 to count, so faint edge pixels do not widen the box.
    explicit Coverage(const engine::Texture2D& t) {
        for (int y = 0; y < t.GetHeight(); ++y)
            for (int x = 0; x < t.GetWidth(); ++x)
                if (t.GetPixel32(x, y).a > 128) {
                    ++opaque;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
    }
};

// Members are destroyed in reverse order, so world_ and its objects go while display_ still
// exists.
class ThumbnailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = engine::Display::CreateHeadless(64, 64);
        // A skip in SetUp also keeps the test body from running, so the bodies use
        // display_->GetDevice() without checking again.
        if (display_->IsNull()) GTEST_SKIP() << "no off-screen GL device";
    }
    std::unique_ptr<engine::Display> display_;
    engine::World world_;
};

TEST_F(ThumbnailRendererTest, TheModelFillsTheFrameInItsColourOnATransparentBackground) {
    // A red box far from the origin, with a stray unrelated object in the scene.
    engine::GameObject* box = engine::GameObject::Create("Box");
    box->GetTransform()->SetPosition({5, -3, 12});
    box->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Primitives::Cube(engine::Vec3(0.4f, 0.2f, 0.2f)));
    auto red = std::make_shared<engine::Material>("Unlit/Color");
    red->SetColor("_Color", engine::Color(0.9f, 0.1f, 0.1f, 1));
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
    engine::GameObject* other = engine::GameObject::Create("Other");
    // This 3-unit cube spans z 9.5 to 12.5 and swallows the small box at z 12. Were the whole
    // scene drawn instead of the given object, it would hide the red.
    other->GetTransform()->SetPosition({5, -3, 11});
    other->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Cube(engine::Vec3(3.f)));
    other->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Unlit/Color"));

    const auto picture = ThumbnailRenderer::Render(box, 64, display_->GetDevice());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth(), 64);
    const Coverage c(*picture);
    // At least 512 of the 4096 pixels have to be covered.
    EXPECT_GT(c.opaque, 64 * 64 / 8) << "too small in its frame";
    EXPECT_GT(c.maxX - c.minX, 64 / 2);
    // With the next line this keeps a clear pixel column on the left and right, so the model is
    // framed whole.
    EXPECT_GT(c.minX, 0) << "cut off at the edge";
    EXPECT_LT(c.maxX, 63);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}})
        EXPECT_EQ(picture->GetPixel32(x, y).a, 0) << x << "," << y;
    // The sample is taken at the middle of the covered box, not of the picture. Red 0.9 is about
    // 229 of 255 and green 0.1 about 25, so the limits 150 and 60 leave room for rounding but not
    // for a tinted or shaded result.
    const engine::Color32 mid = picture->GetPixel32((c.minX + c.maxX) / 2, (c.minY + c.maxY) / 2);
    EXPECT_GT(mid.r, 150);
    EXPECT_LT(mid.g, 60);
    EXPECT_EQ(mid.a, 255);
}

// An object without a mesh and a null object both give a null picture, so callers have to check
// the result.
TEST_F(ThumbnailRendererTest, NothingToDrawGivesNoPicture) {
    engine::GameObject* empty = engine::GameObject::Create("Empty");
    EXPECT_EQ(ThumbnailRenderer::Render(empty, 64, display_->GetDevice()), nullptr);
    EXPECT_EQ(ThumbnailRenderer::Render(nullptr, 64, display_->GetDevice()), nullptr);
}

TEST_F(ThumbnailRendererTest, EveryShippedModelItemHasADrawnPictureBesideTheBundles) {
    // Both the item lookup and the thumbnail paths are used under this root, so it is set before
    // either.
    engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
    const auto items = engine::Resources::LoadAll<ModelItem>("items/models");
    ASSERT_FALSE(items.empty());
    for (ModelItem* item : items) {
        auto bytes = engine::File::ReadAllBytes(item->GetThumbnailPath());
        ASSERT_TRUE(bytes.has_value()) << item->GetThumbnailPath();
        engine::Texture2D shipped(2, 2);
        ASSERT_TRUE(shipped.LoadImage(*bytes)) << item->GetName();
        EXPECT_EQ(shipped.GetPixel32(0, 0).a, 0) << item->GetName() << ": no transparent background";
        // One fortieth is a much looser bound than the eighth asked of the box above: a 256 by 256
        // picture needs more than 1638 opaque pixels.
        EXPECT_GT(Coverage(shipped).opaque, shipped.GetWidth() * shipped.GetHeight() / 40) << item->GetName();
    }
    engine::Content::SetRoot("");
}

}  // namespace
