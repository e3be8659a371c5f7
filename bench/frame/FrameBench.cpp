// The frame loop with many live components, and copying an object tree.

#include <benchmark/benchmark.h>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace bench {

struct Spinner : engine::Component {
    float speed = 90.f;
    float angle = 0.f;
    // Scaling by the frame time makes speed a rate per second: at 90 and a delta of 1/60, angle
    // grows by 1.5 per update.
    void Update() override { angle += speed * engine::Time::DeltaTime(); }
};

struct Link : engine::Component {
    int value = 3;
    engine::Ref<engine::GameObject> target;
};

}  // namespace bench

ENGINE_TYPE(bench::Spinner, "Bench.Spinner", engine::Component) {
    t.Field("speed", &bench::Spinner::speed);
}
ENGINE_TYPE(bench::Link, "Bench.Link", engine::Component) {
    t.Field("value", &bench::Link::value);
    t.Field("target", &bench::Link::target);
}

namespace {

void BM_FrameWithUpdateComponents(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        engine::GameObject::Create("Spin")->AddComponent<bench::Spinner>();
    // Kept outside the timed loop so that one-time start work does not inflate the per-frame
    // figure.
    world.Step(1 / 60.f);  // Start for all
    for (auto _ : state)
        world.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdateComponents)->Arg(1000)->Arg(10000);

void BM_WorldMatrixOfDeepChild(benchmark::State& state) {
    engine::World world;
    engine::Transform* t = engine::GameObject::Create("Root")->GetTransform();
    engine::Transform* root = t;
    for (int i = 0; i < 16; ++i) {
        // Each new node is the parent of the next, so after 16 turns t is the deepest one. With
        // offsets of one unit it sits 16 above the root.
        t = engine::GameObject::Create("Node", t)->GetTransform();
        t->SetLocalPosition({0, 1, 0});
    }
    float x = 0;
    for (auto _ : state) {
        // The root moves on every iteration, so the deepest node's world position differs each
        // time and a result from the previous iteration would be out of date.
        root->SetLocalPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(t->GetPosition());
    }
}
BENCHMARK(BM_WorldMatrixOfDeepChild);

void BM_InstantiateTree(benchmark::State& state) {
    engine::World world;
    engine::GameObject* tpl = engine::GameObject::CreateInScene("Tpl", world.GetTemplateScene());
    // A tree of 1 + 8 + 64 objects, each with a component pointing at the root.
    std::vector<engine::Transform*> level{tpl->GetTransform()};
    // Each pass gives every object of the current level eight children, so the level grows from 1
    // to 8 to 64. The root gets no Link itself; the 72 objects below it do.
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<engine::Transform*> next;
        for (engine::Transform* p : level) {
            for (int i = 0; i < 8; ++i) {
                engine::GameObject* go = engine::GameObject::Create("Part", p);
                go->AddComponent<bench::Link>()->target = tpl;
                next.push_back(go->GetTransform());
            }
        }
        // Swapped in only after the inner loop, because that loop is still iterating over level.
        level = std::move(next);
    }
    for (auto _ : state) {
        // The timed body covers the whole cycle of copying, destroying and stepping the world.
        // Destroying each copy keeps the object count from growing with the number of iterations.
        engine::GameObject* copy = engine::Instantiate(tpl);
        benchmark::DoNotOptimize(copy);
        engine::DestroyImmediate(copy);
        world.Step(0.f);  // frees the destroyed copy
    }
}
BENCHMARK(BM_InstantiateTree);

void BM_UnloadSceneOfObjects(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Unloading uses up the scene, so each iteration needs a new one. Building it with the
        // timer paused leaves UnloadScene as the measured work.
        state.PauseTiming();
        engine::Scene* scene = world.CreateScene("Level");
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = engine::GameObject::CreateInScene("Spin", scene);
            go->AddComponent<bench::Spinner>();
            engine::GameObject::Create("Child", go->GetTransform());
        }
        state.ResumeTiming();
        world.UnloadScene(scene);
    }
    // An item here is a root object together with its child, so 10000 items stand for 20000
    // objects.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnloadSceneOfObjects)->Arg(10000);

}  // namespace
