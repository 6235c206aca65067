/*
 * Turns the list of editor style settings into a table of names and kinds. It looks settings up by
 * name and choice values by their stored text, and writes a typed value into the right member of a
 * Style. StyleScope builds on that writing: desired applies one setting to the clip's effective
 * look, and patchedFor then stores that look as the clip's patch, its difference from the episode
 * style. A value whose variant alternative differs from the setting's type is refused, not
 * converted.
 */
#include "StyleFields.h"

#include "Model/JsonCoding.h"

#include <algorithm>
#include <type_traits>

namespace vantrel {

namespace {

template <class T>
constexpr StyleValueKind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return StyleValueKind::flag;
    else if constexpr (std::is_same_v<T, int>) return StyleValueKind::whole;
    else if constexpr (std::is_same_v<T, double>) return StyleValueKind::number;
    else if constexpr (std::is_same_v<T, std::string>) return StyleValueKind::text;
    else return StyleValueKind::choice;
}

template <class T>
std::optional<StyleValue> choiceNamed(std::string_view name) {
    if constexpr (std::is_enum_v<T>) {
        if (auto value = enumFromText<T>(name)) return StyleValue{*value};
    }
    return std::nullopt;
}

template <class T>
bool assign(T& target, const StyleValue& value) {
    if (const T* given = std::get_if<T>(&value)) {
        target = *given;
        return true;
    }
    return false;
}

// The vertical positions are optional doubles, which StyleValue has no alternative for; this
// overload accepts a plain double for them.
bool assign(std::optional<double>& target, const StyleValue& value) {
    if (const double* given = std::get_if<double>(&value)) {
        target = *given;
        return true;
    }
    return false;
}

} // namespace

const std::vector<StyleFieldInfo>& styleFields() {
    static const std::vector<StyleFieldInfo> table{
#define VANTREL_STYLE_FIELD_INFO(name, type) {StyleField::name, #name, kindOf<type>()},
        VANTREL_EDITOR_STYLE_FIELDS(VANTREL_STYLE_FIELD_INFO)
#undef VANTREL_STYLE_FIELD_INFO
    };
    return table;
}

// Indexes by the enum's value, which works because the table and the enum come from the same list
// in the same order, starting at 0.
const StyleFieldInfo& styleFieldInfo(StyleField field) { return styleFields()[static_cast<size_t>(field)]; }

std::optional<StyleField> styleFieldNamed(std::string_view name) {
    const auto& table = styleFields();
    // A linear search for an exact match on the field's name.
    auto found = std::find_if(table.begin(), table.end(), [&](const StyleFieldInfo& i) { return i.name == name; });
    if (found == table.end()) return std::nullopt;
    return found->field;
}

std::optional<StyleValue> styleChoiceNamed(StyleField field, std::string_view name) {
    switch (field) {
#define VANTREL_STYLE_FIELD_CHOICE(fieldName, type) \
    case StyleField::fieldName: return choiceNamed<type>(name);
        VANTREL_EDITOR_STYLE_FIELDS(VANTREL_STYLE_FIELD_CHOICE)
#undef VANTREL_STYLE_FIELD_CHOICE
    }
    return std::nullopt;
}

namespace {

bool writeOne(Style& style, StyleField field, const StyleValue& value) {
    // Where each setting lives in the style: the patch's own map for the plain
    // ones, the optional y members for the positions.
    switch (field) {
#define VANTREL_STYLE_FIELD_WRITE(name, type, member) \
    case StyleField::name: return assign(style.member, value);
        VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_STYLE_FIELD_WRITE)
#undef VANTREL_STYLE_FIELD_WRITE
    case StyleField::captionY: return assign(style.captions.y, value);
    case StyleField::hookY: return assign(style.hook.y, value);
    }
    return false;
}

} // namespace

bool writeStyleField(Style& style, StyleField field, const StyleValue& value) {
    if (!writeOne(style, field, value)) return false;
    // Only after a successful write does a new caption position drop any stored caption y. No
    // setting resets hook.y.
    if (field == StyleField::captionPosition) style.captions.y.reset();
    return true;
}

namespace StyleScope {

std::optional<Style> desired(const Clip& clip, const Style& episode, StyleField field, const StyleValue& value) {
    Style look = clip.effectiveStyle(episode);
    if (!writeStyleField(look, field, value)) return std::nullopt;
    return look;
}

Clip patchedFor(const Clip& clip, const Style& episode, const Style& desired) {
    Clip result = clip;
    // The old patch is discarded and the new one is recomputed from episode to desired. If the
    // episode already has captionSize xl and desired asks for xl, that field stays out of the
    // patch, and when nothing differs the clip keeps no patch at all.
    StylePatch patch = StylePatch::difference(episode, desired);
    if (patch.isEmpty()) result.style.reset();
    else result.style = patch;
    return result;
}

} // namespace StyleScope

} // namespace vantrel
