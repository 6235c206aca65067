/*
 * Installs, updates and runs the two downloader tools. install stages each missing tool in a
 * throwaway folder inside the tools folder. It fetches the tool through the configured transport,
 * checks it against the release's sums file, makes it executable (unpacking Deno's archive first)
 * and renames it into place. It then stamps the update time and records the versions. install and
 * updateIfDue share one process-wide mutex. run starts a tool with a time-out, and recordVersions
 * parses its output.
 */
#include "LinkImport/LinkTools.h"

#include "App/AppFolders.h"
#include "LinkImport/ZipUnpacker.h"
#include "Net/AddressRules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <mutex>

namespace vantrel {

namespace {
// One install or update at a time in the whole application.
std::mutex toolsMutex;

// Passed as the transport's response limit for each tool file, well above both size estimates.
constexpr int64_t toolFileCap = 300'000'000;

const QString keyYtdlpVersion = QStringLiteral("tools.ytdlpVersion");
const QString keyDenoVersion = QStringLiteral("tools.denoVersion");
const QString keyUpdatedAt = QStringLiteral("tools.updatedAt");

// Fixed at static initialisation from the architecture the program was built for.
const QString ytdlpAsset = LinkTools::ytdlpAssetName();
const QString denoAsset = LinkTools::denoAssetName();

bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Appends path to the base's own path, dropping one trailing slash so none doubles: a base path
// "/mirror/" plus "/yt-dlp/..." gives "/mirror/yt-dlp/...", and a bare host gives just the path.
// Scheme, host and port stay as in the base.
QUrl under(const QUrl& base, const QString& path) {
    QUrl url = base;
    url.setPath(base.path().chopped(base.path().endsWith(QLatin1Char('/')) ? 1 : 0) + path);
    return url;
}

// Deletes the staging folder and whatever is still in it when install leaves by any route, a throw
// included; path stays empty until the folder exists.
struct StagingFolder {
    QString path;
    ~StagingFolder() {
        if (!path.isEmpty()) QDir(path).removeRecursively();
    }
};
} // namespace

LinkToolsFailure LinkToolsFailure::download(const QString& what) {
    return LinkToolsFailure(
        QStringLiteral("Couldn't download %1. Check your connection and try again.").arg(what).toStdString());
}

LinkToolsFailure LinkToolsFailure::checksum(const QString& tool) {
    return LinkToolsFailure(
        QStringLiteral("The %1 download didn't match its published checksum, so it wasn't used. Try again.")
            .arg(tool)
            .toStdString());
}

LinkToolsFailure LinkToolsFailure::unpack() { return LinkToolsFailure("Couldn't unpack Deno. Try again."); }

// Parses strictly after trimming and needs a host and no user info. https is taken with any host,
// and http only when net::isLoopbackHost accepts the host. Any other scheme, or text that doesn't
// parse, gives none.
std::optional<QUrl> acceptedReleaseBase(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return url;
    if (scheme == QLatin1String("http") && net::isLoopbackHost(url.host())) return url;
    return std::nullopt;
}

std::optional<QUrl> releaseBaseOverride(bool automatedRun, const QProcessEnvironment& environment) {
    const QString name = QStringLiteral("VANTREL_RELEASES_BASE");
    if (!automatedRun || !environment.contains(name)) return std::nullopt;
    return acceptedReleaseBase(environment.value(name));
}

LinkTools::LinkTools(LinkToolsConfig config) : config_(std::move(config)) {}

// A fresh object per call; a temporary one, as in settings()->setValue(...), writes its change
// when it is destroyed at the end of the statement.
std::unique_ptr<QSettings> LinkTools::settings() const {
    return std::make_unique<QSettings>(config_.settingsFile, QSettings::IniFormat);
}

// Makes the folder on every call, so each path built from it has somewhere to land.
QString LinkTools::toolsFolder() const {
    QDir().mkpath(config_.toolsFolder);
    return config_.toolsFolder;
}

QString LinkTools::ytdlpPath() const { return toolsFolder() + QLatin1Char('/') + ytdlpAsset; }
QString LinkTools::denoPath() const { return toolsFolder() + QStringLiteral("/deno"); }

// The binary and the SHA2-256SUMS list covering every yt-dlp asset, both under the latest-release
// download folder.
ToolSource LinkTools::ytdlpSource() const {
    const QString folder = QStringLiteral("/yt-dlp/yt-dlp/releases/latest/download/");
    return {under(config_.releaseBase, folder + ytdlpAsset), under(config_.releaseBase, folder + "SHA2-256SUMS"),
            ytdlpAsset};
}

// Deno's sums file is per asset: the archive's name with ".sha256sum" appended.
ToolSource LinkTools::denoSource() const {
    const QString folder = QStringLiteral("/denoland/deno/releases/latest/download/");
    return {under(config_.releaseBase, folder + denoAsset),
            under(config_.releaseBase, folder + denoAsset + QStringLiteral(".sha256sum")), denoAsset};
}

// Both files must exist and be executable; when one is missing, install fetches just that one.
bool LinkTools::isInstalled() const { return isExecutableFile(ytdlpPath()) && isExecutableFile(denoPath()); }

void LinkTools::fetch(const QUrl& url, const QString& destination, int64_t maximumBytes, std::stop_token stop,
                      const Progress& received) {
    net::HttpRequest request;
    request.url = url;
    request.followRedirects = true;
    request.responseFile = destination;
    request.maxResponseBytes = maximumBytes;
    request.progress = received;
    const QString name = QFileInfo(destination).fileName();
    net::HttpResponse response;
    try {
        response = config_.transport->perform(request, stop);
    } catch (const net::NetworkError& error) {
        // A stop becomes ToolsCancelled rather than a download failure, whether the transport
        // reports it or the token shows it. Other network errors name the file.
        if (error.kind() == net::NetworkError::Kind::cancelled || stop.stop_requested()) throw ToolsCancelled();
        throw LinkToolsFailure::download(name);
    }
    if (stop.stop_requested()) throw ToolsCancelled();
    // A non-200 answer removes whatever was written to destination.
    if (response.status != 200) {
        QFile::remove(destination);
        throw LinkToolsFailure::download(name);
    }
}

// Fetches the sums list (at most 1,000,000 bytes) and compares its entry for source.name with the
// file's hash. A failed fetch, no matching entry or a different hash throws.
void LinkTools::verify(const QString& file, const ToolSource& source, const QString& displayName,
                       std::stop_token stop) {
    net::HttpRequest request;
    request.url = source.sums;
    request.followRedirects = true;
    request.maxResponseBytes = 1'000'000;
    const QString what = QStringLiteral("the ") + displayName + QStringLiteral(" checksum");
    net::HttpResponse response;
    try {
        response = config_.transport->perform(request, stop);
    } catch (const net::NetworkError&) {
        if (stop.stop_requested()) throw ToolsCancelled();
        throw LinkToolsFailure::download(what);
    }
    if (stop.stop_requested()) throw ToolsCancelled();
    if (response.status != 200) throw LinkToolsFailure::download(what);

    const QStringList lines = QString::fromUtf8(response.body).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::optional<QString> expected;
    for (const QString& line : lines) {
        const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (pieces.size() < 2) continue;
        // Lines are "<hex> <name>" with any number of spaces between. Stars around the name are
        // stripped, so "ab12 *yt-dlp_linux" matches yt-dlp_linux. The first match wins, and its
        // hex is lowercased to compare with sha256Hex.
        QString name = pieces.last();
        while (name.startsWith(QLatin1Char('*'))) name.remove(0, 1);
        while (name.endsWith(QLatin1Char('*'))) name.chop(1);
        if (name == source.name) {
            expected = pieces.first().toLower();
            break;
        }
    }
    if (!expected || *expected != sha256Hex(file)) throw LinkToolsFailure::checksum(displayName);
}

// Reads in 4 MiB chunks so a large tool is never held in memory at once. It throws if the file
// can't be opened or a read fails, and returns lowercase hex.
QString LinkTools::sha256Hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Couldn't read %1.").arg(QFileInfo(path).fileName()).toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (;;) {
        const QByteArray chunk = file.read(4 * 1024 * 1024);
        if (chunk.isEmpty()) break;
        hash.addData(chunk);
    }
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Couldn't read %1.").arg(QFileInfo(path).fileName()).toStdString());
    return QString::fromLatin1(hash.result().toHex());
}

