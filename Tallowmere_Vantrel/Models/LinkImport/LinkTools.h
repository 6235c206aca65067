#pragma once
// The downloader tools: yt-dlp and its script runtime Deno, fetched from the
// projects' latest releases the first time, checked against the published
// SHA-256 sums, kept in <data>/Tools, and the arguments every yt-dlp run
// starts with. Installs and updates block, so they run off the GUI thread,
// and never two at once.

#include "Net/HttpTransport.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>

namespace vantrel {

class LinkToolsFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static LinkToolsFailure download(const QString& what);
    static LinkToolsFailure checksum(const QString& tool);
    static LinkToolsFailure unpack();
    QString message() const { return QString::fromUtf8(what()); }
};

// Thrown when a stop was requested while the tools were fetched.
class ToolsCancelled : public std::runtime_error {
public:
    ToolsCancelled() : std::runtime_error("cancelled") {}
};

struct ToolSource {
    QUrl url;
    QUrl sums;
    QString name; // saved under this name and looked up in the sums file
};

struct LinkToolsConfig {
    QString toolsFolder;
    // https anywhere, or a loopback address in tests.
    QUrl releaseBase = QUrl(QStringLiteral("https://github.com"));
    std::shared_ptr<net::HttpTransport> transport = net::standardTransport();
    // The settings file holding the tools.* keys; each operation opens its own
    // QSettings on it, as one QSettings object must not be shared across threads.
    QString settingsFile;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    std::chrono::milliseconds runTimeout{120000};
};

// The release base from an override, when it is https or a loopback address.
std::optional<QUrl> acceptedReleaseBase(const QString& text);

// The environment's VANTREL_RELEASES_BASE, read only in automated runs (so a
// user's environment can never point the tools download elsewhere) and only
// when acceptedReleaseBase takes it.
std::optional<QUrl> releaseBaseOverride(bool automatedRun, const QProcessEnvironment& environment);

class LinkTools {
public:
    using Progress = std::function<void(int64_t done, int64_t total)>;
    static constexpr int64_t ytdlpEstimate = 37'500'000;
    static constexpr int64_t denoEstimate = 39'000'000;

    // The release files for this machine; yt-dlp keeps its asset's name in the Tools folder.
    static QString ytdlpAssetName() {
#if defined(__aarch64__)
        return QStringLiteral("yt-dlp_linux_aarch64");
#else
        return QStringLiteral("yt-dlp_linux");
#endif
    }
    static QString denoAssetName() {
#if defined(__aarch64__)
        return QStringLiteral("deno-aarch64-unknown-linux-gnu.zip");
#else
        return QStringLiteral("deno-x86_64-unknown-linux-gnu.zip");
#endif
    }

    explicit LinkTools(LinkToolsConfig config);

    QString toolsFolder() const; // created when missing
    QString ytdlpPath() const;
    QString denoPath() const;
    ToolSource ytdlpSource() const;
    ToolSource denoSource() const;
    bool isInstalled() const;

    // Puts whichever tool is missing into place. Throws LinkToolsFailure,
    // ToolsCancelled or a file error (std::runtime_error).
    void install(const Progress& progress, std::stop_token stop = {});
    // yt-dlp's own "--update" when the last one is more than a day old.
    void updateIfDue();
    void recordVersions();
    QStringList downloaderArguments() const;
    int64_t installedBytes() const;
    std::pair<std::optional<QString>, std::optional<QString>> installedVersions() const;
    void removeTools();

    void verify(const QString& file, const ToolSource& source, const QString& displayName, std::stop_token stop);
    static QString sha256Hex(const QString& file);

    struct RunResult {
        bool started = false;
        int status = -1;
        QByteArray output;
    };
    // A tool run with the time-out; killed past it.
    RunResult run(const QString& program, const QStringList& arguments) const;

private:
    std::unique_ptr<QSettings> settings() const;
    // `received` hears the bytes so far and the announced size (0 for none) as they arrive.
    void fetch(const QUrl& url, const QString& destination, int64_t maximumBytes, std::stop_token stop,
               const Progress& received = {});
    LinkToolsConfig config_;
};

} // namespace vantrel
