/*
 * Builds every string and figure the export sheet, the run and the interrupted-export notice show,
 * with no state. `rows` gives the five option rows in a fixed order that the sheet pairs with its
 * flags by index. `estimatedBytes` sums manifest sizes for current renders and bitrate guesses for
 * the rest. `isGood` judges a result only by its wording, so every success text must begin with
 * "Exported".
 */
#include "Episode/ExportSheetTexts.h"

#include "Library/EpisodeSummary.h"

#include <QDir>

#include <algorithm>

namespace vantrel::ExportTexts {

std::vector<Row> rows(int clipCount, int unrendered, std::int64_t estimatedBytes, bool copyWritten,
                      const QString& copyProblem) {
    QString clipsDetail = QStringLiteral("MP4, 1080 × 1920");
    // With two clips unrendered, the detail reads "MP4, 1080 × 1920. 2 render first, on this
    // computer."
    if (unrendered > 0) clipsDetail += QStringLiteral(". %1 render first, on this computer.").arg(unrendered);
    return {
        {QStringLiteral("clips"), QStringLiteral("%1 clip%2").arg(clipCount).arg(clipCount == 1 ? "" : "s"),
         clipsDetail, QStringLiteral("About ") + byteCountText(estimatedBytes)},
        {QStringLiteral("captions"), QStringLiteral("Captions"), QStringLiteral("One .srt file per clip"),
         clipCount == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(clipCount)},
        {QStringLiteral("copy"), QStringLiteral("Written copy"),
         QStringLiteral("Titles, descriptions, show notes, chapters, newsletter and thread as Markdown"),
         // The last good copy may still be held, but the exporter reads the file.
         !copyProblem.isEmpty() ? QStringLiteral("Can't be read")
         : copyWritten          ? QStringLiteral("9 files")
                                : QStringLiteral("Not written yet"),
         copyProblem.isEmpty() ? QString() : QStringLiteral("The Copy folder will be left out: ") + copyProblem},
        {QStringLiteral("fcpxml"), QStringLiteral("Final Cut Pro and DaVinci Resolve"),
         QStringLiteral("FCPXML with every cut, so you can keep editing"), QStringLiteral("1 file")},
        {QStringLiteral("premiere"), QStringLiteral("Premiere Pro"), QStringLiteral("Premiere XML with every cut"),
         QStringLiteral("1 file")},
    };
}

int unrenderedCount(const std::vector<Clip>& clips, const IsCurrent& rendered) {
    return int(std::count_if(clips.begin(), clips.end(), [&](const Clip& clip) { return !rendered(clip.id); }));
}

std::int64_t estimatedBytes(const std::vector<Clip>& clips, const IsCurrent& rendered, const RenderManifest& manifest,
                            const PosterLength& posterLength) {
    std::int64_t total = 0;
    for (const Clip& clip : clips) {
        // A current render with no manifest entry falls through to the length estimate below.
        if (rendered(clip.id)) {
            if (auto entry = manifest.clips.find(clip.id); entry != manifest.clips.end()) {
                total += entry->second.bytes;
                continue;
            }
        }
        std::optional<double> length = posterLength ? posterLength(clip) : std::nullopt;
        // Negative lengths count as zero. A 12.5 s poster length gives 12.5 × 745,000 = 9,312,500
        // bytes.
        const double seconds = std::max(length.value_or(clip.duration()), 0.0);
        total += std::int64_t(seconds * bytesPerSecond);
    }
    return total;
}

QString renderLine(int done, int total) {
    // `done` counts finished clips, so the clip being worked on is `done + 1`. With 3 of 3 done,
    // the line still reads "3 of 3".
    return QStringLiteral("Rendering clip %1 of %2…").arg(std::min(done + 1, total)).arg(total);
}

QString exportedText(std::size_t files) {
    return QStringLiteral("Exported %1 file%2.").arg(files).arg(files == 1 ? "" : "s");
}

QString exportedToText(std::size_t files, const QString& folderLabel) {
    // The two-argument `arg` fills `%2` and `%3` in one pass, so a `%` inside the folder label
    // isn't read as a placeholder.
    return QStringLiteral("Exported %1 file%2 to %3.").arg(files).arg(files == 1 ? "" : "s", folderLabel);
}

QString stoppedText(const QString& why) { return QStringLiteral("The export stopped: ") + why; }

bool isGood(const QString& result) { return result.startsWith(QStringLiteral("Exported")); }

QString folderLabel(const QString& folder, const QString& home) {
    const QString clean = QDir::cleanPath(folder);
    const QString root = QDir::cleanPath(home);
    // A home of "/" or none at all would make every path look like it is inside home, so the path
    // is shown unchanged.
    if (root.isEmpty() || root == QStringLiteral("/")) return clean;
    if (clean == root) return QStringLiteral("~");
    // Matching on home plus "/" keeps "/home/ux" from shortening under home "/home/u".
    // "/home/u/Desktop" becomes "~/Desktop".
    if (clean.startsWith(root + QLatin1Char('/'))) return QStringLiteral("~") + clean.mid(root.size());
    return clean;
}

} // namespace vantrel::ExportTexts
