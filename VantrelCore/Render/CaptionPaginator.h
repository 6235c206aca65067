#pragma once
// Turns a clip's transcript words into caption pages in output time, and
// writes pages as SRT text.

#include "Model/Style.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"
#include "Render/CaptionPage.h"
#include "Render/CutList.h"

#include <string>
#include <vector>

namespace vantrel {

struct Clip;

namespace CaptionPaginator {

// What paging reads of a clip.
struct Paging {
    double start = 0;
    double end = 0;
    std::vector<std::string> emphasis;                     // phrases whose words are emphasised
    std::vector<std::pair<double, std::string>> emoji;     // cues: source time and emoji
    std::vector<TimeSpan> spans;                           // the clip's source spans (story parts or its span)
};

std::vector<CaptionPage> pages(const Clip& clip, const Style& style, const Transcript& transcript,
                               const CutList& cuts);
// The paging itself, on a transcript that already carries the clip's fixes.
std::vector<CaptionPage> pages(const Paging& clip, const Style& style, const Transcript& transcript,
                               const CutList& cuts);

std::string srt(const std::vector<CaptionPage>& pages);
// "HH:MM:SS,mmm"; negative and not-a-number times print as zero.
std::string srtTime(double seconds);

} // namespace CaptionPaginator

} // namespace vantrel
