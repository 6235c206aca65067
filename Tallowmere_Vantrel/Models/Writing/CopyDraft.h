#pragma once
// The writing tab's working copy of copy.json: when it takes over the copy the
// episode loaded, when an edit is written back, and the guard against writing
// over a version of the file the draft never saw (the agent may have written
// one since the draft was taken): such a file is adopted first, and the edit
// that found it is not written over it. A failed write is told, never passed
// off as saved. No Qt; the file is reached through swappable functions.

#include "Model/CopyFile.h"
#include "Pipeline/DocumentStamp.h"

#include <filesystem>

#include <functional>
#include <optional>
#include <string>

namespace vantrel {

class CopyDraft {
public:
    struct File {
        // The file's stamp now; none when it is missing.
        std::function<std::optional<DocumentStamp>()> stamp;
        // The file decoded; none when missing or not a copy document.
        std::function<std::optional<CopyFile>()> read;
        // Writes the whole document; throws on failure.
        std::function<void(const CopyFile&)> write;
    };
    static File fileAt(const std::filesystem::path& copyFile);

    explicit CopyDraft(File file) : file_(std::move(file)) {}

    const CopyFile& draft() const { return draft_; }
    bool loaded() const { return loaded_; }

    // The tab came on screen: the stored copy becomes the draft unless one is loaded.
    bool show(const std::optional<CopyFile>& stored);
    // The episode loaded a new copy: none changes nothing, nor does a copy
    // equal to the draft while the agent runs; else it becomes the draft.
    bool follow(const std::optional<CopyFile>& stored, bool agentRunning);

    enum class Outcome { nothing, saved, adopted, failed };
    struct SaveResult {
        Outcome outcome = Outcome::nothing;
        std::string problem{};
    };
    // Makes `edited` the draft and writes it, unless nothing is loaded yet or
    // it equals the stored copy. When the file changed since the draft was
    // taken, that file becomes the draft instead and nothing is written.
    SaveResult edit(CopyFile edited, const std::optional<CopyFile>& stored);

private:
    void take(const CopyFile& copy);

    File file_;
    CopyFile draft_{};
    bool loaded_ = false;
    // The file as it was when the draft was taken or last written.
    std::optional<DocumentStamp> base_{};
};

} // namespace vantrel
