/*
 * Prints where a quoted phrase is spoken in the episode's transcript. Each place is one line:
 * start, end, speaker and the matched words. The transcript's words are read into PhraseLocator's
 * compact form and handed to PhraseLocator::locate, together with the optional --near time. At
 * most 20 places are printed, followed by a count of the rest.
 */
#include "Commands/Commands.h"

#include "CommandLine.h"
#include "EpisodeFiles.h"
#include "Model/PhraseLocator.h"
#include "Model/Transcript.h"
#include "Project/ProjectFolder.h"
#include "SecondsText.h"

#include <ostream>

namespace vantrel::engine {

namespace {

// A common word can match thousands of times; the agent needs the first few
// and a nudge to quote more words.
constexpr size_t shownMatches = 20;

const CommandSpec& spec() {
    static const CommandSpec spec{
        "locate",
        "\"<phrase>\" [--near <s>] [--folder <folder>]",
        "Where a phrase is said: one line per place, \"<start> <end> <speaker> <words>\", start and end on word\n"
        "edges. Quote the words as transcribed (five to ten work best); case, punctuation and fillers\n"
        "inside the phrase do not matter.",
        {{"near", "s", "list the places nearest this time first"},
         {"folder", "folder", "the episode folder (default: the current folder)"}},
        1,
        1};
    return spec;
}

} // namespace

// Writes nothing to `err`: this command has no progress to report.
int locateCommand(const Arguments& arguments, std::ostream& out, std::ostream&) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    const std::string& phrase = line.positionals().front();
    const auto near = line.time("near");
    const ProjectFolder folder(line.folder());

    requireDocument(folder.transcriptFile());
    // Only the words are needed, in their compact form.
    PhraseLocator::Words words;
    (void)Transcript::readDocument(folder.transcriptFile(), words);
    // `near` is empty when --near is absent, and is passed on as is.
    const auto matches = PhraseLocator::locate(phrase, words, near);
    // No match is a runtime error rather than a usage error, so the status is 1.
    if (matches.empty())
        throw std::runtime_error("\"" + phrase +
                                 "\" is not in the transcript; quote the words exactly as transcript.txt has them.");

    // For 25 matches, this prints 20 lines and then "(5 more; quote more words to narrow it
    // down)".
    for (size_t i = 0; i < matches.size() && i < shownMatches; ++i) {
        const auto& match = matches[i];
        // A place with no speaker shows "-", so every line keeps four fields.
        out << secondsText(match.start) << ' ' << secondsText(match.end) << ' ' << match.speaker.value_or("-") << ' '
            << match.text << '\n';
    }
    if (matches.size() > shownMatches)
        out << "(" << matches.size() - shownMatches << " more; quote more words to narrow it down)\n";
    return 0;
}

} // namespace vantrel::engine
