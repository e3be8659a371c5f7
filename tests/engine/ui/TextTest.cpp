/*
 * Checks text layout, meshes, UTF-8 decoding and font atlases against the metrics the font itself
 * reports, so the layout tests do not depend on one font's pixel sizes. TextFixture supplies one
 * Text of size 20 on a canvas at scale 1; a test sets its string and rectangle, then reads
 * ComputeLayout for lines and widths or BuildMesh for vertices. Each visible glyph gives four
 * vertices in text order, which is how the mesh tests find a given character. Tests that need a
 * font skip themselves when the default font or the font file they use cannot be had.
 */
#include "UiFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace uitest {

class TextFixture : public UiTest {
protected:
    // The skip comes before the canvas and text are made: with no default font the test body does
    // not run, so the null pointers are not used.
    void SetUp() override {
        UiTest::SetUp();
        if (!Font::GetDefault()) GTEST_SKIP() << "no font";
        canvas = MakeCanvas();
        text = CreateText(canvas->GetTransform(), "", 20, Vec2(1000, 1000));
    }
    // Measuring replaces the component's string and leaves it replaced, so a test must set its own
    // text again after calling this.
    float Width(const std::string& s) {
        text->SetText(s);
        return text->GetPreferredWidth();
    }
    Canvas* canvas = nullptr;
    Text* text = nullptr;
};

TEST_F(TextFixture, WrapsAtSpacesWithinTheWidth) {
    const float word = Width("aaaa");
    // The space is measured as a difference, so any kerning between it and its neighbours is
    // included, as it will be in the wrapped line.
    const float space = Width("aaaa aaaa") - 2 * word;
    EXPECT_GT(space, 0.f);
    text->SetText("aaaa aaaa aaaa");
    // The extra 1 px keeps rounding from pushing the second word down, and is too little to let a
    // third word in.
    text->GetRectTransform()->SetSizeDelta(Vec2(2 * word + space + 1, 1000));
    TextLayout l = text->ComputeLayout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_NEAR(l.lines[0].width, 2 * word + space, 0.01f);
    EXPECT_NEAR(l.lines[1].width, word, 0.01f);
    // The first line uses characters 0 to 8 and the break consumes the space at 9, so the second
    // line starts at 10.
    EXPECT_EQ(l.lines[1].first, 10);
    // Overflow keeps one line.
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->ComputeLayout().lines.size(), 1u);
}

TEST_F(TextFixture, LongWordsBreakAndNewlinesAlwaysBreak) {
    const float one = Width("m");
    text->SetText("mmmmmm");
    // Two and a half letters of width hold two whole ones, so six letters need three lines.
    text->GetRectTransform()->SetSizeDelta(Vec2(one * 2.5f, 1000));
    EXPECT_EQ(text->ComputeLayout().lines.size(), 3u);
    text->SetText("a\nb\n\nc");
    text->GetRectTransform()->SetSizeDelta(Vec2(1000, 1000));
    TextLayout l = text->ComputeLayout();
    EXPECT_EQ(l.lines.size(), 4u);
    // The empty line between the two newlines is kept as a line of its own, with no width.
    EXPECT_EQ(l.lines[2].width, 0.f);
    // Four lines are three line heights apart from first to last; the last one adds only ascent
    // minus descent, not a full line height.
    EXPECT_NEAR(l.height,
                3 * l.lineHeight + (text->GetFont()->GetAscent(20) - text->GetFont()->GetDescent(20)), 0.01f);
}

TEST_F(TextFixture, LineSpacingAndTruncation) {
    text->SetText("a\nb\nc");
    const float h1 = text->ComputeLayout().lineHeight;
    text->SetLineSpacing(2.f);
    EXPECT_NEAR(text->ComputeLayout().lineHeight, 2 * h1, 1e-3f);
    // Spacing goes back to 1 because h1 was measured at that spacing and sizes the rectangle
    // below.
    text->SetLineSpacing(1.f);
    // Only the lines that fit are shown.
    text->GetRectTransform()->SetSizeDelta(Vec2(1000, h1 * 1.9f));
    TextLayout l = text->ComputeLayout();
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_TRUE(l.truncated);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text->ComputeLayout().lines.size(), 3u);
}

TEST_F(TextFixture, BestFitPicksTheLargestSizeThatFits) {
    text->SetText("Best fit text");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(80);
    text->SetFontSize(20);
    text->GetRectTransform()->SetSizeDelta(Vec2(2000, 50));
    const TextLayout l = text->ComputeLayout();
    EXPECT_GT(l.fontSize, 20);
    EXPECT_LE(l.height, 50.f);
    // One size larger must overflow the height; without this check any size from 21 up that fits
    // would pass.
    const TextLayout bigger = text->Measure(l.fontSize + 1, 2000);
    EXPECT_GT(bigger.height, 50.f);
    // Nothing fits: the minimum size is used.
    text->GetRectTransform()->SetSizeDelta(Vec2(2000, 1));
    EXPECT_EQ(text->ComputeLayout().fontSize, 8);
}

