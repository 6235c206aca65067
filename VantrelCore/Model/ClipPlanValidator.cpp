/*
 * Checks a clip plan and turns each problem into an error or a warning with a JSON path such as
 * "$.clips[2].story[0].end". The string overload decodes first and turns a decoding exception into
 * a single error with no plan. The plan overload checks plan-level fields, then checks each clip
 * in turn, fitted to its story, with helpers for story parts, B-roll, text overlays and speech.
 * Transcript, request and media folders are each optional, and the checks that need one are
 * skipped without it. normalise snaps times to word boundaries and tidies a plan.
 */
#include "Model/ClipPlanValidator.h"
#include "Model/VantrelJSON.h"

#include "Model/TextRules.h"
#include "Support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace vantrel::ClipPlanValidator {

namespace {
using Severity = ValidationIssue::Severity;

// Collects issues in the order they are found. The validator returns them unsorted.
struct Findings {
    std::vector<ValidationIssue> issues;
    void error(std::string path, std::string message) {
        issues.push_back({Severity::error, std::move(path), std::move(message)});
    }
    void warning(std::string path, std::string message) {
        issues.push_back({Severity::warning, std::move(path), std::move(message)});
    }
};

// Builds an indexed path, for example at("$", "clips", 3) gives "$.clips[3]".
std::string at(const std::string& prefix, std::string_view key, size_t index) {
    return prefix + "." + std::string(key) + "[" + std::to_string(index) + "]";
}

// Rounds to three decimals, so 1.23456 becomes 1.235.
double millisecondValue(double x) { return std::round(x * 1000) / 1000; }

bool overlapsAny(double start, double end, const std::vector<TimeSpan>& spans) {
    // Uses strict comparisons, so spans that only touch do not overlap: [0, 5] and [5, 8] give
    // false.
    return std::any_of(spans.begin(), spans.end(), [&](const TimeSpan& s) { return s.start < end && start < s.end; });
}

// A word's text ends with ".", "?" or "!" once closing quotes and brackets are set aside.
bool endsSentence(const std::string& text) {
    std::string t = trimmedWhitespace(text);
    static const std::string_view closers[] = {"\"", "\u201D", "\u2019", ")"};
    // Repeats until nothing changes, because removing one closer or some whitespace can expose
    // another. For example, ` "Done.") ` loses ")", then the quotes, then the blanks, leaving
    // "Done.".
    for (bool changed = true; changed && !t.empty();) {
        changed = false;
        for (std::string_view c : closers) {
            if (t.size() >= c.size() && t.compare(t.size() - c.size(), c.size(), c) == 0) {
                t.erase(t.size() - c.size());
                changed = true;
            }
            // Closers are stripped from the front as well, so a quoted word ends up as the bare
            // word.
            if (t.size() >= c.size() && t.compare(0, c.size(), c) == 0) {
                t.erase(0, c.size());
                changed = true;
            }
        }
        const std::string again = trimmedWhitespace(t);
        if (again != t) {
            t = again;
            changed = true;
        }
    }
    return !t.empty() && (t.back() == '.' || t.back() == '?' || t.back() == '!');
}

void checkStory(const Clip& clip, const std::string& p, double duration, const Transcript* transcript,
                const PlanRequest* request, Findings& f) {
    if (clip.story.size() == 1)
        f.warning(p + ".story", "has one part; a story is 2 to 5 parts, or a plain clip with start and end");
    if (clip.duration() > 180)
        f.warning(p + ".story", "is " + formatFixed(clip.duration(), 0) +
                                    " s long; stories read best under 60 s unless asked for longer");
    for (size_t j = 0; j < clip.story.size(); ++j) {
        const StoryPart& part = clip.story[j];
        const std::string q = at(p, "story", j);
        // A part with a bad or reversed span gets one error and skips every later check, because
        // those checks would measure nonsense. The negated comparison also catches NaN.
        if (!std::isfinite(part.start) || !std::isfinite(part.end) || !(part.end > part.start)) {
            f.error(q, "end must be after start, in seconds");
            continue;
        }
        if (part.start < 0) f.error(q + ".start", "is before the start of the video");
        // The half second of slack allows for a transcript duration that is slightly short.
        if (part.end > duration + 0.5)
            f.error(q + ".end", "is past the end of the video (" + formatFixed(duration, 2) + " s)");
        if (part.end - part.start < 1) f.error(q, "is under 1 s; a part is at least a whole phrase");
        // Each pair is compared once, with the later part. Overlaps of 0.05 s or less are allowed:
        // [10, 20] against [19.96, 30] passes, while [10, 20] against [19, 30] overlaps by 1 s and
        // is an error.
        for (size_t m = j + 1; m < clip.story.size(); ++m) {
            const StoryPart& later = clip.story[m];
            // A later part with a bad span already gets its own error, so it is not measured here.
            if (!(later.end > later.start)) continue;
            if (std::min(part.end, later.end) - std::max(part.start, later.start) > 0.05)
                f.error(q, "overlaps story[" + std::to_string(m) + "]; parts can't share a moment");
        }
        // The timeframe gets one second of slack on each side, so with a timeframe of 60 to 120 a
        // part from 59.5 to 120.8 passes.
        if (request && request->timeframe &&
            !(part.start >= request->timeframe->start - 1 && part.end <= request->timeframe->end + 1))
            f.error(q, "is outside the requested timeframe");
        if (!transcript) continue;

        const auto words = transcript->wordsIn(part.span());
        if (words.empty()) {
            f.error(q, "contains no speech");
            // Skips the boundary and sentence checks, which need at least one word.
            continue;
        }
        if (std::abs(part.start - transcript->snapStart(part.start)) > 0.05)
            f.warning(q + ".start", "not on a word boundary; it will be snapped");
        if (std::abs(part.end - transcript->snapEnd(part.end)) > 0.05)
            f.warning(q + ".end", "not on a word boundary; it will be snapped");

        // The word before the part: the latest one ending by the first word's
        // start. Only words before the first word count, so a first word of
        // 10 ms is never taken for its own predecessor.
        const Transcript::Word& first = words.front();
        const auto& all = transcript->words;
        // k-- > 0 visits the indices below firstWordIndex from high to low and stops at 0 without
        // wrapping round.
        for (size_t k = transcript->firstWordIndex(first.start); k-- > 0;) {
            if (!(all[k].end <= first.start + 0.01)) continue;
            // Only a close predecessor counts: after a gap of half a second or more, the part is
            // taken to start a new sentence. The loop stops at the first word found either way.
            // For example, "so" ending at 12.3 before a first word at 12.5 leaves a 0.2 s gap and
            // gives a warning.
            if (first.start - all[k].end < 0.5 && !endsSentence(all[k].text))
                f.warning(q + ".start", "starts mid-sentence, after \"" + all[k].text +
                                            "\"; start where a sentence starts");
            break;
        }
        if (!endsSentence(words.back().text))
            f.warning(q + ".end", "ends mid-sentence, on \"" + words.back().text +
                                      "\"; end on the last word of a sentence");
        static const std::set<std::string> joiners{"and", "so", "but", "because", "or", "then", "also"};
        // The first part of a story has nothing before it to read on from, so j > 0.
        if (j > 0 && joiners.count(wordNormalForm(first.text)))
            f.warning(q + ".start",
                      "starts with \"" + first.text + "\"; check it reads on from the part before");
    }
}

void checkBRoll(const Clip& clip, const std::string& p, const std::vector<TimeSpan>& spans,
                const MediaFolders* media, Findings& f) {
    std::set<std::string> ids;
    for (size_t k = 0; k < clip.broll.size(); ++k) {
        const BRoll& item = clip.broll[k];
        const std::string q = at(p, "broll", k);
        // An empty id is never inserted because the || stops first, so several empty ids each get
        // their own error without counting as duplicates.
        if (item.id.empty() || !ids.insert(item.id).second) f.error(q + ".id", "is empty or a duplicate");
        if (!(item.end > item.start)) f.error(q + ".end", "must be after start");
        if (!item.file && trimmedWhitespace(item.query.value_or("")).empty())
            f.error(q, "needs a file or a query describing the footage");
        if (!overlapsAny(item.start, item.end, spans)) f.warning(q, "is outside the clip, so it never shows");
        const double length = item.end - item.start;
        // Warns above 8 s and prints the whole seconds, so 9.7 s shows as "9 s".
        if (length > 8)
            f.warning(q, "is " + std::to_string(static_cast<long long>(std::trunc(length))) +
                             " s long; B-roll reads best under 6 s");
        // Footage may only come from the episode folder or the user's own folders.
        if (media && item.file && !item.file->empty() && !item.url(media->episodeFolder, media->otherRoots))
            f.error(q + ".file", "must be inside the episode folder, the B-roll folder or the Brand folder");
    }
}

void checkTexts(const Clip& clip, const std::string& p, const std::vector<TimeSpan>& spans, Findings& f) {
    std::set<std::string> ids;
    for (size_t k = 0; k < clip.texts.size(); ++k) {
        const TextOverlay& text = clip.texts[k];
        const std::string q = at(p, "texts", k);
        if (text.id.empty() || !ids.insert(text.id).second) f.error(q + ".id", "is empty or a duplicate");
        if (trimmedWhitespaceAndNewlines(text.text).empty()) f.error(q + ".text", "is empty");
        if (!(text.end > text.start)) f.error(q + ".end", "must be after start");
        if (!overlapsAny(text.start, text.end, spans)) f.warning(q, "is outside the clip, so it never shows");
        // The negated range checks fail for NaN as well as for out-of-range values.
        if (!(text.x >= 0 && text.x <= 1 && text.y >= 0 && text.y <= 1))
            f.error(q, "x and y are shares of the frame, 0 to 1");
        if (!(text.size >= 0.02 && text.size <= 0.2)) f.error(q + ".size", "is a share of the frame width, 0.02 to 0.2");
    }
}

void checkSpeech(const Clip& clip, const std::string& p, const Transcript& transcript, Findings& f) {
    // Words are compared after the clip's own fixes are applied, so an emphasis word that was
    // corrected is found in its corrected spelling.
    const Transcript fixed = transcript.fixed(clip.fixes);
    std::vector<std::string> normal;
    for (const TimeSpan& span : clip.spans())
        for (const auto& word : fixed.wordsIn(span)) normal.push_back(wordNormalForm(word.text));
    if (normal.empty()) f.error(p, "contains no speech");
    // Padding with blanks lets " word " match a whole word at either end of the text.
    std::string spoken = " ";
    for (const auto& n : normal) spoken += n + " ";
    if (normal.empty()) spoken += " ";
    for (size_t k = 0; k < clip.emphasis.size(); ++k) {
        const std::string n = wordNormalForm(clip.emphasis[k]);
        // An entry that normalises to nothing is skipped and never warned about.
        if (n.empty()) continue;
        if (spoken.find(" " + n + " ") != std::string::npos || spoken.find(n) != std::string::npos) continue;
        f.warning(at(p, "emphasis", k), "\"" + clip.emphasis[k] + "\" is not spoken in this clip");
    }
    // Story clips have their boundaries checked part by part in checkStory. Only plain clips check
    // start and end against the unfixed transcript.
    if (clip.isStory()) return;
    if (std::abs(clip.start - transcript.snapStart(clip.start)) > 0.05)
        f.warning(p + ".start", "not on a word boundary; it will be snapped");
    if (std::abs(clip.end - transcript.snapEnd(clip.end)) > 0.05)
        f.warning(p + ".end", "not on a word boundary; it will be snapped");
}
} // namespace

