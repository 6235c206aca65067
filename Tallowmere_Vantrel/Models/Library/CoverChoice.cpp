#include "Library/CoverChoice.h"

#include "Model/VantrelJSON.h"
#include "Overlay/ThumbnailDocuments.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <vector>

namespace vantrel {
namespace {

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }


// candidates.json is written by our tools but sits where the agent can write:
// a file name is only taken when it names a file inside the thumbnail folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

double coverStillTime(double duration) { return std::min(std::max(duration, 0.0) * 0.15, 60.0); }

QSize coverDecodeSize(QSize image, QSize drawn) {
    if (drawn.isEmpty() || image.isEmpty()) return image;
    // Scaled to cover the drawn size: the smaller factor of the two sides wins.
    const double factor = std::max(double(drawn.width()) / image.width(), double(drawn.height()) / image.height());
    if (factor >= 1) return image;
    // A hair below whole numbers stays on them: 320 / 1080 * 1080 is not 321.
    auto side = [factor](int length) { return std::max(1, int(std::ceil(length * factor - 1e-6))); };
    return QSize(side(image.width()), side(image.height()));
}

QImage readCoverImage(const QString& file, QSize drawn) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    // A quarter turn swaps the sides the picture is drawn with.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) stored.transpose();
    const QSize wanted = coverDecodeSize(stored, drawn);
    if (wanted.isValid() && wanted != stored) {
        QSize scaled = wanted;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
        reader.setScaledSize(scaled);
    }
    return reader.read();
}

CoverChoice chooseCover(const QString& folder, QSize decodeSize) {
    const ProjectFolder project(folder.toStdString());
    CoverChoice choice;

    if (QImage image = readCoverImage(text(project.thumbnailImageFile()), decodeSize); !image.isNull()) {
        choice.kind = CoverChoice::Kind::thumbnail;
        choice.file = text(project.thumbnailImageFile());
        choice.image = std::move(image);
        return choice;
    }

    ProjectInfo info;
    try {
        info = project.loadInfo();
    } catch (const std::exception&) {
        return choice; // plain fill
    }

    std::vector<ThumbnailCandidate> candidates;
    try {
        candidates = VantrelJSON::read<std::vector<ThumbnailCandidate>>(project.thumbnailCandidatesFile());
    } catch (const std::exception&) {
        // A missing or unreadable list has no candidates.
    }
    // The highest score; the first listed among equals.
    const ThumbnailCandidate* best = nullptr;
    for (const ThumbnailCandidate& candidate : candidates)
        if (!best || candidate.score > best->score) best = &candidate;
    if (best && isPlainName(best->file)) {
        const QString file = text(project.thumbnailDir() / best->file);
        if (QImage image = readCoverImage(file, decodeSize); !image.isNull()) {
            choice.kind = CoverChoice::Kind::candidate;
            choice.file = file;
            choice.image = std::move(image);
            return choice;
        }
    }

    try {
        choice.file = text(project.sourceFile(info));
    } catch (const std::exception&) {
        return choice; // a source name that leaves the folder: no still
    }
    choice.kind = CoverChoice::Kind::still;
    choice.stillTime = coverStillTime(info.source.duration);
    return choice;
}

} // namespace vantrel
