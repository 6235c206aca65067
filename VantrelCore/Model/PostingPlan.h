#pragma once
// posting-plan.json: the agent's suggestion of which clip to post on which day,
// at what time, on which platforms. Only read here; the schedule tab turns it
// into calendar entries and checks the dates and times itself.

#include "Model/JsonCoding.h"
#include "Model/Platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct PostingPlan {
    struct Post {
        std::string clip;
        // Days after the start date; 0 is the start date itself.
        std::int64_t day = 0;
        // "18:30".
        std::string time;
        std::vector<Platform> platforms;
        std::optional<std::string> note{};

        bool operator==(const Post&) const = default;
        void encode(JsonWriter& out) const;
        static Post decode(const JsonReader& in);
    };

    int version = 1;
    // "yyyy-MM-dd", kept as written.
    std::string startDate;
    std::vector<Post> posts;

    bool operator==(const PostingPlan&) const = default;
    void encode(JsonWriter& out) const;
    static PostingPlan decode(const JsonReader& in);
};

} // namespace vantrel
