#include "Commands/Commands.h"

#include "CommandLine.h"
#include "Progress.h"
#include "StopOnSignal.h"
#include "Project/ProjectFolder.h"
#include "Transcription/TranscriptionPipeline.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace vantrel::engine {

namespace {

// Up to four voices are told apart.
constexpr int maxSpeakers = 4;

const CommandSpec& spec() {
    static const CommandSpec spec{"transcribe", "<folder>",
                                  "Transcribes the episode's video with speakers: transcript.json and transcript.txt.",
                                  {{"locale", "id", "the language spoken, such as en-US (default: en-US)"}}, 1, 1};
    return spec;
}

bool namesLanguage(const icu::Locale& locale) {
    const std::string_view language = locale.getLanguage();
    return !locale.isBogus() && (language.size() == 2 || language.size() == 3) &&
           std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// "en-US" or "en_US"; anything that names no language is a usage error.
icu::Locale parseLocale(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(text, status);
    if (U_FAILURE(status) || !namesLanguage(locale)) locale = icu::Locale::createFromName(text.c_str());
    if (!namesLanguage(locale)) throw UsageError("--locale must name a language, such as en-US.");
    return locale;
}

} // namespace

// vantrel transcribe <folder>: transcript.json and transcript.txt in the
// episode folder, with progress lines while it works. SIGINT and SIGTERM stop
// it: the step is marked failed and the earlier transcript stays.
int transcribeCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    const icu::Locale locale = parseLocale(line.value("locale").value_or("en-US"));
    const std::filesystem::path folder = line.folder(0);
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error("There is no episode folder at " + folder.string() + ".");

    ProgressReporter progress(err);
    const StopOnSignal cancel;
    const TranscriptionPipeline pipeline(TranscriptionPipeline::Engine::automatic, locale, maxSpeakers, true);
    const Transcript transcript = pipeline.run(
        ProjectFolder(folder), [&](double fraction, std::string_view phase) { progress.report(fraction, phase); },
        cancel.token());
    out << "Transcribed " << transcript.words.size() << " words, " << transcript.speakers.size() << " speakers.\n";
    return 0;
}

} // namespace vantrel::engine
