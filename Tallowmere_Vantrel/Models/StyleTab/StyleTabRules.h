#pragma once
// The Style tab's texts and choices, as plain functions: the change line, the
// notes under the rows, the sample switcher's steps and the name a saved
// preset gets.

#include "Model/Clip.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::StyleTabRules {

// "2 changes since: captions and the hook" (the list in the locale's form),
// or "No changes since you imported".
QString changeLine(const std::vector<std::string>& labels, const QLocale& locale);
// "Changes here apply to all 3 clips. To change one clip only, open it and choose This clip."
QString clipsNote(int count);
// "Clip 4, Clip 2 have their own style, which stays as it is." for the clips
// (in `planClips` order) whose own style is set and not empty; numbered by
// their place in `ordered` (1 when absent). Empty when there are none.
QString ownStyleNote(const std::vector<Clip>& planClips, const std::vector<Clip>& ordered);

// The shown sample: the stored index held to the last clip; none without clips.
std::optional<int> shownSample(int stored, int count);
// The switcher's steps from the stored index (which may lie past the last clip).
int previousSample(int stored, int count);
int nextSample(int stored, int count);

// A saved preset's name: the typed one without surrounding spaces and tabs,
// else the episode title, else the folder's name.
QString presetName(const QString& typed, const std::optional<QString>& title, const QString& folder);

} // namespace vantrel::StyleTabRules
