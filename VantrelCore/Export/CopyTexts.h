#pragma once
// The episode's copy as the files of an export's "Copy" folder: one Markdown
// file per posting platform and five files of episode-level copy.

#include "Model/Clip.h"
#include "Model/CopyFile.h"

#include <string>
#include <utility>
#include <vector>

namespace vantrel::Exporter {

// (file name, text) in the order they are written; `clips` in export order.
std::vector<std::pair<std::string, std::string>> copyTexts(const CopyFile& copy, const std::vector<Clip>& clips);

// "1:00", "1:02:05": a chapter start rounded to whole seconds.
std::string chapterTime(double seconds);

} // namespace vantrel::Exporter
