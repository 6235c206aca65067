/*
 * Gives a new post of a clip its starting texts, taking the episode copy over the clip plan. It
 * also puts platforms in one fixed order by their raw text, without repeats, and names each
 * platform's symbol.
 */
#include "Sending/SlotTexts.h"

#include <algorithm>

namespace vantrel::SlotTexts {

PostText postTexts(const ClipPlan& plan, const std::optional<CopyFile>& copy, const std::string& clipId,
                   Platform platform) {
    // Without a copy file, or without a post for this clip and platform in it, post stays empty
    // and the clip's own fields are used instead.
    const auto post = copy ? copy->post(clipId, platform) : std::nullopt;
    const auto clip = plan.clip(clipId);
    PostText texts;
    if (post && post->title)
        texts.title = QString::fromStdString(*post->title);
    else if (platform == Platform::youtube && clip)
        texts.title = QString::fromStdString(clip->displayTitle());
    // Example: with no copy, a TikTok clip gets no title and its hook as the caption. A copy post
    // without a title on YouTube gets the clip's display title and the post's full text.
    if (post)
        texts.caption = QString::fromStdString(post->fullText());
    else if (clip)
        texts.caption = QString::fromStdString(clip->hook);
    return texts;
}

bool platformBefore(Platform a, Platform b) { return enumText(a) < enumText(b); }

std::vector<Platform> sortedPlatforms(std::vector<Platform> platforms) {
    std::sort(platforms.begin(), platforms.end(), platformBefore);
    // std::unique drops only neighbouring repeats, so it relies on the sort before it.
    platforms.erase(std::unique(platforms.begin(), platforms.end()), platforms.end());
    return platforms;
}

QString symbolName(Platform platform) {
    switch (platform) {
    case Platform::youtube: return QStringLiteral("play.rectangle");
    case Platform::tiktok: return QStringLiteral("music.note");
    case Platform::instagram: return QStringLiteral("camera");
    case Platform::linkedin: return QStringLiteral("briefcase");
    case Platform::x: return QStringLiteral("xmark");
    case Platform::threads: return QStringLiteral("at");
    case Platform::facebook: return QStringLiteral("f.square");
    }
    return {};
}

} // namespace vantrel::SlotTexts
