/*
 * Imports a video from a web link through a chain of phases that the views read. lookUp checks the
 * link, installs or updates the downloader tools on a worker thread when needed, and then runs the
 * downloader for the site's JSON answer, which becomes video_ and its choices. download checks
 * free space and fetches the chosen streams, feeding progress lines into tally_; merge joins the
 * streams on a worker, and handOver passes the file to the finish hook. Each run takes a new job
 * number and stop source, and results come back to the object's thread through queued calls that
 * are dropped once isCurrent(job) rejects them. reset, cancel and the destructor all raise job_ to
 * end a run.
 */
#include "LinkImport/LinkImporter.h"

#include "App/AppFolders.h"
#include "LinkImport/DownloaderFailure.h"
#include "LinkImport/LinkLabels.h"
#include "LinkImport/OutputCollector.h"
#include "Library/EpisodeSummary.h"
#include "Project/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>
#include <QUuid>

#include <cmath>

namespace vantrel {

namespace {
// Shared by lookUp and afterTools, which checks the link a second time.
const QString notALink =
    QStringLiteral("That doesn't look like a link. Copy the address of the video's page and paste it here.");
const QString mergeFailed = QStringLiteral("The downloaded video couldn't be opened on this computer. Try another size, or "
                                           "download it from the site and drop the file here.");
// The total shown while tools start installing, until the install reports its own figures.
constexpr int64_t toolsEstimate = 77'000'000;
// How long reset waits after asking the downloader to stop before killing it.
constexpr int terminateGraceMs = 3000;

// idle, ready and failed are not busy, so a new look-up may start from any of them.
bool isBusy(LinkImporter::Phase phase) {
    using Phase = LinkImporter::Phase;
    return phase == Phase::lookingUp || phase == Phase::gettingTools || phase == Phase::downloading ||
           phase == Phase::merging;
}

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
} // namespace

LinkImporterConfig linkImporterConfig(const QString& supportFolder, const QString& settingsFile) {
    LinkImporterConfig config;
    config.supportFolder = supportFolder;
    config.tools.toolsFolder = supportFolder + QStringLiteral("/Tools");
    config.tools.settingsFile = settingsFile;
    return config;
}

// The default hook reports success at once, so without setFinish a finished merge removes its work
// folder and returns to idle.
LinkImporter::LinkImporter(QObject* parent)
    : QObject(parent), finish_([](const QString&, const QString&, FinishDone done) {
          if (done) done(QString());
      }) {}

LinkImporter::~LinkImporter() {
    // Raising job_ makes every queued result stale. The process is disconnected before it is
    // killed, so its finished signal never reaches this object's handlers, and it gets up to a
    // second to end.
    ++job_;
    if (jobStop_) jobStop_->request_stop();
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
    workers_.clear(); // joins: a worker may still post to this object while it runs
}

// A new LinkTools is built from the new config, and downloads left from earlier runs that are more
// than a day old are removed, measured against config_.now().
void LinkImporter::configure(LinkImporterConfig config) {
    config_ = std::move(config);
    tools_ = std::make_shared<LinkTools>(config_.tools);
    cleanDownloads(config_.supportFolder, config_.now());
    changed();
}

void LinkImporter::setReleaseBase(const QUrl& base) {
    config_.tools.releaseBase = base;
    // LinkTools is rebuilt so the base takes effect; a look-up already running keeps its own
    // shared pointer to the old tools.
    tools_ = std::make_shared<LinkTools>(config_.tools);
}

void LinkImporter::cleanDownloads(const QString& supportFolder, const QDateTime& now) {
    // Example: at 12:00, entries made before 12:00 the day before are removed, while younger
    // entries and those with no usable date stay.
    const QDateTime cutOff = now.addSecs(-86400);
    QDir downloads(supportFolder + QStringLiteral("/Downloads"));
    for (const QFileInfo& entry : downloads.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Many Linux file systems keep no birth time; the change time stands in.
        QDateTime made = entry.birthTime();
        if (!made.isValid()) made = entry.lastModified();
        if (!made.isValid() || made >= cutOff) continue;
        // A symbolic link to a folder is removed as a file, so its target is left alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void LinkImporter::setAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    emit availableChanged();
}

void LinkImporter::setLink(const QString& link) {
    if (link == link_) return;
    link_ = link;
    emit linkChanged();
}

QString LinkImporter::phaseName() const {
    switch (phase_) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::lookingUp: return QStringLiteral("lookingUp");
    case Phase::gettingTools: return QStringLiteral("gettingTools");
    case Phase::ready: return QStringLiteral("ready");
    case Phase::downloading: return QStringLiteral("downloading");
    case Phase::merging: return QStringLiteral("merging");
    case Phase::failed: return QStringLiteral("failed");
    }
    return {};
}

// phaseChanged and stateChanged are emitted only on a real change; callers that also change other
// fields call changed() themselves.
void LinkImporter::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    emit phaseChanged();
    changed();
}

