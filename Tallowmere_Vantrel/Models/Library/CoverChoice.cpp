#include "Library/CoverChoice.h"

#include "Model/VantrelJSON.h"
#include "Overlay/ThumbnailDocuments.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"

#include <QImageReader>

#include <algorithm>
#include <vector>

namespace vantrel {
namespace {

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

QImage loadImage(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read();
}

// candidates.json is written by our tools but sits where the agent can write:
// a file name is only taken when it names a file inside the thumbnail folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

double coverStillTime(double duration) { return std::min(std::max(duration, 0.0) * 0.15, 60.0); }

CoverChoice chooseCover(const QString& folder) {
    const ProjectFolder project(folder.toStdString());
    CoverChoice choice;

    if (QImage image = loadImage(text(project.thumbnailImageFile())); !image.isNull()) {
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
        if (QImage image = loadImage(file); !image.isNull()) {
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
