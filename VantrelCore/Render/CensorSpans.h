#pragma once
// Where a clip's censored words lie in output time. Matched on the words the
// speaker said (the transcript with the clip's fixes), not on the captions'
// display text, which is already masked; both the render's bleeps and the
// preview's mutes come from here.

#include "Model/Style.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"
#include "Render/CutList.h"

#include <vector>

namespace vantrel {

struct Clip;

// The words of the clip's span, with the clip's fixes applied.
std::vector<Transcript::Word> clipWords(const Clip& clip, const Transcript& transcript);

// The output spans of the words whose normal form is one of the style's
// censor words, in word order; a word whose start or end was cut away is left
// out. Empty without censor words.
std::vector<TimeSpan> censorSpans(const std::vector<Transcript::Word>& words, const Cleanup& cleanup,
                                  const CutList& cuts);

} // namespace vantrel
