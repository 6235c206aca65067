/*
 * Checks copy records against platform limits, the clip plan and the episode length, turning each
 * problem into a ValidationIssue whose JSON path is built by at(). The text overload decodes the
 * document first and turns any exception into one error at "$" with no copy; otherwise it returns
 * the decoded copy with the record check's findings. The record check appends in a fixed order:
 * thumbnail title warnings, then per-clip and per-post errors, then chapter errors, then thread
 * errors. The plan and duration checks run only when those are given.
 */
#include "Model/CopyValidator.h"

#include "Model/TextRules.h"
#include "Model/VantrelJSON.h"

#include <algorithm>

namespace vantrel::CopyValidator {

namespace {
using Severity = ValidationIssue::Severity;

// Example: at("$", "clips", 2) gives "$.clips[2]".
std::string at(const std::string& prefix, std::string_view key, size_t index) {
    return prefix + "." + std::string(key) + "[" + std::to_string(index) + "]";
}

// Runs of characters between U+0020 blanks.
size_t blankSeparatedWords(const std::string& text) {
    // Only the blank separates words; tabs and line feeds don't, so "big  news" counts 2 and
    // "big\nnews" counts 1.
    size_t count = 0;
    bool inWord = false;
    for (char c : text) {
        if (c == ' ')
            inWord = false;
        else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

// A missing key names its full path and a wrong type adds the expected name; null falls through to
// what(), which holds the path and the reason.
std::string contractReason(const DocumentError& error) {
    switch (error.kind()) {
    case DocumentError::Kind::missingKey: return "missing " + error.path();
    case DocumentError::Kind::wrongType: return error.path() + " should be " + error.detail();
    case DocumentError::Kind::corrupted: return error.detail();
    case DocumentError::Kind::null: break;
    }
    return error.what();
}
} // namespace

std::vector<ValidationIssue> validate(const CopyFile& copy, const ClipPlan* plan, std::optional<double> duration) {
    std::vector<ValidationIssue> issues;
    auto error = [&](std::string path, std::string message) {
        issues.push_back({Severity::error, std::move(path), std::move(message)});
    };

    const auto& titles = copy.episode.thumbnailTitles;
    // Warns only above six words: a six-word title gives nothing, seven gives a warning. The key
    // is spelled as it is on disk.
    for (size_t j = 0; j < titles.size(); ++j)
        if (const size_t n = blankSeparatedWords(titles[j]); n > 6)
            issues.push_back({Severity::warning, at("$.episode", "thumbnail_titles", j),
                              "is " + std::to_string(n) + " words; 2 to 5 read best on a thumbnail"});

    for (size_t c = 0; c < copy.clips.size(); ++c) {
        const ClipCopy& entry = copy.clips[c];
        const std::string entryPath = at("$", "clips", c);
        // Runs only with a plan; an id that the plan's clip lookup doesn't find is an error on
        // that entry's id.
        if (plan && !plan->clip(entry.id)) error(entryPath + ".id", "no clip " + entry.id + " in clips.json");
        for (size_t k = 0; k < entry.posts.size(); ++k) {
            const PlatformPost& post = entry.posts[k];
            const std::string prefix = at(entryPath, "posts", k);
            // Counted on fullText, the same text that isWithinLimits measures, so hashtags count.
            const size_t length = characterCount(post.fullText());
            if (length > size_t(captionLimit(post.platform)))
                error(prefix + ".caption", std::to_string(length) + " characters with hashtags; " +
                                               std::string(displayName(post.platform)) + " allows " +
                                               std::to_string(captionLimit(post.platform)));
            if (post.platform == Platform::youtube) {
                if (post.title && characterCount(*post.title) > 100)
                    error(prefix + ".title",
                          std::to_string(characterCount(*post.title)) + " characters; YouTube Shorts allows 100");
                // A missing or empty title is an error; a title of only blanks passes this check.
                if (!post.title || post.title->empty()) error(prefix + ".title", "YouTube Shorts needs a title");
            }
            if (post.hashtags.size() > size_t(maxHashtags(post.platform)))
                error(prefix + ".hashtags", std::to_string(post.hashtags.size()) + " hashtags; keep " +
                                                std::to_string(maxHashtags(post.platform)) + " or fewer");
            // One error per post, however many of its tags contain a blank.
            if (std::any_of(post.hashtags.begin(), post.hashtags.end(),
                            [](const std::string& tag) { return tag.find(' ') != std::string::npos; }))
                error(prefix + ".hashtags", "hashtags can't contain spaces");
            // Hashtags don't count here: only the caption, trimmed of whitespace and line feeds,
            // is tested.
            if (trimmedWhitespaceAndNewlines(post.caption).empty()) error(prefix + ".caption", "is empty");
        }
    }

    const auto& chapters = copy.episode.chapters;
    // An episode without chapters passes; the rules below apply only once any are given.
    if (!chapters.empty()) {
        if (chapters[0].start != 0) error("$.episode.chapters[0].start", "the first chapter must start at 0");
        if (chapters.size() < 3) error("$.episode.chapters", "YouTube needs at least 3 chapters");
        // The negated comparison also flags NaN starts, and out-of-order starts give a negative
        // gap. Example: starts 0, 5, 20 flag chapters[1] only, since 5 − 0 < 10 and 20 − 5 ≥ 10.
        for (size_t i = 1; i < chapters.size(); ++i)
            if (!(chapters[i].start - chapters[i - 1].start >= 10))
                error(at("$.episode", "chapters", i) + ".start", "chapters must be at least 10 s apart and in order");
        // With a duration of 600, a last start of 600 is already past the end.
        if (duration && chapters.back().start >= *duration)
            error(at("$.episode", "chapters", chapters.size() - 1) + ".start", "is past the end of the episode");
    }

    const auto& thread = copy.episode.thread;
    for (size_t s = 0; s < thread.size(); ++s)
        if (const size_t n = characterCount(thread[s]); n > 280)
            error(at("$.episode", "thread", s), std::to_string(n) + " characters; X allows 280");
    return issues;
}

Result validate(std::string_view data, const ClipPlan* plan, std::optional<double> duration) {
    static const std::string lead = "copy.json doesn't match the contract: ";
    try {
        CopyFile copy = VantrelJSON::decode<CopyFile>(data);
        auto issues = validate(copy, plan, duration);
        return {std::move(copy), std::move(issues)};
    } catch (const DocumentError& error) {
        // A decoding failure yields no copy and exactly one issue, so no record checks run.
        return {std::nullopt, {{Severity::error, "$", lead + contractReason(error)}}};
    } catch (const std::exception& error) {
        return {std::nullopt, {{Severity::error, "$", lead + error.what()}}};
    }
}

} // namespace vantrel::CopyValidator
