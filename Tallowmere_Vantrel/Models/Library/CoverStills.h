#pragma once
// Stills of source videos for episode covers, grabbed once and kept as JPEG
// files in the application's cache folder. A changed video (other size or
// modification time) gets a new still. Blocking: call off the interface thread.

#include <QImage>
#include <QSize>
#include <QString>

namespace vantrel {

// The cache folder; the system cache location unless set (tests set their own).
QString coverStillFolder();
void setCoverStillFolder(const QString& folder);

// The cached file a still of `source` at `seconds` is kept in; empty when the
// source cannot be read.
QString coverStillFile(const QString& source, double seconds);

// The still, grabbed now when not cached yet; a null image when the video has
// no frame to give.
// `decodeSize` as for chooseCover.
QImage coverStill(const QString& source, double seconds, QSize decodeSize = {});

} // namespace vantrel
