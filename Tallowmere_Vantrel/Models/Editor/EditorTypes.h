#pragma once
// The clip editor's small vocabularies: its tools, what can be selected and
// where a style change goes. Plain values, shared by the session, the
// controller's requested tool and the style screens.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

enum class EditorTool { trim, captions, hook, text, broll, layout, brand, cleanup, ask };

inline constexpr std::array<EditorTool, 9> allEditorTools{EditorTool::trim,   EditorTool::captions, EditorTool::hook,
                                                          EditorTool::text,   EditorTool::broll,    EditorTool::layout,
                                                          EditorTool::brand,  EditorTool::cleanup,  EditorTool::ask};

// The case name ("trim", "captions", …).
std::string_view toolName(EditorTool tool);
// Exactly one of the nine names; anything else gives none.
std::optional<EditorTool> toolNamed(std::string_view name);

// Style changes go to the clip's own patch or to the whole episode.
enum class EditScope { clip, episode };

std::string_view scopeName(EditScope scope);
std::optional<EditScope> scopeNamed(std::string_view name);

// What the stage, the timeline and the panels have selected. `id` names a text
// overlay or a B-roll item, `part` indexes the clip's parts.
struct EditorSelection {
    enum class Kind { none, captions, hook, logo, text, broll, part };

    Kind kind = Kind::captions;
    std::string id{};
    int part = 0;

    static EditorSelection none() { return {Kind::none}; }
    static EditorSelection text(std::string id) { return {Kind::text, std::move(id)}; }
    static EditorSelection broll(std::string id) { return {Kind::broll, std::move(id)}; }
    static EditorSelection partAt(int index) { return {Kind::part, {}, index}; }

    // Only the fields the kind uses take part.
    bool operator==(const EditorSelection& other) const;
};

std::string_view selectionKindName(EditorSelection::Kind kind);
std::optional<EditorSelection::Kind> selectionKindNamed(std::string_view name);

} // namespace vantrel
