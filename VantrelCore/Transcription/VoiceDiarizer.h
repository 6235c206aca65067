#pragma once
// Our own speaker diarizer. Speech found by the speech activity is cut into
// segments of about a second; each is summarised by a Gaussian of its cepstral
// vectors; segments are clustered bottom-up, merging while the Bayesian
// information criterion prefers one voice over two (and further until there
// are no more than `maxSpeakers`), then while two voices differ by less than
// a fixed likelihood loss per vector; segments are then reassigned to the most
// likely voice, boundaries between voices are moved to the most likely hop,
// and runs of one voice become turns.

#include "Transcription/Diarizer.h"

namespace vantrel {

class VoiceDiarizer : public Diarizer {
public:
    struct Settings {
        double segmentSeconds = 1.0;  // length of the pieces speech is cut into
        std::size_t chunkSegments = 300;  // segments clustered together before the whole is joined
        double penalty = 3.0;  // weight of the criterion's model-size cost; larger finds fewer voices
        double joinGap = 1.0;  // one voice's segments closer than this form one turn
        // Voices whose merge loses less likelihood than this per vector are one
        // voice (measured: about 0.7 within one voice, 1.9 and more between two).
        double sameVoiceLoss = 1.2;
    };

    VoiceDiarizer() = default;
    explicit VoiceDiarizer(Settings settings) : settings_(settings) {}

    // Progress is clustering chunks done over chunks in all.
    std::vector<SpeakerTurn> diarize(const SampleSource& samples, int maxSpeakers,
                                     const FractionProgress& progress, std::stop_token stop) override;

private:
    Settings settings_;
};

} // namespace vantrel
