/*
 * Builds objects out of a parsed Document in two passes. The first makes game objects and
 * components, or instances of templates, and notes ids, field values and overrides; the second
 * writes the values, so a reference can point to an object that comes later in the document.
 * Values with a "ref" key are looked up among the objects of the same build, while other
 * references load assets, from the bundle first and then from Resources. Problems are reported and
 * the build goes on with the rest. The end of the file installs the asset resolver for JSON
 * records and walks reflected fields to find the assets in use.
 */
#include "engine/content/Instantiator.h"

#include <unordered_map>

#include "engine/content/AssetBundle.h"
#include "engine/content/Resources.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Resolves an asset reference value: a resource path string, {"asset": path} or {"generate": name}.
Object* ResolveAssetValue(const Json& value, const RefTarget& target, AssetBundle* bundle,
                          std::string& error) {
    // On failure the result is null and error holds the reason. On success error is left as it
    // was, so a caller that tests it has to clear it first, as SetFields does with refError_.
    std::string path;
    if (value.is_string()) {
        path = value.get<std::string>();
    } else if (value.is_object() && value.contains("asset") && value["asset"].is_string()) {
        path = value["asset"].get<std::string>();
    } else if (value.is_object() && value.contains("generate") && value["generate"].is_string()) {
        // Missing params become a null Json, which Generate makes part of its cache key, so
        // leaving them out and writing "params": null lead to the same asset.
        Json params = value.contains("params") ? value["params"] : Json();
        Object* o = Resources::Generate(value["generate"].get<std::string>(), params);
        if (!o) error = "no generated asset \"" + value["generate"].get<std::string>() + "\"";
        return o;
    } else {
        error = "expected a reference ({\"ref\": ...} or {\"asset\": ...}), got " + JsonTypeName(value);
        return nullptr;
    }
    bool wantsObject = target.type && !target.isAsset;  // a template given to a GameObject/component field
    Object* o = nullptr;
    // The bundle is asked first, so its asset hides one with the same path in Resources. A miss
    // here is not yet an error, because Resources is tried next.
    if (bundle) o = wantsObject ? bundle->LoadAsset<GameObject>(path) : bundle->LoadAssetObject(path);
    if (!o) o = Resources::LoadObject(path, wantsObject ? AssetWant::Template : AssetWant::Any);
    if (!o) {
        error = "asset not found: \"" + path + "\"";
        return nullptr;
    }
    // An object that the field does not accept gets a second chance if it is a game object:
    // fromGameObject may supply the fitting object, which is how a template path can fill a
    // component field. Without an accepts check, whatever was loaded is taken.
    if (target.accepts && !target.accepts(o)) {
        Object* converted = nullptr;
        if (auto* go = dynamic_cast<GameObject*>(o); go && target.fromGameObject)
            converted = target.fromGameObject(go);
        if (!converted) {
            error = "asset \"" + path + "\" is not of the field's type";
            return nullptr;
        }
        o = converted;
    }
    return o;
}

// One build: the objects made so far by id and root name, and where errors go.
class Builder {
public:
    Builder(const Document& doc, ContentDiagnostics& diag, AssetBundle* bundle)
        : doc_(doc), diag_(diag), bundle_(bundle) {
        // The callback that fromJson uses for object fields. It captures this, so a Builder must
        // stay where it was constructed: a copy or a moved one would still resolve through the old
        // address.
        ctx_.resolveObject = [this](const Json& value, const RefTarget& target) -> Object* {
            return Resolve(value, target);
        };
    }

    void Error(const std::string& pointer, std::string reason) {
        diag_.Add(doc_.file, pointer, std::move(reason));
    }

    // Pass 1: objects and components. parent null: a root in scene.
    GameObject* Make(const ObjectNode& node, Scene* scene, Transform* parent) {
        // Works depth first: the object itself, then its components, then its children with this
        // object's transform as their parent. When the object cannot be made, null is returned
        // before the children are reached, so its whole subtree is left out while its siblings are
        // still built.
        GameObject* go = nullptr;
        if (!node.templatePath.empty()) {
            go = MakeFromTemplate(node, scene, parent);
            if (!go) return nullptr;
        } else {
            go = parent ? GameObject::Create(node.name, parent) : GameObject::CreateInScene(node.name, scene);
            if (!go) {
                Error(node.pointer, "object could not be created");
                return nullptr;
            }
        }
        // node.name holds "GameObject" when the document gives no name. Without the hasName test,
        // every unnamed template instance would lose the template's name to that default.
        if (node.hasName) go->SetName(node.name);
        if (node.active && !*node.active) go->SetActive(false);
        if (node.tag) go->SetTag(*node.tag);
        if (node.layer) go->SetLayer(*node.layer);
        // Runs for template instances too, but writes only the parts the node gives; the rest
        // stays as the template had it.
        ApplyTransform(node, go->GetTransform());
        Remember(node.id, go, node.pointer);
        for (const ComponentNode& c : node.components)
            MakeComponent(c, go);
        for (const ObjectNode& child : node.children)
            Make(child, scene, go->GetTransform());
        return go;
    }