void LinkTools::install(const Progress& progress, std::stop_token stop) {
    // Held for the whole install, so updateIfDue or a second install waits until it ends.
    const std::lock_guard lock(toolsMutex);
    StagingFolder staging;
    // Six characters of a fresh UUID keep leftovers of an earlier run from colliding.
    const QString stagingPath =
        toolsFolder() + QStringLiteral("/staging-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(6);
    if (!QDir().mkpath(stagingPath))
        throw std::runtime_error(QStringLiteral("Couldn't make the folder %1.").arg(stagingPath).toStdString());
    staging.path = stagingPath;

    // Checked once at the start. yt-dlp is renamed into place before Deno is fetched, so when Deno
    // fails, a later install fetches only Deno.
    const bool haveYtdlp = isExecutableFile(ytdlpPath());
    const bool haveDeno = isExecutableFile(denoPath());
    // A file's announced size stands in for its estimate once the server gives one.
    const auto report = [&](int64_t before, int64_t size, int64_t rest, int64_t written) {
        if (progress) progress(before + written, std::max(before + size + rest, before + written));
    };
    // Builds one file's transport callback: before is the bytes already finished, estimate the
    // guess until the server announces a size, and rest the other file's estimate still to come.
    const auto arriving = [&](int64_t before, int64_t estimate, int64_t rest) -> Progress {
        return [&report, before, estimate, rest](int64_t written, int64_t expected) {
            report(before, expected > 0 ? expected : estimate, rest, written);
        };
    };

    int64_t ytdlpBytes = 0;
    if (!haveYtdlp) {
        const ToolSource source = ytdlpSource();
        const QString staged = stagingPath + QLatin1Char('/') + source.name;
        // With neither tool present the bar starts at 0 of 76,500,000. An announced 35,000,000
        // makes it 0 of 74,000,000, and Deno then starts at 35,000,000 of the same 74,000,000.
        const int64_t rest = haveDeno ? 0 : denoEstimate;
        report(0, ytdlpEstimate, rest, 0);
        fetch(source.url, staged, toolFileCap, stop, arriving(0, ytdlpEstimate, rest));
        verify(staged, source, QStringLiteral("yt-dlp"), stop);
        ytdlpBytes = QFileInfo(staged).size();
        report(0, ytdlpBytes, rest, ytdlpBytes);
        QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
        // rename doesn't replace an existing file, so any old one goes first. Because staging sits
        // inside the tools folder, this is a rename and not a copy.
        QFile::remove(ytdlpPath());
        if (!QFile::rename(staged, ytdlpPath()))
            throw std::runtime_error("Couldn't put yt-dlp into the tools folder.");
    }
    if (!haveDeno) {
        const ToolSource source = denoSource();
        const QString staged = stagingPath + QLatin1Char('/') + source.name;
        report(ytdlpBytes, denoEstimate, 0, 0);
        fetch(source.url, staged, toolFileCap, stop, arriving(ytdlpBytes, denoEstimate, 0));
        verify(staged, source, QStringLiteral("Deno"), stop);
        const int64_t size = QFileInfo(staged).size();
        report(ytdlpBytes, size, 0, size);
        const QString unpacked = stagingPath + QStringLiteral("/deno-unzipped");
        if (!unpackArchive(staged, unpacked)) throw LinkToolsFailure::unpack();
        const QString deno = unpacked + QStringLiteral("/deno");
        // The archive may not carry the mode bits; the checksum has passed.
        if (QFileInfo(deno).isFile() && !QFileInfo(deno).isExecutable())
            QFile::setPermissions(deno, QFile::permissions(deno) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                            QFileDevice::ExeOther);
        // Only a regular executable named deno at the archive's top level is taken; a link is
        // refused.
        if (!isExecutableFile(deno) || QFileInfo(deno).isSymLink()) throw LinkToolsFailure::unpack();
        QFile::remove(denoPath());
        if (!QFile::rename(deno, denoPath())) throw std::runtime_error("Couldn't put Deno into the tools folder.");
    }
    // Reached only once every missing tool is in place; the stamp keeps updateIfDue from running
    // right after an install.
    settings()->setValue(keyUpdatedAt, config_.now().toString(Qt::ISODateWithMs));
    recordVersions();
}

// Blocks the calling thread. Standard input is the null device and standard error is kept apart,
// so output holds standard output only.
LinkTools::RunResult LinkTools::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(AppFolders::childEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForStarted()) return result;
    result.started = true;
    // Past runTimeout the process is killed and waited for, and the result keeps status -1 and no
    // output; a run that never starts has started false.
    if (!process.waitForFinished(int(config_.runTimeout.count()))) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash also reads as -1.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    return result;
}

