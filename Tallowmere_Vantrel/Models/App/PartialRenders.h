#pragma once
// A render writes renders/.<clip>.partial.mp4 and moves it into place when it
// is whole. One cut short by a kill (the engine ends with the application)
// leaves its work file behind, which the next launch removes.

#include <QString>

namespace vantrel::PartialRenders {

// Removes the work files of every episode folder directly under `root`;
// returns how many were removed. Only at start: no render runs then.
int removeInterrupted(const QString& root);

} // namespace vantrel::PartialRenders