    // Pass 2: field values, once every object of the document exists.
    void SetAllFields() {
        for (const auto& p : pendingFields_) {
            // Something done since pass 1, such as setting an earlier field, may have destroyed
            // the target; its values are then dropped without an error.
            if (!IsAlive(p.target)) continue;
            SetFields(p.target, *p.fields, p.pointer);
        }
        // Overrides come after the plain fields. If a node adds a component with fields and an
        // override names the same field of that component, the override's value is the one that
        // stays.
        for (const auto& o : pendingOverrides_)
            ApplyOverrides(o.root, *o.overrides, o.pointer);
    }

    // Writes each JSON member into the reflected field of the same name. A bad member is reported
    // under its own pointer and skipped, so the others are still set. Needs a target with type
    // information; without it one error stands for all the fields.
    void SetFields(Object* target, const Json& fields, const std::string& pointer) {
        const TypeInfo* type = Reflection::TypeOf(target);
        if (!type) {
            Error(pointer, "type has no reflected fields");
            return;
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            std::string fptr = PointerJoin(pointer, it.key());
            const TypeInfo* owner = nullptr;
            // owner is the type that declares the field, which need not be the type of target
            // itself. The address is therefore worked out from the instance for owner, not from
            // target directly.
            const FieldInfo* f = type->FindField(it.key(), &owner);
            if (!f || !owner) {
                Error(fptr, "unknown field \"" + it.key() + "\" of " + type->name);
                continue;
            }
            void* instance = Reflection::Instance(*owner, target);
            if (!instance || !f->ops.fromJson) {
                Error(fptr, "field \"" + it.key() + "\" cannot be set");
                continue;
            }
            // Resolve can return only an object or null to fromJson, so it leaves its reason in
            // refError_. Clearing it before each field keeps one field's failure from being
            // reported again for the next, and a reason found there replaces the general message
            // from fromJson.
            refError_.clear();
            std::string err = f->ops.fromJson(f->address(instance), it.value(), &ctx_);
            if (!refError_.empty()) err = refError_;
            if (!err.empty()) Error(fptr, err);
        }
    }

    const std::string& File() const { return doc_.file; }
    FieldContext& Context() { return ctx_; }

private:
    // Values waiting for pass 2. fields points into the Document's own JSON rather than to a copy,
    // so the document must outlive the Builder and must not change between the passes.
    struct PendingFields {
        Object* target;
        const Json* fields;
        std::string pointer;
    };
    struct PendingOverrides {
        GameObject* root;
        const Json* overrides;
        std::string pointer;
    };

    // Objects and components share one table of ids. emplace does not replace an entry, so with a
    // duplicate id the first holder keeps it; the second object still exists but cannot be reached
    // by that id.
    void Remember(const std::string& id, Object* o, const std::string& pointer) {
        if (id.empty()) return;
        if (!ids_.emplace(id, Ref<Object>(o)).second)
            Error(PointerJoin(pointer, "id"), "duplicate id \"" + id + "\"");
    }

    // Reads array elements without checking them: it relies on the parser having let through only
    // number arrays of the right length.
    void ApplyTransform(const ObjectNode& node, Transform* t) {
        auto vec3 = [](const Json& j) {
            return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        };
        if (!node.position.is_null()) t->SetLocalPosition(vec3(node.position));
        if (!node.rotation.is_null()) {
            if (node.rotation.size() == 4) {
                // The document writes a quaternion as x, y, z, w while the constructor takes w
                // first, so [0, 0, 0, 1] becomes Quat(1, 0, 0, 0), no rotation.
                Quat q(node.rotation[3].get<float>(), node.rotation[0].get<float>(),
                       node.rotation[1].get<float>(), node.rotation[2].get<float>());
                float len = glm::length(q);
                // Scales the quaternion to unit length: [0, 0, 0, 2] has length 2 and ends as no
                // rotation. One of nearly zero length, such as [0, 0, 0, 0], cannot be divided and
                // is replaced by no rotation.
                t->SetLocalRotation(len > 1e-6f ? q / len : Quat(1, 0, 0, 0));
            } else {
                t->SetLocalEulerAngles(vec3(node.rotation));
            }
        }
        if (!node.scale.is_null()) t->SetLocalScale(vec3(node.scale));
    }

