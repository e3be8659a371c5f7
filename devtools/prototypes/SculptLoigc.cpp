/*
 * Moves one colour zone of a mesh along its normals while the pointer is held on it. Prepare bakes
 * the skinned mesh into a working copy on a sibling object with its own collider and hides the
 * original. A press picks the zone from the finished mesh's vertex colours; during the hold,
 * Update casts a ray at the collider, ModifyMesh shifts the working arrays and AutoComplete copies
 * them to the mesh. Colours are looked up by vertex index, so both meshes must share their vertex
 * order. Reset discards the copy and runs Prepare again.
 */
#include "devtools/prototypes/SculptLoigc.h"

#include <imgui.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "platform/common/ImGuiLayer.h"

using engine::Color;
using engine::Vec3;
using engine::Vec4;

namespace {

Vec3 UnitOrZero(const Vec3& v) {
    const float len = glm::length(v);
    return len < 0.00001f ? Vec3(0.f) : v / len;
}

// Compares the squared distance, so channels may differ by less than about 0.00001; a blended
// colour such as 0.9 red does not match pure red.
bool SameColor(const Color& a, const Color& b) {
    const Vec4 d = Vec4(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
    return glm::dot(d, d) < 0.0000000001f;
}

}  // namespace

void SculptLoigc::Awake() {
    Prepare();
}

void SculptLoigc::OnEnable() {
    // A negative drawer_ means none is registered, which keeps a second OnEnable from adding
    // another. The lambda holds this, so OnDisable has to remove it.
    if (engine::ImGuiLayer::IsActive() && drawer_ < 0)
        drawer_ = engine::ImGuiLayer::AddDrawer([this] { DrawReset(); });
}

void SculptLoigc::OnDisable() {
    if (drawer_ >= 0) engine::ImGuiLayer::RemoveDrawer(drawer_);
    drawer_ = -1;
}

std::shared_ptr<engine::Mesh> SculptLoigc::BakeMeshWithBlendShape(float weight) const {
    auto out = std::make_shared<engine::Mesh>("baked");
    m_skinned->BakeMesh(*out);
    const engine::Mesh* src = m_skinned->GetSharedMesh();
    std::vector<Vec3> dv, dn, dt;
    if (weight != 0.f && src->GetBlendShapeCount() > 0 &&
        src->GetBlendShapeFrameVertices(0, 0, &dv, &dn, &dt)) {
        std::vector<Vec3> v = out->GetVertices(), n = out->GetNormals();
        std::vector<Vec4> t = out->GetTangents();
        for (size_t i = 0; i < v.size(); ++i) {
            v[i] += dv[i] * weight;
            if (i < n.size()) n[i] += dn[i] * weight;
            if (i < t.size()) t[i] += Vec4(dt[i] * weight, 0.f);
        }
        out->SetVertices(std::move(v));
        out->SetNormals(std::move(n));
        out->SetTangents(std::move(t));
    }
    return out;
}

void SculptLoigc::Prepare() {
    m_skinned = GetComponent<engine::SkinnedMeshRenderer>();
    if (!m_skinned || !m_skinned->GetSharedMesh() || !m_completeMesh) {
        engine::Log::Error("SculptLoigc: needs a skinned mesh and a finished mesh");
        return;
    }
    const engine::Mesh& complete = *m_completeMesh;
    m_completeVertices = complete.GetVertices();
    m_completeColors = complete.GetColors();
    // Zeroed before the bakes below, so the start pose contains nothing of shape 0.
    m_skinned->SetBlendShapeWeight(0, 0.f);
    m_mesh = BakeMeshWithBlendShape(0.f);
    m_testMesh = BakeMeshWithBlendShape(0.f);
    m_mesh->SetName(kWorkingName);
    m_startVertices = m_mesh->GetVertices();
    m_workingVertices = m_startVertices;
    m_workingNormals = m_mesh->GetNormals();
    m_workingTangents = m_mesh->GetTangents();
    m_direction.resize(m_startVertices.size());
    for (size_t i = 0; i < m_direction.size() && i < m_completeVertices.size(); ++i)
        m_direction[i] = m_completeVertices[i] - m_startVertices[i];
    m_endVertices = BakeMeshWithBlendShape(0.f)->GetVertices();

    engine::Transform* own = GetTransform();
    engine::GameObject* go = engine::GameObject::Create(kWorkingName, own->GetParent());
    // The copy takes the original's local transform under the same parent, so it lies exactly
    // where the hidden original was.
    go->GetTransform()->SetLocalPositionAndRotation(own->GetLocalPosition(), own->GetLocalRotation());
    go->GetTransform()->SetLocalScale(own->GetLocalScale());
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(m_mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(m_skinned->GetSharedMaterial());
    renderer->SetShadowCastingMode(m_skinned->GetShadowCastingMode());
    renderer->SetReceiveShadows(m_skinned->GetReceiveShadows());
    m_collider = go->AddComponent<engine::MeshCollider>();
    m_collider->SetSharedMesh(m_mesh.get());
    m_newTemp = go;
    m_skinned->SetEnabled(false);
    m_mesh->RecalculateBounds();

    // The shell the zones grow towards, a fixed distance out along the normals.
    m_shellVertices = m_testMesh->GetVertices();
    const auto& n = m_testMesh->GetNormals();
    for (size_t i = 0; i < m_shellVertices.size() && i < n.size(); ++i)
        m_shellVertices[i] += UnitOrZero(n[i]) * m_addStrengthDistance;
    m_testMesh->SetVertices(m_shellVertices);
}

// Red wins over green and green over blue when corners differ: one corner with red 0.6 makes the
// triangle red even if the other two are green. With no channel above 0.5 the answer is black.
Color SculptLoigc::ChooseModifyColor(const Color& a, const Color& b, const Color& c) {
    if (std::max({a.r, b.r, c.r}) > 0.5f) return Color(1, 0, 0, 1);
    if (std::max({a.g, b.g, c.g}) > 0.5f) return Color(0, 1, 0, 1);
    if (std::max({a.b, b.b, c.b}) > 0.5f) return Color(0, 0, 1, 1);
    return Color(0, 0, 0, 1);
}

// Tests this collider alone, so other objects do not block the pointer. The outputs are written
// only on a hit.
bool SculptLoigc::PointerHit(Vec3& point, int& triangle) const {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam || !m_collider) return false;
    engine::RaycastHit hit;
    if (!m_collider->Raycast(cam->ScreenPointToRay(engine::Input::MousePosition()), hit)) return false;
    point = hit.point;
    triangle = hit.triangleIndex;
    return true;
}

void SculptLoigc::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        const Vec3 p = engine::Input::MousePosition();
        // The mouse counts from the bottom and the button's rectangle from the top: at height
        // 1000, a y of 980 is 20 from the top.
        const float fromTop = static_cast<float>(engine::Screen::Height()) - p.y;
        if (p.x >= kResetX && p.x < kResetX + kResetW && fromTop >= kResetY && fromTop < kResetY + kResetH) {
            // Comes ahead of the mesh check, so it also works after a Prepare that failed;
            // returning keeps the same press from starting a stroke.
            Reset();
            return;
        }
    }
    if (!m_mesh) return;
    Vec3 point;
    int tri = -1;
    if (engine::Input::GetMouseButtonDown(0) && PointerHit(point, tri) && tri >= 0) {
        const auto& idx = m_mesh->GetIndices();
        auto colorAt = [&](size_t k) {
            const size_t v = idx[static_cast<size_t>(tri) * 3 + k];
            return v < m_completeColors.size() ? m_completeColors[v] : Color(0, 0, 0, 1);
        };
        // The zone is fixed at the press, so dragging over another colour still moves only the
        // first zone.
        m_pressColor = ChooseModifyColor(colorAt(0), colorAt(1), colorAt(2));
        m_pressed = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) m_pressed = false;
    if (m_pressed && engine::Input::GetMouseButton(0) && PointerHit(point, tri))
        ModifyMesh(point, m_pressColor, m_deformLerp);
}

