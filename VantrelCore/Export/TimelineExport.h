#pragma once
// Editing timelines that rebuild every clip from the source video: an FCPXML
// 1.10 document and a Premiere XML (xmeml 4) document, written as text.

#include "Model/TimeSpan.h"
#include "Project/SourceInfo.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::Exporter {

// One clip of a timeline: its label (title, or hook without one) and the
// source spans its cut list keeps, in output order.
struct TimelineClip {
    std::string label;
    std::vector<TimeSpan> kept;
};

std::string fcpxmlDocument(const std::string& title, const std::filesystem::path& source, const SourceInfo& info,
                           const std::vector<TimelineClip>& items);
std::string premiereDocument(const std::string& title, const std::filesystem::path& source, const SourceInfo& info,
                             const std::vector<TimelineClip>& items);

// Seconds as an FCPXML rational time ("250/25s", "300300/30000s").
std::string fcpxmlTime(double seconds, double fps);
// "1/25s", or "1001/30000s" for the NTSC rates.
std::string fcpxmlFrameDuration(double fps);

// Text made safe for an XML attribute or element: characters XML 1.0 does not
// allow are dropped, then & < > and " are escaped (apostrophes stay).
std::string xmlEscaped(const std::string& text);

} // namespace vantrel::Exporter
