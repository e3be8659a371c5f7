#pragma once
// Builds Dear ImGui's font atlas with stb_truetype's plain glyph rasteriser and our own row packing. The
// stock builder hands a rectangle-packing context from stb_truetype to stb_rect_pack; when the program's
// stb_truetype was compiled without stb_rect_pack (engine/io compiles its own) the two disagree on that
// context and the build crashes. This builder never touches stb_rect_pack.

struct ImFontBuilderIO;

namespace engine {

const ImFontBuilderIO* SafeImGuiFontBuilder();

}  // namespace engine
