#pragma once
// The writing tab's rules as plain functions: the pages and their counts, the
// rewrite requests, the texts the copy buttons copy, the chapter lines and
// their issue, word and character counts, hashtag edits and the thumbnail
// title suggestions. Pure; counts are of user-perceived characters.

#include "Model/Clip.h"
#include "Model/CopyFile.h"
#include "Model/Platform.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {
// A text of the documents' tables (names, display names) for the views.
inline QString viewText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
} // namespace vantrel

namespace vantrel::WritingRules {

// The tab's pages, in the order of the navigation list.
enum class Item { posts, titles, description, showNotes, chapters, newsletter, thread, thumbnail };
inline constexpr Item items[] = {Item::posts,    Item::titles,     Item::description, Item::showNotes,
                                 Item::chapters, Item::newsletter, Item::thread,      Item::thumbnail};

QString itemKey(Item item);
std::optional<Item> itemFromKey(const QString& key);
QString itemTitle(Item item);
QString itemIcon(Item item);
// The navigation count; none where a page has none and for 0.
std::optional<int> itemCount(Item item, const CopyFile& draft);

// The platforms the posts page has a tab for, in order, with their labels.
inline constexpr Platform postPlatforms[] = {Platform::youtube, Platform::tiktok, Platform::instagram,
                                             Platform::linkedin};
QString postTabLabel(Platform platform);
QString postTabIcon(Platform platform);

// The clip the posts page shows for a stored index that is never clamped;
// -1 without clips. Previous and next wrap around from the stored index.
int shownClip(int clipIndex, int count);
int previousClip(int clipIndex, int count);
int nextClip(int clipIndex, int count);

// The writer's instruction for a first writing, and for a rewrite of one
// document in the creator's words (none when the words are only blanks).
QString writerPrompt();
std::optional<QString> rewritePrompt(const QString& target, const QString& words);
// The document a rewrite on a page names; `clipID` is the shown clip's.
QString rewriteTarget(Item item, Platform platform, const QString& clipID);

// Why "Write posts" starts nothing; none when it may start the writer.
std::optional<QString> writerRefusal(bool hasClips, bool agentRunning, const QString& agentName);

// What the copy buttons copy.
QString postCopyText(const PlatformPost& post);
QString chaptersText(const std::vector<Chapter>& chapters);
QString newsletterCopyText(const EpisodeCopy& episode);
QString threadCopyText(const EpisodeCopy& episode);

// The validator's first chapter finding, its first letter upper-cased.
std::optional<QString> chaptersIssue(const CopyFile& draft, std::optional<double> duration);

// Runs of non-white-space characters; every white space separates.
int wordCount(const QString& text);

// "1,234 / 5,000" in the locale's grouping.
QString countLabel(qint64 count, qint64 limit, const QLocale& locale);
// How a count against its limit looks: over it, close to it (above 90 %), or fine.
enum class CountTone { normal, warning, over };
CountTone countTone(qint64 count, qint64 limit);
QString countToneName(CountTone tone);
QString countAccessibleText(qint64 count, qint64 limit);

// The hashtags after the add field's text is committed: "#" and plain
// blanks trimmed at both ends, lower-cased, appended unless empty or
// already there exactly as stored.
std::vector<std::string> committedHashtags(std::vector<std::string> hashtags, const QString& typed);
// Every entry equal to the tag goes.
std::vector<std::string> withoutHashtag(std::vector<std::string> hashtags, const std::string& tag);
// "X allows 3 hashtags. Remove 1."; none within the limit.
std::optional<QString> hashtagLimitLine(Platform platform, int count);

// Thumbnail titles, then episode titles of at most six words, then clip
// titles of at most five, without repeats that differ only in letter case.
QStringList thumbnailSuggestions(const EpisodeCopy& episode, const std::vector<Clip>& clips);

} // namespace vantrel::WritingRules
