#pragma once
// The small records a clip keeps in its lists: layout overrides, text overlays,
// crop overrides, B-roll inserts, emoji cues, story parts and word fixes.

#include "Model/Hashing.h"
#include "Model/JsonCoding.h"
#include "Model/LayoutMode.h"
#include "Model/LayoutPlan.h"
#include "Model/NormRect.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct LayoutOverride {
    double start = 0;
    double end = 0;
    LayoutMode layout = LayoutMode::fill;
    // The speaker a fill layout shows; none when not tied to one speaker.
    std::optional<std::string> speaker{};

    bool operator==(const LayoutOverride&) const = default;
    TimeSpan span() const { return {start, end}; }
    void encode(JsonWriter& out) const;
    static LayoutOverride decode(const JsonReader& in);
};

struct TextOverlay {
    enum class Template { box, plain, outline };

    std::string id{};
    std::string text{};
    double start = 0;
    double end = 0;
    double x = 0;    // centre, share of the output width
    double y = 0;    // centre, share of the output height from the top
    double size = 0; // share of the output width
    Template templateKind = Template::box; // "template" on disk
    std::string textColor{};
    std::string accentColor{};

    bool operator==(const TextOverlay&) const = default;
    TimeSpan span() const { return {start, end}; }
    void encode(JsonWriter& out) const;
    static TextOverlay decode(const JsonReader& in);
};

struct CropOverride {
    struct Point {
        double t = 0;
        double x = 0; // centre of the box, shares of the source frame
        double y = 0;

        bool operator==(const Point&) const = default;
        void encode(JsonWriter& out) const;
        static Point decode(const JsonReader& in);
    };

    double start = 0;
    double end = 0;
    NormRect crop{};
    std::vector<Point> path{};
    bool fit = false;

    bool operator==(const CropOverride&) const = default;
    TimeSpan span() const { return {start, end}; }
    // Without a path one holding key at `start`; with one, a box of the crop's
    // size centred on each point and kept inside the frame, in path order.
    std::vector<CropKey> keys() const;
    void encode(JsonWriter& out) const;
    static CropOverride decode(const JsonReader& in);
};

// Folders a B-roll file may come from besides the episode folder (the user's
// B-roll folder, the application's Brand folder).
using MediaRoots = std::vector<std::filesystem::path>;

struct BRoll {
    enum class Mode { fill, pip, split };

    std::string id{};
    double start = 0;
    double end = 0;
    Mode mode = Mode::fill;
    // Absolute, or relative to the episode folder.
    std::optional<std::string> file{};
    double offset = 0; // position in the footage when the insert begins
    std::optional<std::string> query{};

    bool operator==(const BRoll&) const = default;
    TimeSpan span() const { return {start, end}; }
    // The footage file, or none when there is no file or it lies outside the
    // episode folder and `otherRoots` (after normalising and following links).
    std::optional<std::filesystem::path> url(const std::filesystem::path& episodeFolder,
                                             const MediaRoots& otherRoots = {}) const;
    void encode(JsonWriter& out) const;
    static BRoll decode(const JsonReader& in);
};

struct EmojiCue {
    double at = 0;
    std::string emoji{};

    bool operator==(const EmojiCue&) const = default;
    void encode(JsonWriter& out) const;
    static EmojiCue decode(const JsonReader& in);
};

struct StoryPart {
    double start = 0;
    double end = 0;
    std::optional<std::string> label{};

    bool operator==(const StoryPart&) const = default;
    TimeSpan span() const { return {start, end}; }
    void encode(JsonWriter& out) const;
    static StoryPart decode(const JsonReader& in);
};

// What the transcript words in a span of source time read instead.
struct WordFix {
    double start = 0;
    double end = 0;
    std::string text{}; // words separated by blanks

    bool operator==(const WordFix&) const = default;
    TimeSpan span() const { return {start, end}; }
    // The text split at runs of whitespace.
    std::vector<std::string> words() const;
    // The word's midpoint lies in [start, end] with 1 ms of tolerance.
    bool covers(const Transcript::Word& word) const;
    void encode(JsonWriter& out) const;
    static WordFix decode(const JsonReader& in);
};

// A media path from an agent-written document, resolved only inside the
// episode folder or one of `otherRoots`: lexically normalised and with links
// followed; none when it leaves them. Relative paths start at the episode folder.
std::optional<std::filesystem::path> resolveMediaPath(const std::string& file,
                                                      const std::filesystem::path& episodeFolder,
                                                      const MediaRoots& otherRoots);

template <>
struct EnumText<TextOverlay::Template> {
    static constexpr std::string_view typeName = "TextOverlay.Template";
    static constexpr std::pair<TextOverlay::Template, std::string_view> cases[] = {
        {TextOverlay::Template::box, "box"},
        {TextOverlay::Template::plain, "plain"},
        {TextOverlay::Template::outline, "outline"}};
};

template <>
struct EnumText<BRoll::Mode> {
    static constexpr std::string_view typeName = "BRoll.Mode";
    static constexpr std::pair<BRoll::Mode, std::string_view> cases[] = {
        {BRoll::Mode::fill, "fill"}, {BRoll::Mode::pip, "pip"}, {BRoll::Mode::split, "split"}};
};

} // namespace vantrel

template <>
struct std::hash<vantrel::LayoutOverride> {
    size_t operator()(const vantrel::LayoutOverride& o) const noexcept {
        return vantrel::hashValues(o.start, o.end, o.layout, o.speaker);
    }
};

template <>
struct std::hash<vantrel::TextOverlay> {
    size_t operator()(const vantrel::TextOverlay& t) const noexcept {
        return vantrel::hashValues(t.id, t.text, t.start, t.end, t.x, t.y, t.size, t.templateKind, t.textColor,
                                   t.accentColor);
    }
};

template <>
struct std::hash<vantrel::CropOverride::Point> {
    size_t operator()(const vantrel::CropOverride::Point& p) const noexcept { return vantrel::hashValues(p.t, p.x, p.y); }
};

template <>
struct std::hash<vantrel::CropOverride> {
    size_t operator()(const vantrel::CropOverride& c) const noexcept {
        return vantrel::hashValues(c.start, c.end, c.crop, c.path, c.fit);
    }
};

template <>
struct std::hash<vantrel::BRoll> {
    size_t operator()(const vantrel::BRoll& b) const noexcept {
        return vantrel::hashValues(b.id, b.start, b.end, b.mode, b.file, b.offset, b.query);
    }
};

template <>
struct std::hash<vantrel::EmojiCue> {
    size_t operator()(const vantrel::EmojiCue& e) const noexcept { return vantrel::hashValues(e.at, e.emoji); }
};

template <>
struct std::hash<vantrel::StoryPart> {
    size_t operator()(const vantrel::StoryPart& s) const noexcept {
        return vantrel::hashValues(s.start, s.end, s.label);
    }
};

template <>
struct std::hash<vantrel::WordFix> {
    size_t operator()(const vantrel::WordFix& f) const noexcept { return vantrel::hashValues(f.start, f.end, f.text); }
};