void LinkImporter::changed() { emit stateChanged(); }

// Sets every field the views read in one step; the choice is kept only when it indexes an existing
// choice of the sample's video.
void LinkImporter::showSample(const Sample& sample) {
    video_ = sample.video;
    done_ = sample.done;
    total_ = sample.total;
    speed_ = sample.speed;
    notice_ = sample.notice;
    failureMessage_ = sample.failureMessage;
    failureDetail_ = sample.failureDetail;
    choice_.reset();
    if (video_ && sample.choice && *sample.choice >= 0 && *sample.choice < int(video_->choices.size()))
        choice_ = sample.choice;
    setPhase(sample.phase);
    changed();
}

void LinkImporter::requestFocus() {
    // A counter, so a repeated request still changes the value and is signalled again.
    ++focusRequest_;
    emit focusRequestChanged();
}

void LinkImporter::setFocusHandled(int value) {
    if (value == focusHandled_) return;
    focusHandled_ = value;
    emit focusHandledChanged();
}

void LinkImporter::setFinished(std::optional<Finished> finished) {
    if (finished == finished_) return;
    finished_ = std::move(finished);
    emit finishedChanged();
}

void LinkImporter::setFinish(FinishHook hook) { finish_ = std::move(hook); }

std::optional<QUrl> LinkImporter::linkURL(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1Char(' '))) return std::nullopt;
    const QString full = text.contains(QStringLiteral("://")) ? text : QStringLiteral("https://") + text;
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    if (!url.host().contains(QLatin1Char('.'))) return std::nullopt;
    // A user name or password in a link would be shown on the card and sent on.
    if (!url.userInfo().isEmpty()) return std::nullopt;
    return url;
}

// What the views read -------------------------------------------------------

QString LinkImporter::videoTitle() const { return video_ ? QString::fromStdString(video_->title) : QString(); }

