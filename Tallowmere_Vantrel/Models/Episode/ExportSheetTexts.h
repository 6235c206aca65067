#pragma once
// The export sheet's words and figures: its five option rows, the clips that
// must render first, the size estimate, the render line, the outcome and the
// destination as shown. Pure.

#include "Model/Clip.h"
#include "Render/RenderManifest.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::ExportTexts {

struct Row {
    QString option; // "clips", "captions", "copy", "fcpxml", "premiere"
    QString title;
    QString detail;
    QString count;
    // What the export will leave out of this option, and why; empty when nothing.
    QString problem = {};

    bool operator==(const Row&) const = default;
};
// `copyProblem`: why copy.json can't be read now (the exporter then leaves the Copy folder out).
std::vector<Row> rows(int clipCount, int unrendered, std::int64_t estimatedBytes, bool copyWritten,
                      const QString& copyProblem = {});

using IsCurrent = std::function<bool(const std::string& clipID)>;
// Clips without a current render (missing, or made from an older version of the clip).
int unrenderedCount(const std::vector<Clip>& clips, const IsCurrent& rendered);

// 745,000 bytes per second of clip (a 5.96 Mbit/s stream).
inline constexpr double bytesPerSecond = 5'960'000 * 0.125;
using PosterLength = std::function<std::optional<double>(const Clip&)>;
// The manifest's byte count for a current render, else an estimate from the
// clip's length after its cuts (its poster's), else its own length.
std::int64_t estimatedBytes(const std::vector<Clip>& clips, const IsCurrent& rendered, const RenderManifest& manifest,
                            const PosterLength& posterLength = {});

// "Rendering clip 2 of 3…", never above the total.
QString renderLine(int done, int total);
QString exportedText(std::size_t files);
// "Exported 9 files to ~/Desktop/Talk.": the outcome where the sheet is gone.
QString exportedToText(std::size_t files, const QString& folderLabel);
inline const QString exportingText = QStringLiteral("Exporting\u2026");
QString stoppedText(const QString& why);
inline const QString renderFailedText =
    QStringLiteral("Some clips didn't render. Open them to see why, then export again.");
// Only an "Exported …" result reads as good news.
bool isGood(const QString& result);

// The destination with the home folder shown as "~" when it lies inside it.
QString folderLabel(const QString& folder, const QString& home);

} // namespace vantrel::ExportTexts