    // Creates one component by its type name and adds it to go. Its field values are only queued
    // here, since they may refer to objects that do not exist yet.
    void MakeComponent(const ComponentNode& c, GameObject* go) {
        std::string tptr = PointerJoin(c.pointer, "type");
        if (c.type == "Transform") {
            Error(tptr, "the transform is set with \"transform\", not as a component");
            return;
        }
        const TypeInfo* type = Reflection::FindType(c.type);
        if (!type) {
            Error(tptr, "unknown component type \"" + c.type + "\"");
            return;
        }
        if (type->kind != TypeInfo::Kind::Component || !type->factory) {
            Error(tptr, "\"" + c.type + "\" is not a component type that can be created");
            return;
        }
        auto made = type->factory();
        auto* comp = dynamic_cast<Component*>(made.get());
        // Until the cast has succeeded, made keeps ownership, so an object of the wrong kind is
        // deleted on the early return. Only then does ownership pass to the pointer handed to
        // AddComponent.
        if (!comp) {
            Error(tptr, "\"" + c.type + "\" did not make a component");
            return;
        }
        made.release();
        Component* added = go->AddComponent(std::unique_ptr<Component>(comp));
        // AddComponent may not yield a usable component, so the result is tested before it is
        // enabled, remembered or queued.
        if (!IsAlive(added)) {
            Error(c.pointer, "component \"" + c.type + "\" could not be added");
            return;
        }
        if (!c.enabled) added->SetEnabled(false);
        Remember(c.id, added, c.pointer);
        if (!c.fields.empty()) pendingFields_.push_back({added, &c.fields, PointerJoin(c.pointer, "fields")});
    }

    // Makes an instance of a template and queues its overrides. The template object itself is only
    // read, so other instances are not affected by what this node changes.
    GameObject* MakeFromTemplate(const ObjectNode& node, Scene* scene, Transform* parent) {
        std::string tptr = PointerJoin(node.pointer, "template");
        GameObject* tpl = nullptr;
        if (bundle_) tpl = bundle_->LoadAsset<GameObject>(node.templatePath);
        if (!tpl) tpl = Resources::Load<GameObject>(node.templatePath);
        if (!tpl) {
            Error(tptr, "template not found: \"" + node.templatePath + "\"");
            return nullptr;
        }
        if (++templateDepth_ > kMaxTemplateDepth) {
            --templateDepth_;
            Error(tptr, "templates nested too deeply");
            return nullptr;
        }
        GameObject* go = InstantiateInScene(tpl, scene);
        --templateDepth_;
        if (!go) {
            Error(tptr, "template could not be instantiated");
            return nullptr;
        }
        // The instance gets the template's plain name, whatever instantiating called it. This
        // matters for references, because FindPath compares root names; a name in the node
        // replaces it later in Make.
        go->SetName(tpl->GetName());
        if (parent) go->GetTransform()->SetParent(parent, false);
        if (!node.overrides.empty())
            pendingOverrides_.push_back({go, &node.overrides, PointerJoin(node.pointer, "overrides")});
        return go;
    }

