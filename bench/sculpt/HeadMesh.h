#pragma once
// The sculptable head of the content generator at any resolution: a rough lump of clay as the mesh and
// the finished head as its blend shape, laid out ring by ring like the shipped one.

#include <memory>

#include "engine/render/Mesh.h"

std::shared_ptr<engine::Mesh> MakeHeadMesh(int rings, int segments);
