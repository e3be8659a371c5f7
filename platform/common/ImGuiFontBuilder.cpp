/*
 * Fills an ImGui font atlas in separate passes: rasterise the glyphs of the configured fonts, pack
 * them with the custom rectangles into rows, fix the texture size, then copy the pixels and
 * register the glyphs. Registration has to wait until the end because texture coordinates depend
 * on the final height. ImGui calls Build through the ImFontBuilderIO table that
 * SafeImGuiFontBuilder hands out.
 */
#include "platform/common/ImGuiFontBuilder.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// One rasterised character. xoff and yoff place its bitmap relative to the pen position on the
// baseline, while x and y are its place in the atlas, filled in by the packing. cfg points into
// the atlas's ConfigData, which must not change during the build.
struct Glyph {
    ImFontConfig* cfg = nullptr;
    ImWchar c = 0;
    int w = 0, h = 0;
    int xoff = 0, yoff = 0;
    float advance = 0;
    std::vector<unsigned char> pixels;
    int x = 0, y = 0;
};

// A rectangle to pack. The position is written through pointers, so the boxes can be sorted while
// each result still reaches its owner; the owning vectors must not grow once boxes point into
// them.
struct Box {
    int w, h;
    int* x;
    int* y;
};

bool Build(ImFontAtlas* atlas) {
    // Registers ImGui's own custom rectangles, so it has to run before they are packed.
    ImFontAtlasBuildInit(atlas);
    atlas->TexID = ImTextureID{};
    atlas->TexWidth = atlas->TexHeight = 0;
    atlas->TexUvScale = ImVec2(0, 0);
    atlas->TexUvWhitePixel = ImVec2(0, 0);
    atlas->ClearTexData();

    std::vector<Glyph> glyphs;
    for (ImFontConfig& cfg : atlas->ConfigData) {
        const auto* data = static_cast<const unsigned char*>(cfg.FontData);
        const int offset = stbtt_GetFontOffsetForIndex(data, cfg.FontNo);
        stbtt_fontinfo info;
        if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return false;
        // A positive size is the pixel height from ascent to descent; a negative one gives the
        // size of the em square.
        const float scale = cfg.SizePixels > 0 ? stbtt_ScaleForPixelHeight(&info, cfg.SizePixels)
                                               : stbtt_ScaleForMappingEmToPixels(&info, -cfg.SizePixels);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // Rounds away from the baseline with room to spare: an ascent of 14.3 gives 15, a descent
        // of -3.2 gives -5.
        const float a = std::floor(float(ascent) * scale + (ascent > 0 ? 1.f : -1.f));
        const float d = std::floor(float(descent) * scale + (descent > 0 ? 1.f : -1.f));
        ImFontAtlasBuildSetupFont(atlas, cfg.DstFont, &cfg, a, d);
        const ImWchar* ranges = cfg.GlyphRanges ? cfg.GlyphRanges : atlas->GetGlyphRangesDefault();
        // Ranges are pairs of first and last character, ended by a zero.
        for (; ranges[0] && ranges[1]; ranges += 2) {
            // The counter is wider than a 16-bit ImWchar, so a range ending at 0xFFFF still
            // terminates.
            for (unsigned c = ranges[0]; c <= ranges[1]; ++c) {
                if (cfg.DstFont->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
                // Index 0 is the font's missing-glyph shape; skipping it leaves the character to
                // ImGui's fallback.
                if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0) continue;
                Glyph g;
                g.cfg = &cfg;
                g.c = static_cast<ImWchar>(c);
                int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &adv, &lsb);
                stbtt_GetCodepointBitmapBox(&info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
                g.advance = float(adv) * scale;
                // A space has an empty box. It is still stored, because its advance moves the pen.
                g.w = std::max(0, x1 - x0);
                g.h = std::max(0, y1 - y0);
                g.xoff = x0;
                g.yoff = y0;
                g.pixels.assign(size_t(g.w) * size_t(g.h), 0);
                if (g.w > 0 && g.h > 0) {
                    stbtt_MakeCodepointBitmap(&info, g.pixels.data(), g.w, g.h, g.w, scale, scale,
                                              static_cast<int>(c));
                }
                glyphs.push_back(std::move(g));
            }
        }
    }

    // Rows, tallest first, in a 1024-wide texture: custom rectangles (cursors, lines) and glyphs.
    std::vector<Box> boxes;
    std::vector<int> rx(static_cast<size_t>(atlas->CustomRects.Size)), ry(rx.size());
    for (int i = 0; i < atlas->CustomRects.Size; ++i) {
        boxes.push_back(
            {atlas->CustomRects[i].Width, atlas->CustomRects[i].Height, &rx[size_t(i)], &ry[size_t(i)]});
    }
    for (auto& g : glyphs)
        boxes.push_back({g.w, g.h, &g.x, &g.y});
    // With the tallest first, a row's first box sets its height and little space is lost beneath
    // the others.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& p, const Box& q) { return p.h > q.h; });
    const int pad = std::max(1, atlas->TexGlyphPadding);
    const int width = atlas->TexDesiredWidth > 0 ? atlas->TexDesiredWidth : 1024;
    int x = pad, y = pad, row = 0;
    for (auto& b : boxes) {
        // At width 1024 and padding 1, a box 30 wide at x 1000 would need 1031, so it starts a new
        // row at x 1.
        if (x + b.w + pad > width) {
            x = pad;
            y += row + pad;
            row = 0;
        }
        *b.x = x;
        *b.y = y;
        x += b.w + pad;
        row = std::max(row, b.h);
    }
    int height = 1;
    // The height is a power of two: rows ending at 260 plus padding 1 need 261 and get 512.
    while (height < y + row + pad)
        height *= 2;

    atlas->TexWidth = width;
    atlas->TexHeight = height;
    atlas->TexUvScale = ImVec2(1.f / float(width), 1.f / float(height));
    // The atlas frees this buffer itself, so it must come from ImGui's allocator.
    atlas->TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(size_t(width) * size_t(height)));
    std::memset(atlas->TexPixelsAlpha8, 0, size_t(width) * size_t(height));
    for (int i = 0; i < atlas->CustomRects.Size; ++i) {
        atlas->CustomRects[i].X = static_cast<unsigned short>(rx[size_t(i)]);
        atlas->CustomRects[i].Y = static_cast<unsigned short>(ry[size_t(i)]);
    }
    for (auto& g : glyphs) {
        for (int row2 = 0; row2 < g.h; ++row2) {
            std::memcpy(atlas->TexPixelsAlpha8 + size_t(g.y + row2) * size_t(width) + size_t(g.x),
                        g.pixels.data() + size_t(row2) * size_t(g.w), size_t(g.w));
        }
        const ImFontConfig& cfg = *g.cfg;
        // Bitmap offsets count from the baseline, negative upwards, while ImGui counts from the
        // top of the line. With an ascent of 15, a yoff of -12 becomes 3.
        const float offY = cfg.GlyphOffset.y + std::round(cfg.DstFont->Ascent);
        const float x0 = float(g.xoff) + cfg.GlyphOffset.x, y0 = float(g.yoff) + offY;
        const float u0 = float(g.x) * atlas->TexUvScale.x, v0 = float(g.y) * atlas->TexUvScale.y;
        const float u1 = float(g.x + g.w) * atlas->TexUvScale.x, v1 = float(g.y + g.h) * atlas->TexUvScale.y;
        cfg.DstFont->AddGlyph(&cfg, g.c, x0, y0, x0 + float(g.w), y0 + float(g.h), u0, v0, u1, v1, g.advance);
    }
    // Draws the custom rectangles and builds the lookup tables, so it needs the pixels, positions
    // and glyphs in place.
    ImFontAtlasBuildFinish(atlas);
    return true;
}

// The atlas keeps a pointer to this table, hence its static lifetime.
const ImFontBuilderIO kBuilder{&Build};

}  // namespace

const ImFontBuilderIO* SafeImGuiFontBuilder() {
    return &kBuilder;
}

}  // namespace engine
