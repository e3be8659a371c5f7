#pragma once
// A scene: a named set of root objects. Scenes are created and listed by the World; the scene manager in
// engine/content loads documents into them.

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    enum class Kind { Normal, Persistent, Templates };

    const std::string& GetName() const { return name_; }
    const std::string& GetPath() const { return path_; }
    int GetBuildIndex() const { return buildIndex_; }
    int GetHandle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    bool IsValid() const { return !removed_; }
    Kind GetKind() const { return kind_; }
    // Root objects in order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int GetRootCount() const { return static_cast<int>(roots_.size()); }
    World* GetWorld() const { return world_; }

    // Objects of a live scene get their callbacks; those of a scene still loading, or of the template
    // store, wait until it becomes live.
    bool IsLive() const { return loaded_ && !removed_ && kind_ != Kind::Templates; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    Scene(World* world, std::string name, std::string path, int buildIndex, int handle, Kind kind)
        : world_(world),
          name_(std::move(name)),
          path_(std::move(path)),
          buildIndex_(buildIndex),
          handle_(handle),
          kind_(kind) {}

    World* world_;
    std::string name_;
    std::string path_;
    int buildIndex_;
    int handle_;
    Kind kind_;
    bool loaded_ = false;
    bool removed_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
