#pragma once
// The style settings the editor's setters change, one descriptor table for all
// of them, and the rules that turn "this clip should look like D" into a clip
// patch or an episode style. Every setting named here has a clip patch field
// of the same name.

#include "Model/Clip.h"
#include "Model/Style.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantrel {

// X(field, type): the settings a patch copies straight over the style, then
// the two vertical positions.
#define VANTREL_EDITOR_STYLE_FIELDS(X)                                              \
    X(captionTemplate, CaptionStyle::Template)                                      \
    X(captionSize, CaptionStyle::Size)                                              \
    X(captionPosition, CaptionStyle::Position)                                      \
    X(captionHighlightColor, std::string)                                           \
    X(captionTextColor, std::string)                                                \
    X(captionAccentColor, std::string)                                              \
    X(captionFont, std::string)                                                     \
    X(captionUppercase, bool)                                                       \
    X(captionWordsPerLine, int)                                                     \
    X(captionHighlightSpokenWord, bool)                                             \
    X(captionEmphasiseKeywords, bool)                                               \
    X(captionEmoji, bool)                                                           \
    X(captionColourBySpeaker, bool)                                                 \
    X(captionsEnabled, bool)                                                        \
    X(hookEnabled, bool)                                                            \
    X(hookTemplate, HookStyle::Template)                                            \
    X(hookDuration, double)                                                         \
    X(hookBackgroundColor, std::string)                                             \
    X(hookTextColor, std::string)                                                   \
    X(hookFont, std::string)                                                        \
    X(logoEnabled, bool)                                                            \
    X(logoPosition, LogoStyle::Position)                                            \
    X(removeFillers, bool)                                                          \
    X(removePauses, bool)                                                           \
    X(captionY, double)                                                             \
    X(hookY, double)

enum class StyleField {
#define VANTREL_STYLE_FIELD_CASE(name, type) name,
    VANTREL_EDITOR_STYLE_FIELDS(VANTREL_STYLE_FIELD_CASE)
#undef VANTREL_STYLE_FIELD_CASE
};

using StyleValue = std::variant<bool, int, double, std::string, CaptionStyle::Template, CaptionStyle::Size,
                                CaptionStyle::Position, HookStyle::Template, LogoStyle::Position>;

// How a setting's value is given from the interface: choices by their stored name.
enum class StyleValueKind { flag, whole, number, text, choice };

struct StyleFieldInfo {
    StyleField field;
    std::string_view name; // the patch field's name, e.g. "captionSize"
    StyleValueKind kind;
};

const std::vector<StyleFieldInfo>& styleFields();
const StyleFieldInfo& styleFieldInfo(StyleField field);
std::optional<StyleField> styleFieldNamed(std::string_view name);
// A choice setting's value from its name in style.json ("xl", "top_left"); none for
// another kind of setting or an unknown name.
std::optional<StyleValue> styleChoiceNamed(StyleField field, std::string_view name);

// Writes the value into the style; false (and nothing written) when the value
// is not of the setting's type. A new caption position also removes captions.y.
bool writeStyleField(Style& style, StyleField field, const StyleValue& value);

namespace StyleScope {

// The look the clip should have: its effective style under `episode` with the setting changed.
std::optional<Style> desired(const Clip& clip, const Style& episode, StyleField field, const StyleValue& value);
// The clip with the whole patch recomputed as its difference from `episode` to
// `desired` (no patch when nothing differs).
Clip patchedFor(const Clip& clip, const Style& episode, const Style& desired);

} // namespace StyleScope

} // namespace vantrel
