#pragma once
// Who speaks when, from 16 kHz mono samples.

#include "Transcription/SpeakerTurn.h"
#include "Transcription/Transcriber.h"

#include <stop_token>
#include <vector>

namespace vantrel {

class Diarizer {
public:
    virtual ~Diarizer() = default;

    // At most `maxSpeakers` distinct labels. A stop request ends the work early
    // with OperationCancelled.
    virtual std::vector<SpeakerTurn> diarize(const SampleSource& samples, int maxSpeakers,
                                             const FractionProgress& progress, std::stop_token stop) = 0;
};

} // namespace vantrel