bool isSafeClipID(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    // Explicit ASCII ranges keep the test independent of locale and reject every non-ASCII byte.
    auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (!alnum(id.front())) return false;
    return std::all_of(id.begin(), id.end(), [&](char c) { return alnum(c) || c == '-' || c == '_'; });
}

std::vector<ValidationIssue> validate(const ClipPlan& plan, const Transcript* transcript, const PlanRequest* request,
                                      const MediaFolders* media) {
    Findings f;
    if (plan.version != 1) f.error("$.version", "must be 1");
    if (plan.clips.empty()) f.error("$.clips", "has no clips");
    // Warns from seven ideas upward and checks each idea after trimming. More than 60 characters
    // gives a warning.
    if (plan.ideas.size() >= 7)
        f.warning("$.ideas", "has " + std::to_string(plan.ideas.size()) + "; the app shows 6, so keep the best 4 to 6");
    for (size_t k = 0; k < plan.ideas.size(); ++k) {
        const std::string idea = trimmedWhitespaceAndNewlines(plan.ideas[k]);
        if (idea.empty())
            f.warning(at("$", "ideas", k), "is empty");
        else if (const size_t n = characterCount(idea); n > 60)
            f.warning(at("$", "ideas", k), "is " + std::to_string(n) + " characters; keep it to 3 to 8 words");
    }

    // Without a transcript the duration is infinite, so no end can be reported as past the end of
    // the video.
    const double duration = transcript ? transcript->duration : std::numeric_limits<double>::infinity();
    std::set<std::string> seen;
    for (size_t i = 0; i < plan.clips.size(); ++i) {
        // The check works on a fitted copy, so the caller's plan is left unchanged.
        Clip clip = plan.clips[i];
        clip.fitToStory();
        const std::string p = at("$", "clips", i);

        if (trimmedWhitespace(clip.id).empty()) {
            f.error(p + ".id", "is empty");
        } else {
            // Only non-blank ids enter the set, so blank ids are reported as empty and not as
            // duplicates.
            if (!seen.insert(clip.id).second) f.error(p + ".id", "duplicate id " + clip.id);
            if (!isSafeClipID(clip.id))
                f.error(p + ".id", "must be 1 to 64 letters, digits, - or _, starting with a letter or digit");
        }
        if (!std::isfinite(clip.start) || !std::isfinite(clip.end)) {
            f.error(p, "start and end must be numbers of seconds");
            // With no usable times, the span, story, overlay and speech checks for this clip are
            // skipped.
            continue;
        }
        if (clip.start < 0) f.error(p + ".start", "is before the start of the video");
        if (!(clip.end > clip.start)) f.error(p + ".end", "must be after start");
        if (clip.end > duration + 0.5)
            f.error(p + ".end", "is past the end of the video (" + formatFixed(duration, 2) + " s)");
        const std::string hook = trimmedWhitespaceAndNewlines(clip.hook);
        if (hook.empty())
            f.error(p + ".hook", "is empty");
        else if (const size_t n = characterCount(hook); n > size_t(maxHookLength))
            f.error(p + ".hook", "is " + std::to_string(n) + " characters; keep it under 90");
        const auto parts = clip.parts();
        if (std::none_of(parts.begin(), parts.end(), [](const ClipPiece& piece) { return !piece.deleted; }))
            f.error(p + ".removed", "deletes every part of the clip");
        if (clip.isStory()) checkStory(clip, p, duration, transcript, request, f);
        const auto spans = clip.spans();
        for (size_t k = 0; k < clip.removed.size(); ++k) {
            const TimeSpan& r = clip.removed[k];
            if (!(r.start < r.end) || !overlapsAny(r.start, r.end, spans))
                f.warning(at(p, "removed", k), "is empty or outside the clip");
        }
        checkBRoll(clip, p, spans, media, f);
        checkTexts(clip, p, spans, f);
        if (clip.hookScore && (*clip.hookScore < 0 || *clip.hookScore > 100))
            f.error(p + ".hook_score", "must be 0 to 100");
        if (request && !clip.isStory()) {
            const double length = clip.duration();
            // Allows 20% under the minimum and 15% over the maximum: a request of 30 to 60 s
            // accepts lengths from 24 to 69 s.
            if (length < 0.8 * request->minLength || length > 1.15 * request->maxLength)
                f.error(p, "is " + formatFixed(length, 1) + " s long; the requested range is " +
                               formatFixed(request->minLength, 0) + " to " + formatFixed(request->maxLength, 0) + " s");
            if (request->timeframe &&
                !(clip.start >= request->timeframe->start - 1 && clip.end <= request->timeframe->end + 1))
                f.error(p, "is outside the requested timeframe");
        }
        // Runs for story clips too, because emphasis is checked across all of the clip's spans.
        if (transcript) checkSpeech(clip, p, *transcript, f);
    }
    return std::move(f.issues);
}

