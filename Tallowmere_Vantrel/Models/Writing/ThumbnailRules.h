#pragma once
// The thumbnail maker's rules: the thumbnail a page opens with, which candidate is
// picked, when a save is refused, when the preview renders and how big it is.

#include "Model/Style.h"
#include "Overlay/ThumbnailDocuments.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::ThumbnailRules {

// The stored thumbnail, or the start values with the first suggestion as title.
ThumbnailSpec openingSpec(const std::optional<ThumbnailSpec>& stored, const QStringList& suggestions);
// The time of the highest score, the first of equal ones; none for an empty list.
std::optional<double> bestTime(const std::vector<ThumbnailCandidate>& candidates);
// A frame is picked when its time is within 0.01 s of the thumbnail's.
bool isPicked(double candidateTime, double specTime);
// The thumbnail's time after loading candidates.json: the best one while none is picked.
double timeAfterLoad(double specTime, const std::vector<ThumbnailCandidate>& candidates);
// After a search: a picked frame among the new candidates stays, else the best.
double timeAfterSearch(double specTime, const std::vector<ThumbnailCandidate>& candidates);

// Why "Save thumbnail" refuses; none when it may write.
std::optional<QString> saveRefusal(const std::string& title, bool hasImage);
// A preview is drawn once there is a title (blanks count) or a picked frame.
bool rendersPreview(const ThumbnailSpec& spec);
// Changes exactly when the thumbnail or the style's hook settings change.
std::string previewKey(const ThumbnailSpec& spec, const HookStyle& hook);

// The preview's box for the measured row width: landscape is
// clamp(width − 280, 200, 640) wide at 16:9, every other shape 240 wide at 9:16.
struct Size {
    double width = 0;
    double height = 0;
};
Size previewSize(Aspect aspect, double rowWidth);

} // namespace vantrel::ThumbnailRules