TEST_F(TextFixture, AlignmentPlacesLinesInTheRectangle) {
    text->SetText("ab");
    text->GetRectTransform()->SetSizeDelta(Vec2(400, 200));
    const float w = text->GetPreferredWidth();
    // The helper is shared by every minX call, so this relies on BuildMesh discarding the previous
    // vertices; otherwise the leftmost x of the first alignment would stay the minimum.
    VertexHelper vh;
    auto minX = [&] {
        text->BuildMesh(vh);
        float m = 1e9f;
        for (const auto& v : vh.verts)
            m = std::min(m, v.position.x);
        return m;
    };
    text->SetAlignment(TextAnchor::UpperLeft);
    const float left = minX();
    EXPECT_NEAR(left, -200.f, 3.f);
    text->SetAlignment(TextAnchor::MiddleRight);
    // The rectangle spans x -200 to 200, so left + 200 is the gap between the pen's start and the
    // ink of the first glyph. The same gap is added wherever the line starts: at 200 - w when
    // right-aligned, at -w / 2 when centred.
    EXPECT_NEAR(minX(), 200.f - w + (left + 200.f), 0.5f);
    text->SetAlignment(TextAnchor::LowerCenter);
    EXPECT_NEAR(minX(), -w / 2 + (left + 200.f), 0.5f);
}

