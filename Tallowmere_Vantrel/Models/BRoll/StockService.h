#pragma once
// Searching the stock-video service with the user's key and downloading a
// chosen video into an episode. Both block the calling thread, so callers
// run them off the interface thread.

#include "BRoll/StockVideo.h"
#include "Net/HttpTransport.h"
#include "Publishing/KeyStore.h"

#include <QSettings>

#include <filesystem>
#include <memory>
#include <stop_token>

namespace vantrel::BRollLibrary {

// What the stock side reaches outside: the key store, the service's address
// and the transport. Tests point them at a store in memory and a server on
// this machine.
struct StockAccess {
    std::shared_ptr<KeyStore> keys;
    QString base; // the API base address
    std::shared_ptr<net::HttpTransport> transport;

    // The application's key store and transport, and the address in the settings.
    static StockAccess standard(const QSettings& settings);
    // The stored key as it can go into a header; none when none is stored.
    // A stored key holding control characters is refused as the service would.
    std::optional<QString> key() const;
    bool hasKey() const;
};

// Largest download accepted; a longer answer is given up.
inline constexpr std::int64_t largestDownload = std::int64_t(2) << 30;

// GET <base>/videos/search?query=…&per_page=18&orientation=portrait|landscape
// with the key as the Authorization header, 60 s idle time-out.
net::HttpRequest searchRequest(const QUrl& base, const QString& query, bool portrait, const QString& key);

// The service's videos for the words, in its order. Throws StockError (no
// key: nothing is sent), net::NetworkError, or Json's parse_error.
std::vector<StockVideo> searchStock(const QString& query, bool portrait, const StockAccess& access,
                                    std::stop_token stop = {});

// The video kept in the episode's broll folder as "pexels-<id>.mp4"; answers
// "broll/pexels-<id>.mp4". A file already there is used as it is. The answer
// must be a 2xx with a video type; it is written to a private temporary file
// beside the target and only then given the name. Throws FileError or
// net::NetworkError.
QString download(const StockVideo& video, const std::filesystem::path& episodeFolder, const StockAccess& access,
                 std::stop_token stop = {});

// Gives `from` the name `to` unless a file has it already; false then, or on failure.
bool renameWithoutReplacing(const QString& from, const QString& to);

} // namespace vantrel::BRollLibrary
