// Loaders that let content refer to textures, materials and procedural meshes by path or by name.
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/JsonRead.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

using JsonDoc = nlohmann::json;
using namespace Primitives;

// Decodes straight from the bytes already read into the source. A picture that cannot be decoded
// is logged and gives null, so no half-filled texture gets out.
std::unique_ptr<Object> LoadTexture(const AssetSource& src) {
    auto tex = std::make_unique<Texture2D>(2, 2);
    tex->SetName(src.name);
    const auto* bytes = reinterpret_cast<const uint8_t*>(src.data.data());
    if (!tex->LoadImage(std::span<const uint8_t>(bytes, src.data.size()))) {
        Log::Error("Texture: cannot read '{}'", src.file.string());
        return nullptr;
    }
    return tex;
}

// {"texture": "happy.png", "pixelsPerUnit": 100}: the whole picture, its path beside the sprite file. The
// sprite owns its own copy of the texture.
std::unique_ptr<Object> LoadSprite(const AssetSource& src) {
    JsonRead::Reader r(Content::Display(src.file));
    auto parsed = r.ParseObject(src.data);
    if (!parsed) return nullptr;
    // A missing key yields the empty string, so an absent path and an empty one end in the same
    // error below.
    const std::string rel = r.Get(*parsed, "texture", std::string());
    if (rel.empty()) {
        Log::Error("Sprite '{}': needs a \"texture\" path", src.file.string());
        return nullptr;
    }
    if (rel.find("..") != std::string::npos) {
        Log::Error("Sprite '{}': the texture path may not leave its folder", src.file.string());
        return nullptr;
    }
    auto bytes = File::ReadAllBytes((src.file.parent_path() / rel).string());
    auto tex = std::make_shared<Texture2D>(2, 2);
    // The test for bytes comes first because LoadImage dereferences them; an unreadable file and
    // an undecodable picture share one message.
    if (!bytes || !tex->LoadImage(*bytes)) {
        Log::Error("Sprite '{}': cannot read its texture '{}'", src.file.string(), rel);
        return nullptr;
    }
    tex->SetName(rel);
    const float ppu = r.Get(*parsed, "pixelsPerUnit", 100.f);
    // The size is read after LoadImage, so the rect spans the decoded picture and not the 2x2
    // texture it started as.
    auto out = Sprite::CreateOwned(
        tex, Rect(0, 0, static_cast<float>(tex->GetWidth()), static_cast<float>(tex->GetHeight())),
        Vec2(0.5f), ppu);
    out->SetName(src.name);
    return out;
}