void SculptLoigc::ModifyMesh(const Vec3& worldPoint, const Color& color, float strength) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam || !m_mesh || !m_newTemp) return;
    engine::Log::Error("{} {} {} {}", color.r, color.g, color.b, color.a);
    const engine::Mat4 m = cam->GetProjectionMatrix() * cam->GetWorldToCameraMatrix();
    const Vec4 brush = m * Vec4(worldPoint, 1.f);
    const engine::Mat4 mvp = m * m_newTemp->GetTransform()->GetLocalToWorldMatrix();
    const float dt = engine::Time::DeltaTime();
    const float aspect = referenceScreenHeight / referenceScreenWidth;
    for (size_t i = 0; i < m_workingVertices.size(); ++i) {
        const Vec4 clip = mvp * Vec4(m_workingVertices[i], 1.f);
        const float dx = clip.x - brush.x, dy = aspect * (clip.y - brush.y);
        // The squared distance over m_range is the position on the curve: 0.1 away with a range of
        // 0.04 gives 0.01 / 0.04 = 0.25. From 1 on, the curve's end value applies, so a curve that
        // does not end at zero moves the whole zone.
        const float w = m_curve.Evaluate(engine::Mathf::Clamp01((dx * dx + dy * dy) / m_range));
        if (i >= m_completeColors.size() || !SameColor(m_completeColors[i], color)) continue;
        // Normalised again because the stored normal changes length below while keeping its
        // direction; otherwise the steps would change size during a stroke.
        const Vec3 n = i < m_workingNormals.size() ? UnitOrZero(m_workingNormals[i]) : Vec3(0.f);
        const float s = w * strength;
        // With weight 1, strength 10 and a frame of 0.02 seconds, the vertex moves 0.0002 units.
        m_workingVertices[i] += n * s * dt * 0.001f;
        if (i < m_workingNormals.size()) m_workingNormals[i] += n * s * dt;
        if (i < m_workingTangents.size()) {
            const float len = glm::length(m_workingTangents[i]);
            if (len > 0.f) m_workingTangents[i] += m_workingTangents[i] / len * s * dt;
        }
    }
    AutoComplete();
}

