/*
 * The draft remembers the file stamp from when it was taken or last written (base_), and edit
 * compares that stamp with the file's stamp now before writing. A changed file that differs from
 * the draft is adopted without a write, and each successful write stamps the file again.
 */
#include "Writing/CopyDraft.h"

#include "Model/VantrelJSON.h"

#include <exception>

namespace vantrel {

CopyDraft::File CopyDraft::fileAt(const std::filesystem::path& copyFile) {
    File file;
    // Each function captures the path by value, so the returned File stays usable after this call.
    file.stamp = [copyFile] { return stampOf(copyFile); };
    file.read = [copyFile]() -> std::optional<CopyFile> {
        try {
            // Any read that throws becomes none, so edit treats an unreadable file like no newer
            // version.
            return VantrelJSON::read<CopyFile>(copyFile);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    file.write = [copyFile](const CopyFile& copy) { VantrelJSON::write(copy, copyFile); };
    return file;
}

void CopyDraft::take(const CopyFile& copy) {
    draft_ = copy;
    loaded_ = true;
    // Stamped at take time, so a later write by anyone else changes the stamp and edit notices it.
    base_ = file_.stamp();
}

bool CopyDraft::show(const std::optional<CopyFile>& stored) {
    // A loaded draft is never replaced here.
    if (!stored || loaded_) return false;
    take(*stored);
    return true;
}

bool CopyDraft::follow(const std::optional<CopyFile>& stored, bool agentRunning) {
    if (!stored) return false;
    // The copy is not taken in this case, so base_ keeps its earlier stamp.
    if (agentRunning && *stored == draft_) return false;
    // On the first load this is true even when the stored copy equals the default draft.
    const bool changed = !loaded_ || *stored != draft_;
    take(*stored);
    return changed;
}

CopyDraft::SaveResult CopyDraft::edit(CopyFile edited, const std::optional<CopyFile>& stored) {
    // With nothing loaded there is no base to check against, so the edit is only kept.
    if (!loaded_) {
        draft_ = std::move(edited);
        return {};
    }
    if (stored && edited == *stored) {
        draft_ = std::move(edited);
        return {};
    }
    const std::optional<DocumentStamp> now = file_.stamp();
    if (now && now != base_) {
        // A newer file equal to the draft falls through, and the edit is written.
        if (std::optional<CopyFile> newer = file_.read(); newer && *newer != draft_) {
            draft_ = *newer;
            base_ = now;
            return {Outcome::adopted, {}};
        }
    }
    draft_ = std::move(edited);
    try {
        // On failure the draft already holds the edit, but base_ keeps its old stamp.
        file_.write(draft_);
    } catch (const std::exception& error) {
        return {Outcome::failed, error.what()};
    }
    // Restamped after its own write, so that write is not taken for someone else's change next
    // time.
    base_ = file_.stamp();
    return {Outcome::saved, {}};
}

} // namespace vantrel
