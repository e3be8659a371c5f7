#pragma once
// Text drawn from a TrueType font: size, colour, alignment, wrapping, best fit, line spacing and simple
// rich text (<color=#RRGGBB[AA]>, <b>, <i>, <size=N> tags; only colour changes the look).
//   auto* t = go->AddComponent<engine::ui::Text>();
//   t->SetText("Hello"); t->SetFontSize(48); t->SetAlignment(engine::ui::TextAnchor::MiddleCenter);

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One laid-out line: characters [first, last) of the shaped text, its width in canvas units.
struct TextLine {
    int first = 0, last = 0;
    float width = 0.f;
};

struct TextLayout {
    std::vector<TextLine> lines;  // only the lines that are shown
    int fontSize = 0;             // the size used (best fit may shrink it)
    float lineHeight = 0.f;       // canvas units, spacing included
    float width = 0.f, height = 0.f;
    bool truncated = false;  // lines were dropped to fit the height
};

class Text : public Graphic {
public:
    Text();
    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    Font* GetFont() const;  // the default font when none is set
    void SetFont(Font* borrowed) {
        font_ = borrowed;
        ownedFont_.reset();
    }
    void SetFont(std::shared_ptr<Font> owned) {
        font_ = owned.get();
        ownedFont_ = std::move(owned);
    }
    int GetFontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 0 ? 0 : s; }
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    float GetLineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    TextAnchor GetAlignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode GetHorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode GetVerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    bool GetResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool b) { bestFit_ = b; }
    int GetResizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int s) { minSize_ = s; }
    int GetResizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int s) { maxSize_ = s; }
    bool GetSupportRichText() const { return richText_; }
    void SetSupportRichText(bool b) { richText_ = b; }

    // Lays the text out in the current rectangle (what is drawn).
    TextLayout ComputeLayout() const;
    // Lays it out at `fontSize` within `width` (infinite: no wrapping), with no height limit.
    TextLayout Measure(int fontSize, float width) const;
    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;
    int GetLineCount() const { return static_cast<int>(ComputeLayout().lines.size()); }

    Texture* GetMainTexture() const override;
    size_t MeshKey() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    ENGINE_REFLECTED;
    struct Char {
        uint32_t cp;
        Color color;
        bool tinted;
    };
    std::vector<Char> Shape() const;
    int PixelSize(int fontSize) const;
    float Scale() const;
    float LineWidth(const std::vector<Char>& chars, int first, int last, int px, float k) const;
    TextLayout LayoutChars(const std::vector<Char>& chars, int fontSize, float maxWidth,
                           float maxHeight) const;

    std::string text_;
    Ref<Font> font_;
    std::shared_ptr<Font> ownedFont_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    bool richText_ = true;
    mutable int lastPixelSize_ = 0;
};

}  // namespace engine::ui