void SculptLoigc::AutoComplete() {
    if (!m_mesh) return;
    m_mesh->SetVertices(m_workingVertices);
    if (!m_workingNormals.empty()) m_mesh->SetNormals(m_workingNormals);
    if (!m_workingTangents.empty()) m_mesh->SetTangents(m_workingTangents);
    // Set again after each change so that the next ray meets the moved surface.
    if (m_collider) m_collider->SetSharedMesh(m_mesh.get());
}

void SculptLoigc::Reset() {
    // Destroyed at once, since Prepare creates the replacement under the same name within this
    // call.
    if (m_newTemp) engine::DestroyImmediate(m_newTemp.Get());
    m_newTemp = nullptr;
    m_collider = nullptr;
    // Shown again first; Prepare hides it once the new copy exists, so if Prepare stops early the
    // original stays visible.
    if (m_skinned) m_skinned->SetEnabled(true);
    m_pressed = false;
    Prepare();
}

engine::Mat4 SculptLoigc::ComputeWorldToVPMatrix(const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return engine::Mat4(1.f);
    const float screen =
        static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    engine::Mat4 scale(1.f);
    // Changes clip x only: with a reference of 1080 by 1920 and a screen of 1080 by 2400, the
    // factor is 1.778 / 2.222 = 0.8.
    scale[0][0] = (referenceScreenHeight / referenceScreenWidth) / screen;
    return scale * camera->GetProjectionMatrix() * camera->GetTransform()->GetWorldToLocalMatrix();
}

void SculptLoigc::DrawReset() {
    ImGui::SetNextWindowPos(ImVec2(kResetX, kResetY));
    ImGui::Begin("##reset", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_AlwaysAutoResize);
    // The press itself is read in Update, so the button works without the overlay too.
    ImGui::Button("Reset", ImVec2(kResetW, kResetH));
    ImGui::End();
}

ENGINE_TYPE(SculptLoigc, "SculptLoigc", engine::Component) {
    t.Field("BrushSize", &SculptLoigc::BrushSize);
    t.Field("m_curve", &SculptLoigc::m_curve);
    t.Field("m_completeMesh", &SculptLoigc::m_completeMesh);
    t.Field("m_addStrengthSpeed", &SculptLoigc::m_addStrengthSpeed);
    t.Field("m_addStrengthDistance", &SculptLoigc::m_addStrengthDistance);
    t.Field("m_debugRayLength", &SculptLoigc::m_debugRayLength);
    t.Field("m_deformLerp", &SculptLoigc::m_deformLerp);
    // ModifyMesh divides a squared distance by this, so doubling the brush's reach takes four
    // times the value.
    t.Field("m_range", &SculptLoigc::m_range);
}