// The block of lines sits at the top, middle or bottom: the first baseline is one ascent below its top,
// and each next line one line height lower.
TEST_F(TextFixture, AlignmentPlacesTheFirstLineAndStacksTheRest) {
    text->SetText("H\nH");
    // A spacing other than 1 makes the distance between baselines depend on the setting, so the
    // stacking check below covers it too.
    text->SetLineSpacing(1.5f);
    text->GetRectTransform()->SetSizeDelta(Vec2(400, 200));
    const TextLayout L = text->ComputeLayout();
    ASSERT_EQ(L.lines.size(), 2u);
    const float ascent = text->GetFont()->GetAscent(20);
    const float glyphTop = text->GetFont()->GetGlyph('H', 20)->max.y;
    struct Case {
        TextAnchor anchor;
        float blockTop;
    };
    // The rectangle spans y -100 to 100. A block at the top starts at 100, a centred one half its
    // height above 0, and one at the bottom its full height above -100.
    for (const Case& c : {Case{TextAnchor::UpperLeft, 100.f}, Case{TextAnchor::MiddleCenter, L.height / 2},
                          Case{TextAnchor::LowerRight, -100.f + L.height}}) {
        text->SetAlignment(c.anchor);
        VertexHelper vh;
        text->BuildMesh(vh);
        ASSERT_EQ(vh.VertCount(), 8);
        auto top = [&](int quad) {
            float m = -1e9f;
            for (int v = quad * 4; v < quad * 4 + 4; ++v)
                m = std::max(m, vh.verts[static_cast<size_t>(v)].position.y);
            return m;
        };
        // From the baseline, the top of the H is the glyph's max.y upwards.
        EXPECT_NEAR(top(0), c.blockTop - ascent + glyphTop, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(top(0) - top(1), L.lineHeight, 0.01f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextFixture, RichTextTagsColourAndAreNotShown) {
    text->SetText("<color=#FF0000>r</color>g");
    const float w = text->GetPreferredWidth();
    EXPECT_NEAR(w, Width("rg"), 1e-3f);
    // Width("rg") above replaced the string, so the tagged text is set again before the mesh is
    // built.
    text->SetText("<color=#FF0000>r</color>g");
    text->SetColor(Color(0, 1, 0, 1));
    VertexHelper vh;
    text->BuildMesh(vh);
    ASSERT_EQ(vh.VertCount(), 8);
    // The tag's colour replaces the text colour rather than multiplying it: red times green would
    // be black.
    EXPECT_EQ(vh.verts[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(vh.verts[4].color, Color(0, 1, 0, 1));
    // Unknown tags and plain text mode show the tag text.
    const float a = Width("a");
    text->SetText("<wave>a");
    // If the tag were swallowed, the width would be that of a single a.
    EXPECT_GT(text->GetPreferredWidth(), a * 3);
    text->SetSupportRichText(false);
    text->SetText("<b>a");
    EXPECT_GT(text->GetPreferredWidth(), a * 3);
}

TEST_F(TextFixture, CanvasScaleRasterisesAtScreenSizeButMeasuresInCanvasUnits) {
    text->SetText("Scale");
    const float w1 = text->GetPreferredWidth();
    canvas->GetComponent<CanvasScaler>()->scaleFactor = 2.f;
    // The new factor reaches the canvas when its placement is updated, so this call must come
    // before measuring.
    canvas->UpdateRootPlacement();
    EXPECT_NEAR(text->GetPreferredWidth(), w1, w1 * 0.05f);
    VertexHelper vh;
    text->BuildMesh(vh);
    // Size 20 at scale 2 draws from the 40 px atlas.
    EXPECT_EQ(text->GetMainTexture(), text->GetFont()->GetAtlas(40));
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
    // A sequence cut short gives one replacement character for each of its bytes, not one for the
    // whole.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

TEST(FontFile, BadBytesAreRefused) {
    engine::World world;
    engine::Log::Capture cap;
    EXPECT_EQ(Font::FromBytes({1, 2, 3}), nullptr);
    EXPECT_TRUE(cap.Contains("not a TrueType font"));
    // This input is long enough to hold a header, so it is refused for its content and not merely
    // its length.
    std::vector<uint8_t> junk(4096, 0x41);
    EXPECT_EQ(Font::FromBytes(junk), nullptr);
}

TEST(FontAtlas, GrowsWhenFullAndKeepsGlyphsDrawable) {
    engine::World world;
    Font* f = Font::GetDefault();
    if (!f) GTEST_SKIP() << "no font";
    auto font = Font::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    const uint64_t gen = font->GetGeneration();
    // This asks for 559 characters at 48 px, which would leave each under 22 x 22 pixels in a 512
    // x 512 atlas.
    for (uint32_t cp = 0x21; cp < 0x250; ++cp)
        font->GetGlyph(cp, 48);
    EXPECT_GT(font->GetGeneration(), gen);
    EXPECT_GT(font->GetAtlas(48)->GetWidth(), 512);
    // The glyph is fetched again after the growth, so its texture coordinates are those in force
    // now.
    const Glyph* g = font->GetGlyph('A', 48);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->empty);
    EXPECT_LT(g->uvMin.x, g->uvMax.x);
    EXPECT_EQ(font->GetGlyph(0x10FFFF, 48), nullptr);
}

}  // namespace uitest

namespace uitest {

TEST_F(TextFixture, BoldStyleUsesTheBoldFaceOfTheDefaultFont) {
    text->SetText("Bold");
    const float regular = text->GetPreferredWidth();
    text->SetFontStyle(FontStyle::Bold);
    EXPECT_EQ(text->GetFont(), Font::GetDefaultBold());
    // The bold default may be the same font as the regular one, and then the widths would not
    // differ.
    if (Font::GetDefaultBold() != Font::GetDefault()) {
        EXPECT_GT(text->GetPreferredWidth(), regular);
    }
}

}  // namespace uitest

namespace uitest {

TEST(FontAtlas, MeasuringDrawsNoGlyphs) {
    engine::World world;
    auto font = Font::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font) GTEST_SKIP() << "no font";
    const float adv = font->GetAdvance('W', 30);
    EXPECT_GT(adv, 10.f);
    EXPECT_EQ(font->GetGeneration(), 1u);
    const Glyph* g = font->GetGlyph('W', 30);
    ASSERT_NE(g, nullptr);
    // Layout and mesh must agree on the advance, or drawn text would drift from its measured
    // width.
    EXPECT_NEAR(g->advance, adv, 1e-4f);
    // A character the font lacks advances like the replacement box.
    EXPECT_NEAR(font->GetAdvance(0x10FFFF, 30), font->GetAdvance(0xFFFD, 30), 1e-4f);
}

}  // namespace uitest

namespace uitest {

// A tag is at most 40 characters long and must be closed: anything else is text that shows.
TEST_F(TextFixture, LongOrUnclosedTagsShowAsText) {
    // With its brackets this tag is 47 characters long, over the limit of 40.
    const std::string longTag = "<size=" + std::string(40, '1') + ">";
    struct Case {
        std::string rich, shown;
    } cases[] = {
        {"<b>ab", "ab"},
        {longTag + "ab", longTag + "ab"},
        {"ab<b", "ab<b"},
        {"ab<", "ab<"},
    };
    for (const Case& c : cases) {
        text->SetSupportRichText(true);
        const float rich = Width(c.rich);
        // The expected string is measured with rich text off, so its brackets count as plain
        // characters.
        text->SetSupportRichText(false);
        EXPECT_NEAR(rich, Width(c.shown), 1e-3f) << c.rich;
    }
}

// Trailing spaces of a line do not count towards its width, whichever line they end.
TEST_F(TextFixture, TrailingSpacesAreLeftOutOfEachLinesWidth) {
    const float ab = Width("ab");
    // The line is ended once by the end of the text and once by a newline, with one and with two
    // spaces.
    for (const std::string s : {"ab ", "ab  ", "ab \ncd", "ab  \nmmmm"}) {
        text->SetText(s);
        const TextLayout l = text->ComputeLayout();
        ASSERT_FALSE(l.lines.empty());
        EXPECT_NEAR(l.lines[0].width, ab, 1e-3f) << '"' << s << '"';
    }
}

// The pen moves by the advance plus the kerning with the next character, in the layout and the mesh alike.
TEST_F(TextFixture, KerningWithTheNextCharacterMovesTheWidthAndTheGlyphs) {
    Font* f = text->GetFont();
    const int px = 20;
    std::string pair;
    // The pair must kern visibly and differently from its reverse, so a lookup with the two
    // characters swapped would fail the checks below.
    for (const char* p : {"AV", "AT", "To", "LT", "Yo", "VA", "Te"})
        if (std::fabs(f->GetKerning(static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]), px)) > 0.1f &&
            std::fabs(f->GetKerning(static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[0]), px) -
                      f->GetKerning(static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]), px)) > 0.1f) {
            pair = p;
            break;
        }
    if (pair.empty()) GTEST_SKIP() << "the default font has no kerning pair to show";
    const uint32_t a = static_cast<uint8_t>(pair[0]), b = static_cast<uint8_t>(pair[1]);
    const float kern = f->GetKerning(a, b, px);
    EXPECT_NEAR(Width(pair), f->GetAdvance(a, px) + kern + f->GetAdvance(b, px), 1e-3f);

    text->SetAlignment(TextAnchor::UpperLeft);
    VertexHelper vh;
    text->BuildMesh(vh);
    ASSERT_EQ(vh.VertCount(), 8);
    auto left = [&](int quad) {
        float m = 1e9f;
        for (int v = quad * 4; v < quad * 4 + 4; ++v)
            m = std::min(m, vh.verts[static_cast<size_t>(v)].position.x);
        return m;
    };
    // Taking min.x off the first glyph's left edge gives the pen's start; advance and kerning move
    // the pen, and the second glyph's own min.x leads to its left edge.
    const float expected =
        left(0) - f->GetGlyph(a, px)->min.x + f->GetAdvance(a, px) + kern + f->GetGlyph(b, px)->min.x;
    EXPECT_NEAR(left(1), expected, 0.01f);
}

