/*
 * Reads and writes the copy records field by field through JsonReader and JsonWriter, and answers
 * questions about them. EpisodeCopy reads every field with an empty default, while chapters,
 * posts, clip entries and the file itself require their fields, except a post's title. A post's
 * full text joins its caption and hashtags, and isWithinLimits measures that text against the
 * platform's limits from TextRules. Lookups go by clip id, and post() searches the list that
 * posts() returns.
 */
#include "Model/CopyFile.h"

#include "Model/TextRules.h"

namespace vantrel {

void Chapter::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("title", title);
}

// Both fields are required, so a chapter without start or title, or with either null, fails the
// whole read.
Chapter Chapter::decode(const JsonReader& in) { return {in.field<double>("start"), in.field<std::string>("title")}; }

void EpisodeCopy::encode(JsonWriter& out) const {
    out.field("titles", titles);
    out.field("description", description);
    out.field("showNotes", showNotes);
    out.field("chapters", chapters);
    out.field("newsletterSubject", newsletterSubject);
    out.field("newsletter", newsletter);
    out.field("thread", thread);
    out.field("thumbnailTitles", thumbnailTitles);
}

EpisodeCopy EpisodeCopy::decode(const JsonReader& in) {
    using Strings = std::vector<std::string>;
    // Each fallback covers only a missing or null key; a value of the wrong type is still decoded
    // and still fails.
    return {in.field<Strings>("titles", {}),          in.field<std::string>("description", {}),
            in.field<std::string>("showNotes", {}),   in.field<std::vector<Chapter>>("chapters", {}),
            in.field<std::string>("newsletterSubject", {}), in.field<std::string>("newsletter", {}),
            in.field<Strings>("thread", {}),          in.field<Strings>("thumbnailTitles", {})};
}

std::string PlatformPost::fullText() const {
    std::string tags;
    // Tags are joined by single blanks, and each gets a leading "#" when it lacks one: {"ai",
    // "#news"} gives "#ai #news".
    for (size_t i = 0; i < hashtags.size(); ++i) {
        if (i > 0) tags += ' ';
        if (hashtags[i].rfind('#', 0) != 0) tags += '#';
        tags += hashtags[i];
    }
    // With no hashtags the caption stands alone, without the two line feeds.
    if (tags.empty()) return caption;
    return caption + "\n\n" + tags;
}

bool PlatformPost::isWithinLimits() const {
    // The caption limit applies to the full text, so hashtags and their separator count against
    // it.
    if (characterCount(fullText()) > size_t(captionLimit(platform))) return false;
    // A title is checked only when the platform has a title limit and the post has a title; a
    // missing title passes here.
    if (const auto limit = titleLimit(platform); limit && title && characterCount(*title) > size_t(*limit))
        return false;
    return hashtags.size() <= size_t(maxHashtags(platform));
}

void PlatformPost::encode(JsonWriter& out) const {
    out.field("platform", platform);
    // An absent title goes through the optional overload and is left out rather than written as
    // null.
    out.field("title", title);
    out.field("caption", caption);
    out.field("hashtags", hashtags);
}

PlatformPost PlatformPost::decode(const JsonReader& in) {
    return {in.field<Platform>("platform"), in.optionalField<std::string>("title"), in.field<std::string>("caption"),
            in.field<std::vector<std::string>>("hashtags")};
}

void ClipCopy::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("posts", posts);
}

ClipCopy ClipCopy::decode(const JsonReader& in) {
    return {in.field<std::string>("id"), in.field<std::vector<PlatformPost>>("posts")};
}

std::vector<PlatformPost> CopyFile::posts(const std::string& clipId) const {
    // The first entry with the id wins and later duplicates are never reached; its posts are
    // returned by value.
    for (const ClipCopy& entry : clips)
        if (entry.id == clipId) return entry.posts;
    return {};
}

std::optional<PlatformPost> CopyFile::post(const std::string& clipId, Platform platform) const {
    // Only the first post for the platform in that first entry is returned.
    for (const PlatformPost& p : posts(clipId))
        if (p.platform == platform) return p;
    return std::nullopt;
}

void CopyFile::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("episode", episode);
    out.field("clips", clips);
}

CopyFile CopyFile::decode(const JsonReader& in) {
    return {in.field<int>("version"), in.field<EpisodeCopy>("episode"), in.field<std::vector<ClipCopy>>("clips")};
}

} // namespace vantrel
