#pragma once
// One video of the stock-video service's search answer, the errors of a
// search, and the reading of the answer. Pure: no network here.

#include "Model/JsonCoding.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vantrel::BRollLibrary {

// Where a user gets a key for the service; named in the key hints and errors.
inline const QString stockKeyPage = QStringLiteral("https://www.pexels.com/api/");
// The key store's account of the service's key.
inline const QString stockAccount = QStringLiteral("pexels");
inline constexpr int resultsPerSearch = 18;
// Renditions within this many pixels each way are preferred.
inline constexpr int largestSide = 1920;

struct StockVideo {
    std::int64_t id = 0;
    int duration = 0; // whole seconds; 0 when the answer gave none
    QUrl thumbnail;
    QUrl file; // the rendition to download
    QString author;
    QUrl page;

    bool operator==(const StockVideo&) const = default;

    // One element of the answer's "videos"; none when a required value is
    // missing or of another kind, or when it has no MP4 rendition.
    static std::optional<StockVideo> fromJson(const Json& video);
    // "pexels-<id>.mp4", the name the download is kept under.
    QString fileName() const;
};

class StockError : public std::runtime_error {
public:
    enum class Kind { failed, noKey, rejected };
    explicit StockError(Kind kind, QString detail = {});
    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }
    // The sentence shown to the user.
    QString description() const;

private:
    Kind kind_;
    QString detail_;
};

// The videos of an answer with this status and body, in the service's order;
// elements that can't be read are left out. Throws StockError for a refused
// key or another status, or a 200 of the wrong shape, and Json's parse_error
// for a body that isn't JSON.
std::vector<StockVideo> readSearchAnswer(int status, const QByteArray& body);

} // namespace vantrel::BRollLibrary
