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

ScheduledPost ScheduledPost::decode(const JsonReader& in) {
    ScheduledPost post;
    post.id = in.field<std::string>("id");
    post.clipId = in.field<std::string>("clipId");
    post.provider = in.field<std::string>("provider");
    post.accountId = in.field<std::string>("accountId");
    post.accountName = in.field<std::string>("accountName");
    post.platform = in.field<Platform>("platform");
    post.at = in.field<Date>("at");
    post.title = in.optionalField<std::string>("title");
    post.caption = in.field<std::string>("caption");
    post.state = in.field<State>("state");
    post.providerPostId = in.optionalField<std::string>("providerPostId");
    post.mediaId = in.optionalField<std::string>("mediaId");
    post.error = in.optionalField<std::string>("error");
    post.postUrl = in.optionalField<std::string>("postUrl");
    return post;
}

void ScheduleFile::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("posts", posts);
}

ScheduleFile ScheduleFile::decode(const JsonReader& in) {
    return {in.field<int>("version"), in.field<std::vector<ScheduledPost>>("posts")};
}

} // namespace vantrel