// Takes an array of 3 or 4 numbers; a missing fourth becomes 1, so [1, 0.8, 0.7] reads as (1, 0.8,
// 0.7, 1). The size check also keeps the loop inside c. On failure out is left untouched, since it
// is written only after each number has passed.
bool ReadColor(const JsonDoc& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = JsonRead::As<float>(j[i], 0.f);
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// {"shader": "Sculpt/Lit", "floats": {"_Glossiness": 0.5}, "colors": {"_Color": [1, 0.8, 0.7, 1]},
//  "vectors": {...}, "textures": {"_MainTex": "textures/clay"}, "keywords": ["GLOW"], "renderQueue": 2000}
std::unique_ptr<Object> LoadMaterial(const AssetSource& src) {
    // Only a source that does not parse as an object fails the whole load. Below that, a bad
    // section or entry is skipped and the rest of the material still loads.
    JsonRead::Reader r(Content::Display(src.file));
    auto parsed = r.ParseObject(src.data);
    if (!parsed) return nullptr;
    const JsonDoc& doc = *parsed;
    auto mat = std::make_unique<Material>(r.Get(doc, "shader", "Standard"));
    mat->SetName(src.name);
    // Returns null both for an absent section, which is fine and silent, and for one of the wrong
    // type, which is reported. The pointer leads into the parsed document, so it must not outlive
    // it.
    auto section = [&](const char* key) -> const JsonDoc* {
        auto it = doc.find(key);
        if (it == doc.end()) return nullptr;
        if (it->is_object()) return &*it;
        r.Error(JsonRead::PointerJoin("", key), "expected an object, got " + JsonRead::TypeName(*it));
        return nullptr;
    };
    // The JSON pointer handed to the reader, such as /floats/_Glossiness, names the exact entry in
    // its messages.
    if (const JsonDoc* floats = section("floats"))
        for (const auto& [k, v] : floats->items())
            if (auto f = r.As<float>(v, JsonRead::PointerJoin("/floats", k))) mat->SetFloat(k, *f);
    if (const JsonDoc* ints = section("ints"))
        for (const auto& [k, v] : ints->items())
            if (auto i = r.As<int>(v, JsonRead::PointerJoin("/ints", k))) mat->SetInt(k, *i);
    // Both sections hold the same arrays and share ReadColor, so a vector of three numbers gets w
    // = 1: [1, 2, 3] is set as (1, 2, 3, 1).
    for (const char* key : {"colors", "vectors"}) {
        const JsonDoc* part = section(key);
        if (!part) continue;
        for (const auto& [k, v] : part->items()) {
            Color c;
            if (!ReadColor(v, c)) {
                r.Error(JsonRead::PointerJoin(std::string("/") + key, k), "expected 3 or 4 numbers");
                continue;
            }
            // The first letter tells the two keys apart; another section added to the list above
            // would be treated as vectors unless this test changes.
            if (key[0] == 'c')
                mat->SetColor(k, c);
            else
                mat->SetVector(k, Vec4(c.r, c.g, c.b, c.a));
        }
    }
    if (const JsonDoc* textures = section("textures"))
        for (const auto& [k, v] : textures->items()) {
            auto path = r.As<std::string>(v, JsonRead::PointerJoin("/textures", k));
            if (!path) continue;
            // Goes back into Resources while this material is itself being loaded, so the path
            // follows the rules of any other resource path.
            Texture2D* tex = Resources::Load<Texture2D>(*path);
            if (!tex) r.Error(JsonRead::PointerJoin("/textures", k), "no texture \"" + *path + "\"");
            // Also runs after a failed lookup: the error is logged and the slot is set to null.
            mat->SetTexture(k, tex);
        }
    if (auto it = doc.find("keywords"); it != doc.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            if (auto k = r.As<std::string>((*it)[i], JsonRead::PointerJoin("/keywords", i)))
                mat->EnableKeyword(*k);
    // With no renderQueue, or one that does not convert to an int, the material keeps the queue it
    // was constructed with.
    if (auto it = doc.find("renderQueue"); it != doc.end())
        if (auto q = r.As<int>(*it, "/renderQueue")) mat->SetRenderQueue(*q);
    return mat;
}

// Falls back without a message when params is not an object, the key is missing or its value is
// not a number.
float Param(const AssetSource& src, const char* key, float fallback) {
    if (src.params.is_object())
        if (auto it = src.params.find(key); it != src.params.end() && it->is_number())
            return it->get<float>();
    return fallback;
}

// Reads through Param as a float, cuts off the fraction, then clamps: for longitude (3 to 512),
// 12.9 gives 12, 2 gives 3 and 600 gives 512.
int ParamInt(const AssetSource& src, const char* key, int fallback, int lo, int hi) {
    return std::clamp(static_cast<int>(Param(src, key, static_cast<float>(fallback))), lo, hi);
}

// Generated meshes are copied out of the shared pointer the primitives return: the loader owns them.
std::unique_ptr<Object> Own(const std::shared_ptr<Mesh>& m, const std::string& name) {
    // A primitive that returned no mesh becomes a failed load instead of a null dereference.
    if (!m) return nullptr;
    auto out = std::make_unique<Mesh>();
    out->CopyFrom(*m);
    out->SetName(name);
    return out;
}

// A texture set only in a material's slot has no scene field pointing at it: a material in use keeps its
// textures through the clean-up of unused assets.
void KeepTexturesOfUsedMaterials(std::unordered_set<const Object*>& used) {
    // The materials are gathered first because inserting into an unordered_set may rehash it,
    // which would invalidate the iterator of a loop over it.
    std::vector<const Material*> materials;
    for (const Object* o : used)
        if (auto* m = dynamic_cast<const Material*>(o)) materials.push_back(m);
    for (const Material* m : materials)
        for (Texture* t : m->GetTextures())
            used.insert(t);
}

// The bool exists only so that its initialiser runs during static initialisation, before any
// normal use of the loaders. Resources must therefore accept registrations that early. Keys with a
// leading dot are file extensions; the others are names of generated meshes, which take their
// shape from the source's params.
const bool g_registered = [] {
    Resources::AddUseScan(KeepTexturesOfUsedMaterials);
    Resources::RegisterLoader(".png", LoadTexture);
    Resources::RegisterLoader(".jpg", LoadTexture);
    Resources::RegisterLoader(".jpeg", LoadTexture);
    Resources::RegisterLoader(".mat", LoadMaterial);
    Resources::RegisterLoader(".sprite", LoadSprite);
    auto sphere = [](const AssetSource& s) {
        return Own(UVSphere(Param(s, "radius", 0.5f), ParamInt(s, "longitude", 32, 3, 512),
                            ParamInt(s, "latitude", 16, 2, 512)),
                   "Sphere");
    };
    // Two names for one loader; a mesh made through either is named "Sphere".
    Resources::RegisterLoader("Sphere", sphere);
    Resources::RegisterLoader("UVSphere", sphere);
    Resources::RegisterLoader("IcoSphere", [](const AssetSource& s) {
        // Subdivisions default to 2 and are held to 0 to 6, so 9 gives 6.
        return Own(IcoSphere(Param(s, "radius", 0.5f), ParamInt(s, "subdivisions", 2, 0, 6)), "IcoSphere");
    });
    Resources::RegisterLoader("Cube", [](const AssetSource& s) {
        // The axes fall back separately: params with only "y": 3 give a 1 x 3 x 1 box.
        return Own(Cube(Vec3(Param(s, "x", 1.f), Param(s, "y", 1.f), Param(s, "z", 1.f))), "Cube");
    });
    Resources::RegisterLoader("Cylinder", [](const AssetSource& s) {
        return Own(
            Cylinder(Param(s, "radius", 0.5f), Param(s, "height", 2.f), ParamInt(s, "segments", 32, 3, 512)),
            "Cylinder");
    });
    Resources::RegisterLoader("Capsule", [](const AssetSource& s) {
        return Own(
            Capsule(Param(s, "radius", 0.5f), Param(s, "height", 2.f), ParamInt(s, "segments", 32, 3, 512)),
            "Capsule");
    });
    Resources::RegisterLoader("Plane", [](const AssetSource& s) {
        return Own(Plane(Param(s, "size", 10.f), ParamInt(s, "subdivisions", 10, 1, 512)), "Plane");
    });
    Resources::RegisterLoader("Quad",
                              [](const AssetSource& s) { return Own(Quad(Param(s, "size", 1.f)), "Quad"); });
    Resources::RegisterLoader("Torus", [](const AssetSource& s) {
        // Content can set the two radii only; how finely the ring is divided is left to Torus.
        return Own(Torus(Param(s, "majorRadius", 0.5f), Param(s, "minorRadius", 0.2f)), "Torus");
    });
    return true;
}();

}  // namespace

}  // namespace engine
