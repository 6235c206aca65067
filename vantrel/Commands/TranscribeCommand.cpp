#include "Commands/Commands.h"

#include "CommandLine.h"
#include "Progress.h"
#include "Project/ProjectFolder.h"
#include "Transcription/TranscriptionPipeline.h"

#include <filesystem>
#include <stdexcept>

namespace vantrel::engine {

namespace {

// The recogniser knows US English; up to four voices are told apart.
constexpr int maxSpeakers = 4;

const CommandSpec& spec() {
    static const CommandSpec spec{"transcribe", "<folder>",
                                  "Transcribes the episode's video with speakers: transcript.json and transcript.txt.",
                                  {}, 1, 1};
    return spec;
}

} // namespace

// vantrel transcribe <folder>: transcript.json and transcript.txt in the
// episode folder, with progress lines while it works.
int transcribeCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    const std::filesystem::path folder = line.folder(0);
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error("There is no episode folder at " + folder.string() + ".");

    ProgressReporter progress(err);
    const TranscriptionPipeline pipeline(TranscriptionPipeline::Engine::automatic, icu::Locale("en", "US"),
                                         maxSpeakers, true);
    const Transcript transcript =
        pipeline.run(ProjectFolder(folder), [&](double fraction, std::string_view phase) {
            progress.report(fraction, phase);
        });
    out << "Transcribed " << transcript.words.size() << " words, " << transcript.speakers.size() << " speakers.\n";
    return 0;
}

} // namespace vantrel::engine
