#pragma once
// The texts the link import card and chip show for sizes, downloads and the
// importer's state outside the library.

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace vantrel {

// Decimal megabytes (tens from 100 MB, at least 1) below 1 GB, else
// gigabytes with one decimal in the given locale.
QString sizeLabel(int64_t bytes, const QLocale& locale = QLocale());
// "<done> of <size>" · "<speed>/s" · the time left.
QString downloadDetail(int64_t done, int64_t total, std::optional<double> speed);
// What the size menu shows for one choice: "1080p · about 1.3 GB".
QString choiceLabel(const QString& label, std::optional<int64_t> bytes);

struct ChipStatus {
    QString icon;  // "" while work runs (a spinner), else "check" or "arrow"
    QString label;
    std::optional<double> progress; // the importer's, shown whenever it has one
    bool operator==(const ChipStatus&) const = default;
};

// What the sidebar chip shows, or none. `finished` wins everywhere; otherwise
// nothing on the library or with no selection, and nothing in idle or failed.
std::optional<ChipStatus> chipStatus(const QString& phase, std::optional<double> progress, bool finished,
                                     const std::optional<QString>& selectionKind);
// The chip's percentage: the progress times 100, truncated, not clamped.
QString chipPercent(double progress);

} // namespace vantrel
