#pragma once
// Cuts audio into stretches of speech that can be recognised on their own, at
// silences, so several decoders can work at once. Long silences are left out.

#include "Model/TimeSpan.h"
#include "Transcription/SpeechActivity.h"

#include <vector>

namespace vantrel {

// Chunks in time order, none longer than `longest` seconds, covering every
// speech hop of the activity; `duration` is the audio's length in seconds.
std::vector<TimeSpan> speechChunks(const SpeechActivity& activity, double duration, double longest = 30.0);

} // namespace vantrel
