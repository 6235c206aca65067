#pragma once
// The link import: checks a pasted link, gets the downloader tools ready, asks
// the downloader about the link, offers its sizes, downloads the chosen one
// with live progress, joins picture and sound and hands the file to the
// owner, which makes the episode. One task at a time; a task writes the state
// only while it is still the current one, so a reset silences it.

#include "LinkImport/DownloadProgress.h"
#include "LinkImport/LinkTools.h"
#include "LinkMedia/LinkMedia.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vantrel {

struct LinkImporterConfig {
    QString supportFolder;          // holds "Downloads"
    LinkToolsConfig tools;
    std::function<std::optional<int64_t>()> freeSpace; // none: the support folder's volume
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    bool av1 = false;
    // Joins picture and sound; runs off the GUI thread.
    std::function<std::filesystem::path(const std::filesystem::path& video,
                                        const std::optional<std::filesystem::path>& sound,
                                        std::optional<double> expected, const std::filesystem::path& target)>
        merge = [](const auto& video, const auto& sound, auto expected, const auto& target) {
            return LinkMedia::merge(video, sound, expected, target);
        };
};

// The application's importer set-up: <data>/Downloads and <data>/Tools, the
// tools' keys in the application's settings file.
LinkImporterConfig linkImporterConfig(const QString& supportFolder, const QString& settingsFile);

class LinkImporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app model owns the one link importer.")
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(int focusRequest READ focusRequest NOTIFY focusRequestChanged)
    Q_PROPERTY(int focusHandled READ focusHandled WRITE setFocusHandled NOTIFY focusHandledChanged)
    Q_PROPERTY(QString finishedTitle READ finishedTitle NOTIFY finishedChanged)
    Q_PROPERTY(QString finishedUrl READ finishedUrl NOTIFY finishedChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
    Q_PROPERTY(QString failureDetail READ failureDetail NOTIFY stateChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY stateChanged)
    Q_PROPERTY(QString videoTitle READ videoTitle NOTIFY stateChanged)
    Q_PROPERTY(QString videoSubtitle READ videoSubtitle NOTIFY stateChanged)
    Q_PROPERTY(QString thumbnail READ thumbnail NOTIFY stateChanged)
    Q_PROPERTY(double duration READ durationSeconds NOTIFY stateChanged)
    Q_PROPERTY(QVariantList choices READ choiceRows NOTIFY stateChanged)
    Q_PROPERTY(int choiceIndex READ choiceIndex WRITE setChoiceIndex NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progressValue NOTIFY stateChanged)
    Q_PROPERTY(QString toolsText READ toolsText NOTIFY stateChanged)
    Q_PROPERTY(QString detailText READ detailText NOTIFY stateChanged)
    Q_PROPERTY(QString source READ source NOTIFY stateChanged)
    Q_PROPERTY(bool toolsInstalled READ toolsInstalled NOTIFY stateChanged)

public:
    enum class Phase { idle, lookingUp, gettingTools, ready, downloading, merging, failed };
    struct Finished {
        QString title;
        QString url; // the new episode's folder
        bool operator==(const Finished&) const = default;
    };
    // Gets the merged file and the title; calls `done` with "" once the episode
    // is made, or with the error, after which the download is kept for a retry.
    using FinishDone = std::function<void(const QString& error)>;
    using FinishHook = std::function<void(const QString& video, const QString& title, FinishDone done)>;

    explicit LinkImporter(QObject* parent = nullptr);
    ~LinkImporter() override;
    // Where the importer works; also clears work folders older than a day.
    void configure(LinkImporterConfig config);
    // Where the tools are fetched from from now on (automated runs only).
    void setReleaseBase(const QUrl& base);

    // Whether links can be imported at all: once the downloader is configured.
    // Before that nothing offers it and dropped web links are refused.
    bool available() const { return available_; }
    void setAvailable(bool available);

    QString link() const { return link_; }
    void setLink(const QString& link);
    Phase phase() const { return phase_; }
    QString phaseName() const;
    void setPhase(Phase phase);
    int focusRequest() const { return focusRequest_; }
    void requestFocus();
    int focusHandled() const { return focusHandled_; }
    void setFocusHandled(int value);
    const std::optional<Finished>& finished() const { return finished_; }
    QString finishedTitle() const { return finished_ ? finished_->title : QString(); }
    QString finishedUrl() const { return finished_ ? finished_->url : QString(); }
    Q_INVOKABLE void clearFinished() { setFinished(std::nullopt); }
    void setFinished(std::optional<Finished> finished);
    const FinishHook& finish() const { return finish_; }
    void setFinish(FinishHook hook);

    QString failureMessage() const { return failureMessage_; }
    QString failureDetail() const { return failureDetail_.value_or(QString()); }
    QString notice() const { return notice_.value_or(QString()); }
    const std::optional<LinkVideo>& video() const { return video_; }
    QString videoTitle() const;
    QString videoSubtitle() const;
    QString thumbnail() const;
    double durationSeconds() const;
    QVariantList choiceRows() const;
    int choiceIndex() const { return choice_.value_or(-1); }
    void setChoiceIndex(int index);
    std::optional<double> progress() const;
    double progressValue() const { return progress().value_or(-1); }
    int64_t done() const { return done_; }
    int64_t total() const { return total_; }
    std::optional<double> speed() const { return speed_; }
    QString toolsText() const;
    QString detailText() const;
    QString source() const { return source_; }
    bool toolsInstalled() const;
    // The downloader tools this importer uses; none before it is configured.
    LinkTools* tools() const { return tools_.get(); }
    QString workDir() const { return workDir_; }
    const DownloadTally& tally() const { return tally_; }

    // What the sidebar chip shows for a selection kind ("" for none):
    // {visible, icon, label, percent, progress (-1 for none)}.
    Q_INVOKABLE QVariantMap chipState(const QString& selectionKind) const;

    // Screenshot mode only: a made-up state shown without running anything.
    struct Sample {
        Phase phase = Phase::idle;
        std::optional<LinkVideo> video;
        std::optional<int> choice; // an index into the video's sizes
        int64_t done = 0;
        int64_t total = 0;
        std::optional<double> speed;
        std::optional<QString> notice;
        QString failureMessage;
        std::optional<QString> failureDetail;
    };
    void showSample(const Sample& sample);

    Q_INVOKABLE void lookUp();
    Q_INVOKABLE void download();
    Q_INVOKABLE void reset();
    // The card's Cancel: reset, and forget the link and the size.
    Q_INVOKABLE void cancel();
    void handleProgressLine(const QString& line);

    static std::optional<QUrl> linkURL(const QString& text);
    // The downloader's arguments for a size: the saved answer, else the link.
    QStringList downloadArguments(const LinkChoice& choice, const QString& workDir, bool useInfoFile) const;
    // The merged file's name for a title.
    static QString mergedFileName(const QString& title);
    // Removes entries of <support>/Downloads made more than a day before `now`.
    static void cleanDownloads(const QString& supportFolder, const QDateTime& now);

signals:
    void linkChanged();
    void phaseChanged();
    void focusRequestChanged();
    void focusHandledChanged();
    void finishedChanged();
    void availableChanged();
    void stateChanged();

private:
    bool available_ = false;
    struct RunResult {
        bool started = false;
        QString launchError;
        int status = -1;
        QByteArray output;
        QString errors;
    };
    bool isCurrent(int job) const { return job == job_; }
    void changed();
    void fail(int job, const QString& message, std::optional<QString> detail = std::nullopt);
    void startLookUp(int job);
    void afterTools(int job);
    void download(int job, LinkChoice choice, QString workDir, bool firstAttempt);
    void merge(int job, LinkChoice choice, QString workDir);
    void handOver(int job, QString file, QString workDir);
    void runDownloader(int job, const QStringList& arguments, bool streaming, std::function<void(RunResult)> done);
    void removeFolder(const QString& folder);
    void startWorker(std::function<void(std::stop_token)> work);

    QString link_;
    Phase phase_ = Phase::idle;
    int focusRequest_ = 0;
    int focusHandled_ = 0;
    std::optional<Finished> finished_;
    FinishHook finish_;
    std::optional<QString> notice_;
    QString failureMessage_;
    std::optional<QString> failureDetail_;
    std::optional<LinkVideo> video_;
    std::optional<int> choice_;
    int64_t done_ = 0;
    int64_t total_ = 0;
    std::optional<double> speed_;
    QString source_;
    QString workDir_;
    QString infoFile_;
    DownloadTally tally_;
    int job_ = 0;
    QPointer<QProcess> process_;
    std::shared_ptr<std::stop_source> jobStop_;
    LinkImporterConfig config_;
    std::shared_ptr<LinkTools> tools_;
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
};

} // namespace vantrel
