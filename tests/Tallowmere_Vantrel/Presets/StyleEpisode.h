/*
 * Builds a playable episode folder for the style tests and provides two helpers for Qt Quick
 * scenes. writeStyleEpisode writes a project record with source size and duration and copies a
 * recorded video in beside it. It then saves timedTranscript(20) and a bold-preset clip plan
 * through ProjectFolder, with one clip per SampleClip, each from second 1 to 5 with its own hook
 * score. childNamed searches an item tree by object name, and differingPixels counts pixels whose
 * colours differ by more than a fixed threshold.
 */
#pragma once
// An episode folder for the style stills: a real recorded face and voice as
// its source (opencv-doc's Megamind.avi), timed words over it and clips.

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"

#include "Model/ClipPlan.h"
#include "Project/ProjectFolder.h"

#include <QQuickItem>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

inline std::filesystem::path recordedFace() { return "/usr/share/doc/opencv-doc/examples/data/Megamind.avi"; }

// A clip id and an optional hook score. Leaving the score empty lets tests check how unscored
// clips rank.
struct SampleClip {
    std::string id;
    std::optional<int> hookScore;
};

inline std::filesystem::path writeStyleEpisode(const std::filesystem::path& root, const std::string& name,
                                               const std::string& updatedAt, const std::vector<SampleClip>& clips) {
    const std::filesystem::path folder = root / name;
    // The record marks transcription as done. The width, height and duration below are written by
    // hand, not read from the copied file.
    nlohmann::json record = projectRecord(name, {{"transcribe", "done"}}, updatedAt);
    record["source"]["file"] = "source.avi";
    record["source"]["width"] = 720;
    record["source"]["height"] = 528;
    record["source"]["duration"] = 11.2;
    writeJson(folder / "project.json", record);
    // copy_file with default options throws if the target already exists, so each name must be new
    // under root.
    std::filesystem::copy_file(recordedFace(), folder / "source.avi");
    const ProjectFolder project(folder);
    project.save(timedTranscript(20));
    ClipPlan plan;
    plan.preset = "bold";
    for (const SampleClip& sample : clips) {
        Clip clip;
        clip.id = sample.id;
        clip.start = 1;
        clip.end = 5;
        clip.hook = "We turned off the tablet";
        clip.hookScore = sample.hookScore;
        plan.clips.push_back(clip);
    }
    project.save(plan);
    return folder;
}

// The first item of that object name below `root`, or null.
inline QQuickItem* childNamed(QQuickItem* root, const QString& name) {
    // The std::function lets the lambda call itself. The search goes depth first in childItems
    // order, checks the root itself, and stops at the first match.
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = walk(child)) return found;
        return nullptr;
    };
    return walk(root);
}

// How many pixels differ noticeably between two pictures of one size.
inline int differingPixels(const QImage& a, const QImage& b) {
    // Pictures of different sizes count as wholly different, using the pixel count of a.
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // The summed red, green and blue differences must exceed 48, and alpha is ignored. For
            // example, (100,100,100) against (117,117,117) sums to 51 and counts, while 16 per
            // channel sums to exactly 48 and does not.
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 48)
                ++count;
        }
    return count;
}

} // namespace vantrel::test
