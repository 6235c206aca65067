#pragma once
// What style stills are drawn from, kept between draws: the decoded source
// (and B-roll) pictures by the moment of the file they show, one reader kept
// open on the source, the source's probe, and the episode documents as last read. A change of
// style that leaves the still's moment where it was only composes the
// overlays again; a moved moment reads on from the open reader. Any thread.

#include "Analysis/VisualAnalysis.h"
#include "Media/MediaInfo.h"
#include "Preview/LivePreview.h"
#include "Preview/PreviewReader.h"
#include "Project/ProjectInfo.h"
#include "Model/Transcript.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

namespace vantrel {

class StillFrames {
public:
    // The one set the preset posters share: they all show the same sample clip.
    static StillFrames& posters();

    // As LivePreview::composition, with the source's probe kept while the file stays as it was.
    LivePreview::Item composition(const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                                  const std::filesystem::path& folder);

    // As LivePreview::poster: the frame showing at output time `at`, drawn from
    // the box's current scene, fitted into maxWidth x maxHeight, BGRA.
    cv::Mat still(const LivePreview::Item& item, double at, int maxWidth, int maxHeight);

    // The folder's documents, read again only when their file changed. Errors
    // of reading pass through; a missing or unreadable analysis is none.
    std::shared_ptr<const ProjectInfo> info(const std::filesystem::path& folder);
    std::shared_ptr<const Transcript> transcript(const std::filesystem::path& folder);
    std::shared_ptr<const VisualAnalysis> analysis(const std::filesystem::path& folder);

    // How many times pictures were read from a file rather than the kept ones.
    int reads() const;

private:
    struct FileStamp {
        std::filesystem::path file;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
        static FileStamp of(const std::filesystem::path& file);
    };
    struct Moment {
        FileStamp source;
        std::int64_t sourceMicros = 0;
        std::string broll; // footage file and its moment, empty without B-roll
        bool operator==(const Moment&) const = default;
    };
    template <class T>
    struct Held {
        FileStamp stamp;
        std::shared_ptr<const T> value;
    };

    PreviewReader::Frames frames(const LivePreview::Item& item, double t, const std::optional<std::string>& brollID);

    mutable std::mutex lock_;
    std::list<std::pair<Moment, PreviewReader::Frames>> pictures_; // most recent first
    std::unique_ptr<PreviewReader> reader_;
    FileStamp readerSource_; // the source file as it was when the reader opened it
    int reads_ = 0;
    std::optional<Held<MediaInfo>> probe_;
    std::optional<Held<ProjectInfo>> info_;
    std::optional<Held<Transcript>> transcript_;
    std::optional<Held<VisualAnalysis>> analysis_;
};

} // namespace vantrel
