/*
 * Finds where a clip's censored words lie in output time. The clip's span is read from the
 * transcript after the clip's fixes are applied. Words whose normal form matches the style's
 * censor list keep their spans when both ends survive the cuts.
 */
#include "Render/CensorSpans.h"

#include "Model/Clip.h"
#include "Model/TextRules.h"

#include <set>
#include <string>

namespace vantrel {

std::vector<Transcript::Word> clipWords(const Clip& clip, const Transcript& transcript) {
    return transcript.fixed(clip.fixes).wordsIn(clip.span());
}

std::vector<TimeSpan> censorSpans(const std::vector<Transcript::Word>& words, const Cleanup& cleanup,
                                  const CutList& cuts) {
    std::set<std::string> censored;
    for (const std::string& word : cleanup.censorWords) {
        std::string key = wordNormalForm(word);
        // A word of only punctuation would match every dash and ellipsis.
        if (!key.empty()) censored.insert(std::move(key));
    }
    std::vector<TimeSpan> spans;
    if (censored.empty()) return spans;
    for (const Transcript::Word& word : words) {
        if (!censored.contains(wordNormalForm(word.text))) continue;
        const auto from = cuts.outputTime(word.start);
        const auto to = cuts.outputTime(word.end);
        // A word with either end cut away yields no span at all; it is never clipped to the time
        // that was kept.
        if (from && to) spans.push_back({*from, *to});
    }
    return spans;
}

} // namespace vantrel
