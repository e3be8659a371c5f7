/*
 * A cut only sets a flag, and the next Update destroys the object, so other objects touched before
 * that Update are still cut by the same plane.
 */
#include "devtools/splitters/SplitterSingleCut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"

namespace MeshSplitting {

void SplitterSingleCut::SplitObject(ISplitable* splitable, engine::GameObject* go) {
    Splitter::SplitObject(splitable, go);
    _hasCut = true;
}

void SplitterSingleCut::Update() {
    _time -= engine::Time::DeltaTime();
    if (_time <= 0.f || _hasCut) engine::Destroy(GetGameObject());
}

}  // namespace MeshSplitting

ENGINE_TYPE(MeshSplitting::SplitterSingleCut, "MeshSplitting.Splitters.SplitterSingleCut",
            MeshSplitting::Splitter) {}
