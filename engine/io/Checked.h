#pragma once
// Size arithmetic for readers of outside bytes: sums and products that report wrap-around instead of
// wrapping, and a range check that cannot overflow.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine::Checked {

template <class T>
std::optional<T> Add(T a, T b) {
    T out;
    if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
    return out;
}

template <class T>
std::optional<T> Mul(T a, T b) {
    T out;
    if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
    return out;
}

// True when [offset, offset + length) lies inside a buffer of size bytes.
constexpr bool Inside(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

// Bytes spanned by count elements of elem bytes, stride apart, starting at offset: offset + (count - 1) *
// stride + elem (0 for no elements); nullopt when it does not fit in 64 bits.
inline std::optional<uint64_t> StridedEnd(uint64_t offset, uint64_t count, uint64_t stride, uint64_t elem) {
    if (count == 0) return offset;
    auto steps = Mul<uint64_t>(count - 1, stride);
    if (!steps) return std::nullopt;
    auto end = Add<uint64_t>(*steps, elem);
    if (!end) return std::nullopt;
    return Add<uint64_t>(*end, offset);
}

}  // namespace engine::Checked
