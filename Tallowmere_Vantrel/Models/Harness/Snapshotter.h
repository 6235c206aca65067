#pragma once
// The screenshot run: one named screen of the real interface, filled from
// sample state, drawn headless into a PNG file. The model is prepared from
// the environment (episodes folder, sample publisher, link sample, library
// changes), the scene is shown in a borderless window of the canvas size for
// the wait, then the window's own drawing is written out.

#include <QMap>
#include <QSizeF>
#include <QString>

#include <functional>

class QQmlEngine;

namespace vantrel {

class AppModel;

namespace Snapshotter {

// The variables the run reads, present ones only (an empty value counts).
using Environment = QMap<QString, QString>;
Environment environment();

// Where the model's episodes are: VANTREL_EPISODES_ROOT when given, else a
// generated sample episode in `scratch` (never the user's own library).
// Returns the episodes folder; the sample is made only in the second case.
QString episodesFolder(const Environment& environment, const QString& scratch);

// Set-up complete, the link sample, a fresh library scan, then the library
// changes VANTREL_NEW_FROM and VANTREL_DELETE ask for (only when the run was
// given an episodes folder of its own). `done` runs when all that is over.
void prepare(AppModel& model, const Environment& environment, std::function<void()> done);

// Shows the scene for `sceneArgument` and writes the PNG after the wait;
// `done` gets whether the file was written. The window is closed afterwards.
// VANTREL_SNAPSHOT_NAMES, a file path, also lists there the object names of
// what the window showed, so a check can tell which screen it was.
void capture(QQmlEngine& engine, AppModel& model, const QString& sceneArgument, const QString& png,
             const Environment& environment, std::function<void(bool written)> done);

} // namespace Snapshotter
} // namespace vantrel
