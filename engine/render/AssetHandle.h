#pragma once
// A reference to an asset that either shares ownership (assets made in code) or only borrows
// (assets owned elsewhere, e.g. loaded resources). Reads null once the asset is destroyed.

#include <memory>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    AssetHandle(std::nullptr_t) {}
    AssetHandle(std::shared_ptr<T> owned) : owned_(std::move(owned)), ref_(owned_.get()) {}
    AssetHandle(T* borrowed) : ref_(borrowed) {}

    T* Get() const { return ref_.Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The shared owner when this handle owns the asset, else null.
    const std::shared_ptr<T>& Owner() const { return owned_; }
    bool operator==(const AssetHandle& o) const { return Get() == o.Get(); }

private:
    std::shared_ptr<T> owned_;
    Ref<T> ref_;
};

}  // namespace engine
