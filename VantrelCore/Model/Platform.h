#pragma once
// The seven publishing platforms and their text limits.

#include "Model/JsonCoding.h"

#include <optional>
#include <string_view>

namespace vantrel {

enum class Platform { youtube, tiktok, instagram, linkedin, x, threads, facebook };

template <>
struct EnumText<Platform> {
    static constexpr std::string_view typeName = "Platform";
    static constexpr std::pair<Platform, std::string_view> cases[] = {
        {Platform::youtube, "youtube"},   {Platform::tiktok, "tiktok"}, {Platform::instagram, "instagram"},
        {Platform::linkedin, "linkedin"}, {Platform::x, "x"},           {Platform::threads, "threads"},
        {Platform::facebook, "facebook"}};
};

// "YouTube Shorts", "TikTok", "Instagram Reels", "LinkedIn", "X", "Threads", "Facebook Reels".
std::string_view displayName(Platform platform);
// Characters (user-perceived) allowed in the caption with its hashtags.
int captionLimit(Platform platform);
int maxHashtags(Platform platform);
// Only YouTube limits titles (100 characters).
std::optional<int> titleLimit(Platform platform);

} // namespace vantrel