Result validate(std::string_view data, const Transcript* transcript, const PlanRequest* request,
                const MediaFolders* media) {
    try {
        ClipPlan plan = VantrelJSON::decode<ClipPlan>(data);
        auto issues = validate(plan, transcript, request, media);
        return {std::move(plan), std::move(issues)};
    } catch (const DocumentError& error) {
        // A decoding error gives its own path and reason, and any other exception is reported at
        // "$".
        return {std::nullopt, {{Severity::error, error.path(), error.reason()}}};
    } catch (const std::exception& error) {
        return {std::nullopt, {{Severity::error, "$", error.what()}}};
    }
}

ClipPlan normalise(ClipPlan plan, const Transcript& transcript) {
    for (Clip& clip : plan.clips) {
        for (StoryPart& part : clip.story) {
            // Parts are snapped before fitToStory, so fitting sees the snapped part times. The
            // clip bounds are then snapped as well.
            part.start = millisecondValue(transcript.snapStart(part.start));
            part.end = millisecondValue(transcript.snapEnd(part.end));
        }
        clip.fitToStory();
        clip.start = millisecondValue(transcript.snapStart(clip.start));
        clip.end = millisecondValue(transcript.snapEnd(clip.end));
        if (clip.hookScore) clip.hookScore = std::clamp(*clip.hookScore, 0, 100);
        clip.hook = trimmedWhitespaceAndNewlines(clip.hook);
    }
    return plan;
}

} // namespace vantrel::ClipPlanValidator
