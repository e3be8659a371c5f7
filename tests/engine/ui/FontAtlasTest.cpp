#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Font.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

namespace {

struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

PixelBox BoxOf(const Glyph& g, int size) {
    const float s = static_cast<float>(size);
    return {static_cast<int>(g.uvMin.x * s + 0.5f), static_cast<int>(g.uvMin.y * s + 0.5f),
            static_cast<int>(g.uvMax.x * s + 0.5f), static_cast<int>(g.uvMax.y * s + 0.5f)};
}

std::shared_ptr<Font> LoadDejaVu() {
    return Font::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// Draws characters from '!' on until the atlas grows; returns where each one landed before that, and
// the character that made it grow.
std::vector<PixelBox> FillUntilFull(Font& font, int px, int& atlasSize, uint32_t* grewAt = nullptr) {
    std::vector<PixelBox> boxes;
    atlasSize = font.GetAtlas(px)->GetWidth();
    const uint64_t gen = font.GetGeneration();
    for (uint32_t cp = 0x21; cp < 0x2000; ++cp) {
        if (!font.HasCharacter(cp)) continue;
        const Glyph* g = font.GetGlyph(cp, px);
        if (font.GetGeneration() != gen) {
            if (grewAt) *grewAt = cp;
            break;
        }
        if (g && !g->empty) boxes.push_back(BoxOf(*g, atlasSize));
    }
    return boxes;
}

}  // namespace

// Bilinear sampling reads one texel past a glyph's edge: that texel must be empty, not a neighbour.
TEST(FontAtlas, PackedGlyphsKeepAnEmptyTexelAroundThem) {
    World world;
    for (int px : {12, 17, 20, 23}) {
        auto font = LoadDejaVu();
        if (!font) GTEST_SKIP() << "no font";
        int size = 0;
        const auto boxes = FillUntilFull(*font, px, size);
        ASSERT_GT(boxes.size(), 50u) << px;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PixelBox& a = boxes[i];
            EXPECT_GE(a.x0, 1) << px;
            EXPECT_GE(a.y0, 1) << px;
            EXPECT_LE(a.x1, size - 1) << px;
            EXPECT_LE(a.y1, size - 1) << px;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const PixelBox& b = boxes[j];
                const bool apart = a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0;
                EXPECT_TRUE(apart) << px << ": glyphs " << i << " and " << j << " touch";
            }
        }
    }
}

// After a rebuild the old glyphs are gone and the free space is white with no coverage, so a glyph's
// edge blends towards white (not black) when sampled.
TEST(FontAtlas, GrowingStartsFromTransparentWhite) {
    World world;
    auto font = LoadDejaVu();
    if (!font) GTEST_SKIP() << "no font";
    const int px = 20;
    int before = 0;
    uint32_t grewAt = 0;
    FillUntilFull(*font, px, before, &grewAt);
    Texture2D* atlas = font->GetAtlas(px);
    ASSERT_GT(atlas->GetWidth(), before);
    const int size = atlas->GetWidth();
    // Only the character that made it grow has been drawn again.
    const Glyph* g = font->GetGlyph(grewAt, px);
    ASSERT_TRUE(g && !g->empty);
    const PixelBox b = BoxOf(*g, size);
    auto inside = [&](int x, int y) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; };
    int wrong = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color32 c = atlas->GetPixel32(x, y);
            const bool white = c.r == 255 && c.g == 255 && c.b == 255;
            if (!white || (!inside(x, y) && c.a != 0)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace uitest
