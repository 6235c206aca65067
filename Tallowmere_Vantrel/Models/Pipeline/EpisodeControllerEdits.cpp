// The controller's changes to the episode's documents. clips.json, project.json
// and transcript.json are also written by the engine and the agent, so each
// change loads the document fresh under its file lock, changes only what it
// means to, and saves; the copy held in memory is never written over the file.

#include "Pipeline/EpisodeController.h"

#include "Model/VantrelJSON.h"
#include "Pipeline/ChangeBatch.h"
#include "Pipeline/ClipEdits.h"
#include "Project/FileLock.h"

#include <chrono>

namespace vantrel {

// Loads clips.json fresh under its file lock and hands that stored plan to change, saving only
// when change returns true. Returns false when change declines or when locking, loading or saving
// throws; nothing is reloaded here, changeClips adds that.
bool EpisodeController::writeClips(const std::function<bool(ClipPlan&)>& change) {
    try {
        return FileLock::with(project_.clipsFile(), [&] {
            ClipPlan stored = project_.loadClips();
            if (!change(stored)) return false;
            project_.save(stored);
            return true;
        });
    } catch (const std::exception&) {
        // A broken or missing clips.json is left as it is; the reload shows the file's state.
        return false;
    }
}

bool EpisodeController::writeProject(const std::function<bool(ProjectInfo&)>& change) {
    try {
        // A missing project.json is not created: the change is refused before any lock is taken.
        if (!ProjectFolder::exists(project_.projectFile())) return false;
        return FileLock::with(project_.projectFile(), [&] {
            ProjectInfo stored = project_.loadInfo();
            if (!change(stored)) return false;
            // Stamped only for a change that will be saved.
            stored.updatedAt = std::chrono::system_clock::now();
            project_.save(stored);
            return true;
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool EpisodeController::changeClips(const std::function<bool(ClipPlan&)>& change) {
    const bool written = writeClips(change);
    // Reloaded whether or not the write went in, so memory shows the file as it now is.
    reload();
    return written;
}

bool EpisodeController::changeProject(const std::function<bool(ProjectInfo&)>& change) {
    const bool written = writeProject(change);
    reload();
    return written;
}

bool EpisodeController::save(const Clip& clip) {
    return changeClips([&](ClipPlan& stored) {
        ClipEdits::replace(stored, clip);
        return true;
    });
}

std::optional<Clip> EpisodeController::makeClip(double start, double end) {
    // madeClip needs the transcript, so no clip is made without one.
    if (!transcript_) return std::nullopt;
    std::optional<Clip> made;
    const bool written = changeClips([&](ClipPlan& stored) {
        made = ClipEdits::madeClip(stored, *transcript_, info_, start, end);
        stored.clips.push_back(*made);
        return true;
    });
    // made is set before the save, so a failed save must not hand it back.
    return written ? made : std::nullopt;
}

bool EpisodeController::deleteClip(const QString& clipID) {
    // Any queued render of the clip is cancelled first, even when the clip turns out not to be in
    // the stored plan.
    if (queue_) queue_->cancel(folder_, clipID);
    const std::string id = clipID.toStdString();
    return changeClips([&](ClipPlan& stored) {
        // An ID missing from the file as stored now leaves it untouched and returns false.
        if (!stored.clip(id)) return false;
        stored.setClip(id, std::nullopt);
        return true;
    });
}

bool EpisodeController::markRendersStale() { return changeClips(&ClipEdits::markRendersStale); }

bool EpisodeController::saveStyle(const Style& style) {
    bool written = false;
    try {
        // The style is written whole under the lock, not read and changed.
        FileLock::with(project_.styleFile(), [&] { project_.save(style); });
        written = true;
    } catch (const std::exception&) {
    }
    reload();
    return written;
}

bool EpisodeController::renameSpeaker(const QString& speakerID, const QString& name) {
    if (!transcript_) return false;
    const std::string id = speakerID.toStdString();
    const auto named = [&](Transcript& transcript) {
        for (auto& speaker : transcript.speakers)
            if (speaker.id == id) {
                speaker.name = name.toStdString();
                return true;
            }
        return false;
    };
    // Tried on the copy in memory first: an unknown speaker ID returns false before any lock or
    // write.
    Transcript changedCopy = *transcript_;
    if (!named(changedCopy)) return false;
    bool written = false;
    try {
        written = FileLock::with(project_.transcriptFile(), [&] {
            Transcript stored = project_.loadTranscript();
            if (!named(stored)) return false;
            project_.save(stored);
            // The stored transcript, with whatever others wrote to it, replaces the copy shown.
            changedCopy = std::move(stored);
            return true;
        });
    } catch (const std::exception&) {
    }
    // Shown renamed even when the file couldn't be written.
    if (assign(transcript_, std::optional(std::move(changedCopy)))) fingerprints_.clear();
    // The stamp is taken after the write, matching the file to the transcript now held.
    stamps_[std::size_t(Document::transcript)] = stampOf(project_.transcriptFile());
    refreshCurrentRenders();
    return written;
}

bool EpisodeController::saveSchedule(const ScheduleFile& schedule) {
    bool written = false;
    try {
        // Written without a file lock; the stamp is taken only after a write that went through.
        VantrelJSON::write(schedule, project_.scheduleFile());
        written = true;
        stamps_[std::size_t(Document::schedule)] = stampOf(project_.scheduleFile());
    } catch (const std::exception&) {
    }
    // The schedule held in memory changes even when the write failed.
    assign(schedule_, schedule);
    return written;
}

} // namespace vantrel
