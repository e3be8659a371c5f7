/*
 * Turns a UTF-8 string into positioned glyph quads. Shape decodes the text and strips the tags,
 * LayoutChars breaks the result into lines, and OnPopulateMesh walks those lines to place each
 * glyph; line indices therefore refer to the shaped characters, not to bytes of the string. Layout
 * works in canvas units while the font is asked for whole pixel sizes, so font metrics are
 * multiplied by k, the ratio of the two. The pixel size last drawn is remembered in lastPixelSize_
 * so that the texture handed out matches the mesh.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Text::Text() {
    SetColor(Color(0.196f, 0.196f, 0.196f, 1.f));
}

// An unset or invalid font falls back to a default. The style matters only for that choice: both
// bold styles take the bold default, while Italic gets the regular one.
Font* Text::GetFont() const {
    if (Font* f = font_.Get(); f && f->IsValid()) return f;
    if (fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic)
        return Font::GetDefaultBold();
    return Font::GetDefault();
}

float Text::Scale() const {
    const Canvas* c = GetCanvas();
    const float s = c ? c->GetScaleFactor() : 1.f;
    // A zero or negative canvas scale counts as 1, so the text still gets a usable pixel size.
    return s > 0.f ? s : 1.f;
}

int Text::PixelSize(int fontSize) const {
    // Rounds to the nearest pixel: size 14 at scale 1.3 is 18.2, so 18. The lower limit of 1 also
    // matters because callers divide by the result.
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * Scale())), 1, 1000);
}

// Gives one entry per visible code point with the colour in force there. Known tags vanish from
// the output; anything else in angle brackets stays as literal text.
std::vector<Text::Char> Text::Shape() const {
    const std::vector<uint32_t> cps = DecodeUtf8(text_);
    std::vector<Char> out;
    out.reserve(cps.size());
    std::vector<Color> colors;
    auto tagAt = [&](size_t i, std::string& tag) -> size_t {
        // Returns the length of a tag starting at i ('<' ... '>'), 0 when it is not one.
        if (cps[i] != '<') return 0;
        tag.clear();
        // Looks at most 39 characters past the '<', so a lone '<' in a long text stays literal. A
        // second '<' or a non-ASCII character also ends the search, which means each character
        // stored in tag fits a char.
        for (size_t j = i + 1; j < cps.size() && j < i + 40; ++j) {
            if (cps[j] == '>') return j - i + 1;
            if (cps[j] == '<' || cps[j] > 127) return 0;
            tag.push_back(static_cast<char>(cps[j]));
        }
        return 0;
    };
    std::string tag;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (richText_) {
            if (const size_t n = tagAt(i, tag)) {
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    // Quotes around the value are optional. The length test keeps a single quote
                    // mark from counting as both the opening and the closing one.
                    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2)
                        v = v.substr(1, v.size() - 2);
                    Color c;
                    if (Colors::TryParseHtml(v.c_str(), c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (tag == "/color") {
                    // Goes back to the enclosing colour, so nested tags restore the outer one. A
                    // closing tag with nothing open is still removed from the text.
                    if (!colors.empty()) colors.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                           tag.rfind("size=", 0) == 0) {
                } else {
                    known = false;
                }
                if (known) {
                    // Stops on the '>' and lets the loop's own increment step past it: for "<b>" n
                    // is 3, so i moves by 2 and then by 1.
                    i += n - 1;
                    continue;
                }
            }
        }
        // Without an open colour tag the white is only a filler; tinted is false and the mesh uses
        // the graphic's own colour.
        out.push_back({cps[i], colors.empty() ? Color(1, 1, 1, 1) : colors.back(), !colors.empty()});
    }
    return out;
}

// A line ends where its last glyph does, as the mesh places it: trailing spaces and the kerning with
// whatever comes after the line do not count.
float Text::LineWidth(const std::vector<Char>& chars, int first, int last, int px, float k) const {
    Font* font = GetFont();
    while (last > first && chars[static_cast<size_t>(last - 1)].cp == ' ')
        --last;
    float w = 0.f;
    for (int i = first; i < last; ++i) {
        const Char& c = chars[static_cast<size_t>(i)];
        if (c.cp == '\n' || c.cp == '\r') continue;
        w += font->GetAdvance(c.cp, px) * k;
        // Kerning counts only between characters of this line, so the last one adds its advance
        // alone.
        if (i + 1 < last) w += font->GetKerning(c.cp, chars[static_cast<size_t>(i) + 1].cp, px) * k;
    }
    return std::max(w, 0.f);
}

// Breaks greedily in one pass, with cur as the open line, then measures the lines and drops those
// beyond maxHeight. An infinite maxWidth turns wrapping off, and an infinite maxHeight keeps all
// lines.
TextLayout Text::LayoutChars(const std::vector<Char>& chars, int fontSize, float maxWidth,
                             float maxHeight) const {
    TextLayout L;
    L.fontSize = fontSize;
    Font* font = GetFont();
    if (!font || fontSize <= 0) return L;
    const int px = PixelSize(fontSize);
    // Undoes both the canvas scale and the rounding: size 14 drawn at 18 px gives k of about
    // 0.778.
    const float k = static_cast<float>(fontSize) / static_cast<float>(px);  // canvas units per pixel
    L.lineHeight = font->GetLineHeight(px) * k * lineSpacing_;
    // Descent is subtracted because it is negative below the baseline. Line spacing is left out,
    // so it affects the distance between lines but not the height of a single one.
    const float glyphHeight = (font->GetAscent(px) - font->GetDescent(px)) * k;
    auto glyph = [&](size_t i) { return font->GetAdvance(chars[i].cp, px) * k; };
    auto kern = [&](size_t i) {  // between i and the character after it
        return i + 1 < chars.size() ? font->GetKerning(chars[i].cp, chars[i + 1].cp, px) * k : 0.f;
    };
    std::vector<TextLine> lines;
    TextLine cur{0, 0, 0.f};  // width: the pen position so far
    int lastSpace = -1;
    const bool wrap = std::isfinite(maxWidth);
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            cur.last = static_cast<int>(i);
            lines.push_back(cur);
            cur = {static_cast<int>(i) + 1, static_cast<int>(i) + 1, 0.f};
            lastSpace = -1;
            continue;
        }
        if (cp == '\r') continue;
        // The small tolerance keeps rounding from wrapping a line that fits exactly. Spaces never
        // cause a break, since trailing ones do not count towards the width, and the first
        // character of a line is placed even if it is too wide, so wrapping makes no empty lines.
        if (wrap && cur.width + glyph(i) > maxWidth + 1e-3f && cp != ' ' && static_cast<int>(i) > cur.first) {
            if (lastSpace >= cur.first) {
                // Break at the last space; the space itself is not shown.
                lines.push_back({cur.first, lastSpace, 0.f});
                // The start of the word was already measured on the old line, so its width is
                // added up again for the new one. With 10-unit glyphs, no kerning and a limit of
                // 45, "ab cd" overflows at 'd': the first line becomes "ab" and the new one starts
                // at 'c' with a width of 10.
                float w = 0.f;
                for (int j = lastSpace + 1; j < static_cast<int>(i); ++j)
                    w += glyph(static_cast<size_t>(j)) + kern(static_cast<size_t>(j));
                cur = {lastSpace + 1, static_cast<int>(i), w};
            } else {
                // No space to break at, so the word itself is split before character i.
                cur.last = static_cast<int>(i);
                lines.push_back(cur);
                cur = {static_cast<int>(i), static_cast<int>(i), 0.f};
            }
            lastSpace = -1;
        }
        if (cp == ' ') lastSpace = static_cast<int>(i);
        cur.width += glyph(i) + kern(i);
        cur.last = static_cast<int>(i) + 1;
    }
    // Runs even for an empty line, so empty text measures one line high and a text ending in a
    // newline has one more line after it.
    lines.push_back(cur);
    // Replaces the pen positions, and the zeros of lines broken at a space, with the widths that
    // alignment needs.
    for (TextLine& l : lines)
        l.width = LineWidth(chars, l.first, l.last, px, k);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The last line needs only its glyph height: with a line height of 20 and glyphs of 16,
        // three lines take 56, so a limit of 50 keeps two. The first line is dropped as well if
        // its glyphs are too tall.
        const float h = static_cast<float>(i) * L.lineHeight + glyphHeight;
        if (h > maxHeight + 1e-3f) {
            L.truncated = true;
            break;
        }
        L.lines.push_back(lines[i]);
    }
    for (const TextLine& l : L.lines)
        L.width = std::max(L.width, l.width);
    L.height = L.lines.empty() ? 0.f : static_cast<float>(L.lines.size() - 1) * L.lineHeight + glyphHeight;
    return L;
}

TextLayout Text::Measure(int fontSize, float width) const {
    return LayoutChars(Shape(), fontSize, width, std::numeric_limits<float>::infinity());
}

TextLayout Text::ComputeLayout() const {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->GetRect() : Rect();
    const float inf = std::numeric_limits<float>::infinity();
    const float maxW = horizontalOverflow_ == HorizontalWrapMode::Wrap ? r.width : inf;
    const float maxH = verticalOverflow_ == VerticalWrapMode::Truncate ? r.height : inf;
    const auto chars = Shape();
    if (!bestFit_) return LayoutChars(chars, fontSize_, maxW, maxH);
    // Largest size in [min, max] whose lines all fit the rectangle.
    int lo = std::max(1, std::min(minSize_, maxSize_)), hi = std::max(1, std::max(minSize_, maxSize_));
    // Measures without a height limit, because a truncated layout would seem to fit at sizes that
    // lose lines. Width is tested only when wrapping is off.
    auto fits = [&](int size) {
        const TextLayout l = LayoutChars(chars, size, maxW, inf);
        return l.height <= r.height + 1e-3f && (std::isfinite(maxW) || l.width <= r.width + 1e-3f);
    };
    // Binary search, relying on larger sizes needing more room. From 10 to 40 it tries 25 first,
    // then 33 if that fits or 17 if not. When no size fits, the smallest is used and the final
    // layout may truncate it.
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return LayoutChars(chars, best, maxW, maxH);
}

float Text::GetPreferredWidth() const {
    return Measure(fontSize_, std::numeric_limits<float>::infinity()).width;
}

float Text::GetPreferredHeight() const {
    const RectTransform* rt = GetRectTransform();
    // With wrapping on, the height depends on the rectangle's current width, so the width has to
    // be settled first.
    const float w = horizontalOverflow_ == HorizontalWrapMode::Wrap && rt
                        ? rt->GetRect().width
                        : std::numeric_limits<float>::infinity();
    return Measure(fontSize_, w).height;
}

// Hashes the inputs of the mesh. A new property that changes the layout has to be mixed in here
// too, or changing it leaves the key the same.
size_t Text::MeshKey() const {
    size_t h = Graphic::MeshKey();
    HashMix(h, text_);
    const Font* f = GetFont();
    HashMix(h, static_cast<const void*>(f));
    // Glyph uvs go stale when the font's generation changes, even if the text itself does not.
    if (f) HashMix(h, f->GetGeneration());
    HashMix(h, fontSize_);
    HashMix(h, static_cast<int>(fontStyle_));
    HashMix(h, lineSpacing_);
    HashMix(h, static_cast<int>(alignment_));
    HashMix(h, static_cast<int>(horizontalOverflow_));
    HashMix(h, static_cast<int>(verticalOverflow_));
    HashMix(h, bestFit_);
    HashMix(h, minSize_);
    HashMix(h, maxSize_);
    HashMix(h, richText_);
    HashMix(h, Scale());
    return h;
}

Texture* Text::GetMainTexture() const {
    Font* f = GetFont();
    if (!f) return nullptr;
    // Best fit may have drawn at another size than fontSize_, so the size of the last mesh comes
    // first; before any mesh it is 0 and the nominal size is used.
    return f->GetAtlas(lastPixelSize_ > 0 ? lastPixelSize_ : PixelSize(fontSize_));
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    Font* font = GetFont();
    const RectTransform* rt = GetRectTransform();
    if (!font || !rt || text_.empty()) return;
    const auto chars = Shape();
    const TextLayout L = ComputeLayout();
    if (L.lines.empty() || L.fontSize <= 0) return;
    const int px = PixelSize(L.fontSize);
    lastPixelSize_ = px;
    const float k = static_cast<float>(L.fontSize) / static_cast<float>(px);
    const Rect r = rt->GetRect();
    const int a = static_cast<int>(alignment_);
    // Relies on the anchors being numbered row by row: MiddleRight is 5, giving column 2 and row
    // 1.
    const int col = a % 3, row = a / 3;
    const float ascent = font->GetAscent(px) * k;
    // y grows upwards, so top is the upper edge of the text block and each line's baseline lies
    // below it.
    float top = r.YMax();
    if (row == 1) top = r.Center().y + L.height * 0.5f;
    if (row == 2) top = r.YMin() + L.height;
    const Color base = GetVertexColor();
    // Read before any glyph is fetched, since fetching can grow the atlas.
    const uint64_t gen = font->GetGeneration();
    for (size_t li = 0; li < L.lines.size(); ++li) {
        const TextLine& line = L.lines[li];
        float x = r.XMin();
        if (col == 1) x = r.Center().x - line.width * 0.5f;
        if (col == 2) x = r.XMax() - line.width;
        const float baseline = top - ascent - static_cast<float>(li) * L.lineHeight;
        for (int i = line.first; i < line.last; ++i) {
            const Char& ch = chars[static_cast<size_t>(i)];
            if (ch.cp == '\n' || ch.cp == '\r') continue;
            const Glyph* g = font->GetGlyph(ch.cp, px);
            // Characters the font lacks are drawn as U+FFFD, the replacement character; if that is
            // missing too, nothing is drawn and the pen stays put.
            if (!g) g = font->GetGlyph(0xFFFD, px);
            if (!g) continue;
            if (!g->empty) {
                Color c = base;
                // A tag replaces the colour but only scales the opacity: a tag alpha of 0.5 on a
                // graphic at 0.5 gives 0.25.
                if (ch.tinted) c = Color(ch.color.r, ch.color.g, ch.color.b, ch.color.a * base.a);
                vh.AddQuad(Vec2(x, baseline) + g->min * k, Vec2(x, baseline) + g->max * k, g->uvMin, g->uvMax,
                           c);
            }
            x += g->advance * k;
            // Must advance the same way as LineWidth, or centred and right-aligned lines end up
            // off their mark.
            if (i + 1 < line.last) x += font->GetKerning(ch.cp, chars[static_cast<size_t>(i) + 1].cp, px) * k;
        }
    }
    // The atlas grew while placing glyphs: earlier uvs are stale, so place them again.
    if (font->GetGeneration() != gen) {
        // Without this the quads already added would stay in the mesh beside the new ones.
        vh.Clear();
        OnPopulateMesh(vh);
    }
}

}  // namespace engine::ui

// The numbers must match TextAnchor, whose order the mesh code also relies on to split row from
// column.
ENGINE_ENUM(engine::ui::TextAnchor, "TextAnchor", {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
            {"LowerRight", 8});
ENGINE_ENUM(engine::ui::HorizontalWrapMode, "HorizontalWrapMode", {"Wrap", 0}, {"Overflow", 1});
ENGINE_ENUM(engine::ui::VerticalWrapMode, "VerticalWrapMode", {"Truncate", 0}, {"Overflow", 1});
ENGINE_ENUM(engine::ui::FontStyle, "FontStyle", {"Normal", 0}, {"Bold", 1}, {"Italic", 2},
            {"BoldAndItalic", 3});

ENGINE_TYPE(engine::ui::Text, "UI.Text", engine::ui::Graphic) {
    using T = engine::ui::Text;
    t.Field("text", &T::text_);
    t.Field("font", &T::font_);
    // Bound to the member itself, so the clamp in SetFontSize does not apply here; layout handles
    // sizes of 0 or less by returning no lines.
    t.Field("fontSize", &T::fontSize_);
    t.Field("fontStyle", &T::fontStyle_);
    t.Field("lineSpacing", &T::lineSpacing_);
    t.Field("alignment", &T::alignment_);
    t.Field("horizontalOverflow", &T::horizontalOverflow_);
    t.Field("verticalOverflow", &T::verticalOverflow_);
    t.Field("resizeTextForBestFit", &T::bestFit_);
    t.Field("resizeTextMinSize", &T::minSize_);
    t.Field("resizeTextMaxSize", &T::maxSize_);
    t.Field("supportRichText", &T::richText_);
}
