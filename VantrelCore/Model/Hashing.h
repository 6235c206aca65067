#pragma once
// Hashes of records over their fields, agreeing with field-wise equality
// (+0.0 and −0.0 hash alike, as they compare equal).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace vantrel {

template <class T>
size_t hashValue(const T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return std::hash<T>{}(value + T(0));
    else
        return std::hash<T>{}(value);
}

template <class T>
size_t hashValue(const std::optional<T>& value) {
    return value ? hashValue(*value) * 31 + 1 : 0;
}

template <class T>
size_t hashValue(const std::vector<T>& values) {
    size_t seed = values.size();
    for (const T& v : values) seed ^= hashValue(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

template <class... Fields>
size_t hashValues(const Fields&... fields) {
    size_t seed = 0;
    ((seed ^= hashValue(fields) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

} // namespace vantrel