    // The outer keys are paths below the instance root, with the empty key for the root itself;
    // the inner keys are component type names, and their values are field objects for SetFields.
    // For example, {"Arm/Hand": {"Light": {"range": 5}}} sets range on the Light of that child. A
    // wrong key skips only its own part.
    void ApplyOverrides(GameObject* root, const Json& overrides, const std::string& pointer) {
        if (!IsAlive(root)) return;
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            std::string optr = PointerJoin(pointer, it.key());
            Transform* t = it.key().empty() ? root->GetTransform() : root->GetTransform()->Find(it.key());
            if (!t) {
                Error(optr, "no object \"" + it.key() + "\" in the template");
                continue;
            }
            if (!it.value().is_object()) {
                Error(optr, "expected an object of component overrides, got " + JsonTypeName(it.value()));
                continue;
            }
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                std::string cptr = PointerJoin(optr, ct.key());
                Component* comp = t->GetGameObject()->GetComponent(ct.key());
                if (!comp) {
                    Error(cptr,
                          "no component \"" + ct.key() + "\" on \"" + t->GetGameObject()->GetName() + "\"");
                    continue;
                }
                if (!ct.value().is_object()) {
                    Error(cptr, "expected an object of fields, got " + JsonTypeName(ct.value()));
                    continue;
                }
                SetFields(comp, ct.value(), cptr);
            }
        }
    }

    // Looks up a path that starts at a root of this build. For "/Level/Door" the leading slash is
    // dropped, "Level" is compared with the root names and "Door" is searched below the match.
    // Several roots may share a name: if the first has no such child, the next is tried. Null for
    // an empty path.
    Object* FindPath(const std::string& path) const {
        std::string_view p(path);
        while (!p.empty() && p.front() == '/')
            p.remove_prefix(1);
        if (p.empty()) return nullptr;
        size_t slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        for (GameObject* root : roots_) {
            if (!IsAlive(root) || root->GetName() != first) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* t = root->GetTransform()->Find(p.substr(slash + 1))) return t->GetGameObject();
        }
        return nullptr;
    }

    // Turns a reference value into an object for the field described by target. It needs ids_ and
    // roots_ to be filled, so it belongs to pass 2.
    Object* Resolve(const Json& value, const RefTarget& target) {
        if (!(value.is_object() && value.contains("ref"))) {
            Object* o = ResolveAssetValue(value, target, bundle_, refError_);
            return o;
        }
        const Json& r = value["ref"];
        if (!r.is_string() || r.get<std::string>().empty()) {
            refError_ = "expected a reference path or \"#id\"";
            return nullptr;
        }
        std::string s = r.get<std::string>();
        Object* found = nullptr;
        if (s.front() == '#') {
            auto it = ids_.find(s.substr(1));
            if (it != ids_.end()) found = it->second.Get();
        } else {
            found = FindPath(s);
        }
        if (!found) {
            refError_ = "dangling reference \"" + s + "\"";
            return nullptr;
        }
        if (target.accepts && target.accepts(found)) return found;
        // The object named may not fit the field while its game object can supply one that does. A
        // reference to a component goes through the game object that owns it, so an id on one
        // component can also fill a field meant for another component beside it.
        GameObject* go = dynamic_cast<GameObject*>(found);
        if (!go) {
            if (auto* c = dynamic_cast<Component*>(found)) go = c->GetGameObject();
        }
        Object* converted = (go && target.fromGameObject) ? target.fromGameObject(go) : nullptr;
        if (!converted || (target.accepts && !target.accepts(converted))) {
            refError_ = "reference \"" + s + "\" does not name an object of the field's type";
            return nullptr;
        }
        return converted;
    }

public:
    // Filled by BuildObjects after each root is made, in document order, and searched by FindPath.
    std::vector<GameObject*> roots_;

private:
    static constexpr int kMaxTemplateDepth = 16;
    const Document& doc_;
    ContentDiagnostics& diag_;
    AssetBundle* bundle_;
    FieldContext ctx_;
    std::unordered_map<std::string, Ref<Object>> ids_;
    std::vector<PendingFields> pendingFields_;
    std::vector<PendingOverrides> pendingOverrides_;
    std::string refError_;
    int templateDepth_ = 0;
};

}  // namespace

std::vector<GameObject*> BuildObjects(const Document& doc, Scene* scene, ContentDiagnostics& diag,
                                      AssetBundle* bundle) {
    detail::InstallContentAssetResolver();
    Builder b(doc, diag, bundle);
    for (const ObjectNode& node : doc.objects) {
        // A root that failed has already been reported by Make and is simply not listed.
        if (GameObject* go = b.Make(node, scene, nullptr)) b.roots_.push_back(go);
    }
    b.SetAllFields();
    std::vector<GameObject*> out;
    for (GameObject* go : b.roots_) {
        // Pass 2 may have destroyed a root, so only those still alive are handed out.
        if (IsAlive(go)) out.push_back(go);
    }
    return out;
}

GameObject* BuildTemplate(const Document& doc, ContentDiagnostics& diag, AssetBundle* bundle,
                          const std::string& name) {
    World* world = World::Current();
    if (!world || !world->GetTemplateScene()) {
        diag.Add(doc.file, "", "templates need a running world");
        return nullptr;
    }
    if (doc.objects.empty()) return nullptr;
    // The template store is used as the scene, so the tree is built like any other but stays out
    // of the live scenes.
    auto roots = BuildObjects(doc, world->GetTemplateScene(), diag, bundle);
    if (roots.empty()) return nullptr;
    GameObject* root = roots.front();
    // The caller's name is only a fallback for a document that does not name its root.
    if (!doc.objects.front().hasName && !name.empty()) root->SetName(name);
    return root;
}

