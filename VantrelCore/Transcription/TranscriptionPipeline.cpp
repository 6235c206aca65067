/*
 * Runs transcription from a source file. It probes the duration and streams the decoded audio into
 * a float sample file and a WAV copy. The recogniser then runs on this thread while an optional
 * diarizer thread builds speaker turns from the same samples. After both finish, speech activity
 * tightens the word edges and supplies silences and loudness to TranscriptBuilder. The project
 * overload wraps this run with step records, saves transcript.json under a lock and then writes
 * transcript.txt.
 */
#include "Transcription/TranscriptionPipeline.h"

#include "Media/AudioExtractor.h"
#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Media/WavFileWriter.h"
#include "Model/Loudness.h"
#include "Project/FileLock.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Support/AtomicFile.h"
#include "Support/FailureText.h"
#include "Transcription/PocketSphinxTranscriber.h"
#include "Transcription/SampleFile.h"
#include "Transcription/SpeechActivity.h"
#include "Transcription/TranscriptBuilder.h"
#include "Transcription/TranscriptText.h"
#include "Transcription/VoiceDiarizer.h"

#include <chrono>
#include <exception>
#include <thread>

namespace vantrel {

namespace {

// Reading the audio fills the first tenth of the progress range.
constexpr double readingShare = 0.1;
// Audio silences are kept from the same 0.3 s the builder uses for gaps between words.
constexpr double silenceMinimum = TranscriptBuilder::minSilence;

// FFmpeg's own failures on a damaged file reach the user as the reader failure.
template <typename Work>
auto readingMedia(Work work) -> decltype(work()) {
    // Only MediaError is translated; any other exception passes through unchanged.
    try {
        return work();
    } catch (const MediaError& e) {
        throw VantrelError::readerFailed(e.what());
    }
}

// A step update that fails must not end the run.
void recordStep(const ProjectFolder& project, StepState::Phase phase, double progress,
                std::optional<std::string> message = std::nullopt) {
    // Any exception from updateStep is swallowed, including one raised while recording a failure.
    try {
        project.updateStep(Step::transcribe, StepState{phase, progress, std::move(message),
                                                       std::chrono::system_clock::now()});
    } catch (...) {
    }
}

} // namespace

std::string_view TranscriptionPipeline::engineText(Engine engine) {
    switch (engine) {
    case Engine::automatic: return "auto";
    case Engine::speechanalyzer: return "speechanalyzer";
    case Engine::parakeet: return "parakeet";
    }
    // Reached only by a value outside the enumerators.
    return "auto";
}

std::optional<TranscriptionPipeline::Engine> TranscriptionPipeline::engineFromText(std::string_view text) {
    for (Engine engine : allEngines)
        if (engineText(engine) == text) return engine;
    return std::nullopt;
}

std::unique_ptr<Transcriber> TranscriptionPipeline::resolveTranscriber() const {
    // An injected factory takes precedence; otherwise the on-device recogniser is built.
    if (makeTranscriber) return makeTranscriber();
    return std::make_unique<PocketSphinxTranscriber>();
}

Transcript TranscriptionPipeline::run(const std::filesystem::path& source, const std::filesystem::path& cacheDir,
                                      const PhaseProgress& progress, std::stop_token stop) const {
    auto report = [&](double fraction, std::string_view phase) {
        if (progress) progress(fraction, phase);
    };
    const std::unique_ptr<Transcriber> transcriber = resolveTranscriber();
    // Checked before any audio is read, so an unsupported locale fails at once.
    transcriber->requireLocale(locale);
    report(0.0, "Reading audio");
    const double duration = readingMedia([&] { return MediaProbe::probe(source).duration; });
    // The sound goes to disk as it is decoded, never whole into memory: the
    // WAV copy, and an exact float copy the engines read stretches of.
    const std::filesystem::path wav = cacheDir / wavName;
    std::optional<SampleFile> samples;
    std::optional<WavFileWriter> wavCopy;
    auto openCopies = [&] {
        // The copies open lazily on the first decoded piece, and once more after the stream, so
        // audio with no pieces still yields both files.
        if (samples) return;
        std::filesystem::create_directories(cacheDir);
        samples.emplace(cacheDir);
        wavCopy.emplace(wav, sampleRate);
    };
    readingMedia([&] {
        return AudioExtractor::stream(
            source, sampleRate,
            [&](std::span<const float> piece) {
                openCopies();
                samples->append(piece);
                wavCopy->append(piece);
            },
            [&](double p) { report(p * readingShare, "Reading audio"); }, stop);
    });
    openCopies();
    // Both copies are complete only once the stream has ended; the engines read them only after
    // this point.
    samples->finish();
    wavCopy->commit();

    ProgressPair pair(progress);

    // The turns job runs beside the words job; a failure of the words stops it.
    std::vector<SpeakerTurn> turns;
    std::exception_ptr turnsFailure;
    std::stop_source stopTurns;
    // The caller's stop is forwarded to the turns job, which listens to stopTurns rather than to
    // the jthread's own token.
    std::stop_callback forwardStop(stop, [&] { stopTurns.request_stop(); });
    std::jthread turnsJob;
    if (diarize) {
        // The lambda captures locals by reference, so the thread must be joined before they go.
        // turnsFailure is written only inside the thread and read only after the join.
        turnsJob = std::jthread([&, token = stopTurns.get_token()] {
            try {
                std::unique_ptr<Diarizer> diarizer = makeDiarizer ? makeDiarizer() : std::make_unique<VoiceDiarizer>();
                turns = diarizer->diarize(*samples, maxSpeakers, [&](double f) { pair.diarizer(f); }, token);
            } catch (...) {
                turnsFailure = std::current_exception();
            }
        });
    }

    std::vector<RawWord> words;
    try {
        words = transcriber->transcribe(wav, *samples, locale, [&](double f) { pair.recogniser(f); }, stop);
    } catch (...) {
        // Without this stop, join would wait for the whole diarization, because the jthread's
        // destructor stops only its own token, which the job never reads.
        stopTurns.request_stop();
        if (turnsJob.joinable()) turnsJob.join();
        throw;
    }
    if (turnsJob.joinable()) turnsJob.join();
    // A diarizer failure surfaces only once the words have succeeded.
    if (turnsFailure) std::rethrow_exception(turnsFailure);
    // A stop that came after the last piece of work still leaves the old transcript.
    if (stop.stop_requested()) throw OperationCancelled();

    report(0.98, "Labelling speakers");
    const SpeechActivity activity(*samples, sampleRate);
    // Built from the finished sample file; called with no pauses, tighten uses the activity's own
    // silences.
    const std::vector<RawWord> tightened = activity.tighten(words);

    UErrorCode status = U_ZERO_ERROR;
    std::string language = locale.toLanguageTag<std::string>(status);
    // If ICU cannot form a language tag, the locale's internal name is written instead.
    if (U_FAILURE(status)) language = locale.getName();

    Transcript transcript =
        TranscriptBuilder::build(tightened, turns, duration, language, transcriber->engineName(), maxSpeakers,
                                 activity.silences(silenceMinimum), Loudness::fromEnergy(activity.energy()));
    report(1.0, "Transcribed");
    return transcript;
}

Transcript TranscriptionPipeline::run(const ProjectFolder& project, const PhaseProgress& progress,
                                      std::stop_token stop) const {
    // Loaded before the try, so a project that cannot be read fails without a failed step being
    // recorded.
    const ProjectInfo info = project.loadInfo();
    recordStep(project, StepState::Phase::running, 0);
    try {
        const std::filesystem::path source = project.sourceFile(info);
        Transcript transcript = run(source, project.url() / ".cache", progress, stop);
        // Under the transcript's lock, so that a rename of a speaker made at the
        // same moment never writes the old words back over the new ones.
        FileLock::with(project.transcriptFile(), [&] { project.save(transcript); });
        // Written after the JSON save, so a failure here records the step as failed even though
        // transcript.json is already saved.
        writeFileAtomically(project.transcriptTextFile(), TranscriptText::render(transcript));
        recordStep(project, StepState::Phase::done, 1.0);
        return transcript;
    } catch (const std::exception& e) {
        // The step is marked failed with readable text, and the exception continues to the caller.
        recordStep(project, StepState::Phase::failed, 0, failureText(e));
        throw;
    } catch (...) {
        recordStep(project, StepState::Phase::failed, 0, std::string("The transcription stopped on an unknown failure."));
        throw;
    }
}

} // namespace vantrel
