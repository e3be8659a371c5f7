#pragma once
// Turns checked documents into real objects through reflection.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/content/Document.h"

namespace engine {

class AssetBundle;
class GameObject;
class Object;
class Scene;
class DataAsset;

// Builds the document's root objects into scene (usually one that is not live yet, so that callbacks run
// once everything, field values and references included, is in place). Broken parts are reported to diag
// and left out. bundle: where asset references look first.
std::vector<GameObject*> BuildObjects(const Document& doc, Scene* scene, ContentDiagnostics& diag,
                                      AssetBundle* bundle);
// A template's root, dormant in the world's template store.
GameObject* BuildTemplate(const Document& doc, ContentDiagnostics& diag, AssetBundle* bundle,
                          const std::string& name);
// A data asset owned by the world (its Awake runs with the fields set).
DataAsset* BuildDataAsset(const Document& doc, ContentDiagnostics& diag, AssetBundle* bundle,
                          const std::string& name);

namespace detail {
// Every object reachable through reflected fields from the live scenes' components (through templates and
// data assets they refer to as well).
void CollectReferencedAssets(std::unordered_set<const Object*>& out);
// Installs the resolver that turns asset references in JSON records into assets (idempotent).
void InstallContentAssetResolver();
}  // namespace detail

}  // namespace engine
