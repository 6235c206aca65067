/*
 * Reads and edits over one clip's posts in a ScheduleFile, used by the slot editor. Reads work on
 * copies from postsOf. Edits change the schedule in place and return true only when some post
 * changed, which tells the caller to save. Only draft and failed posts take edits. A time or text
 * edit turns a failed post back into a draft and clears its error, so the next send retries it.
 */
#include "Sending/SlotEditorRules.h"

#include "Sending/SendRules.h"
#include "Schedule/ScheduleRules.h"

#include <algorithm>

namespace vantrel::SlotEditorRules {
namespace {

using State = ScheduledPost::State;

// A text edit of a post: a failed one becomes a draft again.
void edited(ScheduledPost& post) {
    if (post.state != State::failed) return;
    post.state = State::draft;
    post.error.reset();
}

// True for a clip with no posts, since all_of over nothing is true. setTime then finds nothing to
// change and returns false.
bool editableClip(const ScheduleFile& schedule, const std::string& clipId) {
    return isEditable(postsOf(schedule, clipId));
}

} // namespace

std::vector<ScheduledPost> postsOf(const ScheduleFile& schedule, const std::string& clipId) {
    std::vector<ScheduledPost> posts;
    for (const auto& post : schedule.posts)
        if (post.clipId == clipId) posts.push_back(post);
    return posts;
}

// All posts must be sendable: a single scheduled or posted post locks the time and the accounts of
// the whole clip.
bool isEditable(const std::vector<ScheduledPost>& posts) {
    return std::all_of(posts.begin(), posts.end(), SendRules::isSendable);
}

// Passes one entry per post, in file order, to sortedPlatforms, which sets the order.
std::vector<Platform> platformsOf(const std::vector<ScheduledPost>& posts) {
    std::vector<Platform> platforms;
    for (const auto& post : posts) platforms.push_back(post.platform);
    return sortedPlatforms(std::move(platforms));
}

// For example, with posts on TikTok and YouTube and the tab on a third platform, the first of the
// sorted pair is shown.
std::optional<Platform> currentPlatform(const std::vector<ScheduledPost>& posts, Platform platformTab) {
    const auto platforms = platformsOf(posts);
    if (platforms.empty()) return std::nullopt;
    if (std::find(platforms.begin(), platforms.end(), platformTab) != platforms.end()) return platformTab;
    return platforms.front();
}

bool takesText(const std::vector<ScheduledPost>& posts, Platform platform) {
    return std::any_of(posts.begin(), posts.end(),
                       [&](const ScheduledPost& post) { return post.platform == platform && SendRules::isSendable(post); });
}

namespace {
// Prefers the first sendable post of the platform, so text that can still be edited is shown.
// Falls back to the first post of any state, and to null when the platform has no post.
const ScheduledPost* shownPost(const std::vector<ScheduledPost>& posts, Platform platform) {
    const ScheduledPost* first = nullptr;
    for (const auto& post : posts) {
        if (post.platform != platform) continue;
        if (SendRules::isSendable(post)) return &post;
        if (!first) first = &post;
    }
    return first;
}
} // namespace

std::optional<QString> shownTitle(const std::vector<ScheduledPost>& posts, Platform platform) {
    const ScheduledPost* post = shownPost(posts, platform);
    if (!post || !post->title) return std::nullopt;
    return QString::fromStdString(*post->title);
}

QString shownCaption(const std::vector<ScheduledPost>& posts, Platform platform) {
    const ScheduledPost* post = shownPost(posts, platform);
    return post ? QString::fromStdString(post->caption) : QString();
}

// The first error in file order, of any state.
std::optional<QString> firstError(const std::vector<ScheduledPost>& posts) {
    for (const auto& post : posts)
        if (post.error) return QString::fromStdString(*post.error);
    return std::nullopt;
}

bool hasAccount(const std::vector<ScheduledPost>& posts, const QString& accountId) {
    const std::string id = accountId.toStdString();
    return std::any_of(posts.begin(), posts.end(), [&](const ScheduledPost& post) { return post.accountId == id; });
}

bool setTime(ScheduleFile& schedule, const std::string& clipId, Date at) {
    if (!editableClip(schedule, clipId)) return false;
    bool changed = false;
    for (auto& post : schedule.posts) {
        if (post.clipId != clipId) continue;
        // A failed post already at this time still counts as changed, so picking the same time
        // again turns it back into a draft.
        if (post.at == at && post.state != State::failed) continue;
        post.at = at;
        edited(post);
        changed = true;
    }
    return changed;
}

bool addAccount(ScheduleFile& schedule, const std::string& clipId, const PublisherAccount& account,
                const QString& provider, const PostText& texts, const QString& postId) {
    const auto posts = postsOf(schedule, clipId);
    // Refuses when the clip has no posts (there is no time to copy), when any of its posts is
    // settled, or when the account already has a post on this clip.
    if (posts.empty() || !isEditable(posts) || hasAccount(posts, account.id)) return false;
    ScheduledPost post;
    post.id = postId.toStdString();
    post.clipId = clipId;
    post.provider = provider.toStdString();
    post.accountId = account.id.toStdString();
    post.accountName = account.name.toStdString();
    post.platform = account.platform;
    post.at = posts.front().at;
    if (texts.title) post.title = texts.title->toStdString();
    post.caption = texts.caption.toStdString();
    post.state = State::draft;
    schedule.posts.push_back(std::move(post));
    return true;
}

bool removeAccount(ScheduleFile& schedule, const std::string& clipId, const QString& accountId) {
    if (!editableClip(schedule, clipId)) return false;
    const std::string id = accountId.toStdString();
    // Removes every post of that account on the clip. Returns false when none matched or the clip
    // has a settled post.
    return std::erase_if(schedule.posts, [&](const ScheduledPost& post) {
               return post.clipId == clipId && post.accountId == id && post.state != State::scheduled &&
                      post.state != State::posted;
           }) > 0;
}

bool setTitle(ScheduleFile& schedule, const std::string& clipId, const QString& text) {
    const std::string title = text.toStdString();
    bool changed = false;
    for (auto& post : schedule.posts) {
        // Settled YouTube posts are skipped rather than blocking the edit, unlike setTime. An
        // equal title on a failed post still counts, which resets it to a draft.
        if (post.clipId != clipId || post.platform != Platform::youtube || !SendRules::isSendable(post)) continue;
        if (post.title == title && post.state == State::draft) continue;
        post.title = title;
        edited(post);
        changed = true;
    }
    return changed;
}

bool setCaption(ScheduleFile& schedule, const std::string& clipId, Platform platform, const QString& text) {
    const std::string caption = text.toStdString();
    bool changed = false;
    for (auto& post : schedule.posts) {
        // Same rule as setTitle, limited to the given platform's sendable posts.
        if (post.clipId != clipId || post.platform != platform || !SendRules::isSendable(post)) continue;
        if (post.caption == caption && post.state == State::draft) continue;
        post.caption = caption;
        edited(post);
        changed = true;
    }
    return changed;
}

bool removeFromSchedule(ScheduleFile& schedule, const std::string& clipId) {
    // Keeps scheduled and posted posts; true when at least one draft or failed post went.
    return std::erase_if(schedule.posts, [&](const ScheduledPost& post) {
               return post.clipId == clipId && SendRules::isSendable(post);
           }) > 0;
}

} // namespace vantrel::SlotEditorRules