// Site, channel when it is not empty, and length, joined by middle dots. Example: 3725.9 seconds
// becomes "1:02:05" and 65 seconds becomes "1:05", with the fraction dropped.
QString LinkImporter::videoSubtitle() const {
    if (!video_) return {};
    QStringList parts{QString::fromStdString(video_->site)};
    if (video_->channel && !video_->channel->empty()) parts.append(QString::fromStdString(*video_->channel));
    if (video_->duration && std::isfinite(*video_->duration)) {
        const int64_t seconds = int64_t(*video_->duration);
        parts.append(seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                           .arg(seconds / 3600)
                                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                           .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString LinkImporter::thumbnail() const {
    return video_ && video_->thumbnail ? QString::fromStdString(*video_->thumbnail) : QString();
}

// -1 when there is no video or no duration.
double LinkImporter::durationSeconds() const { return video_ && video_->duration ? *video_->duration : -1; }

// One map for each choice: the label with its size as text, and the choice's id.
QVariantList LinkImporter::choiceRows() const {
    QVariantList rows;
    if (!video_) return rows;
    for (const LinkChoice& choice : video_->choices)
        rows.append(QVariantMap{{QStringLiteral("text"), choiceLabel(QString::fromStdString(choice.label), choice.bytes())},
                                {QStringLiteral("id"), QString::fromStdString(choice.id())}});
    return rows;
}

// An index out of range clears the choice instead of keeping the old one.
void LinkImporter::setChoiceIndex(int index) {
    std::optional<int> next;
    if (video_ && index >= 0 && index < int(video_->choices.size())) next = index;
    notice_.reset(); // every pick clears the space notice
    choice_ = next;
    changed();
}

std::optional<double> LinkImporter::progress() const {
    if (phase_ != Phase::gettingTools && phase_ != Phase::downloading) return std::nullopt;
    // Only while tools install or streams download; a total below 1 gives 0 instead of dividing by
    // zero. Example: 30 of 120 gives 0.25.
    return total_ < 1 ? 0.0 : double(done_) / double(total_);
}

QString LinkImporter::toolsText() const {
    // During gettingTools, done_ and total_ hold the install's byte counts.
    return QStringLiteral("yt-dlp and Deno, %1 of %2. Only the first time.").arg(sizeLabel(done_), sizeLabel(total_));
}

QString LinkImporter::detailText() const { return downloadDetail(done_, total_, speed_); }

bool LinkImporter::toolsInstalled() const { return tools_ && tools_->isInstalled(); }

// An empty kind is passed on as none. Without a status only "visible": false is returned, and
// "progress" is -1 when there is no figure.
QVariantMap LinkImporter::chipState(const QString& selectionKind) const {
    const std::optional<ChipStatus> status =
        chipStatus(phaseName(), progress(), finished_.has_value(),
                   selectionKind.isEmpty() ? std::nullopt : std::optional<QString>(selectionKind));
    if (!status) return {{QStringLiteral("visible"), false}};
    return {{QStringLiteral("visible"), true},
            {QStringLiteral("icon"), status->icon},
            {QStringLiteral("label"), status->label},
            {QStringLiteral("percent"), status->progress ? chipPercent(*status->progress) : QString()},
            {QStringLiteral("progress"), status->progress.value_or(-1)}};
}

// Look-up ---------------------------------------------------------------------

void LinkImporter::lookUp() {
    // The space notice is always cleared. A busy phase or empty text starts nothing but still
    // signals a change.
    notice_.reset();
    const QString text = link_.trimmed();
    if (isBusy(phase_) || text.isEmpty()) {
        changed();
        return;
    }
    const std::optional<QUrl> url = linkURL(text);
    // A bad link fails straight away, without a new job or a work folder.
    if (!url) {
        failureMessage_ = notALink;
        failureDetail_.reset();
        setPhase(Phase::failed);
        changed();
        return;
    }
    // The link is shown back in its full encoded form, and source_ holds what later steps use, so
    // edits to the field after this do not touch the running job.
    setLink(url->toString(QUrl::FullyEncoded));
    source_ = link_;
    choice_.reset();
    // A new job number and stop source, so callbacks from any earlier run are now ignored.
    const int job = ++job_;
    jobStop_ = std::make_shared<std::stop_source>();
    startLookUp(job);
}

// The worker gets the stop source that is current when it starts; the jthread's own token is
// unused, so stopping goes only through jobStop_.
void LinkImporter::startWorker(std::function<void(std::stop_token)> work) {
    // Finished workers are joined here, so the list stays short.
    std::erase_if(workers_, [](const Worker& worker) { return worker.finished->load(); });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::jthread([work = std::move(work), stop = jobStop_, finished](std::stop_token) {
                            work(stop->get_token());
                            // Set after the work returns, so the sweep above erases, and so joins,
                            // only threads that have finished.
                            finished->store(true);
                        }),
                        finished});
}

void LinkImporter::startLookUp(int job) {
    // Without configure there are no tools, and the look-up fails at once.
    if (!tools_) {
        fail(job, QStringLiteral("The link importer isn't set up."));
        return;
    }
    const bool installed = tools_->isInstalled();
    if (installed) {
        setPhase(Phase::lookingUp);
    } else {
        // Not installed: the progress bar starts at 0 of the estimate while the tools download.
        done_ = 0;
        total_ = toolsEstimate;
        setPhase(Phase::gettingTools);
        changed();
    }
    std::shared_ptr<LinkTools> tools = tools_;
    // Install and update run off the main thread; progress reaches the object through queued
    // calls, and each is dropped once the job is stale or the phase has moved on.
    startWorker([this, job, tools, installed](std::stop_token stop) {
        std::optional<QString> error;
        bool cancelled = false;
        try {
            if (!installed) {
                tools->install(
                    [this, job](int64_t done, int64_t total) {
                        QMetaObject::invokeMethod(this, [this, job, done, total] {
                            if (!isCurrent(job) || phase_ != Phase::gettingTools) return;
                            done_ = done;
                            total_ = total;
                            changed();
                        }, Qt::QueuedConnection);
                    },
                    stop);
                // After the install the phase reads lookingUp while updateIfDue runs.
                QMetaObject::invokeMethod(this, [this, job] {
                    if (isCurrent(job)) setPhase(Phase::lookingUp);
                }, Qt::QueuedConnection);
            }
            tools->updateIfDue();
        } catch (const ToolsCancelled&) {
            cancelled = true;
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        QMetaObject::invokeMethod(this, [this, job, error, cancelled] {
            // Cancelled or stale runs post nothing further. An error fails the job; otherwise the
            // site is asked about the link.
            if (!isCurrent(job) || cancelled) return;
            if (error) {
                fail(job, *error);
                return;
            }
            setPhase(Phase::lookingUp);
            afterTools(job);
        }, Qt::QueuedConnection);
    });
}

void LinkImporter::afterTools(int job) {
    // Each look-up gets its own folder under Downloads, named by an uppercase UUID, so runs never
    // share files; cleanDownloads clears leftovers after a day.
    const QString folder =
        config_.supportFolder + QStringLiteral("/Downloads/") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(folder)) {
        fail(job, QStringLiteral("Couldn't make the folder %1.").arg(folder));
        return;
    }
    workDir_ = folder;
    // The link is checked again where it is used, and follows "--".
    const std::optional<QUrl> url = linkURL(source_);
    if (!url) {
        fail(job, notALink);
        return;
    }
    QStringList arguments = tools_->downloaderArguments();
    // -J makes the downloader print the video's information as JSON instead of downloading it, and
    // "--" ends the options, so a link that starts with "-" is read as a link.
    arguments << QStringLiteral("-J") << QStringLiteral("--") << url->toString(QUrl::FullyEncoded);
    runDownloader(job, arguments, false, [this, job, folder](RunResult run) {
        if (!run.started) {
            fail(job, run.launchError);
            return;
        }
        if (run.status != 0) {
            const LinkFailure failure = failureFromErrorOutput(run.errors);
            fail(job, failure.message(), failure.detail());
            return;
        }
        const QString info = folder + QStringLiteral("/info.json");
        QFile file(info);
        // The answer is saved as info.json so the first download attempt can reuse it; a short
        // write counts as a failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(run.output) != run.output.size() || !file.flush()) {
            fail(job, QStringLiteral("Couldn't save the site's answer: %1").arg(file.errorString()));
            return;
        }
        file.close();
        infoFile_ = info;
        try {
            // A LinkMediaError from parsing is shown as the failure message.
            video_ = LinkMedia::parse(std::string_view(run.output.constData(), size_t(run.output.size())), config_.av1);
        } catch (const LinkMediaError& refusal) {
            fail(job, QString::fromUtf8(refusal.what()));
            return;
        }
        // The first choice is preselected; with no choices, download refuses to start.
        choice_ = video_->choices.empty() ? std::nullopt : std::optional<int>(0);
        setPhase(Phase::ready);
        changed();
    });
}

