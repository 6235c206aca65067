/*
 * Caches what style stills are built from, behind one mutex. Decoded pictures are keyed by file
 * stamp and moment in a six-entry list, most recent first, and a single reader stays open on the
 * last source file. The probe and the episode documents are each kept with their file's stamp.
 * still maps an output time to a source moment, frames serves that moment from the list or reads
 * it, and LivePreview composes the overlays. Probes and document loads run outside the lock, so
 * two threads may load the same file and the later store wins.
 */
#include "StyleForm/StillFrames.h"

#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Render/ComposedFrame.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace vantrel {

namespace {
// Enough for a few samples of the editor and their neighbours; a 1080p picture is a few megabytes.
constexpr size_t keptPictures = 6;

// Rounds to the nearest microsecond so equal times give equal keys: 1.5 s gives 1500000.
std::int64_t micros(double seconds) { return std::llround(seconds * 1e6); }
} // namespace

StillFrames& StillFrames::posters() {
    static StillFrames shared;
    return shared;
}

// A failed time or size query leaves its default, so a missing file still gets a stamp, equal to
// another with the same path and defaults.
StillFrames::FileStamp StillFrames::FileStamp::of(const std::filesystem::path& file) {
    std::error_code error;
    FileStamp stamp{file, {}, 0};
    stamp.time = std::filesystem::last_write_time(file, error);
    if (error) stamp.time = {};
    stamp.size = std::filesystem::file_size(file, error);
    if (error) stamp.size = 0;
    return stamp;
}

int StillFrames::reads() const {
    std::lock_guard guard(lock_);
    return reads_;
}

PreviewReader::Frames StillFrames::frames(const LivePreview::Item& item, double t,
                                          const std::optional<std::string>& brollID) {
    const PreviewTimeline& timeline = *item.timeline;
    Moment moment{FileStamp::of(timeline.source), micros(timeline.cuts.sourceTime(t)), {}};
    // B-roll joins the key only inside its window [at, at + length). With at 10, offset 2 and t
    // 12.5, the B-roll moment is 4.5 s, written as the file followed by "@4500000".
    if (const PreviewTimeline::BRollTrack* track = brollID ? timeline.track(*brollID) : nullptr;
        track && t >= track->at && t < track->at + track->length)
        moment.broll = track->file.string() + '@' + std::to_string(micros(track->offset + (t - track->at)));

    std::lock_guard guard(lock_);
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
        if (it->first == moment) {
            // A hit moves to the front without copying. List iterators stay valid across splice,
            // so it->second still names the moved entry.
            pictures_.splice(pictures_.begin(), pictures_, it);
            return it->second;
        }
    // Counted before the read is tried, so a failed read is counted too.
    ++reads_;
    try {
        // The open reader is reused only while the source's path, time and size all match the
        // stamp it opened with; otherwise a new reader opens.
        if (reader_ && readerSource_ == moment.source) {
            reader_->retarget(item.timeline, t);
        } else {
            reader_ = std::make_unique<PreviewReader>(item.timeline, t);
            readerSource_ = moment.source;
        }
        auto read = reader_->at(t, brollID);
        if (!read) throw VantrelError::readerFailed("No frame");
        pictures_.emplace_front(moment, std::move(*read));
        // Beyond six pictures, the least recently used one at the back is dropped.
        if (pictures_.size() > keptPictures) pictures_.pop_back();
        return pictures_.front().second;
    } catch (...) {
        reader_.reset(); // a failed reader is not trusted with the next draw
        throw;
    }
}

cv::Mat StillFrames::still(const LivePreview::Item& item, double at, int maxWidth, int maxHeight) {
    const double t = LivePreview::posterTime(item, at);
    const PreviewReader::Frames pictures = frames(item, t, LivePreview::brollShowingAt(item, t));
    return LivePreview::posterFrom(item, pictures.source, pictures.broll ? &*pictures.broll : nullptr, t, maxWidth,
                                   maxHeight);
}

LivePreview::Item StillFrames::composition(const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                                           const std::filesystem::path& folder) {
    const FileStamp stamp = FileStamp::of(source);
    std::shared_ptr<const MediaInfo> probe;
    {
        std::lock_guard guard(lock_);
        if (probe_ && probe_->stamp == stamp) probe = probe_->value;
    }
    if (!probe) {
        probe = std::make_shared<const MediaInfo>(MediaProbe::probe(source));
        std::lock_guard guard(lock_);
        probe_ = Held<MediaInfo>{stamp, probe};
    }
    return LivePreview::composition(*probe, source, std::move(box), folder);
}

std::shared_ptr<const ProjectInfo> StillFrames::info(const std::filesystem::path& folder) {
    const ProjectFolder project(folder);
    const FileStamp stamp = FileStamp::of(project.projectFile());
    {
        std::lock_guard guard(lock_);
        if (info_ && info_->stamp == stamp) return info_->value;
    }
    auto value = std::make_shared<const ProjectInfo>(project.loadInfo());
    std::lock_guard guard(lock_);
    info_ = Held<ProjectInfo>{stamp, value};
    return value;
}

std::shared_ptr<const Transcript> StillFrames::transcript(const std::filesystem::path& folder) {
    const ProjectFolder project(folder);
    const FileStamp stamp = FileStamp::of(project.transcriptFile());
    {
        std::lock_guard guard(lock_);
        if (transcript_ && transcript_->stamp == stamp) return transcript_->value;
    }
    auto value = std::make_shared<const Transcript>(project.loadTranscript());
    std::lock_guard guard(lock_);
    transcript_ = Held<Transcript>{stamp, value};
    return value;
}

std::shared_ptr<const VisualAnalysis> StillFrames::analysis(const std::filesystem::path& folder) {
    const ProjectFolder project(folder);
    const FileStamp stamp = FileStamp::of(project.analysisFile());
    {
        std::lock_guard guard(lock_);
        if (analysis_ && analysis_->stamp == stamp) return analysis_->value;
    }
    std::shared_ptr<const VisualAnalysis> value;
    try {
        // A failed read stores an empty value under the current stamp, so it is not tried again
        // until the file changes. Errors from info and transcript loads instead propagate and
        // store nothing.
        value = std::make_shared<const VisualAnalysis>(VantrelJSON::read<VisualAnalysis>(project.analysisFile()));
    } catch (const std::exception&) {
        // Drawn with the centred plan.
    }
    std::lock_guard guard(lock_);
    analysis_ = Held<VisualAnalysis>{stamp, value};
    return value;
}

} // namespace vantrel
