#pragma once
// Brings the level's piece into a step: a live copy of the level's template, ready to be shaped.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game {
class Level;
}

class SculptableMesh;

class LevelPiece {
public:
    // Instantiates the template under parent at its origin, re-binds its shaders, sets the blend shape on
    // its first skinned renderer and prepares its sculptable mesh. Null without a level or template.
    static engine::GameObject* Create(Game::Level* level, engine::Transform* parent, int blendShapeIndex,
                                      float blendShapeValue, SculptableMesh** sculptable = nullptr);
};
