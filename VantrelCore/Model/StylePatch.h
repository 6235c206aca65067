#pragma once
// A clip's own change to the episode style: 27 optional settings, each
// replacing one style setting when present.

#include "Model/JsonCoding.h"
#include "Model/Style.h"

#include <optional>
#include <string>

namespace vantrel {

// The settings a patch copies straight over the style:
// X(patch field, type, style member path).
#define VANTREL_STYLE_PATCH_PLAIN_FIELDS(X)                                       \
    X(captionTemplate, CaptionStyle::Template, captions.templateKind)             \
    X(captionSize, CaptionStyle::Size, captions.size)                             \
    X(captionPosition, CaptionStyle::Position, captions.position)                 \
    X(captionHighlightColor, std::string, captions.highlightColor)                \
    X(captionTextColor, std::string, captions.textColor)                          \
    X(captionAccentColor, std::string, captions.accentColor)                      \
    X(captionFont, std::string, captions.font)                                    \
    X(captionUppercase, bool, captions.uppercase)                                 \
    X(captionWordsPerLine, int, captions.maxWordsPerLine)                         \
    X(captionHighlightSpokenWord, bool, captions.highlightSpokenWord)             \
    X(captionEmphasiseKeywords, bool, captions.emphasiseKeywords)                 \
    X(captionEmoji, bool, captions.emoji)                                         \
    X(captionColourBySpeaker, bool, captions.colourBySpeaker)                     \
    X(captionsEnabled, bool, captions.enabled)                                    \
    X(hookEnabled, bool, hook.enabled)                                            \
    X(hookTemplate, HookStyle::Template, hook.templateKind)                       \
    X(hookDuration, double, hook.duration)                                        \
    X(hookBackgroundColor, std::string, hook.backgroundColor)                     \
    X(hookTextColor, std::string, hook.textColor)                                 \
    X(hookFont, std::string, hook.font)                                           \
    X(logoEnabled, bool, logo.enabled)                                            \
    X(logoPosition, LogoStyle::Position, logo.position)                           \
    X(removeFillers, bool, cleanup.removeFillers)                                 \
    X(removePauses, bool, cleanup.removePauses)

struct StylePatch {
#define VANTREL_DECLARE_PATCH_FIELD(name, type, member) std::optional<type> name{};
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_DECLARE_PATCH_FIELD)
#undef VANTREL_DECLARE_PATCH_FIELD
    // Set the caption or hook `y` (a patch can set a `y`, never remove one).
    std::optional<double> captionY{};
    std::optional<double> hookY{};
    // false removes both bumpers; true changes nothing.
    std::optional<bool> introOutroEnabled{};

    bool operator==(const StylePatch&) const = default;

    bool isEmpty() const { return changeCount() == 0; }
    int changeCount() const;
    Style applied(const Style& style) const;
    // The patch that turns `base` into `target` in the settings a patch covers.
    static StylePatch difference(const Style& base, const Style& target);

    void encode(JsonWriter& out) const;
    static StylePatch decode(const JsonReader& in);
};

} // namespace vantrel
