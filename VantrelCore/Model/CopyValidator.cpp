#include "Model/CopyValidator.h"

#include "Model/TextRules.h"
#include "Model/VantrelJSON.h"

#include <algorithm>
#include <exception>

namespace vantrel::CopyValidator {

namespace {

const std::string contractBroken = "copy.json doesn't match the contract: ";

std::string decodingReason(const DocumentError& error) {
    switch (error.kind()) {
    case DocumentError::Kind::missingKey: return "missing " + error.path();
    case DocumentError::Kind::wrongType: return error.path() + " should be " + error.detail();
    case DocumentError::Kind::corrupted: return error.detail();
    case DocumentError::Kind::null: break;
    }
    return error.what();
}

// Words are runs between plain spaces; doubled spaces make no empty words.
size_t spaceSeparatedWords(const std::string& text) {
    size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c == ' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

std::string count(size_t n) { return std::to_string(n); }

void checkPost(const PlatformPost& post, const std::string& prefix, std::vector<ValidationIssue>& issues) {
    const std::string name(Platforms::displayName(post.platform));
    const size_t length = characterCount(post.fullText());
    const int limit = Platforms::captionLimit(post.platform);
    if (length > size_t(limit))
        issues.push_back(ValidationIssue::error(
            prefix + ".caption", count(length) + " characters with hashtags; " + name + " allows " + count(limit)));
    if (post.platform == Platform::youtube) {
        if (post.title && characterCount(*post.title) > 100)
            issues.push_back(ValidationIssue::error(
                prefix + ".title", count(characterCount(*post.title)) + " characters; YouTube Shorts allows 100"));
        if (!post.title || post.title->empty())
            issues.push_back(ValidationIssue::error(prefix + ".title", "YouTube Shorts needs a title"));
    }
    const int maxTags = Platforms::maxHashtags(post.platform);
    if (post.hashtags.size() > size_t(maxTags))
        issues.push_back(ValidationIssue::error(
            prefix + ".hashtags", count(post.hashtags.size()) + " hashtags; keep " + count(maxTags) + " or fewer"));
    if (std::any_of(post.hashtags.begin(), post.hashtags.end(),
                    [](const std::string& tag) { return tag.find(' ') != std::string::npos; }))
        issues.push_back(ValidationIssue::error(prefix + ".hashtags", "hashtags can't contain spaces"));
    if (trimmedWhitespaceAndNewlines(post.caption).empty())
        issues.push_back(ValidationIssue::error(prefix + ".caption", "is empty"));
}

void checkChapters(const std::vector<Chapter>& chapters, std::optional<double> duration,
                   std::vector<ValidationIssue>& issues) {
    if (chapters.empty()) return;
    if (chapters.front().start != 0)
        issues.push_back(ValidationIssue::error("$.episode.chapters[0].start", "the first chapter must start at 0"));
    if (chapters.size() < 3)
        issues.push_back(ValidationIssue::error("$.episode.chapters", "YouTube needs at least 3 chapters"));
    for (size_t i = 1; i < chapters.size(); ++i)
        if (chapters[i].start - chapters[i - 1].start < 10)
            issues.push_back(ValidationIssue::error("$.episode.chapters[" + count(i) + "].start",
                                                    "chapters must be at least 10 s apart and in order"));
    if (duration && chapters.back().start >= *duration)
        issues.push_back(ValidationIssue::error("$.episode.chapters[" + count(chapters.size() - 1) + "].start",
                                                "is past the end of the episode"));
}

} // namespace

std::vector<ValidationIssue> validate(const CopyFile& copy, const std::optional<std::vector<std::string>>& planClipIds,
                                      std::optional<double> duration) {
    std::vector<ValidationIssue> issues;

    const auto& thumbnailTitles = copy.episode.thumbnailTitles;
    for (size_t j = 0; j < thumbnailTitles.size(); ++j)
        if (size_t words = spaceSeparatedWords(thumbnailTitles[j]); words > 6)
            issues.push_back(ValidationIssue::warning("$.episode.thumbnail_titles[" + count(j) + "]",
                                                      "is " + count(words) + " words; 2 to 5 read best on a thumbnail"));

    for (size_t c = 0; c < copy.clips.size(); ++c) {
        const ClipCopy& entry = copy.clips[c];
        const std::string clipPath = "$.clips[" + count(c) + "]";
        if (planClipIds && std::find(planClipIds->begin(), planClipIds->end(), entry.id) == planClipIds->end())
            issues.push_back(ValidationIssue::error(clipPath + ".id", "no clip " + entry.id + " in clips.json"));
        for (size_t k = 0; k < entry.posts.size(); ++k)
            checkPost(entry.posts[k], clipPath + ".posts[" + count(k) + "]", issues);
    }

    checkChapters(copy.episode.chapters, duration, issues);

    const auto& thread = copy.episode.thread;
    for (size_t s = 0; s < thread.size(); ++s)
        if (size_t length = characterCount(thread[s]); length > 280)
            issues.push_back(ValidationIssue::error("$.episode.thread[" + count(s) + "]",
                                                    count(length) + " characters; X allows 280"));
    return issues;
}

Result validate(std::string_view data, const std::optional<std::vector<std::string>>& planClipIds,
                std::optional<double> duration) {
    try {
        CopyFile copy = VantrelJSON::decode<CopyFile>(data);
        auto issues = validate(copy, planClipIds, duration);
        return {std::move(copy), std::move(issues)};
    } catch (const DocumentError& error) {
        return {std::nullopt, {ValidationIssue::error("$", contractBroken + decodingReason(error))}};
    } catch (const std::exception& error) {
        return {std::nullopt, {ValidationIssue::error("$", contractBroken + error.what())}};
    }
}

} // namespace vantrel::CopyValidator
