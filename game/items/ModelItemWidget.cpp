/*
 * Shows a model item in the strip with a thumbnail read from disk and, for glow items, a backing
 * sprite. SetItem stores the item, sets the glow and starts a load, or leaves that to OnEnable
 * while the widget is inactive. The load runs as a coroutine; the picture stays transparent until
 * it succeeds. The thumbnail member owns the texture and is dropped on a new load and on
 * destruction.
 */
#include "game/items/ModelItemWidget.h"

#include <algorithm>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/File.h"
#include "engine/ui/Graphic.h"

namespace {

// Keys are lower-case short names, as ModelItem builds them, and values are sprite resource names.
// Several eyes share one sprite.
const std::pair<const char*, const char*> kGlowSprites[] = {{"chefhatchefglow", "ChefHat"},
                                                            {"harleyhairharleyglow", "HarleyHair"},
                                                            {"hulklefteyehulkglow", "HulkLeftEye"},
                                                            {"hulkrighteyehulkglow", "HulkLeftEye"},
                                                            {"veilbrideglow", "Veil"},
                                                            {"princesscrownprincessglow", "PrincessCrown"},
                                                            {"skulllefteyeskullglow", "HulkLeftEye"},
                                                            {"skullrighteyeskullglow", "HulkLeftEye"},
                                                            {"chapelierteethglow", "ChapelierTeeth"},
                                                            {"harleymouthharleyglow", "HarleyMouth"},
                                                            {"skullteethcrystalglow", "SkullTeethCrystal"},
                                                            {"mangagirlmouthglow", "MangagirlMouth"},
                                                            {"skullteethgoldglow", "SkullTeethGold"},
                                                            {"vampiremouthvampireglow", "VampireMouth"}};

}  // namespace

// Needs the whole name to match. An empty result tells ApplyGlow to keep the glowString it has.
std::string ModelItemWidget::GlowSpriteFor(const std::string& shortName) {
    for (const auto& [name, sprite] : kGlowSprites)
        if (shortName == name) return sprite;
    return {};
}

// Multiplies the colour channels but takes the larger alpha: (0.5, 1, 1, 0) and (1, 0.5, 1, 1)
// give (0.5, 0.5, 1, 1). A transparent side therefore cannot hide the picture.
engine::Color ModelItemWidget::ScaleColor(const engine::Color& a, const engine::Color& b) {
    return engine::Color(a.r * b.r, a.g * b.g, a.b * b.b, std::max(a.a, b.a));
}

void ModelItemWidget::Awake() {
    ItemWidget::Awake();
    if (engine::ui::RawImage* m = model.Get()) {
        // Must be read before the next line makes the image transparent, since the finished
        // thumbnail is tinted with it.
        defaultModelColor = m->GetColor();
        m->SetColor(engine::Color(0, 0, 0, 0));
    }
}

// Catches up on a load that SetItem put off or that disabling cut short. A widget that still has
// its thumbnail does not load again.
void ModelItemWidget::OnEnable() {
    if (model.Get() && modelItem.Get() && !thumbnail) LoadThumbnail();
}

void ModelItemWidget::OnDestroy() {
    DropThumbnail();
}

void ModelItemWidget::DropThumbnail() {
    if (!thumbnail) return;
    // Takes the texture off the image before it is released, so the image keeps no pointer to it.
    // A texture set by others stays.
    if (engine::ui::RawImage* m = model.Get(); m && m->GetTexture() == thumbnail.get())
        m->SetTexture(nullptr);
    thumbnail.reset();
}

void ModelItemWidget::ApplyGlow(const std::string& shortName) {
    const bool glow = shortName.find("glow") != std::string::npos;
    if (glow) {
        // The table wins over the current glowString, which otherwise serves as the fallback for
        // names the table lacks.
        if (std::string s = GlowSpriteFor(shortName); !s.empty()) glowString = s;
        if (glowString.empty()) {
            engine::Log::Error("加载夜光图片出错");
            engine::Log::Error(shortName);
        } else if (engine::ui::Image* bg = GlowBg.Get()) {
            bg->SetSprite(engine::Resources::Load<engine::Sprite>(glowString));
        }
    }
    if (engine::ui::Image* bg = GlowBg.Get()) bg->GetGameObject()->SetActive(glow);
}