// Download --------------------------------------------------------------------

QStringList LinkImporter::downloadArguments(const LinkChoice& choice, const QString& workDir, bool useInfoFile) const {
    // The format ids are joined by commas, so each stream lands in its own part-<format id>.<ext>
    // file, which merge looks for. --newline gives each progress update its own line, and the
    // template writes the PROG lines that DownloadTally reads. The first attempt reuses the saved
    // info.json; a retry gives the link after "--".
    QStringList ids;
    for (const std::string& id : choice.formatIDs()) ids << QString::fromStdString(id);
    QStringList arguments = tools_ ? tools_->downloaderArguments() : QStringList();
    arguments << QStringLiteral("-f") << ids.join(QLatin1Char(',')) << QStringLiteral("-o")
              << workDir + QStringLiteral("/part-%(format_id)s.%(ext)s") << QStringLiteral("--newline")
              << QStringLiteral("--no-mtime") << QStringLiteral("--concurrent-fragments") << QStringLiteral("4")
              << QStringLiteral("--progress-template")
              << QStringLiteral("download:PROG %(info.format_id)s %(progress.downloaded_bytes)s "
                                "%(progress.total_bytes)s %(progress.total_bytes_estimate)s %(progress.speed)s");
    if (useInfoFile && !infoFile_.isEmpty()) {
        arguments << QStringLiteral("--load-info-json") << infoFile_;
    } else if (const std::optional<QUrl> url = linkURL(source_)) {
        arguments << QStringLiteral("--") << url->toString(QUrl::FullyEncoded);
    }
    return arguments;
}

