// Loaders that let content refer to textures, materials and procedural meshes by path or by name.
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using namespace Primitives;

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

bool ReadColor(const Json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const auto& n : j)
        if (!n.is_number()) return false;
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                j.size() == 4 ? j[3].get<float>() : 1.f);
    return true;
}

// {"shader": "Sculpt/Lit", "floats": {"_Glossiness": 0.5}, "colors": {"_Color": [1, 0.8, 0.7, 1]},
//  "vectors": {...}, "textures": {"_MainTex": "textures/clay"}, "keywords": ["GLOW"], "renderQueue": 2000}
std::unique_ptr<Object> LoadMaterial(const AssetSource& src) {
    Json doc = Json::parse(src.data, nullptr, false);
    const std::string where = src.file.string();
    if (!doc.is_object()) {
        Log::Error("Material: '{}' is not a JSON object", where);
        return nullptr;
    }
    auto mat = std::make_unique<Material>(doc.value("shader", std::string("Standard")));
    mat->SetName(src.name);
    if (auto it = doc.find("floats"); it != doc.end() && it->is_object())
        for (const auto& [k, v] : it->items()) {
            if (v.is_number())
                mat->SetFloat(k, v.get<float>());
            else
                Log::Error("Material '{}': float '{}' is not a number", where, k);
        }
    if (auto it = doc.find("ints"); it != doc.end() && it->is_object())
        for (const auto& [k, v] : it->items())
            if (v.is_number_integer()) mat->SetInt(k, v.get<int>());
    for (const char* key : {"colors", "vectors"}) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_object()) continue;
        for (const auto& [k, v] : it->items()) {
            Color c;
            if (!ReadColor(v, c)) {
                Log::Error("Material '{}': '{}' needs 3 or 4 numbers", where, k);
                continue;
            }
            if (key[0] == 'c')
                mat->SetColor(k, c);
            else
                mat->SetVector(k, Vec4(c.r, c.g, c.b, c.a));
        }
    }
    if (auto it = doc.find("textures"); it != doc.end() && it->is_object())
        for (const auto& [k, v] : it->items()) {
            if (!v.is_string()) continue;
            Texture2D* tex = Resources::Load<Texture2D>(v.get<std::string>());
            if (!tex) Log::Error("Material '{}': no texture '{}' for '{}'", where, v.get<std::string>(), k);
            mat->SetTexture(k, tex);
        }
    if (auto it = doc.find("keywords"); it != doc.end() && it->is_array())
        for (const auto& k : *it)
            if (k.is_string()) mat->EnableKeyword(k.get<std::string>());
    if (auto it = doc.find("renderQueue"); it != doc.end() && it->is_number_integer())
        mat->SetRenderQueue(it->get<int>());
    return mat;
}

float Param(const AssetSource& src, const char* key, float fallback) {
    if (src.params.is_object())
        if (auto it = src.params.find(key); it != src.params.end() && it->is_number())
            return it->get<float>();
    return fallback;
}

int ParamInt(const AssetSource& src, const char* key, int fallback, int lo, int hi) {
    return std::clamp(static_cast<int>(Param(src, key, static_cast<float>(fallback))), lo, hi);
}

// Generated meshes are copied out of the shared pointer the primitives return: the loader owns them.
std::unique_ptr<Object> Own(const std::shared_ptr<Mesh>& m, const std::string& name) {
    if (!m) return nullptr;
    auto out = std::make_unique<Mesh>();
    out->CopyFrom(*m);
    out->SetName(name);
    return out;
}

const bool g_registered = [] {
    Resources::RegisterLoader(".png", LoadTexture);
    Resources::RegisterLoader(".jpg", LoadTexture);
    Resources::RegisterLoader(".jpeg", LoadTexture);
    Resources::RegisterLoader(".mat", LoadMaterial);
    auto sphere = [](const AssetSource& s) {
        return Own(UVSphere(Param(s, "radius", 0.5f), ParamInt(s, "longitude", 32, 3, 512),
                            ParamInt(s, "latitude", 16, 2, 512)),
                   "Sphere");
    };
    Resources::RegisterLoader("Sphere", sphere);
    Resources::RegisterLoader("UVSphere", sphere);
    Resources::RegisterLoader("IcoSphere", [](const AssetSource& s) {
        return Own(IcoSphere(Param(s, "radius", 0.5f), ParamInt(s, "subdivisions", 2, 0, 6)), "IcoSphere");
    });
    Resources::RegisterLoader("Cube", [](const AssetSource& s) {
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
        return Own(Torus(Param(s, "majorRadius", 0.5f), Param(s, "minorRadius", 0.2f)), "Torus");
    });
    return true;
}();

}  // namespace

}  // namespace engine
