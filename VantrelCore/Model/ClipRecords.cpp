/*
 * Reads and writes a clip's small list records as JSON fields, and turns a crop override into crop
 * keys. resolveMediaPath confines B-roll and other media paths to the episode folder and the extra
 * roots, checking the lexical path first and the link-resolved real path second. BRoll::url passes
 * its file through that check.
 */
#include "Model/ClipRecords.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace vantrel {

void LayoutOverride::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("end", end);
    out.field("layout", layout);
    out.field("speaker", speaker);
}

LayoutOverride LayoutOverride::decode(const JsonReader& in) {
    return {in.field<double>("start"), in.field<double>("end"), in.field<LayoutMode>("layout"),
            in.optionalField<std::string>("speaker")};
}

void TextOverlay::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("text", text);
    out.field("start", start);
    out.field("end", end);
    out.field("x", x);
    out.field("y", y);
    out.field("size", size);
    out.field("template", templateKind);
    out.field("textColor", textColor);
    out.field("accentColor", accentColor);
}

TextOverlay TextOverlay::decode(const JsonReader& in) {
    return {in.field<std::string>("id"),       in.field<std::string>("text"), in.field<double>("start"),
            in.field<double>("end"),           in.field<double>("x"),         in.field<double>("y"),
            in.field<double>("size"),          in.field<Template>("template"), in.field<std::string>("textColor"),
            in.field<std::string>("accentColor")};
}

void CropOverride::Point::encode(JsonWriter& out) const {
    out.field("t", t);
    out.field("x", x);
    out.field("y", y);
}

CropOverride::Point CropOverride::Point::decode(const JsonReader& in) {
    return {in.field<double>("t"), in.field<double>("x"), in.field<double>("y")};
}

std::vector<CropKey> CropOverride::keys() const {
    // Without a path there is one key at start holding the whole crop, with its flag set to true.
    // Path keys set it to false.
    if (path.empty()) return {{start, crop, true}};
    // max(NaN, 0) must give 0, which std::max does not promise.
    auto atLeastZero = [](double v) { return std::isnan(v) || v < 0 ? 0.0 : v; };
    std::vector<CropKey> result;
    result.reserve(path.size());
    for (const Point& point : path) {
        // Turns each centre into a top-left corner and clamps it into the frame. With w = 0.5, x =
        // 0.9 gives 0.65 and is capped at 0.5, x = 0.1 gives -0.15 and is raised to 0, and a NaN x
        // gives 0.
        const double x = std::min(atLeastZero(point.x - crop.w / 2), 1 - crop.w);
        const double y = std::min(atLeastZero(point.y - crop.h / 2), 1 - crop.h);
        result.push_back({point.t, {x, y, crop.w, crop.h}, false});
    }
    return result;
}

void CropOverride::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("end", end);
    out.field("crop", crop);
    out.field("path", path);
    // fit is written only when true, and decode defaults it to false, so the document looks the
    // same either way.
    if (fit) out.field("fit", fit);
}

CropOverride CropOverride::decode(const JsonReader& in) {
    return {in.field<double>("start"), in.field<double>("end"), in.field<NormRect>("crop"),
            in.field<std::vector<Point>>("path", {}), in.field<bool>("fit", false)};
}

namespace {
// `path` lies inside `root` (both already normal).
bool isInside(const fs::path& path, const fs::path& root) {
    // Compares component by component, so /a/bc is not inside /a/b. The path needs at least one
    // component beyond the root, so the root itself is not inside it.
    if (root.empty()) return false;
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return p != path.end();
}

fs::path normalRoot(const fs::path& root) { return root.lexically_normal(); }
} // namespace

std::optional<fs::path> resolveMediaPath(const std::string& file, const fs::path& episodeFolder,
                                         const MediaRoots& otherRoots) {
    // A NUL byte would cut the name short in file-system calls, so such a path is refused.
    if (file.empty() || file.find('\0') != std::string::npos) return std::nullopt;
    // The episode folder is always first, because relative paths are joined onto it. Empty extra
    // roots are dropped.
    std::vector<fs::path> roots{normalRoot(fs::absolute(episodeFolder))};
    for (const fs::path& root : otherRoots)
        if (!root.empty()) roots.push_back(normalRoot(fs::absolute(root)));

    const fs::path given(file);
    const fs::path lexical = (given.is_absolute() ? given : roots.front() / given).lexically_normal();
    // This lexical test rejects paths that use ".." to climb out, such as "../other/x.mp4", before
    // the disk is touched.
    if (std::none_of(roots.begin(), roots.end(), [&](const fs::path& r) { return isInside(lexical, r); }))
        return std::nullopt;

    // Links may lead elsewhere: compare the real locations too.
    std::error_code error;
    // weakly_canonical follows links in the parts of the path that exist, so a link inside a root
    // that points elsewhere fails the second check.
    const fs::path real = fs::weakly_canonical(lexical, error);
    if (error) return std::nullopt;
    for (const fs::path& root : roots) {
        // A root that cannot be resolved is skipped, and the other roots are still tried.
        const fs::path realRoot = fs::weakly_canonical(root, error);
        // The resolved real path is returned, not the path as written.
        if (!error && isInside(real, realRoot)) return real;
    }
    return std::nullopt;
}

std::optional<fs::path> BRoll::url(const fs::path& episodeFolder, const MediaRoots& otherRoots) const {
    // A missing or empty file name gives none without touching the disk.
    if (!file || file->empty()) return std::nullopt;
    return resolveMediaPath(*file, episodeFolder, otherRoots);
}

void BRoll::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("start", start);
    out.field("end", end);
    out.field("mode", mode);
    out.field("file", file);
    out.field("offset", offset);
    out.field("query", query);
}

BRoll BRoll::decode(const JsonReader& in) {
    // file and query are optional and read back as absent when missing. Every other field must be
    // present.
    return {in.field<std::string>("id"),            in.field<double>("start"), in.field<double>("end"),
            in.field<Mode>("mode"),                 in.optionalField<std::string>("file"),
            in.field<double>("offset"),             in.optionalField<std::string>("query")};
}

void EmojiCue::encode(JsonWriter& out) const {
    out.field("at", at);
    out.field("emoji", emoji);
}

EmojiCue EmojiCue::decode(const JsonReader& in) { return {in.field<double>("at"), in.field<std::string>("emoji")}; }

void StoryPart::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("end", end);
    out.field("label", label);
}

StoryPart StoryPart::decode(const JsonReader& in) {
    return {in.field<double>("start"), in.field<double>("end"), in.optionalField<std::string>("label")};
}

void WordFix::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("end", end);
    out.field("text", text);
}

WordFix WordFix::decode(const JsonReader& in) {
    return {in.field<double>("start"), in.field<double>("end"), in.field<std::string>("text")};
}

} // namespace vantrel
