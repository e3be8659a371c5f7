/*
 * Keeps two maps that mirror each other: typeInstanceMaps finds the object for a type, and
 * instanceTypeMaps lists the types of an object. BindImpl, UnbindImpl and UnbindAllImpl change
 * both together, because a type left in one alone would give a stale answer or block a later bind.
 * Destroyed engine objects are cleared out when Get or BindImpl next comes across them.
 */
#include "foundation/core/InstanceContainer.h"

#include <algorithm>

#include "foundation/core/FoundationLog.h"

namespace Ostrel::Core {

namespace {

struct Served {
    const void* identity;
    void* pointer;
    std::string instanceName;
    std::shared_ptr<engine::ObjectControl> control;  // engine objects only
    // An object without a control block never counts as dead, so a plain object has to be unbound
    // before it is deleted.
    bool Dead() const { return control && control->object == nullptr; }
};

struct Registry {
    std::unordered_map<std::type_index, Served> typeInstanceMaps;
    std::unordered_map<const void*, std::vector<std::type_index>> instanceTypeMaps;
};

Registry& Maps() {
    // Built on the first call, so code that runs during static initialisation can already bind.
    static Registry registry;
    return registry;
}

void RemoveType(std::vector<std::type_index>& set, std::type_index type) {
    set.erase(std::remove(set.begin(), set.end(), type), set.end());
}

}  // namespace

void* InstanceContainer::Get(std::type_index type) {
    auto& maps = Maps().typeInstanceMaps;
    auto it = maps.find(type);
    if (it == maps.end()) return nullptr;
    if (it->second.Dead()) {
        // Destroyed without being unbound (a data asset, a world that ended): drop all its bindings.
        UnbindAllImpl(it->second.identity);
        return nullptr;
    }
    return it->second.pointer;
}

void InstanceContainer::BindImpl(const void* identity, std::shared_ptr<engine::ObjectControl> control,
                                 const std::string& instanceName, bool force,
                                 const std::vector<Entry>& types) {
    Registry& r = Maps();
    // Makes the entry even if every type below is refused; HasEntry is then true while TypesOf is
    // empty.
    r.instanceTypeMaps.try_emplace(identity);
    for (const Entry& e : types) {
        auto& set = r.instanceTypeMaps[identity];
        if (std::find(set.begin(), set.end(), e.type) != set.end()) continue;
        auto served = r.typeInstanceMaps.find(e.type);
        if (served != r.typeInstanceMaps.end() && served->second.Dead()) {
            UnbindAllImpl(served->second.identity);
            // UnbindAllImpl has erased this element, so the old iterator can't be used again;
            // end() sends the type on to the plain bind below.
            served = r.typeInstanceMaps.end();
        }
        if (served != r.typeInstanceMaps.end()) {
            if (!force) {
                LogWarning("InstanceContainer->Bind: can NOT bind type [" + e.typeName + "] to instance [" +
                           instanceName + "], because type ALREADY bind to other instance [" +
                           served->second.instanceName + "]");
                continue;
            }
            // Takes only this type from the old owner, which keeps its others; losing its last one
            // drops its entry.
            UnbindImpl(served->second.identity, {e.type});
        }
        r.typeInstanceMaps[e.type] = Served{identity, e.pointer, instanceName, control};
        r.instanceTypeMaps[identity].push_back(e.type);
    }
}

void InstanceContainer::UnbindImpl(const void* identity, const std::vector<std::type_index>& types) {
    Registry& r = Maps();
    auto it = r.instanceTypeMaps.find(identity);
    if (it == r.instanceTypeMaps.end()) return;
    for (const auto& type : types) {
        auto& set = it->second;
        // Types this object doesn't hold are skipped, so it can't remove another object's binding.
        if (std::find(set.begin(), set.end(), type) == set.end()) continue;
        r.typeInstanceMaps.erase(type);
        RemoveType(set, type);
    }
    if (it->second.empty()) r.instanceTypeMaps.erase(it);
}

void InstanceContainer::UnbindAllImpl(const void* identity) {
    Registry& r = Maps();
    auto it = r.instanceTypeMaps.find(identity);
    if (it == r.instanceTypeMaps.end()) return;
    for (const auto& type : it->second)
        r.typeInstanceMaps.erase(type);
    // Erased last, since the loop above walks the vector stored in this entry.
    r.instanceTypeMaps.erase(it);
}

std::vector<std::type_index> InstanceContainer::TypesOfImpl(const void* identity) {
    auto& maps = Maps().instanceTypeMaps;
    auto it = maps.find(identity);
    return it == maps.end() ? std::vector<std::type_index>{} : it->second;
}

bool InstanceContainer::HasEntryImpl(const void* identity) {
    return Maps().instanceTypeMaps.count(identity) != 0;
}

}  // namespace Ostrel::Core
