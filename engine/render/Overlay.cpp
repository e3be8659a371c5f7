/*
 * Keeps one process-wide list of drawers, sorted by order, and runs them in a single pass over the
 * back buffer. The painter's constructor opens that pass with a projection in pixels, and its
 * destructor closes it. Each successful DrawTriangles takes the next slot in a shared pool of
 * meshes and materials. Slots count from 0 again for each painter, so a new painter overwrites
 * what the last one used, and two must not draw side by side.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

struct Entry {
    int id;
    int order;
    Overlay::Drawer drawer;
};

// Built on first use, so Add also works from the initialiser of another static object.
std::vector<Entry>& Drawers() {
    static std::vector<Entry> d;
    return d;
}
// Ids are not handed back on removal, so an old id does not match a newer drawer.
int gNextId = 1;

// Meshes and materials reused from frame to frame, one per draw.
struct Pool {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
};
Pool& GetPool() {
    static Pool p;
    return p;
}

}  // namespace

OverlayPainter::OverlayPainter(RenderDevice& device, int width, int height)
    : device_(device), width_(width), height_(height) {
    FrameParams frame;
    frame.view = Mat4(1.f);
    // Maps pixels to clip space: with a width of 800, x = 0, 400 and 800 become -1, 0 and 1.
    frame.projection =
        glm::orthoLH_NO(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    device_.BeginPass(nullptr, {0, 0, width, height});
    device_.SetFrame(frame);
}

OverlayPainter::~OverlayPainter() {
    device_.EndPass();
}

void OverlayPainter::DrawTriangles(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                                   Texture* texture, const PixelRect* clip, const Material* material) {
    if (vertices.empty() || indices.size() < 3) return;
    Pool& pool = GetPool();
    const auto k = static_cast<size_t>(used_);
    // used_ rises by one per draw, so the pool is at most one slot short. Both lists grow together
    // to keep index k valid in each.
    if (pool.meshes.size() <= k) {
        auto m = std::make_shared<Mesh>("Overlay");
        m->MarkDynamic();
        pool.meshes.push_back(std::move(m));
        pool.materials.push_back(std::make_shared<Material>("Unlit/Texture"));
    }
    Mesh& mesh = *pool.meshes[k];
    std::vector<Vec3> pos(vertices.size());
    std::vector<Vec2> uv(vertices.size());
    std::vector<Color> col(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        pos[i] = Vec3(vertices[i].position, 0.f);
        uv[i] = vertices[i].uv;
        col[i] = vertices[i].color;
    }
    std::vector<int> tri;
    tri.reserve(indices.size() - indices.size() % 3);
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;  // a bad triangle is dropped, not drawn from garbage
        tri.insert(tri.end(), {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                               static_cast<int>(indices[i + 2])});
    }
    // Leaves before used_ is raised, so the next draw takes this same slot.
    if (tri.empty()) return;
    if (mesh.GetVertexCount() != static_cast<int>(pos.size())) mesh.Clear();
    if (pos.size() > 65535) mesh.SetIndexFormat(IndexFormat::UInt32);
    mesh.SetVertices(std::move(pos));
    mesh.SetUV0(std::move(uv));
    mesh.SetColors(std::move(col));
    mesh.SetTriangles(tri, false);
    // Copied because the texture, queue and keyword are set on it below, and the caller's material
    // must not change.
    if (material) {
        pool.materials[k] = std::make_shared<Material>(*material);
    } else if (pool.materials[k]->GetShaderName() != "Unlit/Texture") {
        pool.materials[k] = std::make_shared<Material>("Unlit/Texture");
    }
    Material& mat = *pool.materials[k];
    mat.SetTexture("_MainTex", texture);
    mat.SetRenderQueue(RenderQueue::Overlay);
    mat.EnableKeyword("TWO_SIDED");
    DrawCall call{&mesh, 0, &mat, Mat4(1.f)};
    if (clip) call.scissor = *clip;
    device_.Draw(call);
    ++used_;
}

int Overlay::Add(int order, Drawer drawer) {
    const int id = gNextId++;
    auto& d = Drawers();
    Entry e{id, order, std::move(drawer)};
    // upper_bound lands after equal orders, so ties draw in the order they were added: a new 10 in
    // 0, 10, 20 goes just before 20.
    auto it = std::upper_bound(d.begin(), d.end(), order, [](int o, const Entry& x) { return o < x.order; });
    d.insert(it, std::move(e));
    return id;
}

void Overlay::Remove(int id) {
    std::erase_if(Drawers(), [id](const Entry& e) { return e.id == id; });
}

bool Overlay::Has(int id) {
    return std::any_of(Drawers().begin(), Drawers().end(), [id](const Entry& e) { return e.id == id; });
}

void Overlay::DrawAll(RenderDevice& device) {
    if (Drawers().empty()) return;
    OverlayPainter painter(device, device.GetBackBufferWidth(), device.GetBackBufferHeight());
    // A snapshot: drawers may add or remove drawers while drawing.
    const std::vector<Entry> snapshot = Drawers();
    // A drawer removed by an earlier one is skipped, and one added now waits for the next DrawAll.
    // The copy also keeps a callback alive while it removes itself.
    for (const Entry& e : snapshot)
        if (Has(e.id)) e.drawer(painter);
}

}  // namespace engine
