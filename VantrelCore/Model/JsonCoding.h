#pragma once
// Strict reading and writing of document records over nlohmann's JSON DOM.
//
// A record declares two members and gets everything else from here:
//     void encode(JsonWriter& out) const { out.field("talkTime", talkTime); ... }
//     static Speaker decode(const JsonReader& in) { return {in.field<double>("talkTime"), ...}; }
// Field names are the declared camel-case names; they are written in snake case
// and read in either form. Optional values are left out when absent and read as
// absent when missing or null. Every reading failure throws DocumentError with
// the JSON path of the value concerned.

#include "Model/DocumentError.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantrel {

using Json = nlohmann::json;
// A point in time; documents store it with whole seconds.
using Date = std::chrono::system_clock::time_point;

// Enumerations stored as text. Specialise with
//     static constexpr std::string_view typeName = "LayoutMode";
//     static constexpr std::pair<LayoutMode, std::string_view> cases[] = {{LayoutMode::fill, "fill"}, ...};
template <class E>
struct EnumText;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires { EnumText<E>::cases; };

template <TextEnum E>
constexpr std::string_view enumText(E value) {
    for (const auto& [v, text] : EnumText<E>::cases)
        if (v == value) return text;
    return {};
}

template <TextEnum E>
constexpr std::optional<E> enumFromText(std::string_view text) {
    for (const auto& [v, t] : EnumText<E>::cases)
        if (t == text) return v;
    return std::nullopt;
}

namespace VantrelJSON {
// Declared field name to the key written on disk: "clipOrder" → "clip_order".
std::string snakeCaseKey(std::string_view name);
// Key found in a file to the declared name: "clip_order" → "clipOrder"; a key
// without "_" is used unchanged.
std::string camelCaseKey(std::string_view key);
// "2025-03-04T05:06:07Z"; parts of a second are dropped.
std::string formatDate(Date date);
// Only the exact form formatDate writes; anything else gives none.
std::optional<Date> parseDate(std::string_view text);
} // namespace VantrelJSON

class JsonReader;
class JsonWriter;

// How one C++ type is read and written. Specialised below for numbers, text,
// dates, enumerations, lists, maps and records.
template <class T, class Enable = void>
struct JsonCoding;

template <class T>
concept JsonRecord = requires(const T& value, JsonWriter& out, const JsonReader& in) {
    { T::decode(in) } -> std::same_as<T>;
    value.encode(out);
};

// Where a reader or writer stands in its document, as a chain to the root;
// spelled out as "$.clips[2].texts[0].size" only when an error needs it.
struct JsonPathLink {
    const JsonPathLink* parent = nullptr;
    std::string_view key{};
    bool rawKey = false;
    size_t index = std::numeric_limits<size_t>::max();

    std::string text() const;
    void appendTo(std::string& out) const;
};

// A read position in a document: a JSON value and the path that leads to it.
// Child readers point at their parent, so paths are only built for errors.
class JsonReader {
public:
    explicit JsonReader(const Json& root) : value_(&root) {}

    const Json& value() const { return *value_; }
    // "$.clips[2].texts[0]": keys in snake case.
    std::string path() const;

    // The member with this declared name, matched in snake or camel case;
    // nullptr when there is none. A null member is returned as it is.
    const Json* member(std::string_view name) const;
    // A member is present and not null.
    bool has(std::string_view name) const;

    // A required member: missing or null fails.
    template <class T>
    T field(std::string_view name) const {
        return requiredChild<T>(name, member(name), false);
    }
    // An optional member: missing or null gives none.
    template <class T>
    std::optional<T> optionalField(std::string_view name) const {
        const Json* found = member(name);
        if (!found || found->is_null()) return std::nullopt;
        return JsonReader(*found, this, name, false).as<T>();
    }
    // A member with a default for missing or null.
    template <class T>
    T field(std::string_view name, T fallback) const {
        const Json* found = member(name);
        if (!found || found->is_null()) return fallback;
        return JsonReader(*found, this, name, false).as<T>();
    }
    // A member under a key used exactly as written (no case conversion).
    template <class T>
    T rawField(std::string_view key) const {
        expectObject();
        auto it = value_->find(key);
        return requiredChild<T>(key, it == value_->end() ? nullptr : &*it, true);
    }

    // This value itself as T.
    template <class T>
    T as() const {
        return JsonCoding<T>::decode(*this);
    }

