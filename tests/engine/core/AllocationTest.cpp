// The steady frame (Update dispatch, sequences waiting, transform reads) allocates nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/World.h"

// The replacements below pair malloc with free on purpose; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool g_counting = false;
size_t g_allocations = 0;
}  // namespace

namespace {
void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain form is replaced, so each allocation and release pairs malloc with free.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

struct Mover : engine::Component {
    engine::Vec3 sum{0, 0, 0};
    void Update() override {
        GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition() + engine::Vec3(0.01f, 0, 0));
        sum += GetTransform()->GetChild(0)->GetPosition();
    }
    void FixedUpdate() override { sum.y += engine::Time::DeltaTime(); }
    void LateUpdate() override { sum.z += 1; }
    engine::Coroutine Idle() {
        for (;;)
            co_await engine::WaitForSeconds(100.f);
    }
};

TEST(AllocationTest, SteadyFrameAllocatesNothing) {
    engine::World world;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = engine::GameObject::Create("M");
        engine::GameObject::Create("Child", go->GetTransform());
        auto* m = go->AddComponent<Mover>();
        m->StartCoroutine(m->Idle());
    }
    world.RunFrames(3);  // Start calls and first-time growth
    g_allocations = 0;
    g_counting = true;
    world.RunFrames(30);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0u);
}

}  // namespace
