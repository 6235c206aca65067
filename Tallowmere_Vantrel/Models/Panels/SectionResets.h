#pragma once
// The look sections of the tool panels that carry a "This clip" mark, the
// clip overrides each one owns, and the reset that drops them from the clip.
// A reset only ever edits the clip's own patch, whatever the scope.

#include "Editor/StyleFields.h"

#include "Model/Clip.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel::SectionResets {

// The patch fields of a section id ("captions.position", "hook.colours", …);
// none for an unknown id.
std::optional<std::vector<StyleField>> fieldsOf(const QString& section);
// Every section id, for the panels' marks.
const std::vector<QString>& sections();

// Whether the clip's patch sets any of the section's fields.
bool isMarked(const Clip& clip, const QString& section);
// The clip with those fields cleared; an emptied patch becomes no patch.
Clip resetting(const Clip& clip, const std::vector<StyleField>& fields);

} // namespace vantrel::SectionResets
