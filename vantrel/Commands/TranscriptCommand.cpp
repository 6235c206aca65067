/*
 * Prints the transcript words between --start and --end, grouped into lines that each begin and
 * end on word edges. Words overlapping the range are kept whole. They are then split at speaker
 * changes, sentence ends, pauses of a second or more, and runs of 24 words. Each line shows start,
 * end, speaker and the words.
 */
#include "Commands/Commands.h"

#include "CommandLine.h"
#include "EpisodeFiles.h"
#include "Model/Transcript.h"
#include "Project/ProjectFolder.h"
#include "SecondsText.h"

#include <ostream>

namespace vantrel::engine {

namespace {

// A line ends at a change of speaker, a sentence end or a pause, so each
// line's start and end are usable clip edges; long runs are broken too.
constexpr size_t maxWordsPerLine = 24;
// A gap of exactly 1.0 s between two words already breaks the line.
constexpr double pauseBreak = 1.0;

const CommandSpec& spec() {
    static const CommandSpec spec{
        "transcript",
        "[<folder>] --start <s> --end <e>",
        "The words between two times: one line per sentence or speaker turn, \"<start> <end> <speaker>: <words>\",\n"
        "start and end on word edges. A minute at a time reads well.",
        {{"start", "s", "from this time (seconds)"},
         {"end", "e", "up to this time (seconds)"},
         {"folder", "folder", "the episode folder (default: the current folder)"}},
        0,
        1};
    return spec;
}

bool endsSentence(const std::string& text) {
    // Closing quotes and brackets are skipped first, so `said."` ends a sentence and `Mr` does
    // not. A text made only of those characters does not end one.
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        if (*c == '"' || *c == '\'' || *c == ')') continue;
        return *c == '.' || *c == '?' || *c == '!';
    }
    return false;
}

} // namespace

int transcriptCommand(const Arguments& arguments, std::ostream& out, std::ostream&) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    const double start = line.requiredTime("start");
    const double end = line.requiredTime("end");
    if (end <= start) throw UsageError("--end must be after --start.");
    const ProjectFolder folder(line.folder(0));

    requireDocument(folder.transcriptFile());
    const Transcript transcript = folder.loadTranscript();
    // A known duration refuses a start at or past it. An end past it is allowed and simply finds
    // fewer words.
    if (transcript.duration > 0 && start >= transcript.duration)
        throw UsageError("--start " + secondsText(start) + " is past the end of the video (" +
                         secondsText(transcript.duration) + " s).");

    // Every word that overlaps the range, whole: the edges stay word edges.
    std::vector<const Transcript::Word*> words;
    for (const auto& word : transcript.words)
        if (word.end > start && word.start < end) words.push_back(&word);
    // An empty range is not an error: the message goes to `out` with status 0.
    if (words.empty()) {
        out << "(no words between " << secondsText(start) << " and " << secondsText(end) << ")\n";
        return 0;
    }

    size_t first = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const auto& word = *words[i];
        const bool last = i + 1 == words.size();
        // `last` is tested first so words[i + 1] is never read past the end. The word count `i + 1
        // - first` caps each line at 24 words.
        const bool lineEnds = last || words[i + 1]->speaker != word.speaker || endsSentence(word.text) ||
                              words[i + 1]->start - word.end >= pauseBreak || i + 1 - first >= maxWordsPerLine;
        if (!lineEnds) continue;
        out << secondsText(words[first]->start) << ' ' << secondsText(word.end) << ' '
            << words[first]->speaker.value_or("-") << ':';
        for (size_t k = first; k <= i; ++k) out << ' ' << words[k]->text;
        out << '\n';
        // The next line starts right after this one's last word, so every word is printed once.
        first = i + 1;
    }
    return 0;
}

} // namespace vantrel::engine
