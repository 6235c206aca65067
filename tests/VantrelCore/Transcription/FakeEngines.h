/*
 * Fake Transcriber and Diarizer whose output, progress reports, failure and cancellation are all
 * set through public fields. Each call reports every value in reports through the progress
 * callback before it returns or throws.
 */
#pragma once
// Stand-in engines for the pipeline tests: scripted words, turns, progress and failures.

#include "Media/MediaError.h"
#include "Transcription/Diarizer.h"
#include "Transcription/Transcriber.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace vantrel::test {

// transcribe throws unless the WAV path exists. If heard is set, it receives every sample. It then
// reports progress and either throws (when fail is set) or returns words.
struct FakeTranscriber : Transcriber {
    std::vector<RawWord> words;
    std::vector<double> reports{0.25, 0.5, 1.0};
    bool fail = false;
    std::string name = "fake-asr";
    // Not owned; the caller's vector must outlive the fake.
    std::vector<float>* heard = nullptr;  // receives the sound it was given

    std::string engineName() const override { return name; }
    std::vector<RawWord> transcribe(const std::filesystem::path& wav, const SampleSource& samples, const icu::Locale&,
                                    const FractionProgress& progress, std::stop_token) override {
        if (!std::filesystem::exists(wav)) throw std::runtime_error("no WAV copy");
        if (heard) *heard = samples.read(0, samples.size());
        for (double r : reports) progress(r);
        if (fail) throw std::runtime_error("The recogniser broke.");
        return words;
    }
};

struct FakeDiarizer : Diarizer {
    std::vector<SpeakerTurn> turns;
    std::vector<double> reports{0.5, 1.0};
    bool fail = false;
    // Polls the stop token every 2 ms for at most 10 s. It records whether a stop came, then
    // always throws OperationCancelled, even after the timeout.
    bool waitForStop = false;          // runs until asked to stop, as a long job would
    std::atomic<bool>* stopped = nullptr;

    // The speaker-count argument is ignored.
    std::vector<SpeakerTurn> diarize(const SampleSource&, int, const FractionProgress& progress,
                                     std::stop_token stop) override {
        for (double r : reports) progress(r);
        if (waitForStop) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!stop.stop_requested() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (stopped) *stopped = stop.stop_requested();
            throw OperationCancelled();
        }
        if (fail) throw std::runtime_error("The diarizer broke.");
        return turns;
    }
};

} // namespace vantrel::test
