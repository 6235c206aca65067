/*
 * Turns one search answer into StockVideo records and holds the errors a search can raise.
 * readSearchAnswer checks the status and the shape, then hands each element of "videos" to
 * StockVideo::fromJson. fromJson reads the required members through urlMember and integerMember
 * and picks the download through chosenRendition. An element that fails is dropped on its own
 * without failing the rest.
 */
#include "BRoll/StockVideo.h"

namespace vantrel::BRollLibrary {
namespace {

std::optional<QUrl> urlMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    // StrictMode and the relative check below admit only well-formed absolute addresses;
    // "/video/1" gives none.
    const QUrl url(QString::fromStdString(found->get<std::string>()), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}

std::optional<std::int64_t> integerMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    // Floats and numeric strings don't count, so "duration": 12.5 reads as missing.
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

bool withinBounds(const Json& rendition) {
    const auto width = integerMember(rendition, "width");
    const auto height = integerMember(rendition, "height");
    // A missing width or height counts as within bounds.
    return (!width || *width <= largestSide) && (!height || *height <= largestSide);
}

// The tallest MP4 rendition within the bounds, else the first MP4 one.
const Json* chosenRendition(const Json& files) {
    const Json* firstMp4 = nullptr;
    const Json* best = nullptr;
    // Starts below 0 so that a rendition without a height, read as 0, can still be chosen.
    std::int64_t bestHeight = -1;
    for (const Json& rendition : files) {
        const auto type = rendition.find("file_type");
        // The type must be exactly "video/mp4"; any other type is skipped before it can become the
        // fallback.
        if (type == rendition.end() || !type->is_string() || type->get<std::string>() != "video/mp4") continue;
        if (!firstMp4) firstMp4 = &rendition;
        if (!withinBounds(rendition)) continue;
        const std::int64_t height = integerMember(rendition, "height").value_or(0);
        // MP4s of height 720, 2160 and 1080 in that order give the 1080 one, since 2160 is over
        // 1920. If every MP4 is over the bounds, the first MP4 is used; equal heights keep the
        // earlier one.
        if (height > bestHeight) {
            best = &rendition;
            bestHeight = height;
        }
    }
    return best ? best : firstMp4;
}

bool isArrayOfObjects(const Json& value) {
    if (!value.is_array()) return false;
    for (const Json& element : value)
        if (!element.is_object()) return false;
    return true;
}

} // namespace

std::optional<StockVideo> StockVideo::fromJson(const Json& video) {
    if (!video.is_object()) return std::nullopt;
    StockVideo record;
    const auto id = integerMember(video, "id");
    const auto image = urlMember(video, "image");
    const auto files = video.find("video_files");
    const auto page = urlMember(video, "url");
    // Every required value is checked before anything is written to the record, so a rejected
    // element leaves no partial result.
    if (!id || !image || files == video.end() || !isArrayOfObjects(*files) || !page) return std::nullopt;
    const Json* rendition = chosenRendition(*files);
    if (!rendition) return std::nullopt;
    const auto link = urlMember(*rendition, "link");
    if (!link) return std::nullopt;
    record.id = *id;
    record.thumbnail = *image;
    record.page = *page;
    record.file = *link;
    // The service's name stands in when the answer names no user or the name isn't a string.
    record.author = QStringLiteral("Pexels");
    const auto user = video.find("user");
    if (user != video.end() && user->is_object()) {
        const auto name = user->find("name");
        if (name != user->end() && name->is_string()) record.author = QString::fromStdString(name->get<std::string>());
    }
    record.duration = int(integerMember(video, "duration").value_or(0));
    return record;
}

QString StockVideo::fileName() const { return QStringLiteral("pexels-%1.mp4").arg(id); }

StockError::StockError(Kind kind, QString detail)
    : std::runtime_error("stock search failed"), kind_(kind), detail_(std::move(detail)) {}

QString StockError::description() const {
    switch (kind_) {
    case Kind::failed: return QStringLiteral("The search didn't work: ") + detail_;
    case Kind::noKey: return QStringLiteral("Add your Pexels API key in Settings to search stock footage.");
    case Kind::rejected:
        return QStringLiteral("Pexels rejected the key. Copy it again from ") + stockKeyPage +
               QStringLiteral(" and paste it in Settings.");
    }
    // Reached only for a value outside the three kinds.
    return {};
}

std::vector<StockVideo> readSearchAnswer(int status, const QByteArray& body) {
    // Both refusal statuses map to rejected, so the user is told to fix the key rather than shown
    // a bare status.
    if (status == 401 || status == 403) throw StockError(StockError::Kind::rejected);
    if (status != 200) throw StockError(StockError::Kind::failed, QStringLiteral("HTTP %1").arg(status));
    // A body that isn't JSON throws from here, outside the StockError cases.
    const Json answer = Json::parse(body.begin(), body.end());
    // A 200 of the wrong shape is reported with only the status as its detail.
    if (!answer.is_object()) throw StockError(StockError::Kind::failed, QStringLiteral("HTTP 200"));
    const auto videos = answer.find("videos");
    if (videos == answer.end() || !isArrayOfObjects(*videos))
        throw StockError(StockError::Kind::failed, QStringLiteral("HTTP 200"));
    std::vector<StockVideo> found;
    for (const Json& video : *videos)
        if (auto record = StockVideo::fromJson(video)) found.push_back(std::move(*record));
    return found;
}

} // namespace vantrel::BRollLibrary
