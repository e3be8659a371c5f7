// Short names of the brush, tool and image items, and the brush colour groups.

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/math/Color.h"
#include "game/items/BrushGroups.h"
#include "game/items/BrushItem.h"
#include "game/items/ImageItem.h"
#include "game/items/ToolItem.h"

// The group is found by the exact name, and lower case is applied only to the result. Without an
// instance or a matching group the brush's own name is used.
std::string BrushItem::GetShortName() const {
    if (BrushGroups::inst)
        if (const auto* g = BrushGroups::inst->FindGroupByBrushName(GetName()))
            return engine::ToLowerAscii(g->id);
    return engine::ToLowerAscii(GetName());
}

std::string ToolItem::GetShortName() const {
    return engine::ToLowerAscii(GetName());
}
// An image item is a plain record without an asset name, so its id field serves instead.
std::string ImageItem::GetShortName() const {
    return engine::ToLowerAscii(id);
}

bool BrushGroups::BrushGroup::Contains(const BrushItem* brush) const {
    for (const auto& b : brushes)
        if (b.Get() == brush) return true;
    return false;
}

// Adding a brush twice has no effect. The first one reserves room for 32 to save repeated growth.
void BrushGroups::BrushGroup::AddBrush(BrushItem* brush) {
    if (brushes.capacity() == 0) brushes.reserve(32);
    if (!Contains(brush)) brushes.emplace_back(brush);
}

void BrushGroups::BrushGroup::Remove(const BrushItem* brush) {
    std::erase_if(brushes, [&](const auto& b) { return b.Get() == brush; });
}

// The HSV tolerances decide whether the colour fits; the RGB distance only ranks the groups that
// do. It is written even when the answer is false, so callers have to check the result first. For
// (1, 0, 0) and (0.9, 0, 0) it is 0.1.
bool BrushGroups::BrushGroup::BelongsToGroup(const engine::Color& c, float hueTol, float satTol, float valTol,
                                             float& distance) const {
    float h1, s1, v1, h2, s2, v2;
    engine::Colors::RGBToHSV(color, h1, s1, v1);
    engine::Colors::RGBToHSV(c, h2, s2, v2);
    const engine::Vec3 d(color.r - c.r, color.g - c.g, color.b - c.b);
    distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return std::fabs(h1 - h2) <= hueTol && std::fabs(s1 - s2) <= satTol && std::fabs(v1 - v2) <= valTol;
}

void BrushGroups::Awake() {
    if (inst && inst != this) {
        engine::Log::Error("There is another BrushGroups in the scene!");
        engine::DestroyImmediate(inst);
    }
    // Set after the older instance is destroyed, so an OnDestroy run by that call clears the old
    // pointer and not this one.
    inst = this;
}

void BrushGroups::OnDestroy() {
    // An instance that has already been replaced must not clear its successor's pointer.
    if (inst == this) inst = nullptr;
}

// A null list is ignored, and RegisterBrush skips empty references in it.
void BrushGroups::RegisterBrushes(const std::vector<engine::Ref<BrushItem>>* brushes) {
    if (!brushes) return;
    for (const auto& b : *brushes)
        RegisterBrush(b.Get());
}

void BrushGroups::RegisterBrush(BrushItem* brush) {
    if (!brush) return;
    // A brush already placed, by hand or by an earlier call, keeps its group even if another would
    // fit its colour better.
    for (const BrushGroup& g : groups)
        if (g.Contains(brush)) return;
    if (groups.capacity() == 0) groups.reserve(256);
    BrushGroup* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BrushGroup& g : groups) {
        float d = 0.f;
        // Eraser flag and glitter must match exactly, however close the colours are.
        if (g.subtractive != brush->subtractive || g.glitter != brush->glitter) continue;
        if (g.BelongsToGroup(brush->color, hueTolerance, saturationTolerance, brightnessTolerance, d) &&
            d < bestDistance) {
            // The pointer stays valid because nothing is added to groups before it is used.
            best = &g;
            bestDistance = d;
        }
    }
    if (best) {
        best->AddBrush(brush);
        return;
    }
    BrushGroup g;
    g.id = "FILL ME";
    // The founder's colour stays the measure; later members do not shift it. With brightness 0.5
    // here and a tolerance of 0.125, 0.6 joins but 0.7 does not, though it is close to 0.6. The
    // order of registration therefore shapes the groups.
    g.color = brush->color;
    g.glitter = brush->glitter;
    g.brushes.emplace_back(brush);
    groups.push_back(std::move(g));
}

// Returns the first match in group order, or null. The pointer leads into the groups vector, so do
// not keep it across a registration: a new group can make the vector grow and move its elements.
const BrushGroups::BrushGroup* BrushGroups::FindGroupByBrushName(const std::string& name) const {
    for (const BrushGroup& g : groups)
        for (const auto& b : g.brushes)
            if (b.Get() && b->GetName() == name) return &g;
    return nullptr;
}

// The numbers have to stay equal to those of the Glitter enum.
ENGINE_ENUM(Glitter, "Glitter", {"None", 0}, {"Basic", 1});
ENGINE_TYPE(BrushItem, "BrushItem", engine::DataAsset) {
    t.Field("color", &BrushItem::color)
        .Field("subtractive", &BrushItem::subtractive)
        .Field("glitter", &BrushItem::glitter)
        .Field("radiusMultiplier", &BrushItem::radiusMultiplier);
}
ENGINE_TYPE(ToolItem, "ToolItem", engine::DataAsset) {
    t.Field("sprite", &ToolItem::sprite);
}
ENGINE_STRUCT(ImageItem, "ImageItem") {
    t.Field("id", &ImageItem::id)
        .Field("image", &ImageItem::image)
        .Field("color", &ImageItem::color)
        .Field("defaultUnlock", &ImageItem::defaultUnlock);
}
ENGINE_STRUCT(BrushGroups::BrushGroup, "BrushGroups.BrushGroup") {
    using G = BrushGroups::BrushGroup;
    t.Field("id", &G::id)
        .Field("color", &G::color)
        .Field("subtractive", &G::subtractive)
        .Field("brushes", &G::brushes)
        .Field("glitter", &G::glitter);
}
ENGINE_TYPE(BrushGroups, "BrushGroups", engine::Component) {
    t.Field("hueTolerance", &BrushGroups::hueTolerance)
        .Field("saturationTolerance", &BrushGroups::saturationTolerance)
        .Field("brightnessTolerance", &BrushGroups::brightnessTolerance)
        .Field("groups", &BrushGroups::groups);
}
