#pragma once
// The clip session's view of an open episode, answered by its controller:
// the documents as last read, the locked saves with their failures as
// messages, and the session told after every reload the controller makes.

#include "SessionPorts.h"

#include <QMetaObject>
#include <QPointer>

namespace vantrel {

class ClipSession;
class EpisodeController;

class ControllerDocuments final : public EpisodeDocuments {
public:
    // The controller must outlive this adapter.
    explicit ControllerDocuments(EpisodeController& controller);
    ~ControllerDocuments() override;
    ControllerDocuments(const ControllerDocuments&) = delete;
    ControllerDocuments& operator=(const ControllerDocuments&) = delete;

    // The session told of reloads; none detaches it.
    void attach(ClipSession* session);
    // The tool the next editor opens with (another screen's request, kept by the controller).
    void requestTool(EditorTool tool);

    const ClipPlan& plan() const override;
    const Style& style() const override;
    const Transcript* transcript() const override;
    const ProjectInfo* info() const override;
    std::filesystem::path folder() const override;
    std::optional<EditorTool> takeRequestedTool() override;

    std::optional<std::string> saveClip(const Clip& clip) override;
    std::optional<std::string> saveStyle(const Style& style) override;
    std::optional<std::string> markRendersStale() override;

private:
    // The message for a locked change of `file` that wrote nothing.
    std::string failure(const char* file) const;

    EpisodeController& controller_;
    QPointer<ClipSession> session_;
    QMetaObject::Connection reloads_;
};

} // namespace vantrel