void LinkImporter::download() {
    // Does nothing unless a look-up has finished with at least one choice.
    if (phase_ != Phase::ready || !video_ || video_->choices.empty()) return;
    const LinkChoice choice = video_->choices[size_t(choice_.value_or(0))];
    if (choice.videoBytes) {
        // Example: 400 MB of video and 50 MB of sound need about 945 MB; with 800 MB free the
        // notice is shown and nothing starts. When the sizes or the free space are unknown, no
        // check is made.
        const double need = double(*choice.videoBytes + choice.audioBytes.value_or(0)) * 2.1;
        std::optional<int64_t> free;
        if (config_.freeSpace) {
            free = config_.freeSpace();
        } else {
            const QStorageInfo volume(config_.supportFolder);
            if (volume.isValid()) free = volume.bytesAvailable();
        }
        if (free && need > double(*free)) {
            notice_ = QStringLiteral("This size needs about %1 free while it downloads, and your computer has %2. Free up "
                                     "some space, or pick a smaller size.")
                          .arg(byteCountText(int64_t(need)), byteCountText(*free));
            changed();
            return;
        }
    }
    // Without a work folder nothing starts and nothing is signalled.
    if (workDir_.isEmpty()) return;
    const int job = ++job_;
    jobStop_ = std::make_shared<std::stop_source>();
    done_ = 0;
    // The known sizes seed total_ and the tally, so sums start from the expected totals; an
    // unknown size is stored as 0 until a progress line reports a positive one.
    total_ = choice.videoBytes ? *choice.videoBytes + choice.audioBytes.value_or(0) : 0;
    speed_.reset();
    tally_ = {};
    tally_.sizes[QString::fromStdString(choice.video)] = choice.videoBytes.value_or(0);
    if (choice.audio) tally_.sizes[QString::fromStdString(*choice.audio)] = choice.audioBytes.value_or(0);
    setPhase(Phase::downloading);
    changed();
    download(job, choice, workDir_, true);
}

void LinkImporter::download(int job, LinkChoice choice, QString workDir, bool firstAttempt) {
    runDownloader(job, downloadArguments(choice, workDir, firstAttempt), true,
                  [this, job, choice, workDir, firstAttempt](RunResult run) {
                      if (!run.started) {
                          fail(job, run.launchError);
                          return;
                      }
                      if (run.status != 0) {
                          // A failed first attempt is retried once from the link instead of
                          // info.json, with the received counts cleared; a second failure shows
                          // the downloader's message.
                          if (firstAttempt) {
                              tally_.received.clear();
                              download(job, choice, workDir, false);
                              return;
                          }
                          const LinkFailure failure = failureFromErrorOutput(run.errors);
                          fail(job, failure.message(), failure.detail());
                          return;
                      }
                      setPhase(Phase::merging);
                      merge(job, choice, workDir);
                  });
}

