/*
 * Pure helpers behind the writing tab. A static table maps each page to its key, title and icon.
 * The other functions derive counts, tab labels, clip navigation, writer prompts, copy-button
 * texts, validation messages, count tones and hashtag edits from the copy values passed in.
 * Nothing is cached between calls: the tab model calls these with its current draft, page,
 * platform and clip index.
 */
#include "Writing/WritingRules.h"

#include "Kit/TimeLabels.h"
#include "Model/CopyValidator.h"
#include "Model/TextRules.h"
#include "Pipeline/AgentPrompts.h"

#include <algorithm>
#include <set>

namespace vantrel::WritingRules {

namespace {

// One row per page. The key is the string the views and setItem use to name a page.
struct ItemRow {
    Item item;
    const char* key;
    const char* title;
    const char* icon;
};

// Rows are listed in enum order, so row() can index by the enum's integer value. Reordering one
// without the other mixes up keys, titles and icons.
constexpr ItemRow itemRows[] = {
    {Item::posts, "posts", "Clip posts", "text.bubble"},
    {Item::titles, "titles", "Titles", "textformat.size"},
    {Item::description, "description", "Description", "text.alignleft"},
    {Item::showNotes, "showNotes", "Show notes", "doc.text"},
    {Item::chapters, "chapters", "Chapters", "list.number"},
    {Item::newsletter, "newsletter", "Newsletter", "envelope"},
    {Item::thread, "thread", "X thread", "number"},
    {Item::thumbnail, "thumbnail", "Thumbnail", "photo"},
};

const ItemRow& row(Item item) { return itemRows[int(item)]; }

QString text(const std::string& value) { return QString::fromStdString(value); }

} // namespace

QString itemKey(Item item) { return QString::fromLatin1(row(item).key); }

// A linear search over the eight rows; an unknown key yields none.
std::optional<Item> itemFromKey(const QString& key) {
    for (const ItemRow& each : itemRows)
        if (key == QLatin1String(each.key)) return each.item;
    return std::nullopt;
}

QString itemTitle(Item item) { return QString::fromLatin1(row(item).title); }
QString itemIcon(Item item) { return QString::fromLatin1(row(item).icon); }

std::optional<int> itemCount(Item item, const CopyFile& draft) {
    int count = 0;
    switch (item) {
    case Item::posts:
        // Counts clips that have at least one post, not the posts themselves: two clips with three
        // posts each give 2.
        count = int(std::count_if(draft.clips.begin(), draft.clips.end(),
                                  [](const ClipCopy& clip) { return !clip.posts.empty(); }));
        break;
    case Item::titles: count = int(draft.episode.titles.size()); break;
    case Item::chapters: count = int(draft.episode.chapters.size()); break;
    case Item::thread: count = int(draft.episode.thread.size()); break;
    case Item::thumbnail: count = int(draft.episode.thumbnailTitles.size()); break;
    // Description, show notes and newsletter are single texts, so they show no count.
    default: return std::nullopt;
    }
    if (count == 0) return std::nullopt;
    return count;
}

QString postTabLabel(Platform platform) {
    // The tab is narrow: Instagram's reels go without their suffix here.
    if (platform == Platform::instagram) return QStringLiteral("Instagram");
    return viewText(displayName(platform));
}

QString postTabIcon(Platform platform) {
    switch (platform) {
    case Platform::youtube: return QStringLiteral("play.rectangle");
    case Platform::tiktok: return QStringLiteral("music.note");
    case Platform::instagram: return QStringLiteral("camera");
    case Platform::linkedin: return QStringLiteral("briefcase");
    default: return {};
    }
}

// Clamps rather than wraps: a stored 7 with 3 clips shows index 2, and a negative index shows
// index 0.
int shownClip(int clipIndex, int count) {
    if (count <= 0) return -1;
    return std::clamp(clipIndex, 0, count - 1);
}

namespace {
// The second modulo turns C++'s negative remainders positive. For value -1 and count 3, -1 % 3 is
// -1, plus 3 is 2, and 2 % 3 is 2.
int wrapped(long long value, int count) { return int(((value % count) + count) % count); }
} // namespace

int previousClip(int clipIndex, int count) {
    if (count <= 0) return clipIndex;
    // Adding count - 1 instead of subtracting 1 keeps the sum nonnegative for nonnegative indexes,
    // so 0 with 4 clips gives 3. The long long keeps clipIndex + count from overflowing int.
    return wrapped(static_cast<long long>(clipIndex) + count - 1, count);
}

int nextClip(int clipIndex, int count) {
    if (count <= 0) return clipIndex;
    return wrapped(static_cast<long long>(clipIndex) + 1, count);
}

QString writerPrompt() { return AgentPrompts::writeCopy(); }

std::optional<QString> rewritePrompt(const QString& target, const QString& words) {
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // For example, target "chapters" and words "  shorter " give the request "Rewrite the
    // chapters: shorter", which is quoted after the writer prompt.
    const QString request = QStringLiteral("Rewrite the ") + target + QStringLiteral(": ") + trimmed;
    return writerPrompt() + QStringLiteral(" The creator asked: \"") + request +
           QStringLiteral("\". Change only what that asks for.");
}

QString rewriteTarget(Item item, Platform platform, const QString& clipID) {
    switch (item) {
    case Item::posts:
        return viewText(displayName(platform)) + QStringLiteral(" post for clip ") + clipID;
    case Item::titles: return QStringLiteral("episode titles");
    case Item::description: return QStringLiteral("episode description");
    case Item::showNotes: return QStringLiteral("show notes");
    case Item::chapters: return QStringLiteral("chapters");
    case Item::newsletter: return QStringLiteral("newsletter");
    case Item::thread: return QStringLiteral("X thread");
    case Item::thumbnail: return QStringLiteral("thumbnail titles");
    }
    // Reached only for a value outside the enumerators, which gets an empty target.
    return {};
}

std::optional<QString> writerRefusal(bool hasClips, bool agentRunning, const QString& agentName) {
    // Checked first, so without clips a busy agent is not reported.
    if (!hasClips) return QStringLiteral("Find clips first; the posts are written for them.");
    if (agentRunning) return agentName + QStringLiteral(" is busy. Try again when it's done.");
    return std::nullopt;
}

QString postCopyText(const PlatformPost& post) {
    const QString full = text(post.fullText());
    // A post with a title copies as the title, a blank line, then the full text; without a title,
    // only the full text is copied.
    if (!post.title) return full;
    return text(*post.title) + QStringLiteral("\n\n") + full;
}

QString chaptersText(const std::vector<Chapter>& chapters) {
    QStringList lines;
    for (const Chapter& chapter : chapters)
        lines << durationLabel(chapter.start) + QLatin1Char(' ') + text(chapter.title);
    return lines.join(QLatin1Char('\n'));
}

QString newsletterCopyText(const EpisodeCopy& episode) {
    return text(episode.newsletterSubject) + QStringLiteral("\n\n") + text(episode.newsletter);
}

QString threadCopyText(const EpisodeCopy& episode) {
    QStringList posts;
    for (const std::string& post : episode.thread) posts << text(post);
    return posts.join(QStringLiteral("\n\n"));
}

std::optional<QString> chaptersIssue(const CopyFile& draft, std::optional<double> duration) {
    for (const ValidationIssue& issue : CopyValidator::validate(draft, nullptr, duration)) {
        // Only issues whose path contains "chapters" count, and the first match ends the loop.
        if (issue.path.find("chapters") == std::string::npos) continue;
        QString message = text(issue.message);
        // Replaces only the first character, so "start must be 0" becomes "Start must be 0". An
        // empty message is returned empty.
        if (!message.isEmpty()) message.replace(0, 1, message.left(1).toUpper());
        return message;
    }
    return std::nullopt;
}

int wordCount(const QString& value) {
    int count = 0;
    bool inWord = false;
    for (QChar c : value) {
        const bool space = c.isSpace();
        // A word starts at each non-space character that follows a space or opens the text, so "
        // a  bc " counts 2.
        if (!space && !inWord) ++count;
        inWord = !space;
    }
    return count;
}

QString countLabel(qint64 count, qint64 limit, const QLocale& locale) {
    return locale.toString(count) + QStringLiteral(" / ") + locale.toString(limit);
}

CountTone countTone(qint64 count, qint64 limit) {
    if (count > limit) return CountTone::over;
    // Compared as doubles so that 0.9 × limit need not be whole. With limit 280, a count of 252 is
    // normal, 253 is warning and 281 is over.
    if (double(count) > 0.9 * double(limit)) return CountTone::warning;
    return CountTone::normal;
}

QString countToneName(CountTone tone) {
    switch (tone) {
    case CountTone::over: return QStringLiteral("over");
    case CountTone::warning: return QStringLiteral("warning");
    case CountTone::normal: break;
    }
    return QStringLiteral("normal");
}

QString countAccessibleText(qint64 count, qint64 limit) {
    if (count > limit)
        return QStringLiteral("%1 characters, over the %2 limit").arg(count).arg(limit);
    return QStringLiteral("%1 of %2 characters").arg(count).arg(limit);
}

std::vector<std::string> committedHashtags(std::vector<std::string> hashtags, const QString& typed) {
    std::string tag = typed.toStdString();
    // Only '#' and the plain space are stripped, so a tab or other white space at either end stays
    // in the tag.
    const auto trims = [](char c) { return c == '#' || c == ' '; };
    while (!tag.empty() && trims(tag.front())) tag.erase(tag.begin());
    while (!tag.empty() && trims(tag.back())) tag.pop_back();
    tag = lowercased(tag);
    // The duplicate test runs after lower-casing. Typing "#AI " next to a stored "ai" adds
    // nothing, while a stored "AI" does not match, so "ai" is added.
    if (!tag.empty() && std::find(hashtags.begin(), hashtags.end(), tag) == hashtags.end())
        hashtags.push_back(std::move(tag));
    return hashtags;
}

std::vector<std::string> withoutHashtag(std::vector<std::string> hashtags, const std::string& tag) {
    std::erase(hashtags, tag);
    return hashtags;
}

std::optional<QString> hashtagLimitLine(Platform platform, int count) {
    const int limit = maxHashtags(platform);
    if (count <= limit) return std::nullopt;
    // Built only when over the limit; for example, 5 tags where 3 are allowed asks to remove 2.
    return QStringLiteral("%1 allows %2 hashtags. Remove %3.")
        .arg(viewText(displayName(platform)))
        .arg(limit)
        .arg(count - limit);
}

QStringList thumbnailSuggestions(const EpisodeCopy& episode, const std::vector<Clip>& clips) {
    std::vector<std::string> found(episode.thumbnailTitles.begin(), episode.thumbnailTitles.end());
    for (const std::string& title : episode.titles)
        if (splitAtSpaces(title).size() <= 6) found.push_back(title);
    for (const Clip& clip : clips)
        if (clip.title && splitAtSpaces(*clip.title).size() <= 5) found.push_back(*clip.title);
    QStringList out;
    std::set<std::string> seen;
    for (const std::string& title : found)
        if (seen.insert(lowercased(title)).second) out << text(title);
    return out;
}

} // namespace vantrel::WritingRules
