/*
 * Converts the editor's tool, scope and selection-kind enums to text names and back by position in
 * the name arrays. Selections compare only on the fields their kind uses.
 */
#include "EditorTypes.h"

namespace vantrel {

namespace {
// The names are in enum order: toolName casts the enum to an index, and toolNamed returns
// allEditorTools[i] for the i-th name.
constexpr std::array<std::string_view, 9> toolNames{"trim", "captions", "hook",   "text", "broll",
                                                    "layout", "brand",  "cleanup", "ask"};
// The order matches EditorSelection::Kind, because selectionKindNamed casts the index straight to
// the kind.
constexpr std::array<std::string_view, 7> selectionNames{"none", "captions", "hook", "logo", "text", "broll", "part"};
} // namespace

std::string_view toolName(EditorTool tool) { return toolNames[static_cast<size_t>(tool)]; }

std::optional<EditorTool> toolNamed(std::string_view name) {
    for (size_t i = 0; i < toolNames.size(); ++i)
        if (toolNames[i] == name) return allEditorTools[i];
    return std::nullopt;
}

std::string_view scopeName(EditScope scope) { return scope == EditScope::clip ? "clip" : "episode"; }

std::optional<EditScope> scopeNamed(std::string_view name) {
    if (name == "clip") return EditScope::clip;
    if (name == "episode") return EditScope::episode;
    return std::nullopt;
}

// Text and B-roll selections compare by id, part selections by index, and the other kinds by kind
// alone, so a leftover id on a captions selection is ignored.
bool EditorSelection::operator==(const EditorSelection& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::text:
    case Kind::broll: return id == other.id;
    case Kind::part: return part == other.part;
    default: return true;
    }
}

std::string_view selectionKindName(EditorSelection::Kind kind) { return selectionNames[static_cast<size_t>(kind)]; }

std::optional<EditorSelection::Kind> selectionKindNamed(std::string_view name) {
    for (size_t i = 0; i < selectionNames.size(); ++i)
        if (selectionNames[i] == name) return static_cast<EditorSelection::Kind>(i);
    return std::nullopt;
}

} // namespace vantrel
