/*
 * Turns byte counts, download progress and the importer's phase into the short texts the link
 * import card and chip show. sizeLabel is the shared size format: downloadDetail uses it for the
 * total and choiceLabel for each size choice. A detail line's parts are joined with a middle dot.
 * The chip's status comes from the phase and the selection, and chipPercent formats its progress
 * separately.
 */
#include "LinkImport/LinkLabels.h"

#include "Library/EpisodeSummary.h"

#include <QStringList>

#include <cmath>

namespace vantrel {

QString sizeLabel(int64_t bytes, const QLocale& locale) {
    if (bytes < 1000000000) {
        const double megabytes = double(bytes) / 1e6;
        // Example: 123,456,789 bytes is 123.46 MB, rounded to tens as "120 MB"; 40,000 bytes
        // rounds to 0 and is raised to "1 MB", as is any negative count.
        const double value = megabytes >= 100 ? std::round(megabytes / 10) * 10 : std::max(1.0, std::round(megabytes));
        return QString::number(int64_t(value)) + QStringLiteral(" MB");
    }
    return locale.toString(double(bytes) / 1e9, 'f', 1) + QStringLiteral(" GB");
}

QString downloadDetail(int64_t done, int64_t total, std::optional<double> speed) {
    // The size shown is never below what has arrived, so a zero total reads as done of done.
    QStringList parts{byteCountText(done) + QStringLiteral(" of ") + sizeLabel(std::max(total, done))};
    // A speed that is not finite or beyond a byte count shows nothing.
    if (speed && std::isfinite(*speed) && *speed > 0 && *speed < 9.2e18) {
        parts.append(byteCountText(int64_t(*speed)) + QStringLiteral("/s"));
        if (total >= 1) {
            // Example: 600 MB left at 2 MB/s is 300 s, which gives "about 5 min left", and 301 s
            // gives 6. Once past the total, nothing is left.
            const double remaining = done > total ? 0 : double(total - done);
            const double seconds = remaining / *speed;
            if (seconds < 60)
                parts.append(QStringLiteral("less than a minute left"));
            else
                parts.append(QStringLiteral("about %1 min left").arg(int64_t(std::ceil(seconds / 60))));
        }
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString choiceLabel(const QString& label, std::optional<int64_t> bytes) {
    if (!bytes) return label;
    return label + QStringLiteral(" \u00B7 about ") + sizeLabel(*bytes);
}

std::optional<ChipStatus> chipStatus(const QString& phase, std::optional<double> progress, bool finished,
                                     const std::optional<QString>& selectionKind) {
    const auto status = [&](const char* icon, const char* label) {
        return ChipStatus{QString::fromLatin1(icon), QString::fromUtf8(label), progress};
    };
    if (finished) return status("check", "Downloaded \u00B7 Set up");
    if (!selectionKind || *selectionKind == QLatin1String("library")) return std::nullopt;
    if (phase == QLatin1String("gettingTools")) return status("", "Getting the downloader ready");
    if (phase == QLatin1String("lookingUp")) return status("", "Looking up a link");
    if (phase == QLatin1String("ready")) return status("arrow", "Pick a size to download");
    if (phase == QLatin1String("downloading")) return status("", "Downloading");
    if (phase == QLatin1String("merging")) return status("", "Finishing the download");
    return std::nullopt;
}

QString chipPercent(double progress) {
    // Example: 0.456 gives "45%". NaN or infinity gives "0%", and the clamp keeps the cast to
    // int64_t in range.
    const double percent = std::trunc(progress * 100);
    return QString::number(std::isfinite(percent) ? int64_t(std::clamp(percent, -1e15, 1e15)) : 0) + QLatin1Char('%');
}

} // namespace vantrel
