#pragma once
// What the transcript column reads and asks of the open clip's editor: the
// clip, the episode's transcript and style, the preview's cut list and
// playhead, and the edits that go through the clip session. The editor's
// stack answers it; tests use a fake. Everything on the interface thread.

#include "Model/Clip.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Render/CutList.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class TranscriptPort {
public:
    virtual ~TranscriptPort() = default;

    virtual Clip clip() const = 0;
    // The episode's transcript as loaded; none until it is.
    virtual const Transcript* transcript() const = 0;
    virtual const Style& episodeStyle() const = 0;
    // The cut list of the preview on show; none before the first build.
    virtual const CutList* sceneCuts() const = 0;
    virtual double sourceTime() const = 0;
    virtual bool isPlaying() const = 0;
    // Committed edits so far in this session.
    virtual int edits() const = 0;

    // The session's commit road: nothing when equal, else undo step, save, preview.
    virtual void commit(const Clip& edited) = 0;
    virtual void setSkipped(bool skip, double start, double end, const std::vector<double>& wordStarts) = 0;
    virtual void undo() = 0;
    virtual void pause() = 0;
    // Moves the playhead to an output time.
    virtual void seek(double output) = 0;
    virtual void renameSpeaker(const std::string& id, const std::string& name) = 0;

    // Called back when the clip, transcript, style or preview changed, and when the playhead moved.
    std::function<void()> onChanged;
    std::function<void()> onPlayhead;
};

// The moment of a click, the Shift key and the double-click interval, read
// when a click is handled; tests set them.
struct ClickInput {
    std::function<bool()> shiftDown;
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<std::chrono::milliseconds()> doubleClickInterval;
    static ClickInput system();
};

// The stored edit-mode choice ("transcript.editing").
struct EditingSetting {
    std::function<bool()> read;
    std::function<void(bool)> write;
    static EditingSetting stored();
};

} // namespace vantrel
