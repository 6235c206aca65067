#pragma once
// Which sections the style form shows for an editor tool, and which of them
// carry a change mark with a reset: a section is marked while its reset path
// differs from the base (its wider test paths alone never mark it).

#include "Editor/EditorTypes.h"
#include "Model/Style.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct FormSection {
    std::string id;                    // how the view names it: "captions.colours"
    std::string title;                 // "Colours"
    std::vector<std::string> tests;    // paths whose change raises the flag
    std::string resetPath;             // the path a reset puts back
};

// Every section that can carry a mark.
const std::vector<FormSection>& markedFormSections();
const FormSection* formSection(std::string_view id);

// The group of sections the form shows: "captions", "hook", "layout",
// "brand" or "cleanup"; every other tool shows the captions group.
std::string formGroup(EditorTool tool);

// Whether the section's flag is up: some test path changed against a base.
bool sectionChanged(const FormSection& section, const Style& style, const Style* base);
// Whether it offers a reset: a base exists and the reset path changed.
bool sectionResettable(const FormSection& section, const Style& style, const Style* base);
// Whether the mark shows: the flag is up and a reset is offered.
bool sectionMarked(const FormSection& section, const Style& style, const Style* base);

} // namespace vantrel
