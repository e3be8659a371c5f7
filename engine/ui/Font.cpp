/*
 * Loads TrueType data and turns its characters into textured glyphs through stb_truetype, with a
 * separate atlas for each pixel size. GetGlyph looks in the atlas first, draws the glyph on a
 * miss, and rebuilds the atlas at twice the size when there is no room. Text measuring goes
 * through GetAdvance, which reads only font metrics and touches no atlas. Init has to succeed
 * before glyphs or metrics are requested, because most of those methods use the parsed font
 * without checking for it. Growing an atlas invalidates its earlier glyph pointers and uvs, which
 * GetGeneration lets a caller notice.
 */
#include "engine/ui/Font.h"
#include "engine/io/Checked.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/File.h"

namespace engine::ui {

struct Font::Info {
    stbtt_fontinfo font{};
};

// Glyphs are packed in rows from the bottom up: the pen is the lower-left corner of the next glyph
// and rowHeight is the tallest glyph in the current row. Starting at 1 and leaving a pixel between
// glyphs keeps texture filtering from picking up a neighbour.
struct Font::Atlas {
    int pixelSize = 0;
    std::shared_ptr<Texture2D> texture;
    int size = 256;
    int penX = 1, penY = 1, rowHeight = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;
    // Remembers characters the font lacks. This does not depend on the atlas size, so Grow leaves
    // it alone.
    std::unordered_map<uint32_t, bool> missing;
};

namespace {

// TrueType stores numbers with the high byte first: 00 01 00 00 reads as 0x00010000. The caller
// must have checked that all four bytes exist.
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | d[at + 3];
}
uint16_t Be16(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint16_t>(d[at] << 8 | d[at + 1]);
}

// The font's table directory, and the tables the rasteriser needs, lie inside the file (the rasteriser
// itself trusts every offset it reads).
bool TablesInside(const std::vector<uint8_t>& d) {
    if (d.size() < 12) return false;
    const uint32_t tag = Be32(d, 0);
    // Collections and fonts with CFF outlines carry other tags and are rejected here.
    if (tag != 0x00010000u && tag != 0x74727565u /* "true" */) return false;
    const size_t count = Be16(d, 4);
    // The directory is a 12-byte header plus 16 bytes per table, so 10 tables need 172 bytes. This
    // has to pass before the loop reads any record.
    if (!Checked::Inside(12, count * 16, d.size())) return false;
    int needed = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t rec = 12 + i * 16;
        // Applies to every listed table, including ones that are not among the required names.
        if (!Checked::Inside(Be32(d, rec + 8), Be32(d, rec + 12), d.size())) return false;
        const std::string name(reinterpret_cast<const char*>(&d[rec]), 4);
        for (const char* want : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            needed += name == want ? 1 : 0;
    }
    return needed >= 7;
}

}  // namespace

// Defined here, where Info and Atlas are complete types, because the unique_ptr members need that
// to delete them.
Font::Font() = default;
Font::~Font() = default;

bool Font::Init(std::vector<uint8_t> bytes) {
    // stb_truetype keeps a pointer into this buffer instead of copying it, so data_ must stay
    // unchanged for as long as info_ is used.
    data_ = std::move(bytes);
    info_ = std::make_unique<Info>();
    const int offset = TablesInside(data_) ? stbtt_GetFontOffsetForIndex(data_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        Log::Error("Font {}: not a TrueType font", GetName());
        // Leaves IsValid false after a failed parse.
        info_.reset();
        return false;
    }
    return true;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    auto f = std::make_shared<Font>();
    // Named before Init so that its error message can say which font failed.
    f->SetName(std::move(name));
    if (!f->Init(std::move(bytes))) return nullptr;
    return f;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    auto bytes = File::ReadAllBytes(path);
    if (!bytes) {
        Log::Error("Font: cannot read {}", path);
        return nullptr;
    }
    std::string name = path;
    // Keeps the part after the last slash, extension included: "fonts/DejaVuSans.ttf" becomes
    // "DejaVuSans.ttf".
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return FromBytes(std::move(*bytes), name);
}

