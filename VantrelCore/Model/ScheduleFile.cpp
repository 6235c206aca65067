/*
 * Reads and writes schedule.json: each ScheduledPost as one flat JSON object, and the file as a
 * version plus its list of posts. The post decoder assigns member by member into a default post,
 * so member order does not matter there. The file decoder uses a braced return and depends on it.
 */
#include "Model/ScheduleFile.h"

namespace vantrel {

void ScheduledPost::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("clipId", clipId);
    out.field("provider", provider);
    out.field("accountId", accountId);
    out.field("accountName", accountName);
    out.field("platform", platform);
    out.field("at", at);
    out.field("title", title);
    out.field("caption", caption);
    out.field("state", state);
    out.field("providerPostId", providerPostId);
    out.field("mediaId", mediaId);
    out.field("error", error);
    out.field("postUrl", postUrl);
}

// Five members go through optionalField: title, providerPostId, mediaId, error and postUrl. The
// other nine, including platform, at and state, are read with field<>.
ScheduledPost ScheduledPost::decode(const JsonReader& in) {
    ScheduledPost p;
    p.id = in.field<std::string>("id");
    p.clipId = in.field<std::string>("clipId");
    p.provider = in.field<std::string>("provider");
    p.accountId = in.field<std::string>("accountId");
    p.accountName = in.field<std::string>("accountName");
    p.platform = in.field<Platform>("platform");
    p.at = in.field<Date>("at");
    p.title = in.optionalField<std::string>("title");
    p.caption = in.field<std::string>("caption");
    p.state = in.field<State>("state");
    p.providerPostId = in.optionalField<std::string>("providerPostId");
    p.mediaId = in.optionalField<std::string>("mediaId");
    p.error = in.optionalField<std::string>("error");
    p.postUrl = in.optionalField<std::string>("postUrl");
    return p;
}

void ScheduleFile::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("posts", posts);
}

// Version and posts are in declaration order, as the braced return requires.
ScheduleFile ScheduleFile::decode(const JsonReader& in) {
    return {in.field<int>("version"), in.field<std::vector<ScheduledPost>>("posts")};
}

} // namespace vantrel
