#pragma once
// The one JSON coder of every episode document: snake-case keys on write (either
// form on read), sorted keys, pretty-printed, "/" unescaped, ISO-8601 dates with
// whole seconds, atomic file writes that create the parent folder.

#include "Model/JsonCoding.h"
#include "Support/FileBuffer.h"

#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel::VantrelJSON {

// Text of a DOM in the documents' output form.
std::string dump(const Json& value);
// Parses JSON text; text that is not JSON throws DocumentError (corrupted, "$").
Json parse(std::string_view bytes);
// The whole content of a file; a missing or unreadable file throws
// std::filesystem::filesystem_error.
std::string readBytes(const std::filesystem::path& file);
// Creates the parent folders, then replaces the file atomically.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

template <class T>
Json toJson(const T& value) {
    Json result;
    JsonWriter out(result);
    out.set(value);
    return result;
}

template <class T>
T fromJson(const Json& value) {
    return JsonReader(value).as<T>();
}

// Throws EncodingError (a non-finite number, or the value's own writing error).
// A record with its own writer of whole documents (`static std::string
// encodeDocument(const T&)`, giving the same text and errors) is written by it.
template <class T>
std::string encode(const T& value) {
    if constexpr (requires { { T::encodeDocument(value) } -> std::same_as<std::string>; })
        return T::encodeDocument(value);
    else
        return dump(toJson(value));
}

// Throws DocumentError. A record with its own reader of whole documents
// (`static T decodeDocument(std::string_view)`, giving the same values and
// errors) is read by it, and by its own file reader (`static T
// readDocument(const std::filesystem::path&)`) in read().
template <class T>
T decode(std::string_view bytes) {
    if constexpr (requires { { T::decodeDocument(bytes) } -> std::same_as<T>; })
        return T::decodeDocument(bytes);
    else
        return fromJson<T>(parse(bytes));
}

template <class T>
T read(const std::filesystem::path& file) {
    if constexpr (requires { { T::readDocument(file) } -> std::same_as<T>; }) {
        return T::readDocument(file);
    } else if constexpr (requires(std::string_view bytes) { T::decodeDocument(bytes); }) {
        const FileBuffer content(file);
        return T::decodeDocument(content.bytes());
    } else {
        return decode<T>(readBytes(file));
    }
}

// The folders are created first; a value that fails to encode leaves the file untouched.
template <class T>
void write(const T& value, const std::filesystem::path& file) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    const std::string bytes = encode(value);
    writeBytes(file, bytes);
}

} // namespace vantrel::VantrelJSON
