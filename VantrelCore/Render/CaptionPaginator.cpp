/*
 * Builds a clip's caption pages in output time from its transcript words, and writes pages as SRT
 * text. Each word in the clip's source range is mapped through the cut list, dropped when its
 * midpoint was cut away, and tagged with the clip span it lies near. Its display text is then
 * trimmed, censored and cased, and it gets an emoji and an emphasis flag. Words sorted by output
 * start fill pages in turn. A page closes on a long pause, a speaker change, too long a run, a
 * full line, a new span or a sentence end, and then lingers briefly.
 */
#include "Render/CaptionPaginator.h"

#include "Model/Clip.h"
#include "Model/TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

namespace vantrel::CaptionPaginator {

namespace {

// The shortest a word may last in output seconds, and the half-width placed around its midpoint
// when one of its ends was cut away.
constexpr double wordSlack = 0.05;
// A pause longer than this, from one word's end to the next word's start, opens a new page.
constexpr double pageGap = 0.6;
// The longest a page may run, from its first word's start to the end of the word about to join it.
constexpr double pageLength = 2.6;
// How far outside a source span a word's midpoint may lie and still count as part of that span.
constexpr double storyReach = 0.7;
constexpr double emojiReach = 0.15;
constexpr double linger = 0.5;

// Strips , . ; : ! ? and the straight and curly double quotes from both ends.
std::string withoutEdgePunctuation(const std::string& text) {
    static const std::u32string marks = U",.;:!?\"\u201C\u201D";
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    int32_t from = 0, to = u.length();
    auto isMark = [&](int32_t index) { return marks.find(char32_t(u.char32At(index))) != std::u32string::npos; };
    while (from < to && isMark(from)) from = u.moveIndex32(from, 1);
    while (to > from && isMark(u.moveIndex32(to, -1))) to = u.moveIndex32(to, -1);
    std::string out;
    u.tempSubStringBetween(from, to).toUTF8String(out);
    return out;
}

// First character (grapheme cluster) and the number of characters.
std::pair<std::string, std::size_t> firstCharacter(const std::string& text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // When ICU can't make a character iterator, the first byte and the byte length are returned,
    // so a multi-byte text is counted in bytes.
    if (U_FAILURE(status) || !it) return {text.substr(0, 1), text.size()};
    it->setText(u);
    const int32_t firstEnd = it->next();
    // The first next() gives the end of the first grapheme, and each later break adds one more, so
    // an "e" followed by a combining accent counts as one character.
    std::size_t count = firstEnd == icu::BreakIterator::DONE ? 0 : 1;
    while (it->next() != icu::BreakIterator::DONE) ++count;
    std::string first;
    u.tempSubStringBetween(0, firstEnd == icu::BreakIterator::DONE ? 0 : firstEnd).toUTF8String(first);
    return {first, count};
}

std::string uppercased(const std::string& text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool endsSentence(const std::string& text) {
    // Only the last byte is checked, so a quote or bracket after the full stop does not end a
    // sentence.
    return !text.empty() && (text.back() == '.' || text.back() == '?' || text.back() == '!');
}

struct Candidate {
    const Transcript::Word* word;
    double outStart;
    double outEnd;
    std::size_t part;
};

} // namespace

std::vector<CaptionPage> pages(const Paging& clip, const Style& style, const Transcript& transcript,
                               const CutList& cuts) {
    const CaptionStyle& captions = style.captions;
    std::set<std::string> emphasisKeys;
    // Each word of every emphasis phrase becomes its own key, so that word is emphasised wherever
    // it appears, not only inside the phrase.
    for (const auto& phrase : clip.emphasis)
        for (const auto& piece : splitAtSpaces(phrase)) emphasisKeys.insert(wordNormalForm(piece));
    std::set<std::string> censorKeys;
    for (const auto& entry : style.cleanup.censorWords) censorKeys.insert(wordNormalForm(entry));
    const std::size_t limit = std::size_t(std::max(captions.maxWordsPerLine, 1));

    const auto words = transcript.wordsIn({clip.start, clip.end});
    std::vector<Candidate> candidates;
    for (const auto& word : words) {
        const double mid = (word.start + word.end) * 0.5;
        const auto midOut = cuts.outputTime(mid);
        // A word whose midpoint was cut away is dropped, even if one of its ends survived.
        if (!midOut) continue;
        const double outStart = cuts.outputTime(word.start).value_or(*midOut - wordSlack);
        // Example: a word from 10.0 to 10.4 s whose end was cut, with its midpoint 10.2 mapping to
        // 3.1, gets an output end of 3.15, which is then raised to at least its start plus 0.05.
        double outEnd = cuts.outputTime(word.end).value_or(*midOut + wordSlack);
        outEnd = std::max(outEnd, outStart + wordSlack);
        std::size_t part = 0;
        for (std::size_t i = 0; i < clip.spans.size(); ++i)
            if (clip.spans[i].start - storyReach <= mid && mid < clip.spans[i].end + storyReach) {
                part = i;
                break;
            }
        candidates.push_back({&word, outStart, outEnd, part});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.outStart < b.outStart; });

