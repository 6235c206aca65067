/*
 * Defines the style-form sections that can show a changed mark and judges them against a base
 * style through isStyleChanged. Each section lists the style paths that test it and one reset
 * path. A section is marked only when some tested path differs and a base exists whose reset path
 * also differs.
 */
#include "StyleForm/FormSections.h"

#include "StyleForm/StyleChanges.h"

namespace vantrel {

const std::vector<FormSection>& markedFormSections() {
    // Built once on first call and kept for the program's life; formSection returns pointers into
    // it.
    static const std::vector<FormSection> sections{
        {"captions.style", "Style", {"captions.template"}, "captions.template"},
        {"captions.size", "Size", {"captions.size"}, "captions.size"},
        {"captions.position", "Position", {"captions.position"}, "captions.position"},
        {"captions.highlight", "Highlight", {"captions.highlight_color"}, "captions.highlight_color"},
        {"captions.font", "Font", {"captions.font"}, "captions.font"},
        {"captions.colours", "Colours", {"captions.text_color", "captions.accent_color"}, "captions.text_color"},
        {"hook.look", "Look", {"hook.template"}, "hook.template"},
        {"hook.colours", "Colours", {"hook.background_color", "hook.text_color"}, "hook.background_color"},
        {"hook.font", "Font", {"hook.font"}, "hook.font"},
        {"hook.duration", "On screen for", {"hook.duration"}, "hook.duration"},
        {"brand.logo", "Logo", {"logo.path"}, "logo.path"},
        {"brand.position", "Logo position", {"logo.position"}, "logo.position"},
        {"brand.intro", "Intro", {"intro_outro.intro"}, "intro_outro.intro"},
        {"brand.outro", "Outro", {"intro_outro.outro"}, "intro_outro.outro"},
        {"layout.framing", "Framing", {"layout"}, "layout"},
        {"cleanup.bleeped", "Bleeped words", {"cleanup.censor_words"}, "cleanup.censor_words"},
    };
    return sections;
}

const FormSection* formSection(std::string_view id) {
    // Linear search over sixteen entries; an unknown id gives nullptr.
    for (const FormSection& section : markedFormSections())
        if (section.id == id) return &section;
    return nullptr;
}

std::string formGroup(EditorTool tool) {
    switch (tool) {
    case EditorTool::hook: return "hook";
    case EditorTool::layout: return "layout";
    case EditorTool::brand: return "brand";
    case EditorTool::cleanup: return "cleanup";
    // Any other tool maps to the captions group.
    default: return "captions";
    }
}

// True at the first tested path that differs from the base.
bool sectionChanged(const FormSection& section, const Style& style, const Style* base) {
    for (const std::string& path : section.tests)
        if (isStyleChanged(style, base, path)) return true;
    return false;
}

bool sectionResettable(const FormSection& section, const Style& style, const Style* base) {
    // A null base leaves nothing to reset to, so this is false.
    return base && isStyleChanged(style, base, section.resetPath);
}

bool sectionMarked(const FormSection& section, const Style& style, const Style* base) {
    // For "captions.colours", a changed accent colour alone makes the section changed but not
    // marked, since its reset path is text_color.
    return sectionChanged(section, style, base) && sectionResettable(section, style, base);
}

} // namespace vantrel