// A line broken inside a word ends at its last glyph: the kerning with the first glyph of the next line
// is not part of its width, so right- and centre-aligned lines sit where they should.
TEST_F(TextFixture, AWrappedLineEndsAtItsLastGlyph) {
    Font* f = text->GetFont();
    const int px = 20;
    std::string pair;
    for (const char* p : {"AV", "VA", "AT", "TA", "LT", "To", "Yo", "AY"})
        if (std::fabs(f->GetKerning(static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[0]), px)) > 0.3f) {
            pair = p;
            break;
        }
    if (pair.empty()) GTEST_SKIP() << "the default font has no kerning pair to show";
    const uint32_t a = static_cast<uint8_t>(pair[0]), b = static_cast<uint8_t>(pair[1]);
    const float lineWidth = f->GetAdvance(a, px) + f->GetKerning(a, b, px) + f->GetAdvance(b, px);
    struct Case {
        TextAnchor alignment;
        float share;  // of the line's width left of where it is anchored: 1 right, 0.5 centre
    };
    for (const Case c : {Case{TextAnchor::UpperRight, 1.f}, Case{TextAnchor::UpperCenter, 0.5f}}) {
        text->SetText(pair + pair[0]);  // wraps before the last glyph, across a kerning pair
        text->SetAlignment(c.alignment);
        text->GetRectTransform()->SetSizeDelta(Vec2(lineWidth, 1000));
        const TextLayout l = text->ComputeLayout();
        ASSERT_EQ(l.lines.size(), 2u);
        // last is exclusive: the line holds characters 0 and 1.
        EXPECT_EQ(l.lines[0].last, 2);
        EXPECT_NEAR(l.lines[0].width, lineWidth, 1e-3f);
        VertexHelper vh;
        text->BuildMesh(vh);
        ASSERT_EQ(vh.VertCount(), 12);
        float left = 1e9f;
        for (int v = 4; v < 8; ++v)
            left = std::min(left, vh.verts[static_cast<size_t>(v)].position.x);
        const float end = left - f->GetGlyph(b, px)->min.x + f->GetAdvance(b, px);
        const Rect r = text->GetRectTransform()->GetRect();
        const float anchor = c.share == 1.f ? r.XMax() : r.Center().x;
        // If a kerning of -1 px with the next line's glyph were counted, the line would end 1 px
        // too far right when right-aligned and 0.5 px when centred.
        EXPECT_NEAR(end - lineWidth * (1.f - c.share), anchor, 0.01f) << static_cast<int>(c.alignment);
    }
}

}  // namespace uitest
