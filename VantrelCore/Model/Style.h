/*
 * Describes one episode's look as six plain sections, each with its own JSON coding and defaulted
 * equality. EnumText gives each enum its on-disk spelling. StylePatch addresses these members by
 * path and Preset fills them by position, so renaming, retyping or reordering a member also
 * affects them. Default strings are empty and default numbers zero, so a default-constructed
 * section is not a complete look; Preset supplies full values.
 */
#pragma once
// style.json: the look of one episode — captions, hook, logo, bumpers, layout
// and clean-up. Values are stored as given: nothing is clamped or checked here.

#include "Model/JsonCoding.h"
#include "Model/LayoutMode.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Caption settings. Colours and fonts are free strings that are passed through unchanged.
struct CaptionStyle {
    enum class Template { bold, clean, minimal, karaoke };
    enum class Size { s, m, l, xl };
    enum class Position { lower, middle, upper };

    // Captions default to on, so a section built without values still reports captions as enabled.
    bool enabled = true;
    Template templateKind = Template::bold; // "template" on disk
    std::string font;
    Size size = Size::m;
    std::string textColor;
    std::string highlightColor;
    std::string accentColor;
    Position position = Position::lower;
    // The starter presets set highlightSpokenWord and emphasiseKeywords together, but the two are
    // stored and patched separately.
    bool highlightSpokenWord = false;
    bool emphasiseKeywords = false;
    bool colourBySpeaker = false;
    // Stored as a plain list. Nothing here ties its length to any count of speakers.
    std::vector<std::string> speakerColors;
    bool emoji = false;
    bool uppercase = false;
    // Zero by default. The starter presets use 3, 6 and 7.
    int maxWordsPerLine = 0;
    // Vertical centre as a fraction of the frame height; replaces `position` when present.
    std::optional<double> y{};

    bool operator==(const CaptionStyle&) const = default;
    void encode(JsonWriter& out) const;
    static CaptionStyle decode(const JsonReader& in);
};

// Settings for the hook text. Like captions, it defaults to on.
struct HookStyle {
    enum class Template { bar, card, plain };

    bool enabled = true;
    Template templateKind = Template::bar; // "template" on disk
    // Stored as given. Every starter preset uses 3.0.
    double duration = 0;
    std::string backgroundColor;
    std::string textColor;
    std::string font;
    std::string colorName;
    // Top edge as a fraction of the frame height.
    std::optional<double> y{};

    bool operator==(const HookStyle&) const = default;
    void encode(JsonWriter& out) const;
    static HookStyle decode(const JsonReader& in);
};

// Logo placement. Scale and opacity default to zero, and the starters use 0.14 and 0.9 with no
// path.
struct LogoStyle {
    enum class Position { topLeft, topRight, bottomLeft, bottomRight };

    bool enabled = false;
    // Unset means no logo file is chosen, whatever `enabled` says.
    std::optional<std::string> path{};
    Position position = Position::topRight;
    double scale = 0;
    double opacity = 0;

    bool operator==(const LogoStyle&) const = default;
    void encode(JsonWriter& out) const;
    static LogoStyle decode(const JsonReader& in);
};

// The two bumpers. isEmpty is true only when neither is set, and StylePatch::difference uses it to
// notice that both were removed.
struct IntroOutro {
    std::optional<std::string> intro{};
    std::optional<std::string> outro{};

    bool operator==(const IntroOutro&) const = default;
    bool isEmpty() const { return !intro && !outro; }
    void encode(JsonWriter& out) const;
    static IntroOutro decode(const JsonReader& in);
};

// Clean-up rules for fillers, pauses and censored words.
struct Cleanup {
    enum class CensorMode { bleep, mute };

    // um, uh, erm, you know, like, i mean, sort of
    static const std::vector<std::string>& defaultFillers();

    bool removeFillers = false;
    // The working list for this episode. defaultFillers only supplies the starters' copy, so
    // editing it here leaves the default untouched.
    std::vector<std::string> fillerWords;
    bool removePauses = false;
    double pauseThreshold = 0;
    bool keepBreath = false;
    std::vector<std::string> censorWords;
    // Bleep is the default. The starters also use bleep.
    CensorMode censorMode = CensorMode::bleep;

    bool operator==(const Cleanup&) const = default;
    void encode(JsonWriter& out) const;
    static Cleanup decode(const JsonReader& in);
};

// The whole look of one episode. Its defaulted equality is what StylePatch::difference relies on,
// one member at a time.
struct Style {
    CaptionStyle captions;
    HookStyle hook;
    LogoStyle logo;
    IntroOutro introOutro;
    // Layout defaults to autoLayout, the value every starter preset also uses.
    LayoutMode layout = LayoutMode::autoLayout;
    Cleanup cleanup;

    bool operator==(const Style&) const = default;
    void encode(JsonWriter& out) const;
    static Style decode(const JsonReader& in);
};

// Each case pairs an enumerator with the text used for it. These strings are lower-case words
// matching the enumerator names.
template <>
struct EnumText<CaptionStyle::Template> {
    static constexpr std::string_view typeName = "CaptionStyle.Template";
    static constexpr std::pair<CaptionStyle::Template, std::string_view> cases[] = {
        {CaptionStyle::Template::bold, "bold"},
        {CaptionStyle::Template::clean, "clean"},
        {CaptionStyle::Template::minimal, "minimal"},
        {CaptionStyle::Template::karaoke, "karaoke"}};
};

template <>
struct EnumText<CaptionStyle::Size> {
    static constexpr std::string_view typeName = "CaptionStyle.Size";
    static constexpr std::pair<CaptionStyle::Size, std::string_view> cases[] = {{CaptionStyle::Size::s, "s"},
                                                                                {CaptionStyle::Size::m, "m"},
                                                                                {CaptionStyle::Size::l, "l"},
                                                                                {CaptionStyle::Size::xl, "xl"}};
};

template <>
struct EnumText<CaptionStyle::Position> {
    static constexpr std::string_view typeName = "CaptionStyle.Position";
    static constexpr std::pair<CaptionStyle::Position, std::string_view> cases[] = {
        {CaptionStyle::Position::lower, "lower"},
        {CaptionStyle::Position::middle, "middle"},
        {CaptionStyle::Position::upper, "upper"}};
};

template <>
struct EnumText<HookStyle::Template> {
    static constexpr std::string_view typeName = "HookStyle.Template";
    static constexpr std::pair<HookStyle::Template, std::string_view> cases[] = {
        {HookStyle::Template::bar, "bar"}, {HookStyle::Template::card, "card"}, {HookStyle::Template::plain, "plain"}};
};

template <>
struct EnumText<LogoStyle::Position> {
    static constexpr std::string_view typeName = "LogoStyle.Position";
    // The logo corners are spelled on disk with underscores, unlike the camel-case enumerators, so
    // the text cannot be derived from the names.
    static constexpr std::pair<LogoStyle::Position, std::string_view> cases[] = {
        {LogoStyle::Position::topLeft, "top_left"},
        {LogoStyle::Position::topRight, "top_right"},
        {LogoStyle::Position::bottomLeft, "bottom_left"},
        {LogoStyle::Position::bottomRight, "bottom_right"}};
};

// The two censor modes are written as "bleep" and "mute".
template <>
struct EnumText<Cleanup::CensorMode> {
    static constexpr std::string_view typeName = "Cleanup.CensorMode";
    static constexpr std::pair<Cleanup::CensorMode, std::string_view> cases[] = {
        {Cleanup::CensorMode::bleep, "bleep"}, {Cleanup::CensorMode::mute, "mute"}};
};

} // namespace vantrel
