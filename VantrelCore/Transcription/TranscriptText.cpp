/*
 * Renders a transcript as text. timestamp formats a time from its two-decimal rounding, and render
 * walks the words in order, starting a stamped line whenever the speaker changes and noting long
 * gaps inline.
 */
#include "Transcription/TranscriptText.h"

#include "Support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel::TranscriptText {

namespace {

constexpr double longestUnnotedGap = 1.0;

std::string twoDigits(long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

} // namespace

std::string timestamp(double seconds) {
    // The negated test also sends NaN to 0, and the upper clamp keeps the hundredths inside long
    // long.
    if (!(seconds > 0)) seconds = 0;
    seconds = std::min(seconds, 1e12);
    // Hundredths rounded as the two-decimal text would round them, then split,
    // so the seconds never read 60.
    const std::string fixed = formatFixed(seconds, 2);
    // Example: 3725.5 gives "3725.50", which is 372550 hundredths, so 1 hour and 2 minutes with
    // 550 hundredths left over, giving "1:02:05.50".
    const long long hundredths = std::stoll(fixed.substr(0, fixed.size() - 3)) * 100 + std::stoll(fixed.substr(fixed.size() - 2));
    const long long whole = hundredths / 100;
    const long long hours = whole / 3600;
    const long long minutes = whole % 3600 / 60;
    const long long rest = hundredths - (hours * 3600 + minutes * 60) * 100;
    const std::string secondsText = twoDigits(rest / 100) + "." + twoDigits(rest % 100);
    if (whole < 3600) return twoDigits(minutes) + ":" + secondsText;
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + secondsText;
}

std::string render(const Transcript& transcript, const std::optional<TimeSpan>& span) {
    const std::vector<Transcript::Word> selected = span ? transcript.wordsIn(*span) : std::vector<Transcript::Word>{};
    // words refers either to the local copy of the words in span or to the transcript's own list.
    const std::vector<Transcript::Word>& words = span ? selected : transcript.words;

    std::string text;
    std::optional<std::string> runSpeaker;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& word = words[i];
        if (i > 0) {
            const double gap = word.start - words[i - 1].end;
            // The note ends the line it follows, before any line break. Overlapping words give a
            // negative gap and no note.
            if (gap >= longestUnnotedGap) text += " (pause " + formatFixed(gap, 1) + " s)";
        }
        // Words with no speaker form runs of their own and print as "?".
        if (i == 0 || word.speaker != runSpeaker) {
            if (i > 0) text += "\n";
            runSpeaker = word.speaker;
            text += "[" + timestamp(word.start) + "] " + word.speaker.value_or("?") + ": " + word.text;
        } else {
            text += " " + word.text;
        }
    }
    return text;
}

} // namespace vantrel::TranscriptText