// A value is written only for a run that starts and exits 0; otherwise the stored one stays.
void LinkTools::recordVersions() {
    const auto defaults = settings();
    const RunResult ytdlp = run(ytdlpPath(), {QStringLiteral("--version")});
    if (ytdlp.started && ytdlp.status == 0)
        defaults->setValue(keyYtdlpVersion, QString::fromUtf8(ytdlp.output).trimmed());
    const RunResult deno = run(denoPath(), {QStringLiteral("--version")});
    if (deno.started && deno.status == 0) {
        const QStringList lines = QString::fromUtf8(deno.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty()) {
            // The second word of Deno's first line is stored, and a line with fewer than two words
            // clears the key.
            const QStringList words = lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() >= 2)
                defaults->setValue(keyDenoVersion, words[1]);
            else
                defaults->remove(keyDenoVersion);
        }
    }
}

void LinkTools::updateIfDue() {
    const std::lock_guard lock(toolsMutex);
    if (!isInstalled()) return;
    QDateTime last = QDateTime::fromString(settings()->value(keyUpdatedAt).toString(), Qt::ISODateWithMs);
    const QDateTime now = config_.now();
    // A missing or unreadable stamp counts as due. Otherwise it is due once more than 86,400
    // seconds have passed: 23 hours after the last stamp, nothing runs.
    if (last.isValid() && last.secsTo(now) <= 86400) return;
    // The update's result isn't checked; the stamp moves forward either way, so the next try comes
    // a day later.
    run(ytdlpPath(), {QStringLiteral("--update")});
    settings()->setValue(keyUpdatedAt, now.toString(Qt::ISODateWithMs));
    recordVersions();
}

