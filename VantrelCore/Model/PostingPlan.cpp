/*
 * Writes and reads posting-plan.json one named field at a time through JsonWriter and JsonReader.
 * Both decoders return braced initialisers, so the values must follow the members' declaration
 * order.
 */
#include "Model/PostingPlan.h"

namespace vantrel {

void PostingPlan::Post::encode(JsonWriter& out) const {
    out.field("clip", clip);
    out.field("day", day);
    out.field("time", time);
    out.field("platforms", platforms);
    out.field("note", note);
}

// Only note is read through optionalField. Day is an offset in days, and time stays the written
// string, so nothing here checks or parses it.
PostingPlan::Post PostingPlan::Post::decode(const JsonReader& in) {
    return {in.field<std::string>("clip"), in.field<int>("day"), in.field<std::string>("time"),
            in.field<std::vector<Platform>>("platforms"), in.optionalField<std::string>("note")};
}

void PostingPlan::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("startDate", startDate);
    out.field("posts", posts);
}

PostingPlan PostingPlan::decode(const JsonReader& in) {
    return {in.field<int>("version"), in.field<std::string>("startDate"), in.field<std::vector<Post>>("posts")};
}

} // namespace vantrel
