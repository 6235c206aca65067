#pragma once
// The publishing platforms and the text limits each one enforces.

#include "Model/JsonCoding.h"

#include <array>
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
        {Platform::facebook, "facebook"},
    };
};

namespace Platforms {
// Every platform, in the order the application lists them.
inline constexpr std::array<Platform, 7> allCases{Platform::youtube, Platform::tiktok,  Platform::instagram,
                                                  Platform::linkedin, Platform::x,     Platform::threads,
                                                  Platform::facebook};

std::string_view displayName(Platform platform);
// Characters allowed in the posted text, hashtags included.
int captionLimit(Platform platform);
int maxHashtags(Platform platform);
// Only YouTube shows a title, and limits it.
std::optional<int> titleLimit(Platform platform);
} // namespace Platforms

} // namespace vantrel