    // Readers of an object's member (raw key) or a list's element.
    JsonReader memberReader(const Json& value, std::string_view key, bool raw) const {
        return JsonReader(value, this, key, raw);
    }
    JsonReader elementReader(const Json& value, size_t index) const { return JsonReader(value, this, index); }

    void expectObject() const;
    [[noreturn]] void fail(DocumentError::Kind kind, std::string detail) const;
    [[noreturn]] void failWrongType(std::string_view expected) const;
    [[noreturn]] void failCorrupted(std::string description) const;

private:
    JsonReader(const Json& value, const JsonReader* parent, std::string_view key, bool raw)
        : value_(&value), link_{&parent->link_, key, raw} {}
    JsonReader(const Json& value, const JsonReader* parent, size_t index)
        : value_(&value), link_{&parent->link_, {}, false, index} {}

    template <class T>
    T requiredChild(std::string_view name, const Json* found, bool raw) const {
        if (!found) {
            expectObject();
            JsonReader(Json(), this, name, raw).fail(DocumentError::Kind::missingKey, {});
        }
        JsonReader child(*found, this, name, raw);
        if (found->is_null()) child.fail(DocumentError::Kind::null, std::string(JsonCoding<T>::typeName()));
        return child.as<T>();
    }

    const Json* value_;
    JsonPathLink link_{};
};

// A write position in a document under construction.
class JsonWriter {
public:
    explicit JsonWriter(Json& target) : target_(&target) {}

    Json& value() { return *target_; }
    std::string path() const;

    // A member under the declared name, written in snake case.
    template <class T>
    void field(std::string_view name, const T& value) {
        Json& slot = objectSlot(VantrelJSON::snakeCaseKey(name));
        JsonWriter(slot, this, name, false).set(value);
    }
    // An optional member: left out when absent, never written as null.
    template <class T>
    void field(std::string_view name, const std::optional<T>& value) {
        if (value) field(name, *value);
    }
    // A member under a key written exactly as given.
    template <class T>
    void rawField(std::string_view key, const T& value) {
        Json& slot = objectSlot(std::string(key));
        JsonWriter(slot, this, key, true).set(value);
    }

    // This value itself.
    template <class T>
    void set(const T& value) {
        JsonCoding<T>::encode(*this, value);
    }

    JsonWriter elementWriter(Json& slot, size_t index) { return JsonWriter(slot, this, index); }
    JsonWriter memberWriter(Json& slot, std::string_view key) { return JsonWriter(slot, this, key, true); }
    [[noreturn]] void fail(const std::string& reason) const;

private:
    JsonWriter(Json& target, const JsonWriter* parent, std::string_view key, bool raw)
        : target_(&target), link_{&parent->link_, key, raw} {}
    JsonWriter(Json& target, const JsonWriter* parent, size_t index)
        : target_(&target), link_{&parent->link_, {}, false, index} {}

    Json& objectSlot(std::string key);

    Json* target_;
    JsonPathLink link_{};
};

// ---- codings ----

template <>
struct JsonCoding<bool> {
    static constexpr std::string_view typeName() { return "Bool"; }
    static bool decode(const JsonReader& in) {
        if (!in.value().is_boolean()) in.failWrongType(typeName());
        return in.value().get<bool>();
    }
    static void encode(JsonWriter& out, bool value) { out.value() = value; }
};

template <std::floating_point T>
struct JsonCoding<T> {
    static constexpr std::string_view typeName() { return "Double"; }
    static T decode(const JsonReader& in) {
        if (!in.value().is_number()) in.failWrongType(typeName());
        return in.value().get<T>();
    }
    static void encode(JsonWriter& out, T value) {
        if (!std::isfinite(value)) out.fail("can't write a number that is not finite");
        out.value() = double(value);
    }
};

// Integers accept whole numbers only: 85.5 fails instead of becoming 85.
template <class T>
struct JsonCoding<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr std::string_view typeName() { return "Int"; }
    static T decode(const JsonReader& in) {
        const Json& v = in.value();
        if (v.is_number_unsigned()) {
            auto n = v.get<std::uint64_t>();
            if (n <= std::uint64_t(std::numeric_limits<T>::max())) return T(n);
        } else if (v.is_number_integer()) {
            auto n = v.get<std::int64_t>();
            if (std::in_range<T>(n)) return T(n);
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // The bounds are exact powers of two, so the comparisons are exact.
            if (std::trunc(d) == d && d >= double(std::numeric_limits<T>::min()) &&
                d < 2.0 * double(std::numeric_limits<T>::max() / 2 + 1))
                return T(d);
        } else {
            in.failWrongType(typeName());
        }
        in.failCorrupted("number " + v.dump() + " does not fit in Int");
    }
    static void encode(JsonWriter& out, T value) { out.value() = value; }
};

