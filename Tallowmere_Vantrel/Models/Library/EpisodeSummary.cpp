/*
 * Reads one episode folder into an EpisodeSummary and scans a library root for such folders. read
 * loads the project info, and a failure there drops the folder. It then counts clips from the clip
 * plan and posts from the schedule, treating either file as empty when it cannot be read. It
 * checks for an ".exported" entry, derives the status and measures the allocated disk size. The
 * rest formats these values: clip and publish texts, a QVariantMap for QML, and a decimal byte
 * count.
 */
#include "Library/EpisodeSummary.h"

#include "Model/ClipPlan.h"
#include "Model/ScheduleFile.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Support/NumberText.h"

#include <QDir>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace vantrel {
namespace {

// Tallies of one clip plan: the total, the rendered clips, and whether any clip is rendering now.
struct ClipCounts {
    int clips = 0;
    int rendered = 0;
    bool rendering = false;
};

// clips.json that cannot be read counts as no clips.
ClipCounts readClipCounts(const ProjectFolder& folder) {
    try {
        const auto plan = VantrelJSON::read<ClipPlan>(folder.clipsFile());
        ClipCounts counts;
        counts.clips = static_cast<int>(plan.clips.size());
        for (const Clip& clip : plan.clips) {
            if (clip.status == ClipStatus::rendered) ++counts.rendered;
            if (clip.status == ClipStatus::rendering) counts.rendering = true;
        }
        return counts;
    } catch (const std::exception&) {
        return {};
    }
}

// schedule.json missing or damaged gives no posts.
std::pair<int, int> readPostCounts(const ProjectFolder& folder) {
    try {
        const auto schedule = VantrelJSON::read<ScheduleFile>(folder.scheduleFile());
        int scheduled = 0, posted = 0;
        for (const ScheduledPost& post : schedule.posts) {
            if (post.state == ScheduledPost::State::scheduled) ++scheduled;
            if (post.state == ScheduledPost::State::posted) ++posted;
        }
        return {scheduled, posted};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

// Plain QString::number, so 1200 reads "1200" with no group separator.
QString countText(int count) { return QString::number(count); }

std::optional<QString> text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

} // namespace

QDateTime toDateTime(Date date) {
    // Truncates to whole milliseconds since the epoch and returns the time in UTC.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

std::optional<EpisodeSummary> EpisodeSummary::read(const QString& folder) {
    const ProjectFolder project(folder.toStdString());
    ProjectInfo info;
    try {
        info = project.loadInfo();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    EpisodeSummary row;
    row.url = folder;
    row.title = QString::fromStdString(info.title);
    row.show = text(info.show);
    row.number = info.episodeNumber;
    row.duration = info.source.duration;
    const ClipCounts clips = readClipCounts(project);
    row.clipCount = clips.clips;
    row.renderedCount = clips.rendered;
    std::tie(row.scheduledCount, row.postedCount) = readPostCounts(project);
    // The export state is the presence of an ".exported" entry in the folder, not anything in the
    // documents.
    row.exported = ProjectFolder::exists(project.url() / ".exported");
    // The rendering flag from the clip plan feeds the status here but is not kept in the row.
    row.status = deriveStatus(info, row.clipCount, clips.rendering, row.scheduledCount, row.postedCount, row.exported);
    row.updatedAt = toDateTime(info.updatedAt);
    // Walks the whole folder tree on every read, so the scan costs more as folders grow.
    row.bytesOnDisk = folderBytesOnDisk(folder);
    return row;
}

QString EpisodeSummary::clipsText() const {
    if (clipCount == 0) return QStringLiteral("No clips yet");
    if (clipCount == 1) return QStringLiteral("1 clip");
    return countText(clipCount) + QStringLiteral(" clips");
}

QString EpisodeSummary::publishText() const {
    // Posted wins over scheduled: 2 posted and 3 scheduled reads "2 posted", while the status for
    // the same counts is Scheduled.
    if (postedCount > 0) return countText(postedCount) + QStringLiteral(" posted");
    if (scheduledCount > 0) return countText(scheduledCount) + QStringLiteral(" scheduled");
    if (exported) return QStringLiteral("Exported to a folder");
    return QStringLiteral("Not scheduled");
}

// An absent show or number becomes an invalid QVariant. The status goes in as its integer value,
// next to its label.
QVariantMap EpisodeSummary::toVariant() const {
    return {
        {QStringLiteral("url"), url},
        {QStringLiteral("title"), title},
        {QStringLiteral("show"), show ? QVariant(*show) : QVariant()},
        {QStringLiteral("number"), number ? QVariant(*number) : QVariant()},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("clipCount"), clipCount},
        {QStringLiteral("renderedCount"), renderedCount},
        {QStringLiteral("scheduledCount"), scheduledCount},
        {QStringLiteral("postedCount"), postedCount},
        {QStringLiteral("exported"), exported},
        {QStringLiteral("status"), int(status)},
        {QStringLiteral("statusLabel"), label(status)},
        {QStringLiteral("updatedAt"), updatedAt},
        {QStringLiteral("bytesOnDisk"), static_cast<qint64>(bytesOnDisk)},
        {QStringLiteral("clipsText"), clipsText()},
        {QStringLiteral("publishText"), publishText()},
    };
}

std::vector<EpisodeSummary> scanEpisodes(const QString& root) {
    QDir().mkpath(root);
    const QDir rootDir(root);
    // Every entry, hidden and system ones and plain files included, is passed to read; only the
    // entries that yield a row are kept.
    const QStringList entries =
        rootDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::vector<EpisodeSummary> rows;
    for (const QString& entry : entries)
        if (auto row = EpisodeSummary::read(rootDir.filePath(entry))) rows.push_back(std::move(*row));
    // Newest first by updatedAt. The listing is unsorted, so ties keep whatever order the file
    // system returned.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const EpisodeSummary& a, const EpisodeSummary& b) { return a.updatedAt > b.updatedAt; });
    return rows;
}

std::int64_t folderBytesOnDisk(const QString& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder.toStdString(), error);
    // A folder that cannot be opened counts as 0 bytes instead of raising an error.
    if (error) return 0;
    std::int64_t total = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        // A failed step ends the walk and keeps the bytes counted so far.
        if (error) break;
        struct stat info {};
        // lstat examines the entry itself rather than a link's target; entries that cannot be
        // examined are skipped.
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        if (S_ISLNK(info.st_mode)) continue;
        // st_blocks counts 512-byte units, so this is allocated space, not file length: a 1-byte
        // file that occupies 8 blocks adds 4096.
        total += static_cast<std::int64_t>(info.st_blocks) * 512;
    }
    return total;
}

QString byteCountText(std::int64_t bytes) {
    // Zero reads "Zero KB" rather than "0 bytes".
    if (bytes == 0) return QStringLiteral("Zero KB");
    if (bytes == 1) return QStringLiteral("1 byte");
    if (bytes < 1000) return QString::number(bytes) + QStringLiteral(" bytes");
    struct Unit {
        const char* name;
        double size;
        int decimals;
    };
    static constexpr Unit units[] = {{"KB", 1e3, 0}, {"MB", 1e6, 1}, {"GB", 1e9, 2}, {"TB", 1e12, 2}, {"PB", 1e15, 2}};
    const Unit* unit = &units[0];
    // Picks the largest unit not above the value. Anything under 1000 returned earlier, so KB is
    // the smallest unit reached.
    for (const Unit& candidate : units)
        if (static_cast<double>(bytes) >= candidate.size) unit = &candidate;
    const double scale = std::pow(10.0, unit->decimals);
    // Example: 1,534,000 bytes picks MB with one decimal, 1.534 times 10 rounds to 15, and the
    // value is 1.5, shown as "1.5 MB".
    double value = std::round(static_cast<double>(bytes) / unit->size * scale) / scale;
    // Rounding up can reach the next unit ("1000 KB" reads as "1 MB").
    if (value >= 1000 && unit + 1 < std::end(units)) {
        ++unit;
        const double nextScale = std::pow(10.0, unit->decimals);
        value = std::round(static_cast<double>(bytes) / unit->size * nextScale) / nextScale;
    }
    return QString::fromStdString(formatShortest(value)) + QLatin1Char(' ') + QString::fromLatin1(unit->name);
}

} // namespace vantrel
