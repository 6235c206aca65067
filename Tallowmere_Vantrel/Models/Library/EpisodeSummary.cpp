#include "Library/EpisodeSummary.h"

#include "Library/ProjectDocument.h"
#include "Support/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace vantrel {
namespace {

struct ClipCounts {
    int clips = 0;
    int rendered = 0;
    bool rendering = false;
};

// clips.json that cannot be read, or is not a plan, counts as no clips.
ClipCounts readClipCounts(const QString& folder) {
    const auto plan = readJsonFile(QDir(folder).filePath(QStringLiteral("clips.json")));
    if (!plan || !plan->is_object()) return {};
    const auto clips = plan->find("clips");
    if (clips == plan->end() || !clips->is_array()) return {};
    ClipCounts counts;
    for (const auto& clip : *clips) {
        if (!clip.is_object()) return {};
        const auto status = clip.find("status");
        if (status == clip.end() || !status->is_string()) return {};
        ++counts.clips;
        if (*status == "rendered") ++counts.rendered;
        if (*status == "rendering") counts.rendering = true;
    }
    return counts;
}

// schedule.json missing or damaged gives no posts.
std::pair<int, int> readPostCounts(const QString& folder) {
    const auto schedule = readJsonFile(QDir(folder).filePath(QStringLiteral("schedule.json")));
    if (!schedule || !schedule->is_object()) return {0, 0};
    const auto posts = schedule->find("posts");
    if (posts == schedule->end() || !posts->is_array()) return {0, 0};
    int scheduled = 0, posted = 0;
    for (const auto& post : *posts) {
        if (!post.is_object()) return {0, 0};
        const auto state = post.find("state");
        if (state == post.end() || !state->is_string()) return {0, 0};
        if (*state == "scheduled") ++scheduled;
        if (*state == "posted") ++posted;
    }
    return {scheduled, posted};
}

QString countText(int count) { return QString::number(count); }

} // namespace

std::optional<EpisodeSummary> EpisodeSummary::read(const QString& folder) {
    const auto project = ProjectDocument::load(folder);
    if (!project) return std::nullopt;
    EpisodeSummary row;
    row.url = folder;
    row.title = project->title();
    row.show = project->show();
    row.number = project->episodeNumber();
    row.duration = project->duration();
    const ClipCounts clips = readClipCounts(folder);
    row.clipCount = clips.clips;
    row.renderedCount = clips.rendered;
    std::tie(row.scheduledCount, row.postedCount) = readPostCounts(folder);
    row.exported = QFileInfo::exists(QDir(folder).filePath(QStringLiteral(".exported")));
    row.status = deriveStatus(project->stepPhases(), row.clipCount, clips.rendering, row.scheduledCount,
                              row.postedCount, row.exported);
    row.updatedAt = project->updatedAt();
    row.bytesOnDisk = folderBytesOnDisk(folder);
    return row;
}

QString EpisodeSummary::clipsText() const {
    if (clipCount == 0) return QStringLiteral("No clips yet");
    if (clipCount == 1) return QStringLiteral("1 clip");
    return countText(clipCount) + QStringLiteral(" clips");
}

QString EpisodeSummary::publishText() const {
    if (postedCount > 0) return countText(postedCount) + QStringLiteral(" posted");
    if (scheduledCount > 0) return countText(scheduledCount) + QStringLiteral(" scheduled");
    if (exported) return QStringLiteral("Exported to a folder");
    return QStringLiteral("Not scheduled");
}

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
        {QStringLiteral("status"), caseName(status)},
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
    const QStringList entries =
        rootDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::vector<EpisodeSummary> rows;
    for (const QString& entry : entries)
        if (auto row = EpisodeSummary::read(rootDir.filePath(entry))) rows.push_back(std::move(*row));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const EpisodeSummary& a, const EpisodeSummary& b) { return a.updatedAt > b.updatedAt; });
    return rows;
}

std::int64_t folderBytesOnDisk(const QString& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder.toStdString(), error);
    if (error) return 0;
    std::int64_t total = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        if (S_ISLNK(info.st_mode)) continue;
        total += static_cast<std::int64_t>(info.st_blocks) * 512;
    }
    return total;
}

QString byteCountText(std::int64_t bytes) {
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
    for (const Unit& candidate : units)
        if (static_cast<double>(bytes) >= candidate.size) unit = &candidate;
    const double scale = std::pow(10.0, unit->decimals);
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
