#pragma once
// A style's settings by dotted key path ("captions.text_color", "layout"),
// as the style document names them: the paths at which two styles differ,
// and one path put back to a base style. Everything works on the encoded
// document, so a new style field needs no change here.

#include "Model/Style.h"

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace vantrel {

// Path -> text of the value. Arrays are leaves (one path for a whole word
// list); unset optional fields are absent. Empty when the style can't be encoded.
std::map<std::string, std::string> flattenedStyle(const Style& style);
// The recursive step: objects are descended, anything else is stored under the prefix.
void flattenJSON(const nlohmann::json& value, const std::string& prefix, std::map<std::string, std::string>& into);

// Paths whose values differ; a path present on one side only differs too.
std::set<std::string> changedStylePaths(const Style& a, const Style& b);

// Whether any changed path begins with `prefix` as plain text; false without a base.
bool isStyleChanged(const Style& style, const Style* base, const std::string& prefix);

// The style with its value at `path` replaced by the base's (removed when the
// base has none). A result that does not decode gives the style unchanged.
Style resettingStylePath(const Style& style, const std::string& path, const Style& base);

// The style with `value` written at `path`; none when the result does not
// decode (a value of the wrong type, an unknown choice).
std::optional<Style> settingStylePath(const Style& style, const std::string& path, const nlohmann::json& value);

// The style document's value at `path`, or null.
nlohmann::json styleValueAt(const Style& style, const std::string& path);

} // namespace vantrel