// No objects are built here, so ids_ and roots_ stay empty and a "ref" value in a data asset is
// reported as dangling; asset references work as usual.
DataAsset* BuildDataAsset(const Document& doc, ContentDiagnostics& diag, AssetBundle* bundle,
                          const std::string& name) {
    detail::InstallContentAssetResolver();
    const TypeInfo* type = Reflection::FindType(doc.assetType);
    if (!type) {
        diag.Add(doc.file, "/type", "unknown data asset type \"" + doc.assetType + "\"");
        return nullptr;
    }
    if (type->kind != TypeInfo::Kind::Asset || !type->factory) {
        diag.Add(doc.file, "/type", "\"" + doc.assetType + "\" is not a data asset type that can be created");
        return nullptr;
    }
    auto made = type->factory();
    auto* so = dynamic_cast<DataAsset*>(made.get());
    if (!so) {
        diag.Add(doc.file, "/type", "\"" + doc.assetType + "\" did not make a data asset");
        return nullptr;
    }
    made.release();
    std::unique_ptr<DataAsset> asset(so);
    // Here the caller's name comes first and the document's own name is the fallback, the reverse
    // of BuildTemplate.
    asset->SetName(name.empty() ? doc.name : name);
    Builder b(doc, diag, bundle);
    b.SetFields(asset.get(), doc.assetFields, "/fields");
    // Ownership moves to the world only after the fields are set; until then the unique_ptr would
    // delete the asset if something threw.
    return DataAsset::Adopt(std::move(asset));
}

namespace detail {

// JSON records read anywhere in the game resolve asset references through the content loader.
[[maybe_unused]] static const bool kResolverInstalled = (InstallContentAssetResolver(), true);

void InstallContentAssetResolver() {
    static bool installed = false;
    // The flag alone is not enough: if the resolver has been taken away since, it is installed
    // again.
    if (installed && Reflection::GetAssetResolver()) return;
    installed = true;
    Reflection::SetAssetResolver([](const Json& value, const RefTarget& target) -> Object* {
        std::string error;
        // There is no bundle and no document here, so the reason for a failure is dropped and the
        // caller sees only null.
        Object* o = ResolveAssetValue(value, target, nullptr, error);
        return o;
    });
}

// Uses the field writer as a visitor: GetFields calls writeObject for object fields, which notes
// the object, and the JSON it produces is thrown away. Newly found objects go on a work list until
// nothing new turns up.
void CollectReferencedAssets(std::unordered_set<const Object*>& out) {
    std::vector<const Object*> work;
    FieldContext ctx;
    ctx.writeObject = [&](const Object* o, const RefTarget&) -> Json {
        // Only the first insertion queues an object, so assets that refer to each other in a
        // circle do not keep the loop running.
        if (IsAlive(o) && out.insert(o).second) work.push_back(o);
        return Json();
    };
    // The lambda takes itself as an argument because a lambda has no name of its own to call for
    // the recursion.
    auto scanTree = [&](const GameObject* go, auto& self) -> void {
        for (size_t i = 0; i < go->GetComponentCount(); ++i) {
            if (Component* c = go->GetComponentAt(i)) Reflection::GetFields(c, &ctx);
        }
        for (Transform* child : go->GetTransform()->Children())
            self(child->GetGameObject(), self);
    };
    std::vector<Component*> live;
    CollectSceneComponents(live, true, false);
    for (Component* c : live)
        Reflection::GetFields(c, &ctx);
    while (!work.empty()) {
        const Object* o = work.back();
        work.pop_back();
        if (auto* go = dynamic_cast<const GameObject*>(o)) {
            // A template: its whole tree, from its root.
            const Transform* root = go->GetTransform()->GetRoot();
            // The cache holds a template's root, so a reference to a child has to mark the root as
            // used too; otherwise the whole template would look unused and be destroyed.
            if (root->GetGameObject() != go) out.insert(root->GetGameObject());
            scanTree(root->GetGameObject(), scanTree);
        } else if (auto* c = dynamic_cast<const Component*>(o)) {
            // A component keeps its game object in use. The owner is queued in turn, and its tree
            // is scanned when it comes off the list.
            if (GameObject* owner = c->GetGameObject(); owner && out.insert(owner).second)
                work.push_back(owner);
        } else {
            Reflection::GetFields(o, &ctx);
        }
    }
}

}  // namespace detail

}  // namespace engine
