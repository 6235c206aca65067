/*
 * Builds words run by run: the whitespace-separated pieces of each timed run share its time
 * equally, and a run's first piece is appended to the previous word when it is punctuation alone
 * or when the run's text doesn't start with whitespace.
 */
#include "Transcription/RunWords.h"

#include "Transcription/SpeechText.h"

#include <algorithm>

namespace vantrel {

std::vector<RawWord> wordsFromRuns(const std::vector<TimedRun>& runs) {
    std::vector<RawWord> words;
    for (const TimedRun& run : runs) {
        if (!run.range) continue;
        const double start = run.range->start;
        const double end = start + run.range->duration;
        const std::vector<std::string> pieces = SpeechText::splitAtWhitespace(run.text);
        const double share = pieces.empty() ? 0 : (end - start) / double(pieces.size());
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const bool continues =
                SpeechText::isAllPunctuation(pieces[k]) || !SpeechText::startsWithWhitespace(run.text);
            if (k == 0 && continues && !words.empty()) {
                RawWord& previous = words.back();
                previous.text += pieces[k];
                previous.end = std::max(previous.end, end);
                continue;
            }
            // A run "hello world" at 2.0 s lasting 1.0 s gives "hello" 2.0 to 2.5 s and "world"
            // 2.5 to 3.0 s.
            words.push_back(RawWord{pieces[k], start + share * double(k), start + share * double(k + 1),
                                    run.confidence});
        }
    }
    return words;
}

} // namespace vantrel
