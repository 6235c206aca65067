#pragma once
// One episode's export: renders what is missing or stale, then hands the
// folder to the core exporter off the interface thread and keeps the outcome.
// It belongs to the episode's controller, not to the sheet that started it:
// closing the sheet lets the run finish, and a run that ends with no sheet
// showing it says so in a done notification and on the episode's status line.
// The status line tells the last outcome until the next run starts or one of
// the documents the export was written from changes: then it no longer
// describes the episode as it is.

#include "Export/Exporter.h"
#include "Pipeline/DocumentStamp.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace vantrel {

class EpisodeController;

class ExportRun : public QObject {
    Q_OBJECT

public:
    // Shows an exported folder in the file manager; tests swap it.
    using Reveal = std::function<void(const QString& path)>;

    // The controller's run, made on first use.
    static ExportRun* of(EpisodeController* controller);
    // The controller's run if one was made; none before first use.
    static ExportRun* existing(const EpisodeController* controller);

    bool exporting() const { return exporting_; }
    QString result() const { return result_; }
    bool resultGood() const;
    QString renderStatus() const { return renderStatus_; }
    // What the last run had to leave out and why ("Left out the Copy folder: …"); empty when nothing.
    QString leftOut() const { return leftOut_; }
    // The folder the last good run wrote into; empty when it wrote no file.
    QString writtenFolder() const { return writtenFolder_; }
    // What the episode's header says about the run: going, or its outcome, where it wrote and what it left out;
    // empty once the documents it was written from changed.
    QString statusLine() const;

    // Starts a run unless one is going (false then); returns at once.
    // `renderFirst`: the plan's clips without a current render are rendered before writing.
    bool start(const QString& folder, const Exporter::Options& options, bool renderFirst);
    void showWrittenFolder() const;

    // A sheet shows the run while it is open; a run ending unseen posts a notice.
    void watch() { ++watchers_; }
    void unwatch() { --watchers_; }

    void setReveal(Reveal reveal) { reveal_ = std::move(reveal); }

signals:
    void changed();
    // A run ended; `result` holds its outcome.
    void finished();

private:
    explicit ExportRun(EpisodeController* controller);
    void writeFolder(const QString& folder, const Exporter::Options& options);
    // clips.json, copy.json, style.json and transcript.json as they are on disk now.
    using Stamps = std::array<std::optional<DocumentStamp>, 4>;
    Stamps documentStamps() const;
    void forgetOutcomeIfStale();
    void end(const QString& result, const QString& writtenFolder = {}, std::size_t writtenFiles = 0,
             const QString& leftOut = {});

    EpisodeController* controller_;
    bool exporting_ = false;
    QString result_;
    QString renderStatus_;
    QString writtenFolder_;
    QString leftOut_;
    std::size_t writtenFiles_ = 0;
    // The documents as the run found them, and whether its outcome still describes the episode.
    Stamps readFrom_{};
    bool outcomeCurrent_ = false;
    int watchers_ = 0;
    Reveal reveal_;
};

} // namespace vantrel
