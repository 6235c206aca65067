#include "Model/CopyFile.h"

#include "Model/TextRules.h"

namespace vantrel {

void Chapter::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("title", title);
}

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
    using Texts = std::vector<std::string>;
    EpisodeCopy copy;
    copy.titles = in.field<Texts>("titles", {});
    copy.description = in.field<std::string>("description", {});
    copy.showNotes = in.field<std::string>("showNotes", {});
    copy.chapters = in.field<std::vector<Chapter>>("chapters", {});
    copy.newsletterSubject = in.field<std::string>("newsletterSubject", {});
    copy.newsletter = in.field<std::string>("newsletter", {});
    copy.thread = in.field<Texts>("thread", {});
    copy.thumbnailTitles = in.field<Texts>("thumbnailTitles", {});
    return copy;
}

std::string PlatformPost::fullText() const {
    std::string tags;
    for (size_t i = 0; i < hashtags.size(); ++i) {
        if (i > 0) tags += ' ';
        if (!hashtags[i].starts_with('#')) tags += '#';
        tags += hashtags[i];
    }
    if (tags.empty()) return caption;
    return caption + "\n\n" + tags;
}

bool PlatformPost::isWithinLimits() const {
    if (characterCount(fullText()) > size_t(Platforms::captionLimit(platform))) return false;
    if (auto limit = Platforms::titleLimit(platform); limit && title && characterCount(*title) > size_t(*limit))
        return false;
    return hashtags.size() <= size_t(Platforms::maxHashtags(platform));
}

void PlatformPost::encode(JsonWriter& out) const {
    out.field("platform", platform);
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

const std::vector<PlatformPost>& CopyFile::posts(const std::string& clipId) const {
    static const std::vector<PlatformPost> none;
    for (const auto& clip : clips)
        if (clip.id == clipId) return clip.posts;
    return none;
}

std::optional<PlatformPost> CopyFile::post(const std::string& clipId, Platform platform) const {
    for (const auto& post : posts(clipId))
        if (post.platform == platform) return post;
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