template <>
struct JsonCoding<std::string> {
    static constexpr std::string_view typeName() { return "String"; }
    static std::string decode(const JsonReader& in) {
        if (!in.value().is_string()) in.failWrongType(typeName());
        return in.value().get<std::string>();
    }
    static void encode(JsonWriter& out, const std::string& value) { out.value() = value; }
};

template <TextEnum E>
struct JsonCoding<E> {
    static constexpr std::string_view typeName() { return "String"; }
    static E decode(const JsonReader& in) {
        if (!in.value().is_string()) in.failWrongType(typeName());
        const auto& text = in.value().get_ref<const std::string&>();
        if (auto value = enumFromText<E>(text)) return *value;
        std::string known;
        for (const auto& [v, t] : EnumText<E>::cases) known += (known.empty() ? "" : ", ") + std::string(t);
        in.failCorrupted("\"" + text + "\" is not a " + std::string(EnumText<E>::typeName) + " (one of " + known + ")");
    }
    static void encode(JsonWriter& out, E value) { out.value() = std::string(enumText(value)); }
};

template <class Duration>
struct JsonCoding<std::chrono::time_point<std::chrono::system_clock, Duration>> {
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;
    static constexpr std::string_view typeName() { return "String"; }
    static TimePoint decode(const JsonReader& in) {
        if (!in.value().is_string()) in.failWrongType(typeName());
        auto date = VantrelJSON::parseDate(in.value().get_ref<const std::string&>());
        if (!date) in.failCorrupted("expected a date in the form 2025-03-04T05:06:07Z");
        return std::chrono::time_point_cast<Duration>(*date);
    }
    static void encode(JsonWriter& out, TimePoint value) {
        out.value() = VantrelJSON::formatDate(std::chrono::time_point_cast<Date::duration>(value));
    }
};

template <class T>
struct JsonCoding<std::vector<T>> {
    static constexpr std::string_view typeName() { return "Array"; }
    static std::vector<T> decode(const JsonReader& in) {
        const Json& v = in.value();
        if (!v.is_array()) in.failWrongType(typeName());
        std::vector<T> result;
        result.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            JsonReader element = in.elementReader(v[i], i);
            if (v[i].is_null()) element.fail(DocumentError::Kind::null, std::string(JsonCoding<T>::typeName()));
            result.push_back(element.as<T>());
        }
        return result;
    }
    static void encode(JsonWriter& out, const std::vector<T>& values) {
        out.value() = Json::array();
        auto& array = out.value().get_ref<Json::array_t&>();
        array.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) out.elementWriter(array[i], i).set(values[i]);
    }
};

// Maps from text keep their keys exactly as written.
template <class T>
struct JsonCoding<std::map<std::string, T>> {
    static constexpr std::string_view typeName() { return "Dictionary"; }
    static std::map<std::string, T> decode(const JsonReader& in) {
        const Json& v = in.value();
        if (!v.is_object()) in.failWrongType(typeName());
        std::map<std::string, T> result;
        for (const auto& [key, item] : v.items()) {
            JsonReader member = in.memberReader(item, key, true);
            if (item.is_null()) member.fail(DocumentError::Kind::null, std::string(JsonCoding<T>::typeName()));
            result.emplace(key, member.as<T>());
        }
        return result;
    }
    static void encode(JsonWriter& out, const std::map<std::string, T>& values) {
        out.value() = Json::object();
        for (const auto& [key, item] : values) out.rawField(key, item);
    }
};

template <JsonRecord T>
struct JsonCoding<T> {
    static constexpr std::string_view typeName() { return "Dictionary"; }
    static T decode(const JsonReader& in) {
        in.expectObject();
        return T::decode(in);
    }
    static void encode(JsonWriter& out, const T& value) {
        out.value() = Json::object();
        value.encode(out);
    }
};

// Raw JSON passes through (parts of a document kept as they are).
template <>
struct JsonCoding<Json> {
    static constexpr std::string_view typeName() { return "Any"; }
    static Json decode(const JsonReader& in) { return in.value(); }
    static void encode(JsonWriter& out, const Json& value) { out.value() = value; }
};

} // namespace vantrel
