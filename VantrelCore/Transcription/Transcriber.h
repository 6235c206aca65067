#pragma once
// Speech to timed words. The pipeline talks to a recogniser only through this,
// so a stronger engine can take the place of the one we ship.

#include "Transcription/RawWord.h"
#include "Transcription/SampleSource.h"

#include <unicode/locid.h>

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel {

// A fraction done, 0 to 1; called from any thread.
using FractionProgress = std::function<void(double)>;

class Transcriber {
public:
    virtual ~Transcriber() = default;

    // Written into the transcript as its engine.
    virtual std::string engineName() const = 0;

    // Throws VantrelError unsupported when the speech of `locale` can't be
    // recognised, so the pipeline fails before it reads any audio.
    virtual void requireLocale(const icu::Locale&) const {}

    // `wav` is the 16 kHz mono WAV copy of `samples`; returns words in time order.
    // A stop request ends the work early with OperationCancelled.
    virtual std::vector<RawWord> transcribe(const std::filesystem::path& wav, const SampleSource& samples,
                                            const icu::Locale& locale, const FractionProgress& progress,
                                            std::stop_token stop) = 0;
};

} // namespace vantrel
