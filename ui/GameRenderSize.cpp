/*
 * Logs the full size of its renderer's bounds. Extents are half sizes, hence the doubling: extents
 * of (1, 2, 3) are logged as (2, 4, 6).
 */
#include "ui/GameRenderSize.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/render/Renderer.h"

void GameRenderSize::ShowSize() {
    const auto* r = GetComponent<engine::Renderer>();
    if (!r) return;
    const engine::Vec3 s = r->GetBounds().extents * 2.f;
    engine::Log::Info(engine::Format::CSharp("Size: ({0}, {1}, {2})", s.x, s.y, s.z));
}

ENGINE_TYPE(GameRenderSize, "GameRenderSize", engine::Component) {
    t.Method("ShowSize", &GameRenderSize::ShowSize);
}