namespace {
// The content's copy first (resources/fonts/<file>), then the system's DejaVu.
std::shared_ptr<Font> LoadFace(const char* file) {
    const std::string local = (Content::ResourcesDir() / "fonts" / file).string();
    std::shared_ptr<Font> f;
    if (File::Exists(local)) f = Font::LoadFile(local);
    const std::string system = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    // Also reached when the local file exists but could not be parsed, since f is still null then.
    if (!f && File::Exists(system)) f = Font::LoadFile(system);
    return f;
}
}  // namespace

Font* Font::GetDefault() {
    static std::shared_ptr<Font> def;
    static bool tried = false;
    // The flag remembers failure as well as success, so a missing font is searched for and logged
    // once, not on every call.
    if (!tried) {
        tried = true;
        def = LoadFace("DejaVuSans.ttf");
        if (!def) Log::Error("Font: no default font (fonts/DejaVuSans.ttf or fonts-dejavu-core)");
    }
    return def.get();
}

Font* Font::GetDefaultBold() {
    static std::shared_ptr<Font> bold;
    static bool tried = false;
    if (!tried) {
        tried = true;
        bold = LoadFace("DejaVuSans-Bold.ttf");
    }
    return bold ? bold.get() : GetDefault();
}

float Font::Scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
}

float Font::GetAscent(int px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    return static_cast<float>(a) * Scale(px);
}

float Font::GetDescent(int px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    return static_cast<float>(d) * Scale(px);
}

// The descent is negative, so subtracting it adds its depth. With ascent 1900, descent -480, no
// gap and 2048 units per em, 2380 units at 32 pixels give about 37.2.
float Font::GetLineHeight(int px) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    return static_cast<float>(a - d + g) * Scale(px);
}

bool Font::HasCharacter(uint32_t cp) const {
    // Glyph index 0 is the font's "missing character" entry.
    return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0;
}

float Font::GetKerning(uint32_t a, uint32_t b, int px) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
           Scale(px);
}

// Caches the advance in font units, so one entry serves every pixel size: 1300 units out of 2048
// per em become about 20.3 at 32 pixels.
float Font::GetAdvance(uint32_t cp, int px) {
    if (!info_ || px <= 0) return 0.f;
    auto it = advances_.find(cp);
    if (it == advances_.end()) {
        int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
        if (glyph == 0 && cp != ' ') glyph = stbtt_FindGlyphIndex(&info_->font, 0xFFFD);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info_->font, glyph, &adv, &lsb);
        it = advances_.emplace(cp, adv).first;
    }
    return static_cast<float>(it->second) * Scale(px);
}

Font::Atlas& Font::AtlasFor(int px) {
    auto& slot = atlases_[px];
    if (!slot) {
        slot = std::make_unique<Atlas>();
        slot->pixelSize = px;
        slot->size = px <= 24 ? 256 : px <= 64 ? 512 : 1024;  // grows when full
        slot->texture = std::make_shared<Texture2D>(slot->size, slot->size);
        slot->texture->SetName("FontAtlas");
        slot->texture->SetWrapMode(TextureWrapMode::Clamp);
        // White even where transparent, so filtering at a glyph's edge blends only the alpha and
        // does not darken the colour.
        slot->texture->Fill(Color32{255, 255, 255, 0});
        slot->texture->Apply();
    }
    return *slot;
}

Texture2D* Font::GetAtlas(int px) {
    if (px <= 0) return nullptr;
    return AtlasFor(px).texture.get();
}

