/*
 * Works on a style's encoded JSON object. Reads flatten it into dotted paths with the dumped text
 * of each value, for comparing. Writes change one path in a copy of the tree and decode the result
 * back through text, so any value the style type rejects makes the write fail.
 */
#include "StyleForm/StyleChanges.h"

#include "Model/VantrelJSON.h"

#include <optional>
#include <vector>

namespace vantrel {

namespace {

std::optional<nlohmann::json> encodedTree(const Style& style) {
    try {
        nlohmann::json tree = VantrelJSON::toJson(style);
        if (!tree.is_object()) return std::nullopt;
        return tree;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Empty segments are skipped: "captions..text_color." gives [captions, text_color], and "" gives
// no parts.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '.') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Stores `value` (or removes the key when none) along the path, starting
// fresh objects where a step is missing or not an object.
void writeAlong(nlohmann::json& tree, const std::vector<std::string>& parts, size_t index,
                const std::optional<nlohmann::json>& value) {
    const std::string& key = parts[index];
    if (index + 1 == parts.size()) {
        if (value)
            tree[key] = *value;
        else
            tree.erase(key);
        return;
    }
    // The child is copied, written and stored back. A missing or non-object step becomes an empty
    // object, which drops whatever value was there.
    nlohmann::json child = tree.contains(key) && tree[key].is_object() ? tree[key] : nlohmann::json::object();
    writeAlong(child, parts, index + 1, value);
    tree[key] = std::move(child);
}

std::optional<Style> decoded(const nlohmann::json& tree) {
    try {
        // Through text, as a file would be read.
        return VantrelJSON::decode<Style>(tree.dump());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Style> writing(const Style& style, const std::string& path, const std::optional<nlohmann::json>& value) {
    const std::vector<std::string> parts = components(path);
    auto tree = encodedTree(style);
    // An empty path or a style that cannot be encoded gives none before any write.
    if (parts.empty() || !tree) return std::nullopt;
    writeAlong(*tree, parts, 0, value);
    return decoded(*tree);
}

} // namespace

void flattenJSON(const nlohmann::json& value, const std::string& prefix, std::map<std::string, std::string>& into) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items())
            flattenJSON(child, prefix.empty() ? key : prefix + "." + key, into);
        return;
    }
    into[prefix] = value.dump();
}

std::map<std::string, std::string> flattenedStyle(const Style& style) {
    std::map<std::string, std::string> flat;
    if (auto tree = encodedTree(style)) flattenJSON(*tree, "", flat);
    return flat;
}

std::set<std::string> changedStylePaths(const Style& a, const Style& b) {
    const auto left = flattenedStyle(a);
    const auto right = flattenedStyle(b);
    std::set<std::string> changed;
    for (const auto& [path, text] : left) {
        const auto other = right.find(path);
        if (other == right.end() || other->second != text) changed.insert(path);
    }
    // The second pass adds the paths found only on the right.
    for (const auto& [path, text] : right)
        if (!left.count(path)) changed.insert(path);
    return changed;
}

bool isStyleChanged(const Style& style, const Style* base, const std::string& prefix) {
    if (!base) return false;
    for (const std::string& path : changedStylePaths(style, *base))
        if (path.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

nlohmann::json styleValueAt(const Style& style, const std::string& path) {
    auto tree = encodedTree(style);
    if (!tree) return nullptr;
    const nlohmann::json* at = &*tree;
    for (const std::string& part : components(path)) {
        // A missing key and a stored null both give null here.
        if (!at->is_object() || !at->contains(part)) return nullptr;
        at = &(*at)[part];
    }
    return *at;
}

Style resettingStylePath(const Style& style, const std::string& path, const Style& base) {
    const auto baseTree = encodedTree(base);
    if (!baseTree) return style;
    std::optional<nlohmann::json> value;
    const nlohmann::json* at = &*baseTree;
    bool found = true;
    for (const std::string& part : components(path)) {
        if (!at->is_object() || !at->contains(part)) {
            found = false;
            break;
        }
        at = &(*at)[part];
    }
    // When the base lacks the path, value stays none and the write removes the key from the style.
    if (found) value = *at;
    return writing(style, path, value).value_or(style);
}

std::optional<Style> settingStylePath(const Style& style, const std::string& path, const nlohmann::json& value) {
    // A JSON null becomes a removal rather than a stored null.
    return writing(style, path, value.is_null() ? std::nullopt : std::optional<nlohmann::json>(value));
}

} // namespace vantrel