// Every run ignores yt-dlp configuration files, names only the Deno in the tools folder as its
// script runtime, takes a single video rather than a playlist, and keeps its cache inside the
// tools folder.
QStringList LinkTools::downloaderArguments() const {
    const QString folder = toolsFolder();
    return {QStringLiteral("--ignore-config"), QStringLiteral("--no-js-runtimes"), QStringLiteral("--js-runtimes"),
            QStringLiteral("deno:") + folder + QStringLiteral("/deno"), QStringLiteral("--no-playlist"),
            QStringLiteral("--cache-dir"), folder + QStringLiteral("/cache")};
}

// A missing file counts as 0.
int64_t LinkTools::installedBytes() const {
    const auto size = [](const QString& path) { return QFileInfo(path).isFile() ? QFileInfo(path).size() : 0; };
    return size(ytdlpPath()) + size(denoPath());
}

// A key never written reads as none rather than an empty string.
std::pair<std::optional<QString>, std::optional<QString>> LinkTools::installedVersions() const {
    const auto read = [&](const QString& key) -> std::optional<QString> {
        const QVariant value = settings()->value(key);
        if (!value.isValid()) return std::nullopt;
        return value.toString();
    };
    return {read(keyYtdlpVersion), read(keyDenoVersion)};
}

// Deletes both tools, the cache and any staging leftovers, then the three keys, so isInstalled
// turns false and installedVersions gives none.
void LinkTools::removeTools() {
    QDir(config_.toolsFolder).removeRecursively();
    const auto defaults = settings();
    defaults->remove(keyUpdatedAt);
    defaults->remove(keyYtdlpVersion);
    defaults->remove(keyDenoVersion);
}

} // namespace vantrel