// Returns false only when the glyph does not fit. A glyph without pixels, such as a space,
// succeeds with its advance set and empty left true.
bool Font::Rasterise(Atlas& a, uint32_t cp, Glyph& g) {
    const float scale = Scale(a.pixelSize);
    const int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) {
        g.empty = true;
        return true;
    }
    // Checked before the pen moves: a glyph larger than the whole atlas would not fit in a new row
    // either.
    if (w + 2 > a.size || h + 2 > a.size) return false;
    // Starts a new row when this one is too short. In a 256 atlas, a pen at x 250 and a width of
    // 12 move to x 1; from y 1 with a row height of 20, y becomes 22.
    if (a.penX + w + 1 > a.size) {
        a.penX = 1;
        a.penY += a.rowHeight + 1;
        a.rowHeight = 0;
    }
    if (a.penY + h + 1 > a.size) return false;  // full
    std::vector<unsigned char> bmp(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&info_->font, bmp.data(), w, h, w, scale, scale, glyph);
    // stb rows go top-down; the texture's rows go bottom-up.
    auto px = a.texture->GetRawPixelsForWrite();
    for (int yy = 0; yy < h; ++yy) {
        // With a height of 10 and the pen at y 1, bitmap row 0 lands in texture row 10 and bitmap
        // row 9 in row 1.
        const int ty = a.penY + (h - 1 - yy);
        for (int xx = 0; xx < w; ++xx)
            px[static_cast<size_t>(ty) * static_cast<size_t>(a.size) + static_cast<size_t>(a.penX + xx)] =
                Color32{255, 255, 255,
                        bmp[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)]};
    }
    a.texture->MarkDirty({a.penX, a.penY, w, h});
    a.texture->Apply();
    const float s = static_cast<float>(a.size);
    g.empty = false;
    // stb measures y downwards from the baseline, so the signs flip and the two ends swap: a box
    // from -23 to 0 becomes 0 to 23.
    g.min = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
    g.max = Vec2(static_cast<float>(x1), static_cast<float>(-y0));
    g.uvMin = Vec2(static_cast<float>(a.penX) / s, static_cast<float>(a.penY) / s);
    g.uvMax = Vec2(static_cast<float>(a.penX + w) / s, static_cast<float>(a.penY + h) / s);
    a.penX += w + 1;
    a.rowHeight = std::max(a.rowHeight, h);
    return true;
}

void Font::Grow(Atlas& a) {
    // Start again at twice the size; every glyph of this size is drawn again on demand.
    a.size = std::min(a.size * 2, 4096);
    a.texture->Reinitialize(a.size, a.size);
    a.texture->Fill(Color32{255, 255, 255, 0});
    a.texture->Apply();
    a.penX = a.penY = 1;
    a.rowHeight = 0;
    a.glyphs.clear();
    // One counter covers all sizes, so it also changes for users of an atlas that did not grow.
    ++generation_;
}

const Glyph* Font::GetGlyph(uint32_t cp, int px) {
    if (px <= 0 || px > 1000) return nullptr;
    Atlas& a = AtlasFor(px);
    if (auto it = a.glyphs.find(cp); it != a.glyphs.end()) return &it->second;
    if (a.missing.count(cp)) return nullptr;
    // U+FFFD and the space go on even when the font lacks them, and are then drawn from glyph 0.
    if (!HasCharacter(cp) && cp != 0xFFFD && cp != ' ') {
        a.missing[cp] = true;
        return nullptr;
    }
    Glyph g;
    // Grows at most once per call. A glyph that still does not fit yields null without being
    // marked missing, so a later call tries again.
    if (!Rasterise(a, cp, g)) {
        if (a.size >= 4096) return nullptr;
        Grow(a);
        if (!Rasterise(a, cp, g)) return nullptr;
    }
    // Elements of an unordered_map keep their address when others are added, so this pointer holds
    // until Grow clears the map.
    return &a.glyphs.emplace(cp, g).first->second;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The whole sequence must lie inside the string. For C3 A9 the lead byte leaves 3, and (3
        // << 6) | 0x29 gives 0xE9.
        bool ok = i + static_cast<size_t>(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips only the lead byte, so decoding resumes at the very next one: C3 41 gives U+FFFD
        // and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

namespace {
// Fonts in the content are loaded by path like any other resource.
const bool kRegistered = [] {
    Resources::RegisterLoader(".ttf", [](const AssetSource& src) -> std::unique_ptr<Object> {
        auto out = std::make_unique<Font>();
        out->SetName(src.name);
        // Copies the bytes because the font must own the buffer it keeps reading from.
        if (!out->Init(std::vector<uint8_t>(src.data.begin(), src.data.end()))) return nullptr;
        return out;
    });
    return true;
}();
}  // namespace

}  // namespace engine::ui

ENGINE_TYPE(engine::ui::Font, "UI.Font", engine::Object) {}