void ModelItemWidget::SetItem(Item* item) {
    ItemWidget::SetItem(item);
    const std::string shortName = item ? item->GetShortName() : std::string();
    ApplyGlow(shortName);
    // Ends a load for the previous item, whose picture could otherwise arrive later and land on
    // this one.
    StopAllCoroutines();
    auto* m = dynamic_cast<ModelItem*>(item);
    if (!m) return;
    modelItem = m;
    if (model.Get()) {
        // An inactive widget drops the old thumbnail instead, which is what makes OnEnable load
        // the new one.
        if (IsActiveAndEnabled() && GetGameObject()->IsActiveInHierarchy())
            LoadThumbnail();
        else
            DropThumbnail();
    }
}

// Does the whole job without the base, so isSelected has to be set here. force repeats the look
// for an unchanged state.
void ModelItemWidget::SetSelected(bool sel, bool force) {
    if (sel == isSelected && !force) return;
    isSelected = sel;
    if (engine::GameObject* marker = selected.Get()) {
        if (GetGameObject()->CompareTag("OutLine"))
            if (auto* raw = marker->GetComponent<engine::ui::RawImage>()) {
                // The outline is drawn from the picture the model image holds at this moment.
                raw->SetTexture(sel && model.Get() ? model->GetTexture() : nullptr);
                raw->SetMaterial(sel ? engine::Resources::Load<engine::Material>("OutLine")
                                     : static_cast<engine::Material*>(nullptr));
            }
        marker->SetActive(sel);
    }
    if (hideShadowWhenSelected) SetShadowsEnabled(!sel, selected.Get());
}

void ModelItemWidget::LoadThumbnail() {
    ModelItem* m = modelItem.Get();
    if (!m) return;
    const std::string path = m->GetThumbnailPath();
    if (path.empty()) return;
    // Hides the image while the load runs; if the load fails it stays hidden.
    if (engine::ui::RawImage* raw = model.Get()) raw->SetColor(engine::Color(0, 0, 0, 0));
    // The coroutine takes its own copy of the path, because it runs on after this method has
    // returned.
    StartCoroutine(LoadThumbnailSequence(path));
}

// Read from the file itself, a frame later: a strip never waits on its pictures.
engine::Coroutine ModelItemWidget::LoadThumbnailSequence(std::string path) {
    DropThumbnail();
    co_await engine::NextFrame();
    auto bytes = engine::File::ReadAllBytes(path);
    std::shared_ptr<engine::Texture2D> tex;
    if (bytes) {
        tex = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, true);
        // Data that cannot be decoded ends up like a missing file: no texture, one log line and no
        // event.
        if (!tex->LoadImage(*bytes, true)) tex.reset();
    }
    if (!tex) {
        engine::Log::Error("Couldn't load thumbnail resource texture " + path);
        co_return;
    }
    tex->SetFilterMode(engine::FilterMode::Bilinear);
    tex->SetWrapMode(engine::TextureWrapMode::Clamp);
    thumbnail = tex;
    // Raised when thumbnail is set but before the image shows it, so a listener can still change
    // the colour used below.
    OnPreThumbnailLoaded.Invoke(this);
    if (engine::ui::RawImage* raw = model.Get()) {
        raw->SetTexture(thumbnail.get());
        raw->SetColor(ScaleColor(defaultModelColor, color));
    }
}

ENGINE_TYPE(ModelItemWidget, "ModelItemWidget", ItemWidget) {
    using W = ModelItemWidget;
    t.Field("GlowBg", &W::GlowBg)
        .Field("model", &W::model)
        .Field("outLine", &W::outLine)
        .Field("glowString", &W::glowString);
}
