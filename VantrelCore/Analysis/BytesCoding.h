#pragma once
// Bytes in documents: Base64 text.

#include "Support/Base64.h"
#include "Model/JsonCoding.h"

#include <cstdint>
#include <vector>

namespace vantrel {

using Bytes = std::vector<std::uint8_t>;

// Bytes are stored as Base64 text; text that does not decode is a wrong type.
template <>
struct JsonCoding<Bytes> {
    static constexpr std::string_view typeName() { return "Data"; }
    static Bytes decode(const JsonReader& in) {
        if (!in.value().is_string())
            in.failWrongType(typeName());
        auto bytes = Base64::decode(in.value().get_ref<const std::string&>());
        if (!bytes)
            in.failWrongType(typeName());
        return std::move(*bytes);
    }
    static void encode(JsonWriter& out, const Bytes& value) { out.value() = Base64::encode(value); }
};

} // namespace vantrel
