#pragma once
// TrueType fonts rasterised on demand into one atlas texture per pixel size (white, coverage in alpha).
//   engine::ui::Font* f = engine::ui::Font::GetDefault();
//   const auto* g = f->GetGlyph('A', 32);   // quad offsets from the pen on the baseline, uv in the atlas

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

struct Glyph {
    float advance = 0.f;
    Vec2 min{0.f}, max{0.f};  // quad corners relative to the pen on the baseline, pixels, y up
    Vec2 uvMin{0.f}, uvMax{0.f};
    bool empty = true;  // nothing to draw (space)
};

class Font : public Object {
public:
    Font();
    ~Font() override;
    // Null (logged) when the bytes are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name = "Font");
    static std::shared_ptr<Font> LoadFile(const std::string& path);
    // "fonts/DejaVuSans.ttf" under the content resources, else the system's DejaVu Sans; null when neither.
    static Font* GetDefault();
    // The bold face beside it ("fonts/DejaVuSans-Bold.ttf" or the system's); the regular one when missing.
    static Font* GetDefaultBold();
    // Reads the font from its file bytes; false (logged) when they are not a font.
    bool Init(std::vector<uint8_t> bytes);
    bool IsValid() const { return info_ != nullptr; }

    // Null when the font has no such character (and no replacement box either).
    const Glyph* GetGlyph(uint32_t codepoint, int pixelSize);
    bool HasCharacter(uint32_t codepoint) const;
    // The pen advance at a size without drawing the glyph (layout measures many sizes; only the one drawn
    // is rasterised). A missing character advances like the replacement box.
    float GetAdvance(uint32_t codepoint, int pixelSize);
    float GetKerning(uint32_t a, uint32_t b, int pixelSize) const;
    float GetAscent(int pixelSize) const;   // above the baseline, positive
    float GetDescent(int pixelSize) const;  // below the baseline, negative
    float GetLineHeight(int pixelSize) const;
    Texture2D* GetAtlas(int pixelSize);
    // Bumped when an atlas is rebuilt larger (glyph uvs of that size change).
    uint64_t GetGeneration() const { return generation_; }

private:
    struct Atlas;
    float Scale(int pixelSize) const;
    Atlas& AtlasFor(int pixelSize);
    bool Rasterise(Atlas& a, uint32_t codepoint, Glyph& g);
    void Grow(Atlas& a);

    std::vector<uint8_t> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
    std::unordered_map<uint32_t, int> advances_;  // font units
    uint64_t generation_ = 1;
};

// Reads UTF-8, replacing bad sequences with U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace engine::ui
