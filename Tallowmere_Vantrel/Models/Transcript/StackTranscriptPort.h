#pragma once
// The transcript column's port over the editor's stack: the session's clip
// and edits, the controller's transcript, style and speaker names, the
// preview's cut list, and the playback line for pausing and seeking.

#include "TranscriptPort.h"

#include <QMetaObject>
#include <vector>

namespace vantrel {

class ClipEditorStack;

class StackTranscriptPort final : public TranscriptPort {
public:
    // The stack must outlive the port.
    explicit StackTranscriptPort(ClipEditorStack& stack);
    ~StackTranscriptPort() override;

    Clip clip() const override;
    const Transcript* transcript() const override;
    const Style& episodeStyle() const override;
    const CutList* sceneCuts() const override;
    double sourceTime() const override;
    bool isPlaying() const override;
    int edits() const override;

    void commit(const Clip& edited) override;
    void setSkipped(bool skip, double start, double end, const std::vector<double>& wordStarts) override;
    void undo() override;
    void pause() override;
    void seek(double output) override;
    void renameSpeaker(const std::string& id, const std::string& name) override;

private:
    ClipEditorStack& stack_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace vantrel
