/*
 * Talks to the stock-video service through a StockAccess bundle. searchStock reads the key, builds
 * the request with searchRequest, sends it on the transport, and hands the status and body to
 * readSearchAnswer. download streams the chosen rendition into a hidden part file in the episode's
 * broll folder, then gives it its final name through renameWithoutReplacing, so a file that
 * another writer put there is never overwritten. Both pass the stop token on to the transport,
 * which does the blocking work.
 */
#include "BRoll/StockService.h"

#include "BRoll/OwnFootage.h"
#include "Net/UrlPath.h"
#include "Publishing/PublisherFactory.h"
#include "Publishing/ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::BRollLibrary {
namespace {

QString stockPathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Accepts any video subtype despite stray spaces or capitals, so " Video/MP4" passes; a missing
// header fails.
bool isVideoType(const std::optional<QByteArray>& type) {
    return type && type->trimmed().toLower().startsWith("video/");
}

} // namespace

StockAccess StockAccess::standard(const QSettings& settings) {
    return {PublisherFactory::keyStore(), ServiceSettings::read(settings).pexelsBase, net::standardTransport()};
}

std::optional<QString> StockAccess::key() const {
    if (!keys) return std::nullopt;
    const auto stored = keys->read(stockAccount);
    if (!stored) return std::nullopt;
    const auto cleaned = cleanedKey(*stored);
    // A stored key that cleanedKey refuses is reported as rejected, not as missing.
    if (!cleaned) throw StockError(StockError::Kind::rejected);
    return cleaned;
}

// Only checks that something is stored; a key that key() would refuse still counts here.
bool StockAccess::hasKey() const { return keys && keys->read(stockAccount).has_value(); }

net::HttpRequest searchRequest(const QUrl& base, const QString& query, bool portrait, const QString& key) {
    const auto url = net::appendPath(base, {QStringLiteral("videos"), QStringLiteral("search")},
                                     {{QStringLiteral("query"), query},
                                      {QStringLiteral("per_page"), QString::number(resultsPerSearch)},
                                      {QStringLiteral("orientation"),
                                       portrait ? QStringLiteral("portrait") : QStringLiteral("landscape")}});
    net::HttpRequest request;
    request.method = "GET";
    // An address that appendPath can't build leaves the request with an empty URL.
    request.url = url.value_or(QUrl());
    request.idleTimeout = std::chrono::seconds(60);
    request.setSecretHeader("Authorization", key.toUtf8());
    return request;
}

std::vector<StockVideo> searchStock(const QString& query, bool portrait, const StockAccess& access,
                                    std::stop_token stop) {
    const auto key = access.key();
    // Checked before any request is built, so without a key nothing goes over the network.
    if (!key) throw StockError(StockError::Kind::noKey);
    const net::HttpRequest request = searchRequest(QUrl(access.base), query, portrait, *key);
    const net::HttpResponse response = access.transport->perform(request, stop);
    return readSearchAnswer(response.status, response.body);
}

bool renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the kernel refuses an existing target with EEXIST instead of replacing
    // it; AT_FDCWD resolves both paths against the current folder.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    // Only EINVAL and ENOSYS mean the flag or the call isn't supported. Any other failure, EEXIST
    // included, returns false and leaves errno for the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a new link fails the same way when the name is taken.
    if (::link(source.constData(), target.constData()) != 0) return false;
    ::unlink(source.constData());
    return true;
}

QString download(const StockVideo& video, const std::filesystem::path& episodeFolder, const StockAccess& access,
                 std::stop_token stop) {
    const QDir folder(stockPathText(makeEpisodeFolder(episodeFolder)));
    const QString name = video.fileName();
    const QString target = folder.filePath(name);
    // An existing target is answered at once and nothing is downloaded.
    if (QFileInfo::exists(target)) return relativePath(name);

    // Hidden and private while it arrives; it gets its name only once it is whole.
    const QString partial =
        folder.filePath(QStringLiteral(".%1.%2.part").arg(name, QUuid::createUuid().toString(QUuid::Id128)));
    // The random id in the part file's name keeps two downloads of the same video from writing
    // into one part file.
    net::HttpRequest request;
    request.method = "GET";
    request.url = video.file;
    request.idleTimeout = std::chrono::seconds(60);
    request.followRedirects = true;
    request.responseFile = partial;
    // The transport is given the cap, largestDownload, which is 2 GiB.
    request.maxResponseBytes = largestDownload;
    const net::HttpResponse response = access.transport->perform(request, stop);
    if (!response.isSuccess()) {
        // Each failure path removes the part file before throwing, so no hidden leftovers stay in
        // the folder.
        QFile::remove(partial);
        throw FileError(QStringLiteral("The server answered HTTP %1.").arg(response.status));
    }
    if (!isVideoType(response.header("Content-Type"))) {
        QFile::remove(partial);
        throw FileError(QStringLiteral("The server sent something other than a video."));
    }
    if (!renameWithoutReplacing(partial, target)) {
        // errno is saved at once because the QFileInfo check below may overwrite it.
        const int failure = errno;
        // A name that is already taken is told apart from other errors by looking for the target
        // again.
        const QString reason = QFileInfo::exists(target) ? QStringLiteral("a file of that name appeared meanwhile")
                                                         : QString::fromLocal8Bit(std::strerror(failure));
        QFile::remove(partial);
        throw FileError(QStringLiteral("%1 couldn't be saved: %2").arg(name, reason));
    }
    return relativePath(name);
}

} // namespace vantrel::BRollLibrary