void LinkImporter::handleProgressLine(const QString& line) {
    // Output from the -J look-up also reaches this method and is dropped by this phase test.
    if (phase_ != Phase::downloading) return;
    const std::optional<DownloadFigures> figures = tally_.apply(line);
    if (!figures) return;
    done_ = figures->done;
    total_ = figures->total;
    speed_ = figures->speed;
    changed();
}

QString LinkImporter::mergedFileName(const QString& title) {
    return QString::fromStdString(safeFileName(title.toStdString(), 80, "Episode")) + QStringLiteral(".mp4");
}

// Each stream's file is found by the prefix "part-<id>.". A name ending in ".part" is still being
// written and ".json" holds information, so both are skipped: part-137.mp4 is taken,
// part-137.mp4.part is not.
void LinkImporter::merge(int job, LinkChoice choice, QString workDir) {
    const QStringList entries = QDir(workDir).entryList(QDir::Files);
    const auto partFile = [&](const std::string& id) -> std::optional<QString> {
        const QString prefix = QStringLiteral("part-") + QString::fromStdString(id) + QLatin1Char('.');
        for (const QString& name : entries) {
            const QString suffix = QFileInfo(name).suffix();
            if (name.startsWith(prefix) && suffix != QLatin1String("part") && suffix != QLatin1String("json"))
                return workDir + QLatin1Char('/') + name;
        }
        return std::nullopt;
    };
    const std::optional<QString> videoFile = partFile(choice.video);
    if (!videoFile) {
        fail(job, QString::fromUtf8(LinkToolsFailure::download(QStringLiteral("the video")).what()));
        return;
    }
    std::optional<QString> soundFile;
    if (choice.audio) {
        soundFile = partFile(*choice.audio);
        if (!soundFile) {
            fail(job, QString::fromUtf8(LinkToolsFailure::download(QStringLiteral("the sound")).what()));
            return;
        }
    }
    const QString target = workDir + QLatin1Char('/') + mergedFileName(QString::fromStdString(video_->title));
    const std::optional<double> expected = video_->duration;
    // The join function is copied from config_ and run on a worker with the expected duration. Its
    // result is posted back, and on success the stream files are removed before the hand-over.
    startWorker([this, job, videoFile = *videoFile, soundFile, expected, target, join = config_.merge](std::stop_token) {
        std::optional<QString> written;
        QString error;
        try {
            std::optional<std::filesystem::path> sound;
            if (soundFile) sound = fsPath(*soundFile);
            written = QString::fromStdString(join(fsPath(videoFile), sound, expected, fsPath(target)).string());
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        QMetaObject::invokeMethod(this, [this, job, written, error, videoFile, soundFile] {
            if (!isCurrent(job)) return;
            if (!written) {
                fail(job, mergeFailed, error);
                return;
            }
            QFile::remove(videoFile);
            if (soundFile) QFile::remove(*soundFile);
            handOver(job, *written, workDir_);
        }, Qt::QueuedConnection);
    });
}

// The finish hook may answer later, so it holds a QPointer and the job number; its answer is
// ignored once the object is gone or the job is stale.
void LinkImporter::handOver(int job, QString file, QString workDir) {
    const QString title = video_ ? QString::fromStdString(video_->title) : QString();
    QPointer<LinkImporter> self(this);
    finish_(file, title, [self, job, workDir](const QString& error) {
        if (!self || !self->isCurrent(job)) return;
        if (!error.isEmpty()) {
            // The merged file stays, so a retry needs no second download.
            self->failureMessage_ = QStringLiteral("Couldn't make the episode: ") + error;
            self->failureDetail_.reset();
            self->setPhase(Phase::failed);
            self->changed();
            return;
        }
        // On success the work folder goes, and the link and choice are cleared for the next
        // import.
        self->removeFolder(workDir);
        self->setLink(QString());
        self->choice_.reset();
        self->setPhase(Phase::idle);
        self->changed();
    });
}

// Runs, failures and reset ------------------------------------------------------

void LinkImporter::runDownloader(int job, const QStringList& arguments, bool streaming,
                                 std::function<void(RunResult)> done) {
    // process_ follows the newest run so reset and the destructor can stop it, and standard input
    // is the null device so the downloader cannot wait for input.
    auto* process = new QProcess(this);
    process_ = process;
    process->setProgram(tools_->ytdlpPath());
    process->setArguments(arguments);
    process->setProcessEnvironment(AppFolders::childEnvironment());
    process->setStandardInputFile(QProcess::nullDevice());
    auto collector = std::make_shared<OutputCollector>(streaming);
    auto errors = std::make_shared<QByteArray>();
    // Standard output is split into lines as it arrives, while error output is gathered whole for
    // failureFromErrorOutput.
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process, collector, job] {
        const QStringList lines = collector->append(process->readAllStandardOutput());
        for (const QString& line : lines)
            if (isCurrent(job)) handleProgressLine(line);
    });
    connect(process, &QProcess::readyReadStandardError, this,
            [process, errors] { errors->append(process->readAllStandardError()); });
    // A shared flag so that end runs once, even if more than one signal reaches it.
    auto finished = std::make_shared<bool>(false);
    const auto end = [this, process, collector, errors, done, job, streaming, finished](RunResult result) {
        if (*finished) return;
        *finished = true;
        // Output that is still unread and the last partial line are taken before the result is
        // built, so the buffer holds the complete JSON answer for a look-up. The process is
        // deleted either way, but done runs only for the current job.
        QStringList lines = collector->append(process->readAllStandardOutput());
        lines += collector->flush();
        if (streaming)
            for (const QString& line : lines)
                if (isCurrent(job)) handleProgressLine(line);
        errors->append(process->readAllStandardError());
        result.output = collector->buffer();
        result.errors = QString::fromUtf8(*errors);
        if (process_ == process) process_ = nullptr;
        process->deleteLater();
        if (isCurrent(job)) done(std::move(result));
    };
    connect(process, &QProcess::finished, this, [process, end](int code, QProcess::ExitStatus status) {
        // A crash gives status -1, so it counts as a failure whatever the exit code was.
        end(RunResult{true, {}, status == QProcess::NormalExit ? code : -1, {}, {}});
        (void)process;
    });
    connect(process, &QProcess::errorOccurred, this, [process, end](QProcess::ProcessError error) {
        // Only a failed start ends the run here; other errors are left to the finished signal.
        if (error == QProcess::FailedToStart) end(RunResult{false, process->errorString(), -1, {}, {}});
    });
    process->start();
}

