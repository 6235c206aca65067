#pragma once
// Made-up states the screenshot run puts the model into instead of doing the
// real work: the link importer halfway through an import, and an episode
// forced into a state (paused on the plan's limit, planning, transcribing).

#include "LinkMedia/LinkMedia.h"

#include <QDateTime>
#include <QMap>
#include <QString>

namespace vantrel {
class EpisodeController;
class LinkImporter;
} // namespace vantrel

namespace vantrel::SnapshotSamples {

// The looked-up sample video with its three sizes ("4K", "1080p", "720p").
LinkVideo sampleVideo();
// What the sample fills the link field with.
QString sampleLink();

// VANTREL_LINK: "tools", "lookup", "ready", "space", "downloading",
// "merging", "failed" or "done" (exact); any other value empties the link
// field and changes nothing else. The first size is the chosen one.
void applyLinkSample(const QString& value, LinkImporter& links);

// VANTREL_STATE from the environment the episode scene read: the word
// becomes the controller's forced state; "paused" also sets the pause to end
// 2,280 s after `now`. No variable: nothing changes.
void applyEpisodeState(const QMap<QString, QString>& environment, EpisodeController& controller,
                       const QDateTime& now);

} // namespace vantrel::SnapshotSamples
