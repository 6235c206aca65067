/*
 * Maps each platform to its display name, caption limit and hashtag limit through one switch, and
 * answers the title limit separately because only YouTube has one.
 */
#include "Model/Platform.h"

namespace vantrel {

namespace {
struct Limits {
    std::string_view name;
    int caption;
    int hashtags;
};

// Every enumerator has a case. The last return only runs for a value outside the enum, such as one
// cast from an out-of-range integer, and gives an empty name and zero limits.
Limits limits(Platform platform) {
    switch (platform) {
    case Platform::youtube: return {"YouTube Shorts", 5000, 15};
    case Platform::tiktok: return {"TikTok", 2200, 10};
    case Platform::instagram: return {"Instagram Reels", 2200, 30};
    case Platform::linkedin: return {"LinkedIn", 3000, 5};
    case Platform::x: return {"X", 280, 3};
    case Platform::threads: return {"Threads", 500, 3};
    case Platform::facebook: return {"Facebook Reels", 2200, 10};
    }
    return {"", 0, 0};
}
} // namespace

std::string_view displayName(Platform platform) { return limits(platform).name; }
int captionLimit(Platform platform) { return limits(platform).caption; }
int maxHashtags(Platform platform) { return limits(platform).hashtags; }
std::optional<int> titleLimit(Platform platform) {
    if (platform == Platform::youtube) return 100;
    return std::nullopt;
}

} // namespace vantrel
