#pragma once
// Turns the sound of an episode's source video into its transcript: reads the
// audio once at 16 kHz into a WAV copy in the cache folder (and a working
// copy the engines read a stretch at a time, so memory stays flat in the
// source's length), runs the
// recogniser and the diarizer at the same time, pulls word edges onto speech,
// and builds the transcript with silences and loudness. The project entry also
// records the transcribe step in project.json and saves transcript.json and
// transcript.txt.

#include "Model/Transcript.h"
#include "Transcription/Diarizer.h"
#include "Transcription/ProgressPair.h"
#include "Transcription/Transcriber.h"

#include <unicode/locid.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

namespace vantrel {

class ProjectFolder;

struct TranscriptionPipeline {
    // Which recogniser the caller prefers. There is one on-device recogniser
    // here, so every choice reaches it.
    enum class Engine { automatic, speechanalyzer, parakeet };
    static constexpr Engine allEngines[] = {Engine::automatic, Engine::speechanalyzer, Engine::parakeet};
    static std::string_view engineText(Engine engine);              // "auto", "speechanalyzer", "parakeet"
    static std::optional<Engine> engineFromText(std::string_view text);

    static constexpr int sampleRate = 16000;
    static constexpr const char* wavName = "audio-16k.wav";

    Engine engine = Engine::automatic;
    icu::Locale locale;
    int maxSpeakers = 0;
    bool diarize = true;

    // The engines to use; when unset, the on-device recogniser and our diarizer.
    std::function<std::unique_ptr<Transcriber>()> makeTranscriber;
    std::function<std::unique_ptr<Diarizer>()> makeDiarizer;

    TranscriptionPipeline(Engine engine, icu::Locale locale, int maxSpeakers, bool diarize)
        : engine(engine), locale(std::move(locale)), maxSpeakers(maxSpeakers), diarize(diarize) {}

    std::unique_ptr<Transcriber> resolveTranscriber() const;

    // Phases in order: "Reading audio", "Transcribing", "Labelling speakers", "Transcribed".
    Transcript run(const std::filesystem::path& source, const std::filesystem::path& cacheDir,
                   const PhaseProgress& progress, std::stop_token stop = {}) const;

    // Runs over the project's source, saves transcript.json and transcript.txt
    // and records the transcribe step (running, then done or failed).
    Transcript run(const ProjectFolder& project, const PhaseProgress& progress, std::stop_token stop = {}) const;
};

} // namespace vantrel
