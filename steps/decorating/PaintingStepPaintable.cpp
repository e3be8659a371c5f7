// Making the piece paintable: a paint texture per eligible renderer, a glitter mask where the material has
// one, and a coverage measure on each renderer the part owns.

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/StringCase.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/stage/SnapReceiver.h"
#include "steps/decorating/PaintProgression.h"
#include "steps/decorating/PaintingStep.h"

using Game::Level;

namespace {

// Keeps the glitter masks in a group of their own, apart from the colour textures, which leave
// their group at its default.
constexpr int kGlitterGroup = 20;

}  // namespace

// Goes through the renderers below the root and returns the paint materials of those that could
// show paint. A renderer under no SnapReceiver always takes part; one on a receiver takes part
// only if its snap tag is in tagList, ignoring case.
std::vector<engine::Material*> PaintingStep::MakePaintable(const std::vector<std::string>& tagList,
                                                           engine::Texture* paintMask,
                                                           engine::Texture* glitter) {
    std::vector<engine::Material*> result;
    // Cleared before the root is checked, so a call without a root does not leave measures of an
    // earlier piece behind.
    paintProgressions.clear();
    paintProgression = nullptr;
    engine::GameObject* r = root.Get();
    if (!r) return result;
    for (engine::Renderer* rend : r->GetComponentsInChildren<engine::Renderer>()) {
        SnapReceiver* receiver = rend->GetComponentInParent<SnapReceiver>();
        const bool qualifies =
            !receiver || std::any_of(tagList.begin(), tagList.end(), [&](const std::string& tag) {
                return engine::EqualsIgnoreCase(tag, receiver->snapTag);
            });
        if (!qualifies) continue;
        for (engine::Material* m :
             MakePaintable(rend, paintMask, glitter, matPaintSlot, matPaintMaskSlot, paintableTextureWidth,
                           paintableTextureHeight, defaultPaintableTextureColor))
            result.push_back(m);
        // Parts sitting on a receiver can be painted but get no measure, so they do not count
        // towards coverage.
        if (receiver) continue;
        auto* measure = rend->GetGameObject()->AddComponent<PaintProgression>();
        measure->maskTextureName = matPaintMaskSlot;
        measure->paintTextureName = matPaintSlot;
        // The vertex table is taken now, from the part's own mask, before free painting can swap it.
        measure->Initialize();
        paintProgressions.emplace_back(measure);
        // With several measured renderers this ends up pointing at the last one; paintProgressions
        // holds them all.
        paintProgression = measure;
    }
    return result;
}

// Gives one renderer its own materials and paint textures. Returns the material that shows the
// paint, or an empty list when there is no renderer or no slot has the paint property.
std::vector<engine::Material*> PaintingStep::MakePaintable(
    engine::Renderer* renderer, engine::Texture* paintMask, engine::Texture* paintGlitter,
    const std::string& paintSlot, const std::string& paintMaskSlot, int textureWidth, int textureHeight,
    const engine::Color& defaultColor) {
    if (!renderer) return {};
    engine::GameObject* go = renderer->GetGameObject();
    std::vector<engine::Material*> shared = renderer->GetSharedMaterials();
    int paintIndex = -1;
    for (size_t i = 0; i < shared.size(); ++i)
        if (shared[i] && shared[i]->HasProperty(paintSlot)) {
            paintIndex = static_cast<int>(i);
            break;
        }
    if (paintIndex < 0) {
        // Still a paint surface, for brushes and counters, but without a material to show it.
        if (!go->GetComponent<engine::PaintableTexture>())
            go->AddComponent<engine::PaintableTexture>()->propertyName = "";
        return {};
    }
    engine::Material* source = shared[static_cast<size_t>(paintIndex)];
    // The renderer's own copies, so one piece's paint never lands on another's material.
    std::vector<std::shared_ptr<engine::Material>> owned;
    std::shared_ptr<engine::Material> copy = std::make_shared<engine::Material>(*source);
    // The mask and both glitter textures go in together, and only if a mask was given and the
    // material has a slot for it; otherwise the copy keeps the textures of its source.
    if (paintMask && source->HasProperty(paintMaskSlot)) {
        copy->SetTexture(paintMaskSlot, paintMask);
        copy->SetTexture("_NoiseTex", paintGlitter);
        copy->SetTexture("_star", paintGlitter);
    }
    // Slots that shared the paint material go on sharing its one copy, and an empty slot gets a
    // Standard material. Slots holding body, nothing, body become copy, Standard, the same copy.
    for (engine::Material* m : shared)
        owned.push_back(
            m == source ? copy : std::make_shared<engine::Material>(m ? *m : engine::Material("Standard")));
    renderer->SetSharedMaterials(owned);

    auto* colour = go->AddComponent<engine::PaintableTexture>();
    // Activation by hand is kept for after the fields are filled in, as the texture needs its
    // slot, size and colour by then. The slot index counts in the material list set just above, so
    // that has to be in place first.
    colour->activateOnStart = false;
    colour->slotIndex = paintIndex;
    colour->propertyName = paintSlot;
    colour->width = textureWidth;
    colour->height = textureHeight;
    colour->color = defaultColor;
    colour->Activate();
    for (size_t i = 0; i < owned.size(); ++i) {
        // Only the first material with this property gets a glitter mask; the break ends the
        // search. The mask starts as opaque black.
        if (!owned[i]->HasProperty("_paintGlodMask")) continue;
        auto* glitter = go->AddComponent<engine::PaintableTexture>();
        glitter->activateOnStart = false;
        glitter->slotIndex = static_cast<int>(i);
        glitter->propertyName = "_paintGlodMask";
        glitter->width = textureWidth;
        glitter->height = textureHeight;
        glitter->color = engine::Color(0, 0, 0, 1);
        glitter->group = kGlitterGroup;
        glitter->Activate();
        break;
    }
    // Read back after activation, so the caller gets the material the renderer really holds and
    // not a pointer into the local list.
    std::vector<engine::Material*> now = renderer->GetSharedMaterials();
    return {now[static_cast<size_t>(paintIndex)]};
}

// Gives every vertex the same colour and rebuilds the shading data. It works on the shared mesh,
// so any other filter using that mesh changes too.
void PaintingStep::SetupMeshForNormalPainting(engine::GameObject* go, const engine::Color& color) {
    auto* filter = go ? go->GetComponent<engine::MeshFilter>() : nullptr;
    engine::Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh) return;
    // Clamped before the cast, since a float outside the byte range has no defined result. The
    // fraction is cut off: 0.5 gives 127.5 and is stored as 127.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f); };
    mesh->SetColors32(std::vector<engine::Color32>(
        static_cast<size_t>(mesh->GetVertexCount()),
        engine::Color32(byte(color.r), byte(color.g), byte(color.b), byte(color.a))));
    // Normals come first because tangents are computed from them.
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
}
