/*
 * Drives a link import through the model's LinkImporter and writes link.log. start marks set-up
 * complete, logs whether the tools were already installed, starts the clock and the look-up, then
 * hands over to poll on a single-shot timer. Each poll logs a new status text. Once the importer
 * is ready, poll picks a size and starts the download. Polling stops on a notice, a failure, the
 * importer going idle after a pick, or the time limit. report then reloads the episode list and
 * logs the first episode's source info, what is selected and how much is left in the Downloads
 * folder.
 */
#include "Harness/LinkRun.h"

#include "App/AppModel.h"
#include "Harness/EndToEndRules.h"
#include "LinkImport/LinkImporter.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace vantrel {

LinkRun::LinkRun(AppModel& model, Options options, QObject* parent)
    : QObject(parent), model_(&model), options_(std::move(options)),
      log_(QDir(options_.output).filePath(QStringLiteral("link.log"))) {
    // The timer is single-shot, and poll restarts it itself, so one poll never overlaps the next.
    timer_.setSingleShot(true);
    timer_.setInterval(options_.pollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &LinkRun::poll);
}

void LinkRun::start() {
    // The output folder is made first so the folder holding link.log exists before the log starts.
    QDir().mkpath(options_.output);
    log_.start();
    model_->setSetupComplete(true);
    LinkImporter* links = model_->links();
    // tools() is checked for null before isInstalled is asked.
    const bool installed = links->tools() && links->tools()->isInstalled();
    log_.write(QStringLiteral("Tools installed before: ") + (installed ? QStringLiteral("true") : QStringLiteral("false")));
    clock_.start();
    links->setLink(options_.link);
    links->lookUp();
    // When the look-up alone used up the limit, report runs at once and no polling happens.
    if (clock_.elapsed() >= qint64(options_.limitSeconds) * 1000) return report();
    timer_.start();
}

void LinkRun::poll() {
    // Once the model is gone, poll neither restarts the timer nor reports, so "Finished" is never
    // written.
    if (!model_) return;
    LinkImporter* links = model_->links();
    // An empty failure detail is passed on as nullopt rather than as an empty text.
    EndToEndRules::LinkPhase phase{links->phaseName(), links->video(), links->done(), links->total(),
                                   links->failureMessage(),
                                   links->failureDetail().isEmpty() ? std::nullopt
                                                                    : std::optional<QString>(links->failureDetail())};
    const QString status = EndToEndRules::linkStatusText(phase);
    // Only a changed status is written. The prefix is whole seconds by integer division, so 2750
    // ms gives "2s ".
    if (status != lastStatus_) log_.write(QStringLiteral("%1s ").arg(clock_.elapsed() / 1000) + status);
    lastStatus_ = status;

    bool stop = false;
    // picked_ is set only when a choice was found. With choice -1 and no notice, "Picked ?" is
    // logged and a later poll that still sees ready tries again.
    if (links->phase() == LinkImporter::Phase::ready && !picked_) {
        const auto& video = links->video();
        const int choice = video ? EndToEndRules::pickChoice(video->choices, options_.extra) : -1;
        links->setChoiceIndex(choice);
        log_.write(QStringLiteral("Picked ") +
                   (choice >= 0 ? QString::fromStdString(video->choices[std::size_t(choice)].label) : QStringLiteral("?")));
        links->download();
        // A notice right after download is treated as the end of the run.
        if (!links->notice().isEmpty()) {
            log_.write(QStringLiteral("Notice: ") + links->notice());
            stop = true;
        } else {
            picked_ = choice >= 0;
        }
    } else if (links->phase() == LinkImporter::Phase::failed) {
        stop = true;
    } else if (picked_ && links->phase() == LinkImporter::Phase::idle) {
        stop = true;
    }
    // Polling goes on only while nothing asked to stop and the limit has not been reached.
    if (!stop && clock_.elapsed() < qint64(options_.limitSeconds) * 1000) {
        timer_.start();
        return;
    }
    // The new episode settles in before the report.
    QTimer::singleShot(1000, this, &LinkRun::report);
}

void LinkRun::report() {
    if (!model_) return;
    // The list is reloaded so it includes the episode the import made. Only the first entry is
    // reported.
    model_->reloadEpisodes();
    const auto& episodes = model_->episodes();
    bool reported = false;
    if (!episodes.empty()) {
        try {
            const ProjectFolder folder(episodes.front().url.toStdString());
            const ProjectInfo info = folder.loadInfo();
            const SourceInfo& source = info.source;
            // The same marker file that SampleEpisode::write deletes decides whether the episode
            // is still awaiting set-up.
            const bool awaiting = std::filesystem::exists(folder.url() / ".awaiting-setup");
            // Built by joining: the title is the site's text and may hold "%".
            log_.write(QStringLiteral("Episode \"") + QString::fromStdString(info.title) + QStringLiteral("\" at ") +
                       QFileInfo(episodes.front().url).fileName() + QStringLiteral(": ") +
                       QString::fromStdString(source.file) + QLatin1Char(' ') + QString::number(source.width) +
                       QLatin1Char('x') + QString::number(source.height) + QLatin1Char(' ') +
                       EndToEndRules::fixed2(source.fps) + QStringLiteral(" fps, ") +
                       EndToEndRules::fixed2(source.duration) + QStringLiteral(" s, sound ") +
                       (source.hasAudio ? QStringLiteral("true") : QStringLiteral("false")) +
                       QStringLiteral(", awaiting setup ") + (awaiting ? QStringLiteral("true") : QStringLiteral("false")));
            reported = true;
        } catch (const std::exception&) {
        }
    }
    if (!reported) log_.write(QStringLiteral("No episode was made"));

    const auto& selection = model_->selection();
    QString opened = QStringLiteral("nothing");
    if (selection) {
        opened = model_->selectionKind();
        if (selection->kind == SidebarItem::Kind::episode)
            opened += QStringLiteral("(") + QUrl::fromLocalFile(selection->episodeFolder).toString() + QStringLiteral(")");
    }
    const QDir downloads(QDir(options_.supportFolder).filePath(QStringLiteral("Downloads")));
    // Every entry is counted, hidden ones too, but not "." and "..". The count is 0 when Downloads
    // does not exist.
    const qsizetype left =
        downloads.exists() ? downloads.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() : 0;
    log_.write(QStringLiteral("Opened: ") + opened + QStringLiteral(" \u00B7 downloads left behind: ") +
               QString::number(left));
    log_.write(QStringLiteral("Finished"));
    emit finished();
}

} // namespace vantrel
