#pragma once
// What a new post of a clip starts with and how platforms are listed in the
// schedule: the texts from the episode copy or the clip, the platform order
// and each platform's symbol.

#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/Platform.h"
#include "Publishing/PublishingModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel::SlotTexts {

// The copy's post of the clip on the platform when there is one (its title,
// its caption with the hashtags); else, on YouTube only, the clip's title or
// hook as the title, and the clip's hook as the caption; else nothing.
PostText postTexts(const ClipPlan& plan, const std::optional<CopyFile>& copy, const std::string& clipId,
                   Platform platform);
// Platforms compare by their raw values as text: facebook, instagram, linkedin,
// threads, tiktok, x, youtube.
bool platformBefore(Platform a, Platform b);
// The distinct platforms, in that order.
std::vector<Platform> sortedPlatforms(std::vector<Platform> platforms);
// The symbol shown for a platform ("play.rectangle" for YouTube, ...).
QString symbolName(Platform platform);

} // namespace vantrel::SlotTexts
