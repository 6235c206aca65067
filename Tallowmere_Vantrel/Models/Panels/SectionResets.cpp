/*
 * Maps each look section id to the style patch fields it owns, and tests or clears those fields on
 * a clip's patch. The table is built once and read in order, by fieldsOf for lookups and by
 * sections for the id list, so both see the sections in the same order. isSet and clear are
 * generated from the same field-list macro with one case per field, so a field added to that list
 * is covered by both.
 */
#include "SectionResets.h"

#include <utility>

namespace vantrel::SectionResets {

namespace {

using enum StyleField;

// A section may own several fields; "captions.position" covers both captionPosition and captionY.
const std::vector<std::pair<QString, std::vector<StyleField>>>& table() {
    static const std::vector<std::pair<QString, std::vector<StyleField>>> rows{
        {QStringLiteral("captions.style"), {captionTemplate}},
        {QStringLiteral("captions.size"), {captionSize}},
        {QStringLiteral("captions.position"), {captionPosition, captionY}},
        {QStringLiteral("captions.highlight"), {captionHighlightColor}},
        {QStringLiteral("captions.font"), {captionFont}},
        {QStringLiteral("captions.colours"), {captionTextColor, captionAccentColor}},
        {QStringLiteral("hook.look"), {hookTemplate}},
        {QStringLiteral("hook.colours"), {hookBackgroundColor, hookTextColor}},
        {QStringLiteral("hook.font"), {hookFont}},
        {QStringLiteral("hook.duration"), {hookDuration}},
        {QStringLiteral("hook.position"), {hookY}},
        {QStringLiteral("brand.logoPosition"), {logoPosition}},
    };
    return rows;
}

bool isSet(const StylePatch& patch, StyleField field) {
    switch (field) {
#define VANTREL_PATCH_FIELD_SET(name, type)                                                                           \
    case StyleField::name: return patch.name.has_value();
        VANTREL_EDITOR_STYLE_FIELDS(VANTREL_PATCH_FIELD_SET)
#undef VANTREL_PATCH_FIELD_SET
    }
    // This is reached only for a value outside the enum.
    return false;
}

void clear(StylePatch& patch, StyleField field) {
    switch (field) {
#define VANTREL_PATCH_FIELD_CLEAR(name, type)                                                                         \
    case StyleField::name: patch.name.reset(); break;
        VANTREL_EDITOR_STYLE_FIELDS(VANTREL_PATCH_FIELD_CLEAR)
#undef VANTREL_PATCH_FIELD_CLEAR
    }
}

} // namespace

std::optional<std::vector<StyleField>> fieldsOf(const QString& section) {
    // A linear scan that returns a copy of the field list; an id listed twice would match its
    // first row.
    for (const auto& [id, fields] : table())
        if (id == section) return fields;
    return std::nullopt;
}

const std::vector<QString>& sections() {
    // The list is filled once, on the first call, from the table's rows in their order.
    static const std::vector<QString> ids = [] {
        std::vector<QString> all;
        for (const auto& row : table()) all.push_back(row.first);
        return all;
    }();
    return ids;
}

bool isMarked(const Clip& clip, const QString& section) {
    const auto fields = fieldsOf(section);
    // A clip without a patch, or an unknown section, is never marked.
    if (!clip.style || !fields) return false;
    for (StyleField field : *fields)
        if (isSet(*clip.style, field)) return true;
    return false;
}

Clip resetting(const Clip& clip, const std::vector<StyleField>& fields) {
    Clip result = clip;
    // A clip without a patch gets an empty one to clear.
    StylePatch patch = clip.style.value_or(StylePatch{});
    for (StyleField field : fields) clear(patch, field);
    // For example, a patch setting only captionSize, reset with {captionSize}, ends with no patch;
    // a patch that also sets hookFont keeps a patch holding hookFont.
    result.style = patch.isEmpty() ? std::nullopt : std::optional(patch);
    return result;
}

} // namespace vantrel::SectionResets
