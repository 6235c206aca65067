#include "Commands/Commands.h"

#include "Progress.h"
#include "Project/ProjectFolder.h"
#include "Transcription/TranscriptionPipeline.h"

#include <filesystem>
#include <stdexcept>

namespace vantrel::engine {

namespace {

// The recogniser knows US English; up to four voices are told apart.
constexpr int maxSpeakers = 4;

} // namespace

// vantrel transcribe <folder>: transcript.json and transcript.txt in the
// episode folder, with progress lines while it works.
int transcribeCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].starts_with("-"))
        throw std::runtime_error("Usage: vantrel transcribe <folder>");
    const std::filesystem::path folder = arguments[0];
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