    const bool stripPunctuation = captions.templateKind == CaptionStyle::Template::bold ||
                                  captions.templateKind == CaptionStyle::Template::karaoke;
    std::vector<CaptionPage> result;
    std::vector<CaptionWord> open;
    auto close = [&] {
        if (open.empty()) return;
        result.push_back({open, open.front().start, open.back().end});
        open.clear();
    };
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        const Transcript::Word& source = *candidate.word;
        const std::string key = wordNormalForm(source.text);
        std::string text = trimmedWhitespace(source.text);
        if (stripPunctuation) text = withoutEdgePunctuation(text);
        if (censorKeys.count(key) && !text.empty()) {
            const auto [first, count] = firstCharacter(text);
            // The first character is kept and at least two stars follow it: "damn" becomes "d***",
            // and "ok" becomes "o**".
            text = first + std::string(std::max<std::size_t>(count > 0 ? count - 1 : 0, 2), '*');
        }
        if (captions.uppercase) text = uppercased(text);
        std::optional<std::string> emoji;
        if (captions.emoji)
            for (const auto& [at, glyph] : clip.emoji)
                if (std::abs(at - source.start) < emojiReach) {
                    emoji = glyph;
                    break;
                }
        const bool emphasised = captions.emphasiseKeywords && emphasisKeys.count(key);
        CaptionWord next{text, candidate.outStart, candidate.outEnd, source.speaker, emphasised, emoji};

        if (!open.empty()) {
            const CaptionWord& last = open.back();
            const bool gap = next.start - last.end > pageGap;
            const bool speakerChange = next.speaker != last.speaker;
            const bool tooLong = next.end - open.front().start > pageLength;
            // With a limit of 3, the words a b c d give the pages "a b c" and "d".
            const bool full = open.size() >= limit;
            const bool newPart = i > 0 && candidate.part != candidates[i - 1].part;
            if (gap || speakerChange || tooLong || full || newPart) close();
        }
        open.push_back(std::move(next));
        // This reads the raw source text, so punctuation stripped for display still ends a page.
        if (endsSentence(source.text)) close();
    }
    close();

    for (std::size_t i = 0; i < result.size(); ++i) {
        const double next = i + 1 < result.size() ? result[i + 1].start : cuts.duration();
        // Example: a page that ends at 4.0 before one that starts at 4.3 now ends at 4.3; if the
        // next page starts at 5.0 instead, it ends at 4.5. The last page is capped at the cut
        // list's duration.
        result[i].end = std::min(result[i].end + linger, next);
    }
    return result;
}

std::string srtTime(double seconds) {
    if (std::isnan(seconds) || seconds < 0) seconds = 0;
    // Beyond any real clip; keeps the millisecond count inside 64 bits.
    seconds = std::min(seconds, 1e12);
    // Example: 3725.5 s gives 3725500 ms and prints as 01:02:05,500; 100 hours or more print with
    // more than two hour digits.
    const std::int64_t ms = std::llround(seconds * 1000);
    const std::int64_t hours = ms / 3'600'000;
    const std::int64_t minutes = ms / 60'000 - hours * 60;
    const std::int64_t secs = ms / 1000 - (ms / 60'000) * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 ",%03" PRId64, hours, minutes, secs,
                  ms % 1000);
    return text;
}

std::string srt(const std::vector<CaptionPage>& pages) {
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Entries are numbered from 1 and separated by a blank line; no pages give an empty
        // string.
        if (i > 0) out += '\n';
        out += std::to_string(i + 1) + '\n' + srtTime(pages[i].start) + " --> " + srtTime(pages[i].end) + '\n' +
               pages[i].text() + '\n';
    }
    return out;
}



std::vector<CaptionPage> pages(const Clip& clip, const Style& style, const Transcript& transcript,
                               const CutList& cuts) {
    Paging paging{clip.start, clip.end, clip.emphasis, {}, clip.spans()};
    for (const auto& cue : clip.emoji) paging.emoji.emplace_back(cue.at, cue.emoji);
    // The clip's fixes are applied before paging, so word texts and times are the corrected ones.
    return pages(paging, style, transcript.fixed(clip.fixes), cuts);
}

} // namespace vantrel::CaptionPaginator
