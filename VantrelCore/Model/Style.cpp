/*
 * Turns each style section into JSON and back, one key per member, and codes Style by calling the
 * six section coders in turn. Only the caption and hook y, the logo path and the two bumpers are
 * read with optionalField; every other key goes through field<>. Keys match member names except
 * templateKind, which is stored as "template". defaultFillers builds its list once as a
 * function-local static and returns it by reference.
 */
#include "Model/Style.h"

namespace vantrel {

void CaptionStyle::encode(JsonWriter& out) const {
    out.field("enabled", enabled);
    out.field("template", templateKind);
    out.field("font", font);
    out.field("size", size);
    out.field("textColor", textColor);
    out.field("highlightColor", highlightColor);
    out.field("accentColor", accentColor);
    out.field("position", position);
    out.field("highlightSpokenWord", highlightSpokenWord);
    out.field("emphasiseKeywords", emphasiseKeywords);
    out.field("colourBySpeaker", colourBySpeaker);
    out.field("speakerColors", speakerColors);
    out.field("emoji", emoji);
    out.field("uppercase", uppercase);
    out.field("maxWordsPerLine", maxWordsPerLine);
    out.field("y", y);
}

// Reads member by member into a default CaptionStyle, so member order does not matter here. When y
// is absent it stays unset, and `position` then places the captions.
CaptionStyle CaptionStyle::decode(const JsonReader& in) {
    CaptionStyle s;
    s.enabled = in.field<bool>("enabled");
    s.templateKind = in.field<Template>("template");
    s.font = in.field<std::string>("font");
    s.size = in.field<Size>("size");
    s.textColor = in.field<std::string>("textColor");
    s.highlightColor = in.field<std::string>("highlightColor");
    s.accentColor = in.field<std::string>("accentColor");
    s.position = in.field<Position>("position");
    s.highlightSpokenWord = in.field<bool>("highlightSpokenWord");
    s.emphasiseKeywords = in.field<bool>("emphasiseKeywords");
    s.colourBySpeaker = in.field<bool>("colourBySpeaker");
    s.speakerColors = in.field<std::vector<std::string>>("speakerColors");
    s.emoji = in.field<bool>("emoji");
    s.uppercase = in.field<bool>("uppercase");
    s.maxWordsPerLine = in.field<int>("maxWordsPerLine");
    s.y = in.optionalField<double>("y");
    return s;
}

void HookStyle::encode(JsonWriter& out) const {
    out.field("enabled", enabled);
    out.field("template", templateKind);
    out.field("duration", duration);
    out.field("backgroundColor", backgroundColor);
    out.field("textColor", textColor);
    out.field("font", font);
    out.field("colorName", colorName);
    out.field("y", y);
}

// Like captions, the hook decodes member by member, with y as its only optional key.
HookStyle HookStyle::decode(const JsonReader& in) {
    HookStyle s;
    s.enabled = in.field<bool>("enabled");
    s.templateKind = in.field<Template>("template");
    s.duration = in.field<double>("duration");
    s.backgroundColor = in.field<std::string>("backgroundColor");
    s.textColor = in.field<std::string>("textColor");
    s.font = in.field<std::string>("font");
    s.colorName = in.field<std::string>("colorName");
    s.y = in.optionalField<double>("y");
    return s;
}

void LogoStyle::encode(JsonWriter& out) const {
    out.field("enabled", enabled);
    out.field("path", path);
    out.field("position", position);
    out.field("scale", scale);
    out.field("opacity", opacity);
}

// From here on the decoders return braced initialisers, so they depend on each struct's
// declaration order. Here that order is enabled, path, position, scale, opacity.
LogoStyle LogoStyle::decode(const JsonReader& in) {
    return {in.field<bool>("enabled"), in.optionalField<std::string>("path"), in.field<Position>("position"),
            in.field<double>("scale"), in.field<double>("opacity")};
}

void IntroOutro::encode(JsonWriter& out) const {
    out.field("intro", intro);
    out.field("outro", outro);
}

// Either bumper may be missing on its own. When both are missing the result is empty by isEmpty.
IntroOutro IntroOutro::decode(const JsonReader& in) {
    return {in.optionalField<std::string>("intro"), in.optionalField<std::string>("outro")};
}

// The list mixes single words with two-word phrases such as "you know". Preset's make copies it
// into every built-in preset's clean-up.
const std::vector<std::string>& Cleanup::defaultFillers() {
    static const std::vector<std::string> fillers{"um", "uh", "erm", "you know", "like", "i mean", "sort of"};
    return fillers;
}

void Cleanup::encode(JsonWriter& out) const {
    out.field("removeFillers", removeFillers);
    out.field("fillerWords", fillerWords);
    out.field("removePauses", removePauses);
    out.field("pauseThreshold", pauseThreshold);
    out.field("keepBreath", keepBreath);
    out.field("censorWords", censorWords);
    out.field("censorMode", censorMode);
}

// Both word lists are read as given, in their stored order, with nothing deduplicated or
// lower-cased here.
Cleanup Cleanup::decode(const JsonReader& in) {
    return {in.field<bool>("removeFillers"),   in.field<std::vector<std::string>>("fillerWords"),
            in.field<bool>("removePauses"),    in.field<double>("pauseThreshold"),
            in.field<bool>("keepBreath"),      in.field<std::vector<std::string>>("censorWords"),
            in.field<CensorMode>("censorMode")};
}

void Style::encode(JsonWriter& out) const {
    out.field("captions", captions);
    out.field("hook", hook);
    out.field("logo", logo);
    out.field("introOutro", introOutro);
    out.field("layout", layout);
    out.field("cleanup", cleanup);
}

// Each section decodes through its own decoder, in the order captions, hook, logo, introOutro,
// layout, cleanup that Style declares.
Style Style::decode(const JsonReader& in) {
    return {in.field<CaptionStyle>("captions"), in.field<HookStyle>("hook"),
            in.field<LogoStyle>("logo"),        in.field<IntroOutro>("introOutro"),
            in.field<LayoutMode>("layout"),     in.field<Cleanup>("cleanup")};
}

} // namespace vantrel
