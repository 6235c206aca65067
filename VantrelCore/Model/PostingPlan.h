#pragma once
// posting-plan.json: the agent's suggestion of when to post which clip where.

#include "Model/JsonCoding.h"
#include "Model/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct PostingPlan {
    struct Post {
        std::string clip{};
        int day = 0;          // days after the start date
        std::string time{};   // "18:30", as written
        std::vector<Platform> platforms{};
        std::optional<std::string> note{};

        bool operator==(const Post&) const = default;
        void encode(JsonWriter& out) const;
        static Post decode(const JsonReader& in);
    };

    int version = 1;
    std::string startDate{}; // "yyyy-MM-dd", as written
    std::vector<Post> posts{};

    bool operator==(const PostingPlan&) const = default;
    void encode(JsonWriter& out) const;
    static PostingPlan decode(const JsonReader& in);
};

} // namespace vantrel
