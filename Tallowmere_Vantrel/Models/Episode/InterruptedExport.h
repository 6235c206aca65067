#pragma once
// An export leaves a note in its episode folder while it runs
// (.export-running.json: where it writes and what it was asked for) and takes
// it away when it ends, however it ends. A note found while no export of this
// process runs belongs to a run the application didn't live to finish (a kill,
// a crash, a logout): the episode says so and offers to run it again.

#include "Export/Exporter.h"

#include <QString>

#include <optional>

namespace vantrel::InterruptedExport {

struct Note {
    QString destination; // the folder the export writes into
    Exporter::Options options;
    bool renderFirst = true;
    bool operator==(const Note&) const = default;
};

QString noteFile(const QString& episode);
// Written atomically; a failure to write it stops nothing.
void begin(const QString& episode, const Note& note);
void end(const QString& episode);
// None when there is no note or it can't be read.
std::optional<Note> find(const QString& episode);

// "Tallowmere Vantrel stopped before the export to <where> was finished."
QString noticeText(const Note& note, const QString& home);

} // namespace vantrel::InterruptedExport
