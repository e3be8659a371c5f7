#pragma once
// A cutter that cuts once: it goes after its first cut, and after a tenth of a second in any case, so a
// plane drawn by the player cuts what it touches and nothing it later sweeps through.

#include "devtools/splitters/Splitter.h"

namespace MeshSplitting {

class SplitterSingleCut : public Splitter {
public:
    static constexpr float kLifetime = 0.1f;

    void Update() override;
    bool HasCut() const { return _hasCut; }

protected:
    void SplitObject(ISplitable* splitable, engine::GameObject* go) override;

private:
    bool _hasCut = false;
    float _time = kLifetime;
};

}  // namespace MeshSplitting