void LinkImporter::removeFolder(const QString& folder) {
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
    // workDir_ and infoFile_ are cleared only when the current work folder is the one removed, so
    // no later download points at a deleted info.json.
    if (folder == workDir_) {
        workDir_.clear();
        infoFile_.clear();
    }
}

void LinkImporter::fail(int job, const QString& message, std::optional<QString> detail) {
    if (!isCurrent(job)) return; // a cancelled task meets only cancellations
    // The work folder and its info.json are removed, so trying again needs a new look-up.
    removeFolder(workDir_);
    failureMessage_ = message;
    failureDetail_ = std::move(detail);
    setPhase(Phase::failed);
    changed();
}

void LinkImporter::reset() {
    notice_.reset();
    // Raising the job number makes every pending callback stale. The kill timer is tied to the
    // process, so it does not fire once the process has been deleted. The link and the choice
    // stay; cancel clears them as well.
    ++job_;
    if (jobStop_) jobStop_->request_stop();
    if (QProcess* process = process_) {
        process->terminate();
        // A downloader that ignores the request is ended for good.
        QTimer::singleShot(terminateGraceMs, process, [process] { process->kill(); });
        process_ = nullptr;
    }
    removeFolder(workDir_);
    setPhase(Phase::idle);
    changed();
}

void LinkImporter::cancel() {
    reset();
    setLink(QString());
    choice_.reset();
    changed();
}

} // namespace vantrel
