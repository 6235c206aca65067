#pragma once
// transcript.txt: one line per stretch of one speaker's speech, stamped with
// its start, with pauses of a second or more written inline.

#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <optional>
#include <string>

namespace vantrel::TranscriptText {

// "[<time>] <speaker id or ?>: <words and pause notes>" lines joined by "\n";
// only the words whose midpoint lies in `span` when one is given.
std::string render(const Transcript& transcript, const std::optional<TimeSpan>& span = std::nullopt);

// "mm:ss.ss" below an hour, "h:mm:ss.ss" from then on; negative times read 0.
// The time is rounded to hundredths before it is split, so 59.996 s is "01:00.00".
std::string timestamp(double seconds);

} // namespace vantrel::TranscriptText
