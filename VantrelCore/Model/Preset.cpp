/*
 * Builds the three built-in presets from compact Look rows and reads and writes presets as JSON.
 * make expands one Look into a full Style, so the starters differ only in caption and hook
 * appearance; logo, bumpers, layout and clean-up are the same for all three. starters builds the
 * list once, and bold, clean and minimal hand out references into it by index, so their indices
 * must follow the list's order.
 */
#include "Model/Preset.h"

namespace vantrel {

namespace {
// One row of the starter table: the caption and hook settings that differ between presets. Its
// field order is the order of the braced rows in starters.
struct Look {
    const char* id;
    const char* name;
    const char* summary;
    CaptionStyle::Template captionTemplate;
    const char* captionFont;
    CaptionStyle::Size size;
    const char* textColor;
    const char* highlightColor;
    const char* accentColor;
    CaptionStyle::Position position;
    bool highlight;
    bool uppercase;
    int wordsPerLine;
    HookStyle::Template hookTemplate;
    const char* hookBackground;
    const char* hookText;
    const char* hookColorName;
};

// CaptionStyle is filled by position in declaration order. `highlight` feeds both
// highlightSpokenWord and emphasiseKeywords, colourBySpeaker and emoji stay off, and the four
// speaker colours are fixed. The hook is enabled for 3.0 with one shared font. The logo is off
// with no path, top right, at scale 0.14 and opacity 0.9. Clean-up removes the default fillers,
// leaves pauses in place with a 0.5 threshold, keeps breath and bleeps an empty censor list. Each
// preset comes out built in, with zero episodes started.
Preset make(const Look& look) {
    Style style;
    style.captions = CaptionStyle{true,
                                  look.captionTemplate,
                                  look.captionFont,
                                  look.size,
                                  look.textColor,
                                  look.highlightColor,
                                  look.accentColor,
                                  look.position,
                                  look.highlight,
                                  look.highlight,
                                  false,
                                  {"#FFFFFF", "#7FE3FF", "#FFB4E1", "#C5F07A"},
                                  false,
                                  look.uppercase,
                                  look.wordsPerLine};
    style.hook = HookStyle{true, look.hookTemplate, 3.0, look.hookBackground, look.hookText, "Avenir Next Demi Bold",
                           look.hookColorName};
    style.logo = LogoStyle{false, std::nullopt, LogoStyle::Position::topRight, 0.14, 0.9};
    style.introOutro = IntroOutro{};
    style.layout = LayoutMode::autoLayout;
    style.cleanup = Cleanup{true, Cleanup::defaultFillers(), false, 0.5, true, {}, Cleanup::CensorMode::bleep};
    return Preset{look.id, look.name, look.summary, true, style, 0};
}
} // namespace

// Indices 0, 1 and 2 follow the order of the starters list. The references point into a
// function-local static, so they stay valid for the rest of the run.
const Preset& Preset::bold() { return starters()[0]; }
const Preset& Preset::clean() { return starters()[1]; }
const Preset& Preset::minimal() { return starters()[2]; }

const std::vector<Preset>& Preset::starters() {
    using T = CaptionStyle::Template;
    using S = CaptionStyle::Size;
    using P = CaptionStyle::Position;
    using H = HookStyle::Template;
    // Built once, thread-safely, on first use.
    static const std::vector<Preset> presets{
        make({"bold", "Bold", "Big uppercase captions", T::bold, "Avenir Next Heavy", S::l, "#FFFFFF", "#FFD43B",
              "#000000", P::middle, true, true, 3, H::bar, "#FFD43B", "#111111", "Yellow"}),
        make({"clean", "Clean", "Boxed sentence case", T::clean, "Avenir Next Demi Bold", S::m, "#111111", "#2F6BFF",
              "#FFFFFF", P::lower, true, false, 6, H::card, "#FFFFFF", "#111111", "White"}),
        make({"minimal", "Minimal", "Small and quiet", T::minimal, "Helvetica Neue Medium", S::s, "#FFFFFF",
              "#FFFFFF", "#000000", P::lower, false, false, 7, H::plain, "#000000", "#FFFFFF", "Plain"}),
    };
    return presets;
}

void Preset::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("name", name);
    out.field("summary", summary);
    out.field("builtIn", builtIn);
    out.field("style", style);
    out.field("episodesStarted", episodesStarted);
}

// All six fields go through field<> and none through optionalField. They are listed in declaration
// order for the braced return.
Preset Preset::decode(const JsonReader& in) {
    return {in.field<std::string>("id"),   in.field<std::string>("name"), in.field<std::string>("summary"),
            in.field<bool>("builtIn"),     in.field<Style>("style"),      in.field<int>("episodesStarted")};
}

} // namespace vantrel
